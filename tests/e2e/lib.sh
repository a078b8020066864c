# shellcheck shell=bash
# Shared by the end-to-end scripts (sourced, not run): a private Xvfb, a fresh home, a copy of
# the game in a temporary program folder started in a session of its own, a watchdog, and a
# cleanup that ends everything started here, also when a step fails or hangs.
#
# A script calls e2e_begin <binary> <limit in seconds>, then e2e_start_xvfb and e2e_start_game;
# it may define e2e_more_diagnostics to add its own findings to a failure report, and add the
# process-group leaders of helpers it starts itself (setsid) to e2e_groups.

# shellcheck source=../common/xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/../common/xvfb.sh"

work=
home=
progdir=
prog=
hive=
xvfb_pid=
game_pid=
watchdog_pid=
e2e_limit=
e2e_groups=()
# The scripts report their running time from here.
started=$SECONDS

# Fails when one of the tools is not installed, the X server and its drivers too: without it the
# test cannot judge anything, and passing it over would hide a broken set-up.
e2e_require() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "FAIL: $tool is not installed (scripts/deps.sh names the packages)" >&2
            exit 1
        fi
    done
}

# Ends a process and, for one we started with setsid, its whole group: TERM, two seconds of
# grace, then KILL.
e2e_stop() {
    local pid=$1 target=$1
    [ "${2:-}" = group ] && target=-$1
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM -- "$target" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.2
    done
    kill -KILL -- "$target" 2>/dev/null
}

e2e_cleanup() {
    trap - EXIT INT TERM
    [ -n "$watchdog_pid" ] && kill -- "-$watchdog_pid" 2>/dev/null
    # The game first, so that it does not see its window manager or display go away.
    [ -n "$game_pid" ] && e2e_stop "$game_pid" group
    local pid
    for pid in "${e2e_groups[@]}"; do
        e2e_stop "$pid" group
    done
    [ -n "$xvfb_pid" ] && e2e_stop "$xvfb_pid"
    wait 2>/dev/null
    [ -n "$work" ] && rm -rf "$work"
}

show_diagnostics() {
    echo "--- settings file:" >&2
    cat "$hive" >&2 2>/dev/null || echo "(none)" >&2
    echo "--- program folder:" >&2
    ls -la "$progdir" >&2 2>/dev/null
    if declare -F e2e_more_diagnostics >/dev/null; then
        e2e_more_diagnostics >&2
    fi
    echo "--- program output (last lines):" >&2
    tail -n 30 "$work/game.log" >&2 2>/dev/null
}

fail() {
    echo "FAIL: $*" >&2
    show_diagnostics
    exit 1
}

# Makes the temporary folders, copies the program and arms the cleanup and the watchdog.
e2e_begin() {
    local built=$1
    e2e_limit=$2
    if [ ! -x "$built" ]; then
        echo "FAIL: no program at $built" >&2
        exit 1
    fi
    work=$(mktemp -d "${TMPDIR:-/tmp}/plk-e2e-XXXXXX") || exit 1
    home=$work/home
    progdir=$work/program
    hive=$home/.config/plinkora/user.reg
    trap e2e_cleanup EXIT
    trap 'echo "FAIL: interrupted" >&2; exit 1' INT
    trap 'echo "FAIL: gave up after ${e2e_limit}s" >&2; show_diagnostics; exit 1' TERM

    # Ends this script, and through the TERM trap everything it started, should any step hang.
    # It runs in a session of its own so that cleanup can end its sleep too, and it holds none
    # of our output streams, so a runner reading them is never kept waiting by it.
    setsid bash -c 'sleep "$1"; kill -TERM "$2"' watchdog "$e2e_limit" $$ </dev/null >/dev/null 2>&1 &
    watchdog_pid=$!

    mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$work/xdg-dirs" "$work/runtime" "$progdir"
    chmod 700 "$work/runtime"
    # A copy, so that the save folder (the program's own folder) is not the build tree.
    cp "$built" "$progdir/plinkora" || fail "cannot copy the program"
    prog=$progdir/plinkora
}

# Settings lines for the main key, written before the game starts as if an earlier run had.
e2e_seed_settings() {
    mkdir -p "$(dirname "$hive")"
    {
        printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav]\n'
        printf '%s\n' "$@"
    } >"$hive"
}

# The X server, 1024 x 768 unless a size such as 800x600 is given.
e2e_start_xvfb() {
    xvfb_start "$work" "${1:-}" || fail "Xvfb did not start"
}

# Runs a command in a session of its own with the test's home and nothing of the caller's
# desktop: a session bus that does not exist, too, so that a copy of the game someone is running
# stays out of it. Arguments: the log file, then NAME=value settings and the command, as env
# takes them. Its process id (also its group's) is in $!.
e2e_spawn() {
    local log=$1
    shift
    setsid env -u WAYLAND_DISPLAY -u SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" \
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_DIRS="$work/xdg-dirs" \
        XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$DISPLAY" "$@" >"$log" 2>&1 </dev/null &
}

e2e_start_game() {
    e2e_spawn "$work/game.log" QT_QPA_PLATFORM=xcb "$prog"
    game_pid=$!
}

game_alive() { kill -0 "$game_pid" 2>/dev/null; }

# Waits up to 30 s for the game's main window and sets win to it; fails the test when it does not
# come. A name for the case, when given, leads the failure message.
e2e_main_window() {
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plinkora NG$' 2>/dev/null | head -n 1)
    [ -n "$win" ] || fail "${1:+$1: }the main window did not appear within 30 s"
}

# Takes the board's columns, rows and tile size, waits until the first deal has come to rest and
# keeps the board's checksum in baseline.
e2e_first_deal() {
    board_cols=$1
    board_rows=$2
    board_tile=$3
    wait_still 30 || fail "the first deal did not come to rest within 30 s"
    baseline=$(shot)
}

