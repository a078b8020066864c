#!/usr/bin/env bash
# Takes the pictures of the main window for the README: docs/screenshot-big.png (the borderless
# big window) and docs/screenshot-small.png (the small window). Each comes from a first start
# with an empty home under a private Xvfb, so nothing of the person running it shows, and is
# taken once the deal has come to rest. The picture is the window alone.
#
# Usage: scripts/screenshots.sh [path to the built plinkora]
#   default: $PLK_BUILD_DIR/src/shell/plinkora, PLK_BUILD_DIR defaulting to build/
# Needs the Debian packages xvfb, xdotool, x11-apps (xwd) and imagemagick (convert).
# Not part of the tests.

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
built=${1:-${PLK_BUILD_DIR:-$root/build}/src/shell/plinkora}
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
cleanup() {
    if [ -n "$game_pid" ]; then
        kill -TERM -- "-$game_pid" 2>/dev/null || true
        sleep 0.5
        kill -KILL -- "-$game_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
    fi
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
    display=$(tr -dc '0-9' <"$work/display" 2>/dev/null || true)
    [ -n "$display" ] && break
    sleep 0.1
done
if [ -z "$display" ]; then
    cat "$work/xvfb.log" >&2
    echo "screenshots: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=:$display

# A checksum of the window picture without its bottom rows, where the points count down each
# second in the big window.
still_part() {
    local win=$1 skip=$2
    xwd -silent -id "$win" | convert xwd:- -gravity south -chop "0x$skip" rgb:- | md5sum
}

# shoot <picture> <rows to leave out while waiting> [settings file lines...]
shoot() {
    local picture=$1 skip=$2
    shift 2
    local run
    run=$work/run-$(basename "$picture" .png)
    local home=$run/home
    mkdir -p "$home/.config/plinkora" "$run/program" "$run/xdg" "$run/runtime"
    chmod 700 "$run/runtime"
    # The program folder is the save folder: a copy keeps the build tree's files out of it.
    cp "$built" "$run/program/plinkora"
    if [ $# -gt 0 ]; then
        {
            printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n'
            printf '%s\n' "$@"
        } >"$home/.config/plinkora/user.reg"
    fi
    setsid env -u WAYLAND_DISPLAY -u SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS="unix:path=$run/no-bus" \
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_DIRS="$run/xdg" XDG_RUNTIME_DIR="$run/runtime" \
        QT_QPA_PLATFORM=xcb "$run/program/plinkora" >"$run/game.log" 2>&1 </dev/null &
    game_pid=$!

    local win
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plinkora NG$' 2>/dev/null | head -n 1 || true)
    if [ -z "$win" ]; then
        cat "$run/game.log" >&2
        echo "screenshots: the main window did not appear" >&2
        exit 1
    fi
    # The deal is over once the picture has stayed the same for a second.
    local last='' now same=0 end=$((SECONDS + 30))
    while [ $SECONDS -lt $end ] && [ $same -lt 4 ]; do
        sleep 0.25
        now=$(still_part "$win" "$skip")
        if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
        last=$now
    done
    [ $same -ge 4 ] || echo "screenshots: the deal did not come to rest; taking the picture anyway" >&2
    xwd -silent -id "$win" | convert xwd:- "$picture"
    echo "$picture: $(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: //p')"

    kill -TERM -- "-$game_pid" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL -- "-$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

mkdir -p "$root/docs"
shoot "$root/docs/screenshot-big.png" 41
shoot "$root/docs/screenshot-small.png" 0 '"Kleines Fenster verwenden"=dword:00000001'
