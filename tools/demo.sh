#!/usr/bin/env bash
# Runs the bot against the local game world: starts the world on a free
# loopback port, writes demo/config.ini for the demo account and starts the
# bot in demo/. The world stops when the bot exits.
#
#   tools/demo.sh BUILD_DIR
#
# Optional environment: QUORVEL_DEMO_WORLD (world file), QUORVEL_DEMO_USER and
# QUORVEL_DEMO_PASSWORD (an account of that world), QUORVEL_DEMO_OPTIONS (more
# options for the world, e.g. --chunked), QUORVEL_DEMO_DIR (working directory).
set -euo pipefail

build=${1:?usage: tools/demo.sh BUILD_DIR}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ ! -d $build ]]; then
  echo "demo: no build directory $build; build first (make build)" >&2
  exit 1
fi
build=$(cd "$build" && pwd)
world_file=${QUORVEL_DEMO_WORLD:-$repo/tools/gameworld/worlds/demo.json}
user=${QUORVEL_DEMO_USER:-aldric}
password=${QUORVEL_DEMO_PASSWORD:-harvest42}
demo_dir=${QUORVEL_DEMO_DIR:-$repo/demo}

for program in quorvel-gameworld quorvel-bot; do
  if [[ ! -x $build/$program ]]; then
    echo "demo: $build/$program is missing; build first (make build)" >&2
    exit 1
  fi
done

mkdir -p "$demo_dir"
world_out=$(mktemp "${TMPDIR:-/tmp}/quorvel-demo-world.XXXXXX")
world_pid=""

# shellcheck disable=SC2317  # called by the EXIT trap
stop_world() {
  if [[ -n $world_pid ]] && kill -0 "$world_pid" 2>/dev/null; then
    kill -TERM "$world_pid" 2>/dev/null || true
    wait "$world_pid" 2>/dev/null || true
  fi
  rm -f "$world_out"
}
trap stop_world EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# shellcheck disable=SC2086  # the extra options are meant to split into words
"$build/quorvel-gameworld" --port 0 --world "$world_file" --log "$demo_dir/gameworld.log" \
  ${QUORVEL_DEMO_OPTIONS:-} >"$world_out" &
world_pid=$!

# The world prints its port as the first line once it listens.
port=""
for _ in $(seq 1 100); do
  if [[ -s $world_out ]] && port=$(head -n 1 "$world_out") && [[ $port =~ ^[0-9]+$ ]]; then
    break
  fi
  port=""
  if ! kill -0 "$world_pid" 2>/dev/null; then
    echo "demo: the game world did not start (see the message above)" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z $port ]]; then
  echo "demo: the game world printed no port within ten seconds" >&2
  exit 1
fi

cat >"$demo_dir/config.ini" <<CONFIG
Username:$user;
Password:$password;
Autologin:true;
Server:127.0.0.1:$port;
CONFIG

echo "demo: game world on http://127.0.0.1:$port/ (account $user), working directory $demo_dir"
echo "demo: request log in $demo_dir/gameworld.log; close the bot to stop the world"
echo "demo: the bot's window is on display ${DISPLAY:-(none)}; under xvfb-run nothing is" \
  "visible and the demo runs until you stop it with Ctrl-C"
cd "$demo_dir"
status=0
"$build/quorvel-bot" || status=$?
exit "$status"
