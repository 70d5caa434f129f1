#!/usr/bin/env bash
# Runs one fuzz target for a bounded time: first over the kept regression
# inputs (each must pass), then new fuzzing from the written seed corpus.
set -euo pipefail
fuzzer=$1; work=$2; regress=$3; seconds=$4; shift 4
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
if [ "$#" -gt 0 ] && [ "$1" != true ]; then "$@"; fi
if [ -d "$regress" ] && [ -n "$(ls -A "$regress" 2>/dev/null)" ]; then
  "$fuzzer" -runs=0 "$regress"
fi
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" "$work/seeds"
