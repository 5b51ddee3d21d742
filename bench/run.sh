#!/usr/bin/env bash
# Runs every benchmark program of a build: bench/run.sh BUILD_DIR
# The programs are built into BUILD_DIR/bench (bench_scanners, and any other bench_*);
# bench_idle_wakeups opens windows, under xvfb-run when there is no display.
set -u
build_dir=${1:?usage: bench/run.sh BUILD_DIR}
found=0
status=0
for program in "$build_dir"/bench/bench_*; do
  [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  "$program" || status=1
done
if [ "$found" = 0 ]; then
  echo "no benchmark programs in $build_dir/bench; build the project first" >&2
  exit 2
fi
exit $status
