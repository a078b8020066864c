#!/usr/bin/env bash
# Takes the pictures of the main window for the README: docs/screenshot-big.png (the borderless
# big window) and docs/screenshot-small.png (the small window). Each comes from a first start
# with an empty home under a private Xvfb, so nothing of the person running it shows, and is
# taken once the deal has come to rest. The picture is the window alone.
#
# For the zoom and the windows it opens: docs/screenshot-zoom-limit.png, the big window at the
# largest zoom that fits the screen; docs/screenshot-zoom-config.png, the configuration dialog at
# that zoom; docs/screenshot-zoom-beside.png, the whole screen with the score window beside the
# board. For colour vision:
# docs/screenshot-big-deuteranopia.png, the big window's picture as a deuteranope sees it.
# docs/screenshot-end.png shows a game played to its end (through the remote control, on a
# session bus of its own) with the summary it leaves on the board.
#
# It also takes the German and French main, score and configuration windows, each from a first
# start in that locale (docs/screenshot-{main,scores,config}-{de,fr}.png), which shows that
# the first start picks the shipped language file.
#
# Usage: scripts/screenshots.sh [path to the built plinkora] [--languages | --end: only those]
#   default: $PLK_BUILD_DIR/src/shell/plinkora, PLK_BUILD_DIR defaulting to build/
# Needs the Debian packages xvfb, xdotool, x11-apps (xwd) and imagemagick (convert), and for the
# end of a game dbus-daemon and libglib2.0-bin (gdbus).
# Not part of the tests.

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
built=${PLK_BUILD_DIR:-$root/build}/src/shell/plinkora
only=
for arg in "$@"; do
    case $arg in
    --languages | --end) only=$arg ;;
    *) built=$arg ;;
    esac
done
if [ ! -x "$built" ]; then
    echo "screenshots: no program at $built; build it first (scripts/run builds and starts it)" >&2
    exit 1
fi
for tool in Xvfb xdotool xwd convert; do
    command -v "$tool" >/dev/null 2>&1 || {
        echo "screenshots: $tool is missing (packages: xvfb xdotool x11-apps imagemagick)" >&2
        exit 1
    }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/plk-shots-XXXXXX")
