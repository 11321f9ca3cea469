#!/usr/bin/env bash
# postgres_test.sh SERVER_API_TEST [GTEST ARGS...]
# The score server's tests on PostgreSQL: a throwaway cluster made here from
# Debian's postgresql (initdb into a temporary folder as a non-root user, a
# unix socket only, no TCP port), then every server test run against it with
# a database of its own, two server processes on one database included.
set -euo pipefail
test_program="$1"
shift
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "postgres_test: Debian's postgresql is not installed" >&2; exit 1; }

folder=$(mktemp -d /tmp/pogwin-postgres-XXXXXX)
chmod 755 "$folder"
as_owner=()
if [ "$(id -u)" = 0 ]; then
  # PostgreSQL refuses to run as root: the cluster belongs to the postgres user.
  owner=postgres
  getent passwd "$owner" >/dev/null || owner=nobody
  chown "$owner" "$folder"
  as_owner=(runuser -u "$owner" --)
fi
stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT

"${as_owner[@]}" "$bin/initdb" -D "$folder/data" -U scores --auth=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
"${as_owner[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
  -o "-k $folder -c listen_addresses='' -c fsync=on -c max_connections=200" start >/dev/null

export POGWIN_TEST_POSTGRES="host=$folder user=scores"
"$test_program" "$@"
