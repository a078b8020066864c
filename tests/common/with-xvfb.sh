#!/usr/bin/env bash
# with-xvfb.sh [--screen WIDTHxHEIGHT] command [args...]: runs a test program with a private X
# server beside it, whose display it finds in PLK_TEST_XVFB_DISPLAY. DISPLAY itself stays as it
# was, so that the rest of the program still runs as headless as any other test; the server is
# ended when the program ends. Exits with the program's status, 1 when Xvfb cannot start.

set -u
size=
if [ "${1:-}" = --screen ]; then
    size=$2
    shift 2
fi
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "with-xvfb: Xvfb is missing: install xvfb (scripts/deps.sh)" >&2
    exit 1
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/plk-xvfb-XXXXXX") || exit 1
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

caller_display=${DISPLAY-}
caller_wayland=${WAYLAND_DISPLAY-}
# shellcheck source=xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
xvfb_start "$folder" "$size" || exit 1
export PLK_TEST_XVFB_DISPLAY=$DISPLAY
if [ -n "$caller_display" ]; then export DISPLAY=$caller_display; else unset DISPLAY; fi
[ -n "$caller_wayland" ] && export WAYLAND_DISPLAY=$caller_wayland

"$@"
status=$?
exit $status
