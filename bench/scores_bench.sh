#!/usr/bin/env bash
# The web score service under load (wrk, 64 connections): accepted writes a second, page views a
# second and the 99th percentile latency of each, with SQLite and with PostgreSQL (a temporary
# server, as the tests start it). Prints figures; not part of the test run.
#   bench/scores_bench.sh build/src/server/plinkora-scores [seconds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "$1")
seconds=${2:-10}
command -v wrk >/dev/null || { echo "wrk is needed (Debian package wrk)" >&2; exit 1; }

work=$(mktemp -d /tmp/plk-scores-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Distinct results with the game's own checksum (zlib's CRC-32 is the same one), so that every
# write is a new row rather than a repeat. wrk builds each request from its number and checksum: a
# table of 400,000 ready-made request lines in each of its threads made its Lua collector stop the
# thread for 100-180 ms once the run was some seconds old, which showed as a 99th percentile of
# 40-60 ms that the service never took.
python3 - "$work/stats.txt" <<'PY'
import sys, zlib
with open(sys.argv[1], "w") as out:
    for i in range(400000):
        date = "46373.%d1" % (100000 + i)  # as the game prints it: no trailing zero
        out.write("%d\n" % zlib.crc32(("%s%d" % (date, 1000 + i)).encode()))
PY

cat > "$work/writes.lua" <<LUA
local stats = {}
for line in io.lines("$work/stats.txt") do stats[#stats + 1] = tonumber(line) end
local counter = 0
local threads = 0
function setup(thread)
  thread:set("first", threads)
  threads = threads + 1
end
function init(args) counter = first end
request = function()
  counter = counter + 2
  local i = counter % #stats
  return wrk.format("GET", string.format(
    "/Writescore.php?Score=Bench+Player+%d,%%2520,%d,3,95,40,46373.%d1&GameID=Bench&GameCfg=985&GameStat=%d",
    i % 997, 1000 + i, 100000 + i, stats[i + 1]))
end
LUA

run_wrk() { # name url-or-script...
  local name=$1
  shift
  local out
  out=$(wrk -t2 -c64 -d"${seconds}s" --latency "$@")
  local total rate p99 bad
  total=$(awk '/requests in/ {print $1}' <<<"$out")
  rate=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  bad=$(awk '/Non-2xx/ {print $5}' <<<"$out")
  bad=${bad:-0}
  printf '%-28s %10s /s  p99 %8s  (%s requests, %s not accepted)\n' "$name" "$rate" "$p99" "$total" "$bad"
}

bench_database() { # label database
  local label=$1 database=$2 log=$work/service.log
  "$binary" --listen 127.0.0.1:0 --database "$database" --rate-limit 0 2>"$log" &
  local pid=$!
  local port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*listening on 127.0.0.1 port \([0-9]*\).*/\1/p' "$log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { cat "$log" >&2; kill $pid; return 1; }
  run_wrk "$label writes" -s "$work/writes.lua" "http://127.0.0.1:$port"
  run_wrk "$label page views" "http://127.0.0.1:$port/Showscore.php?&GameID=Bench&Status=Rank%201%20of%20100"
  run_wrk "$label JSON views" "http://127.0.0.1:$port/scores.json?GameID=Bench"
  kill -TERM $pid
  wait $pid || true
}

if [ -z "${PLK_BENCH_NESTED:-}" ]; then
  echo "plinkora-scores, wrk with 2 threads and 64 connections, ${seconds} s each, $(nproc) processors"
  bench_database SQLite "sqlite:$work/scores.db"
  # Again inside a temporary PostgreSQL server of its own.
  PLK_BENCH_NESTED=1 "$here/../tests/server/with-postgres.sh" "$0" "$binary" "$seconds"
else
  bench_database PostgreSQL "$PLK_TEST_DATABASE"
fi
