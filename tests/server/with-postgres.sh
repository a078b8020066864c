#!/usr/bin/env bash
# Runs a test program against a PostgreSQL server of its own: a temporary cluster made with initdb,
# run by an unprivileged user (PostgreSQL refuses to run as root) on a free loopback port, and
# stopped and removed afterwards. Where the server cannot start the run fails with the reason:
# the service's PostgreSQL side is never left untested silently.
#   with-postgres.sh PROGRAM [ARGS...]   (PROGRAM sees PLK_TEST_DATABASE=postgresql://...)
set -uo pipefail

fail() { echo "with-postgres: $*" >&2; exit 1; }

bindir=
for v in 15 16 17 14 13; do
  [ -x "/usr/lib/postgresql/$v/bin/initdb" ] && { bindir=/usr/lib/postgresql/$v/bin; break; }
done
[ -n "$bindir" ] || fail "PostgreSQL is not installed (Debian package postgresql-15): initdb not found"

# The server's user: ourselves when we are not root, otherwise nobody.
runas=()
if [ "$(id -u)" -eq 0 ]; then
  command -v runuser >/dev/null || fail "runuser (util-linux) is needed to run PostgreSQL as nobody"
  runas=(runuser -u nobody --)
fi

dir=$(mktemp -d /tmp/plk-pg.XXXXXX) || fail "cannot make a temporary folder"
[ "$(id -u)" -eq 0 ] && chown nobody "$dir"
cleanup() {
  "${runas[@]}" "$bindir/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$dir"
}
trap cleanup EXIT

"${runas[@]}" "$bindir/initdb" -D "$dir/data" -U plk -A trust --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; fail "initdb failed"; }

# A free port: bound by the kernel, then released for the server. A few tries in case another
# program takes it in between.
started=
for attempt in 1 2 3 4 5; do
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])') ||
    fail "python3 is needed to find a free port"
  if "${runas[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=on -c max_connections=200" start >/dev/null 2>&1; then
    started=1
    break
  fi
done
[ -n "$started" ] || { cat "$dir/server.log" >&2; fail "the PostgreSQL server did not start"; }

"${runas[@]}" "$bindir/psql" -h 127.0.0.1 -p "$port" -U plk -d postgres -qc "CREATE DATABASE scores" ||
  fail "cannot create the test database"

export PLK_TEST_DATABASE="postgresql://plk@127.0.0.1:$port/scores"
"$@"
