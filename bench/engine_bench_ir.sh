#!/bin/sh
# Counts the instructions of one move on boards of 50 x 50 and 200 x 200 with callgrind and
# prints the median per size and their ratio. Unlike a clock, the count does not depend on what
# else the machine is doing. Only the move's computation counts: engine_bench switches the
# collection on for its clicks, and every animation switches it off again (--toggle-collect).
#
#   bench/engine_bench_ir.sh [BUILD_FOLDER] [MOVES]    (defaults: build, 60)
#
# The build folder must have been configured with -DPLK_BUILD_BENCHMARKS=ON.
set -eu

build=${1:-build}
moves=${2:-60}
bench="$build/bench/engine_bench"
[ -x "$bench" ] || { echo "no $bench: configure with -DPLK_BUILD_BENCHMARKS=ON and build engine_bench" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for size in 50x50 200x200; do
    QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --collect-atstart=no \
        --toggle-collect='plk::TSpielfeld::Animate(*' \
        --callgrind-out-file="$out/$size" "$bench" --moves="$moves" "$size" >"$out/$size.stdout" 2>"$out/$size.stderr" || {
        cat "$out/$size.stderr" >&2
        exit 1
    }
    # One dump per move, each holding the instructions since the move began.
    for f in "$out/$size".*; do
        case $f in *.stdout | *.stderr) continue ;; esac
        grep -q '^desc: Trigger: Client Request: move' "$f" || continue
        grep -m1 '^summary:' "$f" | awk '{ print $2 }'
    done | median >"$out/$size.median"
    printf '%s move_ir_median=%s (%s moves)\n' "$size" "$(cat "$out/$size.median")" "$moves"
done
awk -v a="$(cat "$out/200x200.median")" -v b="$(cat "$out/50x50.median")" \
    'BEGIN { printf "ratio_200x200_to_50x50 ir=%.2f\n", (b > 0 ? a / b : 0) }'
