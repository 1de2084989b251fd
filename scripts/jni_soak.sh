#!/usr/bin/env bash
# Runs the busiest case of the Android bridge (hundreds of calls whose answers Java is still
# sending when the case ends) in many processes side by side, and fails when any of them does:
# a crash at exit shows up only now and then. Runs in a scratch directory, where a crashing VM
# leaves its hs_err file.
#   scripts/jni_soak.sh [RUNS=1000] [PARALLEL=6] [TEST_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-1000}
parallel=${2:-6}
binary=${3:-build/release/tests/sdk/android/test_sdk_android}
case=AndroidBackends.ManyCallsLeaveNoLocalReferencesBehind
[[ -x $binary ]] || { echo "jni_soak: no test binary at $binary (build it first)" >&2; exit 2; }
binary=$(realpath "$binary")
work=$(mktemp -d "${TMPDIR:-/tmp}/bb-jni-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT
export BINARY=$binary CASE=$case WORK=$work
seq "$runs" | xargs -P "$parallel" -I{} bash -c \
  'cd "$WORK" && "$BINARY" --gtest_filter="$CASE" >"$WORK/{}.log" 2>&1 && rm "$WORK/{}.log" || echo "run {} failed (exit $?)" >>"$WORK/failed"' || true
failed=0
[[ -f $work/failed ]] && failed=$(wc -l <"$work/failed")
echo "jni_soak: $runs runs of $case, $parallel at a time: $failed failed"
if ((failed > 0)); then
  first=$(head -1 "$work/failed" | awk '{print $2}')
  echo "--- output of run $first:"
  tail -40 "$work/$first.log"
  exit 1
fi
