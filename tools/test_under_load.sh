#!/usr/bin/env bash
# `make test` LOAD_RUNS times in a row (default 3) while stress-ng keeps every
# core busy, then the network, flow, world, interop and GUI tests five times each
# under the same load. A test that fails here depends on the machine's speed.
# Prints the wall time of each run; stops stress-ng, by its pid, when it ends.
#
#   tools/test_under_load.sh [BUILD_DIR]      (what `make test-under-load` runs)
set -euo pipefail
build=${1:-build}
runs=${LOAD_RUNS:-3}
cores=$(nproc)
cd "$(dirname "$0")/.."

stress-ng --cpu "$cores" --timeout 4h --quiet &
load=$!
# shellcheck disable=SC2317  # called by the EXIT trap
stop_load() {
  kill "$load" 2>/dev/null || true
  wait "$load" 2>/dev/null || true
}
trap stop_load EXIT

start=$SECONDS
for run in $(seq 1 "$runs"); do
  echo "== make test with every core busy: run $run of $runs"
  run_start=$SECONDS
  make --no-print-directory test BUILD="$build"
  echo "== run $run passed in $((SECONDS - run_start)) s"
done
echo "== the network, flow, world, interop and GUI tests five times each, every core busy"
NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
  ctest --test-dir "$build" --output-on-failure -j"$cores" --repeat until-fail:5 \
  -L 'net_tests|session_tests|gameworld_tests|interop_tests|gui_tests'
echo "== everything passed under load in $((SECONDS - start)) s"