xvfb_pid=
game_pid=
bus_pid=
game_bus=
shot_locale=
cleanup() {
    if [ -n "$game_pid" ]; then
        kill -TERM -- "-$game_pid" 2>/dev/null || true
        sleep 0.5
        kill -KILL -- "-$game_pid" 2>/dev/null || true
    fi
    if [ -n "$bus_pid" ]; then
        kill -TERM "$bus_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=../tests/common/xvfb.sh
. "$root/tests/common/xvfb.sh"
xvfb_start "$work" || exit 1

# A checksum of the window picture without its bottom rows, where the points count down each
# second in the big window.
still_part() {
    local win=$1 skip=$2
    xwd -silent -id "$win" | convert xwd:- -gravity south -chop "0x$skip" rgb:- | md5sum
}

# start_game <run name> [settings file lines...]: a first start (or, with settings, a later one)
# with an empty home; sets game_pid and win. The game runs in the locale shot_locale when set.
start_game() {
    local run=$work/run-$1
    shift
    local home=$run/home
    mkdir -p "$home/.config/plinkora" "$run/program" "$run/xdg" "$run/runtime"
    chmod 700 "$run/runtime"
    # The program folder is the save folder: a copy keeps the build tree's files out of it. The
    # language files we ship lie beside the program, as they do in the build.
    cp "$built" "$run/program/plinkora"
    cp "$(dirname "$built")"/*.dll "$run/program/" 2>/dev/null || true
    if [ $# -gt 0 ]; then
        {
            printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n'
            printf '%s\n' "$@"
        } >"$home/.config/plinkora/user.reg"
    fi
    setsid env -u WAYLAND_DISPLAY -u SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS="${game_bus:-unix:path=$run/no-bus}" \
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_DIRS="$run/xdg" XDG_RUNTIME_DIR="$run/runtime" \
        ${shot_locale:+LANG=$shot_locale LC_ALL=$shot_locale LC_MESSAGES=$shot_locale} \
        QT_QPA_PLATFORM=xcb "$run/program/plinkora" >"$run/game.log" 2>&1 </dev/null &
    game_pid=$!
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plinkora NG$' 2>/dev/null | head -n 1 || true)
    if [ -z "$win" ]; then
        cat "$run/game.log" >&2
        echo "screenshots: the main window did not appear" >&2
        exit 1
    fi
}

# settle <window> <rows to leave out>: waits until the picture has stayed the same for a second.
settle() {
    local last='' now same=0 end=$((SECONDS + 30))
    while [ $SECONDS -lt $end ] && [ $same -lt 4 ]; do
        sleep 0.25
        now=$(still_part "$1" "$2")
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
    done
    [ $same -ge 4 ] || echo "screenshots: the window did not come to rest; taking the picture anyway" >&2
}

# capture <window> <picture>
capture() {
    xwd -silent -id "$1" | convert xwd:- "$2"
    echo "$2: $(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: //p')"
}

stop_game() {
    kill -TERM -- "-$game_pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# shoot <picture> <rows to leave out while waiting> [settings file lines...]
shoot() {
    local picture=$1 skip=$2
    shift 2
    start_game "$(basename "$picture" .png)" "$@"
    settle "$win" "$skip"
    capture "$win" "$picture"
    stop_game
}

# shoot_language <code> <locale> <score window title> <configuration title>: a first start in that
# locale, whose language search picks the shipped language file; then its main window, score
# window (S) and configuration dialog (Ctrl+C) as docs/screenshot-<window>-<code>.png.
shoot_language() {
    local code=$1 locale=$2 scores=$3 config=$4
    shot_locale=$locale start_game "language-$code"
    settle "$win" 41
    capture "$win" "$root/docs/screenshot-main-$code.png"
    # Without a window manager the window takes the keyboard only when told to.
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key s
    local other
    other=$(timeout 10 xdotool search --sync --onlyvisible --name "^$scores\$" 2>/dev/null | head -n 1 || true)
    [ -n "$other" ] || { echo "screenshots: no window \"$scores\"" >&2; exit 1; }
    settle "$other" 0
    capture "$other" "$root/docs/screenshot-scores-$code.png"
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key ctrl+c
    other=$(timeout 10 xdotool search --sync --onlyvisible --name "^$config\$" 2>/dev/null | head -n 1 || true)
    [ -n "$other" ] || { echo "screenshots: no window \"$config\"" >&2; exit 1; }
    settle "$other" 0
    capture "$other" "$root/docs/screenshot-config-$code.png"
    stop_game
    shot_locale=
}

# shoot_zoom: a start at 300 % on the 1024 x 768 screen, where the zoom stops at the largest step
# that fits (175 %): the window, then the configuration dialog (Ctrl+C) at that zoom. Then a start
# at 150 %, whose score window (S) opens beside the board: the whole screen.
shoot_zoom() {
    start_game zoom-limit '"Zoom"=dword:0000012c' '"Links"=dword:00000000' '"Oben"=dword:00000000'
    settle "$win" 100
    capture "$win" "$root/docs/screenshot-zoom-limit.png"
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key ctrl+c
    local other
    other=$(timeout 10 xdotool search --sync --onlyvisible --name '^Configuration$' 2>/dev/null | head -n 1 || true)
    [ -n "$other" ] || { echo "screenshots: no configuration dialog" >&2; exit 1; }
    settle "$other" 0
    capture "$other" "$root/docs/screenshot-zoom-config.png"
    stop_game

    start_game zoom-beside '"Zoom"=dword:00000096' '"Links"=dword:00000000' '"Oben"=dword:00000000'
    settle "$win" 100
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key s
    other=$(timeout 10 xdotool search --sync --onlyvisible --name '^Scores$' 2>/dev/null | head -n 1 || true)
    [ -n "$other" ] || { echo "screenshots: no score window" >&2; exit 1; }
    settle "$other" 0
    xwd -silent -root | convert xwd:- "$root/docs/screenshot-zoom-beside.png"
    echo "$root/docs/screenshot-zoom-beside.png: main $(xdotool getwindowgeometry "$win" | sed -n 's/.*Position: //p;s/.*Geometry: //p' | tr '\n' ' '), scores $(xdotool getwindowgeometry "$other" | sed -n 's/.*Position: //p;s/.*Geometry: //p' | tr '\n' ' ')"
    stop_game
}

# A picture as a deuteranope sees it (the Machado, Oliveira and Fernandes matrix, applied to the
# picture's values as they are: close enough to show which colours run together).
deuteranopia() {
    convert "$1" -color-matrix '0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881' "$2"
}

# shoot_end <picture>: a game played to its end through the remote control, on a session bus of
# its own: every tile is clicked in turn (a lone one only shows "No luck there!") until the
# status says the game is over; then the summary on the board, once the message has gone.
shoot_end() {
    local picture=$1
    for tool in dbus-daemon gdbus; do
        command -v "$tool" >/dev/null 2>&1 || {
            echo "screenshots: $tool is missing (packages: dbus-daemon libglib2.0-bin)" >&2
            exit 1
        }
    done
    dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$work/bus" 4>"$work/bus.pid"
    bus_pid=$(tr -dc '0-9' <"$work/bus.pid")
    game_bus=$(head -n 1 "$work/bus")
    start_game end
    local dde=(env DBUS_SESSION_BUS_ADDRESS="$game_bus" gdbus call --session --dest net.tarnwick.dde.plinkora
        --object-path /ddeServer)
    status() {
        timeout 5 "${dde[@]}" --method net.tarnwick.Dde.Execute POINTS >/dev/null 2>&1 || return 0
        timeout 5 "${dde[@]}" --method net.tarnwick.Dde.Request ddeServerItem 2>/dev/null || true
    }
    local end=$((SECONDS + 60))
    until timeout 5 "${dde[@]}" --method net.tarnwick.Dde.Request ddeServerItem >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || { echo "screenshots: the remote control did not answer" >&2; exit 1; }
        sleep 0.2
    done
    local config tiles n
    "${dde[@]}" --method net.tarnwick.Dde.Execute GAMECONFIG >/dev/null
    config=$("${dde[@]}" --method net.tarnwick.Dde.Request ddeServerItem)
    # name;columns;rows;colours
    tiles=$(echo "$config" | sed -n "s/^('[^;]*;\([0-9]*\);\([0-9]*\);.*/\1 \2/p" | awk '{print $1 * $2}')
    [ -n "$tiles" ] || { echo "screenshots: no game dimensions in $config" >&2; exit 1; }
    # The move that ends the game opens the player dialog (the result enters the empty list), and
    # its command is answered once the dialog has closed: Enter takes the name offered.
    local player
    while ! status | grep -qE 'GameOver|GameWon'; do
        [ $SECONDS -lt $end ] || { echo "screenshots: the game did not end" >&2; exit 1; }
        for n in $(seq "$tiles"); do
            timeout 3 "${dde[@]}" --method net.tarnwick.Dde.Execute "DOMOVE$n" >/dev/null 2>&1 || break
        done
        player=$(xdotool search --onlyvisible --name '^Player$' 2>/dev/null | head -n 1 || true)
        if [ -n "$player" ]; then
            xdotool windowfocus --sync "$player" 2>/dev/null || true
            xdotool key --window "$player" Return
            sleep 0.5
        fi
    done
    # The message fades within 1.2 seconds; the summary follows it.
    sleep 2
    settle "$win" 0
    capture "$win" "$picture"
    stop_game
    kill -TERM "$bus_pid" 2>/dev/null || true
    bus_pid=
    game_bus=
}

mkdir -p "$root/docs"
if [ -z "$only" ]; then
    shoot "$root/docs/screenshot-big.png" 41
    deuteranopia "$root/docs/screenshot-big.png" "$root/docs/screenshot-big-deuteranopia.png"
    # The small window counts its points down below the board as well.
    shoot "$root/docs/screenshot-small.png" 52 '"Kleines Fenster verwenden"=dword:00000001'
    shoot_zoom
fi
if [ -z "$only" ] || [ "$only" = --end ]; then
    shoot_end "$root/docs/screenshot-end.png"
fi
if [ -z "$only" ] || [ "$only" = --languages ]; then
    shoot_language de de_DE.UTF-8 Punkteliste Einstellungen
    shoot_language fr fr_FR.UTF-8 Scores Options
fi
