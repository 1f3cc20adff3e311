#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, from Debian's packages:
#   eval "$(scripts/pg-cluster.sh start)"   # exports TRIPEAKS_TEST_PG and TRIPEAKS_PG_DIR
#   scripts/pg-cluster.sh stop "$TRIPEAKS_PG_DIR"
# initdb runs as an unprivileged system user when started as root; the
# server listens on 127.0.0.1 (a free port) and on a socket in DIR, trusting
# local connections only.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:-}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ]; then
  echo "pg-cluster: PostgreSQL is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
user=$(id -un)
run() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  user=tripeaks-pg
  id "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  run() { runuser -u "$user" -- "$@"; }
fi
case "$cmd" in
  start)
    dir=$(mktemp -d /tmp/tripeaks-pg-XXXXXX)
    chmod 755 "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown "$user" "$dir"; fi
    port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    if ! run "$bin/initdb" -D "$dir/data" -U tripeaks --auth=trust -E UTF8 --no-sync \
      >"$dir/initdb.log" 2>&1; then
      cat "$dir/initdb.log" >&2
      exit 1
    fi
    if ! run "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$dir -c max_connections=400" \
      start >/dev/null; then
      cat "$dir/server.log" >&2
      exit 1
    fi
    echo "export TRIPEAKS_TEST_PG=postgresql://tripeaks@127.0.0.1:$port/postgres"
    echo "export TRIPEAKS_PG_DIR=$dir"
    ;;
  stop)
    [ -n "$dir" ] || { echo "usage: $0 stop DIR" >&2; exit 2; }
    [ -d "$dir/data" ] && run "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
