#!/usr/bin/env bash
# End to end: the built game in a real X server, played by simulated mouse and keys.
#
# Starts a private Xvfb, runs a copy of the game from a temporary program folder with a fresh
# home, waits for the first deal, clicks tiles until one click removes a group, presses N and
# answers the give-up question with Yes (which records the unfinished game), then ends the
# program with its Quit button. Afterwards the settings file must hold the first-start marker,
# the window position, the last game and the player, and the program folder the score file.
#
# Usage: main_window.sh <path to the built plinkora>
# Exits 0 on success, 77 (skipped) when Xvfb or xdotool is not installed, 1 on a failure.
# Every wait is bounded, and a watchdog ends the whole run after PLK_E2E_LIMIT seconds (180).

set -u

readonly SKIP=77
readonly LIMIT=${PLK_E2E_LIMIT:-180}

if [ $# -ne 1 ]; then
    echo "usage: $0 <plinkora binary>" >&2
    exit 2
fi
built=$1

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit $SKIP
    fi
done
# Needed to see whether a click changed the window; without it the test cannot judge anything.
for tool in xwd md5sum timeout; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is not installed (xwd comes with x11-apps)" >&2
        exit 1
    fi
done
if [ ! -x "$built" ]; then
    echo "FAIL: no program at $built" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/plk-e2e-XXXXXX") || exit 1
home=$work/home
progdir=$work/program
hive=$home/.config/plinkora/user.reg
xvfb_pid=
game_pid=
watchdog_pid=
started=$SECONDS

cleanup() {
    trap - EXIT INT TERM
    [ -n "$watchdog_pid" ] && kill -- "-$watchdog_pid" 2>/dev/null
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        # The game runs in a session of its own, so helpers it started go with it.
        kill -TERM -- "-$game_pid" 2>/dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$game_pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL -- "-$game_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL "$xvfb_pid" 2>/dev/null
    fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: interrupted" >&2; exit 1' INT
trap 'echo "FAIL: gave up after ${LIMIT}s" >&2; show_diagnostics; exit 1' TERM

show_diagnostics() {
    echo "--- settings file:" >&2
    cat "$hive" >&2 2>/dev/null || echo "(none)" >&2
    echo "--- program folder:" >&2
    ls -la "$progdir" >&2 2>/dev/null
    echo "--- program output (last lines):" >&2
    tail -n 30 "$work/game.log" >&2 2>/dev/null
}

fail() {
    echo "FAIL: $*" >&2
    show_diagnostics
    exit 1
}

# Ends this script, and through the TERM trap everything it started, should any step hang. It
# runs in a session of its own so that cleanup can end its sleep too, and it holds none of our
# output streams, so a runner reading them is never kept waiting by it.
setsid bash -c 'sleep "$1"; kill -TERM "$2"' watchdog "$LIMIT" $$ </dev/null >/dev/null 2>&1 &
watchdog_pid=$!

mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$work/xdg-dirs" "$work/runtime" "$progdir"
chmod 700 "$work/runtime"
# A copy, so that the save folder (the program's own folder) is not the build tree.
cp "$built" "$progdir/plinkora" || fail "cannot copy the program"
prog=$progdir/plinkora

# --- the X server: Xvfb picks a free display number itself and tells it through a file.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display=
for _ in $(seq 100); do
    display=$(tr -dc '0-9' <"$work/display" 2>/dev/null)
    [ -n "$display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$display" ]; then
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
fi
export DISPLAY=:$display
unset WAYLAND_DISPLAY

# --- the game, in a session of its own and with nothing of the caller's desktop: a session bus
# that does not exist, too, so that a copy of the game someone is running stays out of it.
setsid env -u WAYLAND_DISPLAY -u SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" \
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_DIRS="$work/xdg-dirs" \
    XDG_RUNTIME_DIR="$work/runtime" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    "$prog" >"$work/game.log" 2>&1 </dev/null &
game_pid=$!

game_alive() { kill -0 "$game_pid" 2>/dev/null; }

win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plinkora NG$' 2>/dev/null | head -n 1)
[ -n "$win" ] || fail "the main window did not appear within 30 s"

# A checksum of the window's rows that hold the board (300 rows from y = 34 for the default game).
# The points label below counts down every second, so it is left out.
shot() {
    local f=$work/shot.xwd h
    xwd -silent -id "$win" >"$f" 2>/dev/null || { echo none; return; }
    # The file's header is big-endian: its size at byte 0, bytes per line at 48, colours at 76.
    read -r -a h < <(od -An -v -t u1 -N 80 "$f" | tr -s ' \n' '  ')
    [ ${#h[@]} -eq 80 ] || { echo none; return; }
    be32() { echo $(((h[$1] << 24) | (h[$1 + 1] << 16) | (h[$1 + 2] << 8) | h[$1 + 3])); }
    local start=$(($(be32 0) + $(be32 76) * 12 + 34 * $(be32 48)))
    tail -c +$((start + 1)) "$f" | head -c $((300 * $(be32 48))) | md5sum | cut -d' ' -f1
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

wait_still 30 || fail "the first deal did not come to rest within 30 s"
baseline=$(shot)

# --- click tiles until one removes a group. The default board is 8 x 12 tiles of 25 pixels at
# (50, 34) in the window; which tiles have a neighbour of their colour depends on the deal.
moved=0
attempts=0
for row in 11 10 9 8 7 6 5 4 3 2 1 0; do
    for col in 0 1 2 3 4 5 6 7; do
        attempts=$((attempts + 1))
        xdotool mousemove --window "$win" $((50 + col * 25 + 12)) $((34 + row * 25 + 12)) click 1
        # A lone tile brings up "No luck there!" in a window of its own; a group starts a move.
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
            moved=1
            break 2
        fi
        baseline=$(shot)
    done
done
[ $moved -eq 1 ] || fail "no click made a move ($attempts tiles tried)"
echo "a move was made with tile $attempts (column $col, row $row)"

# --- N after a move asks before the game is given up. No other window of the game is open now,
# so a new one is the question (the popup message carries the same title).
press "$win" n
question=
for _ in $(seq 50); do
    question=$(other_windows | head -n 1)
    [ -n "$question" ] && break
    sleep 0.1
done
[ -n "$question" ] || fail "N after a move did not ask before giving the game up"
[ "$(xdotool getwindowname "$question")" = "Plinkora! divo razududuro" ] ||
    fail "N after a move opened \"$(xdotool getwindowname "$question")\" instead of the question"
# Y is the mnemonic of the Yes button.
press "$question" y

# The unfinished game goes into the score list; when it earns a row the player dialog asks for
# the name first, and the score file is written after that.
# With empty settings the game asked for is "ZovozUvid"; no such game file exists, so the built-in
# game is played, and its scores are kept under the name asked for.
scores=$progdir/ZovozUvid.pks
answered=0
for _ in $(seq 100); do
    [ -s "$scores" ] && break
    game_alive || fail "the program ended while recording the game"
    if [ $answered -eq 0 ] && player=$(window_named "Player"); then
        press "$player" Return
        answered=1
    fi
    sleep 0.1
done
[ -s "$scores" ] || fail "answering Yes wrote no score file $scores"
xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -qx "$question" &&
    fail "the give-up question is still open after answering Yes"

# The new game deals; Quit is only pressed once it has come to rest.
wait_still 30 || fail "the new deal did not come to rest within 30 s"

# --- Quit: bttQuit sits at (4, 204) in the button panel, which starts at y = 33.
xdotool mousemove --window "$win" 15 251 click 1
for _ in $(seq 100); do
    game_alive || break
    sleep 0.1
done
game_alive && fail "the Quit button did not end the program within 10 s"
wait "$game_pid"
status=$?
game_pid=
[ $status -eq 0 ] || fail "the program ended with status $status"

# --- what the run left behind.
[ -f "$hive" ] || fail "no settings file at $hive"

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

check() {
    local key=$1 name=$2 expected=$3 got
    got=$(reg_value "$key" "$name")
    [ -n "$got" ] || fail "the settings file lacks \"$name\" in key \"...Plinkora vaverav$key\""
    if [ -n "$expected" ] && [ "$got" != "$expected" ]; then
        fail "\"$name\" is $got, expected $expected"
    fi
}

check "" "Version" "dword:00000001"
# The window stays where it was put at start-up, (10, 10) with empty settings.
check "" "Links" "dword:0000000a"
check "" "Oben" "dword:0000000a"
check '\Games' "Letzter Spieltyp" '"ZovozUvid"'
check "" "Last User" ""
# The first start tells the game designer where the game is.
check '\Divu Dudivove' "WoDumichfindest" "\"$(cd "$progdir" && pwd -P)/plinkora\""
case $(reg_value "" "Last User") in
    '"'*'"' | hex\(1\):*) ;;
    *) fail "\"Last User\" is no string: $(reg_value "" "Last User")" ;;
esac

[ -s "$scores" ] || fail "no score file $scores after giving a game up"
# Its head: the magic text, then games played, tiles dealt, time, tiles left and games given up.
magic=$(dd if="$scores" bs=1 skip=4 count=25 2>/dev/null)
[ "$magic" = "PlinkoraNG-Score.Version1" ] || fail "the score file does not start with its magic text"
read -r played dealt _ left unfinished < <(od -An -v -w20 -t d4 -j 29 -N 20 "$scores")
[ "$played" = 1 ] || fail "the score file counts $played games, expected 1"
[ "$dealt" = 96 ] || fail "the score file counts $dealt tiles dealt, expected 96 (8 x 12)"
[ "$unfinished" = 1 ] || fail "the score file counts $unfinished unfinished games, expected 1"
[ "$left" -ge 0 ] && [ "$left" -le 94 ] || fail "the score file counts $left tiles left after a move"

echo "PASS in $((SECONDS - started)) s"
exit 0
