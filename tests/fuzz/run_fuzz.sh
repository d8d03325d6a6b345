#!/usr/bin/env bash
# Runs one fuzz target for a fixed time: run_fuzz.sh BUILD_DIR TARGET SECONDS
# The seeds in the tree are copied to a working corpus in the build directory,
# so the tree stays as it is. A crash, a leak or an input slower than the
# timeout ends the run with a failure and names the input it kept.
set -euo pipefail
build=$1
target=$2
seconds=$3
here="$(cd "$(dirname "$0")" && pwd)"
work="$build/fuzz-work/$target"
artifacts="$build/fuzz-artifacts/$target"
mkdir -p "$work" "$artifacts"
cp -n "$here/corpus/$target"/* "$work"/ 2>/dev/null || true
log="$build/fuzz-$target.log"

echo "fuzzing $target for $seconds s (log: $log)"
status=0
"$build/fuzz_$target" -max_total_time="$seconds" -dict="$here/$target.dict" -max_len=8192 \
  -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/" \
  "$work" "$here/regression/$target" >"$log" 2>&1 || status=$?

grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units' "$log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$log"
  for input in "$artifacts"/*; do
    [ -e "$input" ] && echo "fuzz $target FAILED: input kept at $input" \
      "(once mended, copy it to tests/fuzz/regression/$target/)"
  done
  exit 1
fi
