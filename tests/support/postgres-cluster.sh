#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, made with the server programs that
# `pg_config --bindir` names (they are not on PATH):
#   tests/support/postgres-cluster.sh start DIR   makes the cluster in DIR, starts it on a free
#                                                 port (a Unix socket in DIR and 127.0.0.1) with a
#                                                 database "krenot", prints its URL:
#                                                 postgresql://krenot@127.0.0.1:PORT/krenot
#   tests/support/postgres-cluster.sh stop DIR    stops it
# Run as root, the server runs as the user nobody (PostgreSQL refuses root), DIR given to it.
# Exits with 77 and says why on stderr when no PostgreSQL server is installed.
set -euo pipefail

usage() {
  echo "usage: $0 start|stop DIR" >&2
  exit 2
}
[ $# -eq 2 ] || usage
command=$1
dir=$2

# pg_config may come from a libpq of another version than the server's: its bindir first, then
# any installed server.
server_bin() {
  local bin
  if command -v pg_config >/dev/null 2>&1; then
    bin=$(pg_config --bindir 2>/dev/null || true)
    if [ -n "$bin" ] && [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ]; then
      echo "$bin"
      return
    fi
  fi
  for bin in $(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V -r); do
    if [ -x "$bin/initdb" ] && [ -x "$bin/pg_ctl" ]; then
      echo "$bin"
      return
    fi
  done
}

# Runs a command as the cluster's owner.
as_owner() {
  if [ "$(id -u)" -ne 0 ]; then
    "$@"
  elif command -v runuser >/dev/null 2>&1; then
    runuser -u nobody -- "$@"
  else
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  fi
}

bin=$(server_bin)
if [ -z "$bin" ]; then
  echo "no PostgreSQL server installed (initdb and pg_ctl not found by pg_config --bindir" \
    "nor in /usr/lib/postgresql/*/bin; apt-get install postgresql)" >&2
  exit 77
fi

case "$command" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$dir"
      chmod 700 "$dir"
    fi
    if ! as_owner test -w "$dir"; then
      echo "$dir: the server's user cannot write there (is a folder above it closed to it?)" >&2
      exit 1
    fi
    as_owner "$bin/initdb" --pgdata="$dir/data" --username=krenot --auth=trust --encoding=UTF8 \
      --no-locale --no-sync >"$dir/initdb.log" 2>&1 || {
      cat "$dir/initdb.log" >&2
      exit 1
    }
    # A free port as the system hands one out; taken meanwhile by another, the next try.
    for _ in 1 2 3 4 5; do
      port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
      if as_owner "$bin/pg_ctl" --pgdata="$dir/data" --log="$dir/server.log" --wait \
        --options="-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories='$dir' -c fsync=off -c full_page_writes=off" \
        start >/dev/null 2>&1; then
        as_owner "$bin/createdb" --host="$dir" --port="$port" --username=krenot krenot
        echo "postgresql://krenot@127.0.0.1:$port/krenot"
        exit 0
      fi
    done
    cat "$dir/server.log" >&2
    exit 1
    ;;
  stop)
    [ -d "$dir/data" ] || exit 0
    as_owner "$bin/pg_ctl" --pgdata="$dir/data" --mode=fast --wait stop >/dev/null
    ;;
  *) usage ;;
esac