# Waits up to ten seconds for the game to end by itself and fails unless it ended with status 0.
e2e_expect_exit() {
    local what=$1 status
    for _ in $(seq 100); do
        game_alive || break
        sleep 0.1
    done
    game_alive && fail "$what did not end the program within 10 s"
    wait "$game_pid"
    status=$?
    game_pid=
    [ $status -eq 0 ] || fail "the program ended with status $status"
}

# Prints the text after '=' of a value in one key of the settings file, empty when it is missing.
reg_value() {
    # Through the environment, since awk -v would read the backslashes as escapes.
    REG_KEY="[HKEY_CURRENT_USER\\SOFTWARE\\Tarnwick\\Plinkora vaverav$1]" REG_NAME="\"$2\"" awk '
        BEGIN { key = ENVIRON["REG_KEY"]; name = ENVIRON["REG_NAME"] }
        { sub(/\r$/, "") }
        /^\[/ { inkey = ($0 == key); next }
        inkey && index($0, name "=") == 1 { print substr($0, length(name) + 2); exit }
    ' "$hive"
}

# A window manager (openbox) with a configuration of our own: nothing of the system's or the
# caller's, and Alt+F4 closes the active window as on most desktops. Returns once it manages the
# display; its process id is in $wm_pid.
e2e_start_openbox() {
    cat >"$work/openbox.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew></focus>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
EOF
    e2e_spawn "$work/openbox.log" openbox --sm-disable --config-file "$work/openbox.xml"
    wm_pid=$!
    e2e_groups+=("$wm_pid")
    for _ in $(seq 100); do
        wm_running && return 0
        kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    fail "openbox did not take over the display within 10 s"
}

# The window manager is up once the window it names on the root window names itself "Openbox".
wm_running() {
    local check
    check=$(xprop -root -notype -f _NET_SUPPORTING_WM_CHECK 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{ print $2 }')
    [ -n "$check" ] && xprop -id "$check" -notype _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'
}

# Playing on the board. A script sets win (the main window), board_cols, board_rows and
# board_tile (the board lies at (50, 34) in the window) before it uses these.

# A checksum of the window's rows that hold the board. The points label below counts down every
# second, so it is left out.
shot() {
    local f=$work/shot.xwd h
    xwd -silent -id "$win" >"$f" 2>/dev/null || { echo none; return; }
    # The file's header is big-endian: its size at byte 0, bytes per line at 48, colours at 76.
    read -r -a h < <(od -An -v -t u1 -N 80 "$f" | tr -s ' \n' '  ')
    [ ${#h[@]} -eq 80 ] || { echo none; return; }
    be32() { echo $(((h[$1] << 24) | (h[$1 + 1] << 16) | (h[$1 + 2] << 8) | h[$1 + 3])); }
    local start=$(($(be32 0) + $(be32 76) * 12 + 34 * $(be32 48)))
    tail -c +$((start + 1)) "$f" | head -c $((board_rows * board_tile * $(be32 48))) | md5sum | cut -d' ' -f1
}

# Waits until the window has looked the same for a second: the deal (or a move) is over.
wait_still() {
    local limit=$1 last='' same=0 now
    local end=$((SECONDS + limit))
    while [ $SECONDS -lt $end ]; do
        game_alive || fail "the program ended unexpectedly"
        now=$(shot)
        if [ -n "$last" ] && [ "$now" = "$last" ]; then
            same=$((same + 1))
            [ $same -ge 4 ] && return 0
        else
            same=0
        fi
        last=$now
        sleep 0.25
    done
    return 1
}

# Windows of the game other than the main window, shown now (the popup message, a dialog).
other_windows() {
    xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -vx "$win"
}

# The visible window of the game with exactly this title, if any.
window_named() {
    local w
    for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && { echo "$w"; return 0; }
    done
    return 1
}

# Keys go to the X input focus; without a window manager nobody moves it, so we do.
press() {
    local target=$1 key=$2
    xdotool windowfocus --sync "$target" 2>/dev/null || xdotool windowfocus "$target"
    sleep 0.2
    xdotool key --clearmodifiers "$key"
}

# Clicks tiles, from the bottom row up, until one click removes a group: a lone tile brings up
# "No luck there!" in a window of its own, a group starts a move. Expects baseline to hold the
# board's checksum before; afterwards it holds the new one, attempts the tiles tried, and col and
# row the tile that made the move. Fails (returns 1) when no tile did.
click_until_move() {
    local miss
    attempts=0
    for ((row = board_rows - 1; row >= 0; row--)); do
        for ((col = 0; col < board_cols; col++)); do
            attempts=$((attempts + 1))
            xdotool mousemove --window "$win" $((50 + col * board_tile + board_tile / 2)) \
                $((34 + row * board_tile + board_tile / 2)) click 1
            miss=0
            for _ in $(seq 12); do
                sleep 0.25
                if [ -n "$(other_windows)" ]; then
                    miss=1
                    break
                fi
                [ "$(shot)" != "$baseline" ] && break
            done
            if [ $miss -eq 1 ]; then
                # Let the message fade, so that it does not show up in the next picture.
                for _ in $(seq 40); do
                    [ -z "$(other_windows)" ] && break
                    sleep 0.1
                done
                continue
            fi
            if wait_still 10 && [ -z "$(other_windows)" ] && [ "$(shot)" != "$baseline" ]; then
                baseline=$(shot)
                return 0
            fi
            baseline=$(shot)
        done
    done
    return 1
}

# Waits up to five seconds for a window of the game besides the main window and prints it.
new_window() {
    local w
    for _ in $(seq 50); do
        w=$(other_windows | head -n 1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}
