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
# Exits 0 on success, 1 on a failure (also when Xvfb or xdotool is not installed).
# Every wait is bounded, and a watchdog ends the whole run after PLK_E2E_LIMIT seconds (180).

set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 <plinkora binary>" >&2
    exit 2
fi
built=$1

. "$(dirname "$0")/lib.sh" || { echo "FAIL: cannot read lib.sh beside $0" >&2; exit 1; }

e2e_require Xvfb xdotool
# Needed to see whether a click changed the window (xwd comes with x11-apps).
e2e_require xwd md5sum timeout

e2e_begin "$built" "${PLK_E2E_LIMIT:-180}"
e2e_start_xvfb
e2e_start_game

e2e_main_window
# The default board: 8 x 12 tiles of 25 pixels at (50, 34) in the window.
e2e_first_deal 8 12 25

# --- click tiles until one removes a group; which tiles have a neighbour of their colour depends
# on the deal.
click_until_move || fail "no click made a move ($attempts tiles tried)"
echo "a move was made with tile $attempts (column $col, row $row)"

# --- N after a move asks before the game is given up. No other window of the game is open now,
# so a new one is the question (the popup message carries the same title).
press "$win" n
question=$(new_window) || fail "N after a move did not ask before giving the game up"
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
e2e_expect_exit "the Quit button"

# --- what the run left behind.
[ -f "$hive" ] || fail "no settings file at $hive"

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
