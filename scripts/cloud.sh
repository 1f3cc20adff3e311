#!/usr/bin/env bash
# Sets up, builds and starts a local tripeaks-cloud on SQLite in a scratch
# folder (removed when it stops), on 127.0.0.1 and the port given (default
# 7700). Ctrl-C or SIGTERM stops it after every write it took is committed
# and answered.
set -euo pipefail
cd "$(dirname "$0")/.."
PORT=${1:-7700}
if ! [[ "$PORT" =~ ^[0-9]+$ ]] || ((PORT < 1 || PORT > 65535)); then
  echo "usage: $0 [PORT]   (1..65535, default 7700)" >&2
  exit 2
fi
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DTRIPEAKS_BENCH=OFF
cmake --build build --target tripeaks-cloud tripeaks
DATA=$(mktemp -d /tmp/tripeaks-cloud-XXXXXX)
trap 'rm -rf "$DATA"' EXIT
cat <<MSG
Point each game window at this server, each with a profile of its own:
    ./build/app/tripeaks --data-dir \$(mktemp -d) --cloud ws://127.0.0.1:$PORT
MSG
./build/server/tripeaks-cloud --listen "127.0.0.1:$PORT" --db "sqlite:$DATA/cloud.db" &
SERVER=$!
# The server finishes its writes on either signal; wait for it before the folder goes.
trap 'kill -TERM "$SERVER" 2>/dev/null || true' INT TERM
wait "$SERVER" || wait "$SERVER" || true
