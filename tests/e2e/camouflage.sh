#!/usr/bin/env bash
# End to end: the camouflage key and the desktop link, in a real X server with a real window
# manager (openbox), so that minimising and restoring happen as on a desktop.
#
# The game starts in its small, framed window from settings that mark the first start as done.
# An ordinary minimise and restore must leave title and icon alone. Esc must minimise the window
# under the title "Microsoft Word - Document 1" and another icon; restoring it the way a taskbar
# does (_NET_ACTIVE_WINDOW) must bring back "Plinkora NG" and the icon the window had before,
# and a later minimise and restore must change nothing. Ctrl+D must put one valid desktop entry
# on the desktop, and a second Ctrl+D must replace it, not add another. Closing the window
# through the window manager must end the program.
#
# Usage: camouflage.sh <path to the built plinkora>
# Exits 0 on success, 1 on a failure (also when Xvfb, xdotool or openbox is not installed).
# Every wait is bounded, and a watchdog ends the whole run after PLK_E2E_LIMIT seconds (60).

set -u

if [ $# -ne 1 ]; then
    echo "usage: $0 <plinkora binary>" >&2
    exit 2
fi
built=$1

. "$(dirname "$0")/lib.sh" || { echo "FAIL: cannot read lib.sh beside $0" >&2; exit 1; }

e2e_require Xvfb xdotool openbox
# xprop (x11-utils) reads the window manager's view of the window.
e2e_require xprop md5sum timeout desktop-file-validate

readonly GAME_TITLE="Plinkora NG"
readonly WORD_TITLE="Microsoft Word - Document 1"
readonly LINK_NAME="Plinkora Divo Razududuro.desktop"

e2e_begin "$built" "${PLK_E2E_LIMIT:-60}"
desktop=$home/Desktop
mkdir -p "$desktop"
# The small window has a frame the window manager draws and manages; Version 1 means the first
# start is long past, so the game puts no link on the desktop by itself.
e2e_seed_settings '"Version"=dword:00000001' '"Kleines Fenster verwenden"=dword:00000001'

e2e_more_diagnostics() {
    echo "--- window manager output:"
    cat "$work/openbox.log" 2>/dev/null
    if [ -n "${win:-}" ]; then
        echo "--- the main window as the window manager sees it:"
        xprop -id "$win" WM_STATE _NET_WM_STATE WM_NAME _NET_WM_NAME 2>&1
        echo "icon: $(icon_sizes "$win")"
    fi
    echo "--- desktop folder:"
    ls -la "$desktop" 2>/dev/null
}

e2e_start_xvfb

e2e_start_openbox

e2e_start_game
e2e_main_window

# --- what the window manager and a taskbar see of the main window.

# "Normal", "Iconic" or "Withdrawn" from WM_STATE, which only the window manager sets.
wm_state() {
    xprop -id "$win" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'
}
# The _NET_WM_STATE atoms, separated by ", ".
net_state() {
    xprop -id "$win" -notype _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE = //p'
}
minimised() { [ "$(wm_state)" = Iconic ] && net_state | grep -q '_NET_WM_STATE_HIDDEN'; }
shown() { [ "$(wm_state)" = Normal ] && ! net_state | grep -q '_NET_WM_STATE_HIDDEN'; }

# The title, or nothing unless both the old and the EWMH title property carry the same text.
title() {
    local net old
    net=$(xprop -id "$win" -notype _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')
    old=$(xprop -id "$win" -notype WM_NAME 2>/dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p')
    [ "$net" = "$old" ] && echo "$net"
}

# A checksum of the icon pictures a taskbar shows, or "none".
icon_sum() {
    local text
    text=$(xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null)
    case $text in
        *'= '[0-9]*) echo "$text" | md5sum | cut -d' ' -f1 ;;
        *) echo none ;;
    esac
}
# The sizes of those pictures, for a failure report: "16x16 32x32 ...".
icon_sizes() {
    xprop -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = //p' | tr ',' '\n' |
        awk '{ v[n++] = $1 + 0 } END { for (p = 0; p + 1 < n; p += 2 + v[p] * v[p + 1]) printf "%dx%d ", v[p], v[p + 1] }'
}

# Polls a condition ten times a second for up to $1 seconds; false when it never held.
wait_for() {
    local tries=$(($1 * 10))
    shift
    until "$@"; do
        game_alive || fail "the program ended unexpectedly"
        tries=$((tries - 1))
        [ $tries -gt 0 ] || return 1
        sleep 0.1
    done
}
title_is() { [ "$(title)" = "$1" ]; }
icon_is_not() { [ "$(icon_sum "$win")" != "$1" ]; }
# A file's inode and time of change: a replaced or rewritten file gets another.
stamp() { stat -c '%i %y' "$1" 2>/dev/null; }
stamp_is_not() { [ "$(stamp "$1")" != "$2" ]; }

# Makes the window the active one, as clicking it or its taskbar button does; this also restores
# it when minimised. Keys typed afterwards go to it.
activate() {
    xdotool windowactivate "$win" 2>/dev/null
    wait_for 5 active || fail "the window manager did not make the main window active within 5 s ($1)"
    wait_for 5 shown || fail "the main window is not shown after activating it ($1): WM_STATE $(wm_state), _NET_WM_STATE [$(net_state)]"
}
active() {
    [ "$(xprop -root -notype -f _NET_ACTIVE_WINDOW 32x ' $0\n' _NET_ACTIVE_WINDOW 2>/dev/null | awk '{ print $2 }')" = "$(printf '0x%x' "$win")" ]
}

# Keys go through the X server as if typed, so the window manager sees them too (Alt+F4).
type_keys() {
    xdotool key --clearmodifiers "$1"
}

wait_for 10 shown || fail "the window manager did not show the main window within 10 s: WM_STATE $(wm_state)"
activate "at the start"
title_is "$GAME_TITLE" || fail "the title at the start is \"$(title)\", expected \"$GAME_TITLE\""
icon_start=$(icon_sum "$win")
[ "$icon_start" != none ] || fail "the main window has no icon at the start"
sizes_start=$(icon_sizes "$win")

# --- an ordinary minimise and restore changes nothing.
xdotool windowminimize "$win" 2>/dev/null
wait_for 5 minimised || fail "the main window was not minimised within 5 s: WM_STATE $(wm_state), _NET_WM_STATE [$(net_state)]"
title_is "$GAME_TITLE" || fail "an ordinary minimise changed the title to \"$(title)\""
activate "restoring after an ordinary minimise"
# Give the program the time to react to the restore; nothing of it may show.
sleep 0.5
title_is "$GAME_TITLE" || fail "an ordinary minimise and restore changed the title to \"$(title)\""
[ "$(icon_sum "$win")" = "$icon_start" ] ||
    fail "an ordinary minimise and restore changed the icon (before: $sizes_start; now: $(icon_sizes "$win"))"
echo "an ordinary minimise and restore left title and icon alone"

# --- Esc: minimised under a word processor's title and icon.
type_keys Escape
wait_for 5 minimised || fail "Esc did not minimise the main window within 5 s: WM_STATE $(wm_state), _NET_WM_STATE [$(net_state)]"
wait_for 5 title_is "$WORD_TITLE" || fail "the title after Esc is \"$(title)\", expected \"$WORD_TITLE\""
icon_word=$(icon_sum "$win")
[ "$icon_word" != none ] || fail "the minimised window has no icon after Esc"
[ "$icon_word" != "$icon_start" ] || fail "Esc left the program's icon on the minimised window"
echo "Esc minimised the window as \"$(title)\" with another icon ($(icon_sizes "$win"))"

# --- restored through the window manager, as a taskbar does: the game's own title and icon.
activate "restoring after Esc"
wait_for 5 title_is "$GAME_TITLE" || fail "the title after restoring from the camouflage is \"$(title)\", expected \"$GAME_TITLE\""
wait_for 5 icon_is_not "$icon_word" ||
    fail "restoring from the camouflage left the document icon on the window"
[ "$(icon_sum "$win")" = "$icon_start" ] ||
    fail "the icon after restoring from the camouflage differs from the one at the start (at the start: $sizes_start; now: $(icon_sizes "$win"))"
echo "restoring brought back \"$(title)\" and the icon of the start"

# Once camouflaged, every restore sets the game's title and icon again: nothing visible changes.
xdotool windowminimize "$win" 2>/dev/null
wait_for 5 minimised || fail "the main window was not minimised within 5 s after the camouflage"
title_is "$GAME_TITLE" || fail "a minimise after the camouflage changed the title to \"$(title)\""
icon_restored=$(icon_sum "$win")
activate "restoring a second time after Esc"
sleep 0.5
title_is "$GAME_TITLE" || fail "a restore after the camouflage changed the title to \"$(title)\""
[ "$(icon_sum "$win")" = "$icon_restored" ] || fail "a restore after the camouflage changed the icon"

# --- Ctrl+D: a link on the user's desktop, made again on a second press and not doubled.
link=$desktop/$LINK_NAME
[ -z "$(ls -A "$desktop")" ] || fail "the desktop is not empty before Ctrl+D: $(ls -A "$desktop" | tr '\n' ' ')"
type_keys ctrl+d
wait_for 5 test -s "$link" || fail "Ctrl+D put no \"$LINK_NAME\" into $desktop"
problems=$(desktop-file-validate "$link" 2>&1) || fail "the desktop entry is not valid: $problems"
grep '^Exec=' "$link" | grep -qF "$prog" || fail "the desktop entry does not start $prog: $(grep '^Exec=' "$link")"
# The second link replaces the first, so the file is new or at least written anew.
first=$(stamp "$link")
activate "before the second Ctrl+D"
type_keys ctrl+d
wait_for 5 stamp_is_not "$link" "$first" ||
    fail "a second Ctrl+D did not write the desktop entry again"
# Also no temporary file may be left behind.
sleep 0.5
entries=$(ls -A "$desktop")
[ "$entries" = "$LINK_NAME" ] || fail "after Ctrl+D twice the desktop holds: $(echo "$entries" | tr '\n' '|')"
desktop-file-validate "$link" >/dev/null 2>&1 || fail "the desktop entry is not valid after the second Ctrl+D"
echo "Ctrl+D twice left one valid \"$LINK_NAME\" on the desktop"

# --- closing the window through the window manager ends the program; no move was made, so it
# does not ask first.
activate "before closing"
type_keys alt+F4
e2e_expect_exit "Alt+F4 (closing the window through the window manager)"

# The window was never moved: the stored place is the one it started at, not shifted by the
# window manager's frame (which would walk the window off the screen over a few runs).
[ "$(reg_value "" Links)" = "dword:0000000a" ] && [ "$(reg_value "" Oben)" = "dword:0000000a" ] ||
    fail "the window's place was stored as $(reg_value "" Links) / $(reg_value "" Oben), not where it started (10, 10)"

echo "PASS in $((SECONDS - started)) s"
exit 0
