#!/usr/bin/env bash
# End to end: the window is kept on a small screen (800 x 600), frame included, under a real
# window manager (openbox): at a first start in the framed small window (whose stored place,
# 10 / 10, would put the title bar above the screen), and with places stored on a larger screen
# for both window modes. A place kept on the screen is not a move: after closing, the stored
# place is still the one the run started with.
#
# Usage: window_place.sh <path to the built plinkora>
# Exits 0 on success, 1 on a failure (also when Xvfb, xdotool or openbox is not installed).
# A watchdog ends the whole run after PLK_E2E_LIMIT seconds (90).

set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 <plinkora binary>" >&2
    exit 2
fi
built=$1

. "$(dirname "$0")/lib.sh" || { echo "FAIL: cannot read lib.sh beside $0" >&2; exit 1; }

e2e_require Xvfb xdotool openbox
e2e_require xprop xwininfo timeout

readonly SCREEN_W=800 SCREEN_H=600

e2e_begin "$built" "${PLK_E2E_LIMIT:-90}"

e2e_more_diagnostics() {
    echo "--- window manager output:"
    cat "$work/openbox.log" 2>/dev/null
}

e2e_start_xvfb ${SCREEN_W}x${SCREEN_H}
e2e_start_openbox

# "left right top bottom" of the frame the window manager drew around window $1.
frame_extents() {
    xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS = //p' | tr -d ','
}

# Starts the game with the given settings lines, checks that its whole window lies on the screen
# once it shows, closes it through the window manager and checks the stored place.
# Arguments: a name for the case, the place expected afterwards ("dword:x dword:y"), settings lines.
check_case() {
    local name=$1 expected=$2
    shift 2
    e2e_seed_settings '"Version"=dword:00000001' "$@"
    e2e_start_game
    local win
    e2e_main_window "$name"
    # The window manager frames the window (or leaves the borderless one alone), then the game
    # looks at the frame once more: give both the time to settle.
    local x y w h extents left right top bottom
    for _ in $(seq 50); do
        extents=$(frame_extents "$win")
        [ -n "$extents" ] && break
        sleep 0.1
    done
    [ -n "$extents" ] || fail "$name: the window manager set no frame extents"
    sleep 1
    # xwininfo, not xdotool: the latter adds the window's place inside its frame once more.
    eval "$(xwininfo -id "$win" | awk -F: '
        /Absolute upper-left X/ { printf "x=%d\n", $2 } /Absolute upper-left Y/ { printf "y=%d\n", $2 }
        /^ *Width/ { printf "w=%d\n", $2 } /^ *Height/ { printf "h=%d\n", $2 }')"
    read -r left right top bottom <<<"$(frame_extents "$win")"
    local fx=$((x - left)) fy=$((y - top)) fr=$((x + w + right)) fb=$((y + h + bottom))
    echo "$name: frame from ($fx, $fy) to ($fr, $fb) on a ${SCREEN_W}x${SCREEN_H} screen"
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ "$fr" -le $SCREEN_W ] && [ "$fb" -le $SCREEN_H ] ||
        fail "$name: the window's frame ($fx, $fy)-($fr, $fb) leaves the ${SCREEN_W}x${SCREEN_H} screen"
    xdotool windowactivate --sync "$win" 2>/dev/null
    xdotool key --clearmodifiers alt+F4
    e2e_expect_exit "$name: Alt+F4"
    local stored
    stored="$(reg_value "" Links) $(reg_value "" Oben)"
    [ "$stored" = "$expected" ] || fail "$name: the place was stored as $stored, expected $expected (it was not moved)"
}

check_case "first start, small window" "dword:0000000a dword:0000000a" \
    '"Kleines Fenster verwenden"=dword:00000001'
check_case "small window stored on a larger screen" "dword:0000024e dword:000001b1" \
    '"Kleines Fenster verwenden"=dword:00000001' '"Links"=dword:0000024e' '"Oben"=dword:000001b1'
check_case "big window stored far off the screen" "dword:000007d0 dword:000004b0" \
    '"Links"=dword:000007d0' '"Oben"=dword:000004b0'

echo "PASS in $((SECONDS - started)) s"
exit 0
