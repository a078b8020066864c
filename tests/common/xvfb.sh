# shellcheck shell=bash
# The one way our scripts start a private X server (sourced, not run): the end-to-end tests, the
# screenshots, and with-xvfb.sh for test programs that need a display of their own.

# xvfb_start <folder> [WIDTHxHEIGHT]: starts Xvfb, which picks a free display number itself and
# tells it through a file in folder. The screen is 1024 x 768 unless a size is given. Sets
# xvfb_pid, exports DISPLAY and drops WAYLAND_DISPLAY, so that toolkits take this server. On
# failure prints the server's output and returns 1 (xvfb_pid is then set only if it still runs).
xvfb_start() {
    local folder=$1 size=${2:-1024x768} display=
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        display=$(tr -dc '0-9' <"$folder/display" 2>/dev/null || true)
        [ -n "$display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$display" ]; then
        cat "$folder/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=:$display
    unset WAYLAND_DISPLAY
}
