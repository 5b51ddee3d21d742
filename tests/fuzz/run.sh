#!/usr/bin/env bash
# Runs every fuzz target over its seed corpus: "smoke" for a few seconds each,
# "full" for FUZZ_SECONDS each (default 600). FUZZ_JOBS targets run at once
# (default: one per core); each target uses one core.
# Usage: tests/fuzz/run.sh BUILD_DIR smoke|full
# New corpus entries and crash artifacts go to a temporary folder, never into tests/.
set -u
build_dir=${1:?usage: run.sh BUILD_DIR smoke|full}
mode=${2:-smoke}
case "$mode" in
  smoke) seconds=${FUZZ_SMOKE_SECONDS:-5} ;;
  full) seconds=${FUZZ_SECONDS:-600} ;;
  *) echo "unknown mode: $mode (smoke or full)" >&2; exit 2 ;;
esac
jobs=${FUZZ_JOBS:-$(nproc)}
[ "$jobs" -ge 1 ] 2>/dev/null || jobs=1

seeds_root=$(cd "$(dirname "$0")" && pwd)/seeds
pages=$(cd "$(dirname "$0")/../data/game" && pwd)

# The fixture pages of the unit tests seed the page targets too; the login page
# target also starts from the real login page answer kept for the answer target.
fixture_pages() {
  case "$1" in
    build_page) echo "$pages/build_page.html" ;;
    login_page) echo "$seeds_root/answer_text/plain.txt" ;;
    overview_page) echo "$pages/village_overview.html" ;;
    profile_page) echo "$pages/profile_page.html $pages/post_login_page.html" ;;
    resource_page) echo "$pages/resource_page.html" ;;
    request_targets) echo "$pages/profile_page.html $pages/post_login_page.html" \
      "$pages/village_overview.html $pages/resource_page.html" ;;
  esac
}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT

targets=("$build_dir"/tests/fuzz/fuzz_*)
if [ ! -x "${targets[0]}" ]; then
  echo "no fuzz targets in $build_dir/tests/fuzz (configure with -DQUORVEL_FUZZ=ON)" >&2
  exit 2
fi

# Runs one target; its exit status is kept in $work/<family>.status.
fuzz_one() {
  local target=$1 name family corpus seeds=()
  name=$(basename "$target")
  family=${name#fuzz_}
  corpus="$work/$family"
  mkdir -p "$corpus"
  for page in $(fixture_pages "$family"); do cp "$page" "$corpus/"; done
  [ -d "$seeds_root/$family" ] && seeds=("$seeds_root/$family")
  "$target" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$work/$family-" \
    "$corpus" "${seeds[@]}" >"$work/$family.log" 2>&1
  echo $? >"$work/$family.status"
}

echo "== fuzzing ${#targets[@]} targets, $mode, ${seconds} s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

failed=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  family=${name#fuzz_}
  if [ "$(cat "$work/$family.status" 2>/dev/null)" != 0 ]; then
    echo "FAILED: $name" >&2
    tail -n 40 "$work/$family.log" >&2
    for artifact in "$work/$family-"*; do
      [ -e "$artifact" ] && cp "$artifact" "${TMPDIR:-/tmp}/" &&
        echo "artifact kept: ${TMPDIR:-/tmp}/$(basename "$artifact")" >&2
    done
    failed=1
  else
    echo "$name: $(grep -E '^Done|#[0-9]+.*DONE' "$work/$family.log" | tail -n 1)"
  fi
done
exit $failed
