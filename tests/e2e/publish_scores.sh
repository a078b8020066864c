#!/usr/bin/env bash
# End to end: a result published from the game's score window reaches the web score service.
#
# Starts plinkora-scores on a free loopback port with a fresh SQLite database, gives the shipped
# game type ZovozUvid that service as its web score address, then plays in a private Xvfb: a
# move, N and Yes (the game is recorded; the player dialog gets a name of ours), S for the score
# window, a click on its "Publish scores" button. The browser the game opens is a stand-in that
# records the address; the page at that address must show the status and the row.
#
# Usage: publish_scores.sh <plinkora> <plinkora-scores> <ZovozUvid.plk>
# Exits 0 on success, 1 on a failure (also when Xvfb or xdotool is not installed).

set -u

if [ $# -ne 3 ]; then
    echo "usage: $0 <plinkora> <plinkora-scores> <ZovozUvid.plk>" >&2
    exit 2
fi
built=$1
service_binary=$2
game_file=$3

. "$(dirname "$0")/lib.sh" || { echo "FAIL: cannot read lib.sh beside $0" >&2; exit 1; }

e2e_require Xvfb xdotool
e2e_require xwd md5sum timeout curl python3

e2e_begin "$built" "${PLK_E2E_LIMIT:-180}"

e2e_more_diagnostics() {
    echo "--- service log:"
    tail -n 20 "$work/service.log" 2>/dev/null
    echo "--- browser asked to open:"
    cat "$work/opened" 2>/dev/null || echo "(nothing)"
}

# --- the service, on a port the kernel picks.
setsid "$service_binary" --listen 127.0.0.1:0 --database "sqlite:$work/scores.db" </dev/null \
    >/dev/null 2>"$work/service.log" &
e2e_groups+=($!)
port=
for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127.0.0.1 port \([0-9]*\).*/\1/p' "$work/service.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "the score service did not start"
base="http://127.0.0.1:$port/games/zovoz/"

# --- the game type with the service's address: a game type file is a run of tagged values, and
# a later value replaces an earlier one, so tag 30 (the web score address) is appended.
python3 - "$game_file" "$progdir/ZovozUvid.plk" "$base" <<'PY' || fail "cannot write the game type file"
import struct, sys
data = open(sys.argv[1], "rb").read()
url = sys.argv[3].encode("ascii")
open(sys.argv[2], "wb").write(data + struct.pack("<ii", 30, len(url)) + url)
PY

# --- the browser: whatever the game's toolkit starts (xdg-open from PATH, or $BROWSER) records
# the address instead of opening it.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

e2e_start_xvfb
e2e_spawn "$work/game.log" QT_QPA_PLATFORM=xcb PATH="$work/bin:$PATH" BROWSER="$work/bin/xdg-open" "$prog"
game_pid=$!

e2e_main_window
# ZovozUvid: 10 x 14 tiles of 24 pixels.
e2e_first_deal 10 14 24

# --- a few moves, quickly: the points fall by one a second played, and a result of 0 points
# earns no row. Each move clears at least two tiles, worth ten points each.
click_until_move || fail "no click made a move"
click_until_move || fail "no click made a second move"
click_until_move || fail "no click made a third move"

# --- give the game up: it is recorded, and the player dialog takes our name.
press "$win" n
question=$(new_window) || fail "N after a move did not ask before giving the game up"
press "$question" y
player=
for _ in $(seq 100); do
    player=$(window_named "Player") && break
    sleep 0.1
done
[ -n "$player" ] || fail "the result earned no row: the player dialog did not open"
xdotool windowfocus --sync "$player" 2>/dev/null
sleep 0.2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "E2E Tester"
press "$player" Return
for _ in $(seq 100); do
    [ -s "$progdir/ZovozUvid.pks" ] && break
    sleep 0.1
done
[ -s "$progdir/ZovozUvid.pks" ] || fail "no score file after giving the game up"
wait_still 30 || fail "the new deal did not come to rest within 30 s"

# --- S: the score window, then its "Publish scores" button: in the big window at (4, 249) and
# 169 x 25, in the small one at (4, 77).
press "$win" s
scores=$(new_window) || fail "S did not show the score window"
sleep 0.5
height=$(xdotool getwindowgeometry "$scores" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
if [ "${height:-0}" -ge 250 ]; then y=261; else y=89; fi
xdotool mousemove --window "$scores" 88 "$y" click 1

for _ in $(seq 150); do
    [ -s "$work/opened" ] && break
    sleep 0.1
done
[ -s "$work/opened" ] || fail "the game opened no result page"
page=$(head -n 1 "$work/opened")
echo "the game opened $page"
case $page in
    "${base}Showscore.php?&GameID=ZovozUvid&Status=Rank+1+of+1") ;;
    *) fail "the result page's address is not the one expected" ;;
esac

# --- the page the browser would show.
html=$(curl -sS --max-time 10 "$page") || fail "the result page cannot be fetched"
grep -q '<p class="status">Rank 1 of 1</p>' <<<"$html" || fail "the result page does not show the status"
grep -q '<td class="p">E2E Tester</td>' <<<"$html" || { echo "$html" >&2; fail "the result page does not show the row"; }
points=$(curl -sS --max-time 10 "${base}scores.json?GameID=ZovozUvid" |
    python3 -c 'import json,sys; r=json.load(sys.stdin)["boards"][0]["results"]; print(len(r), r[0]["player"], r[0]["board"])')
[ "$points" = "1 E2E Tester 10145" ] || fail "the service holds \"$points\", expected one row of E2E Tester on board 10145"

echo "PASS in $((SECONDS - started)) s"
exit 0
