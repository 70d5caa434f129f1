#!/usr/bin/env bash
# Builds the test configuration (sanitizers on) and runs every test, the
# ones that need a display under one virtual X server; then runs each fuzz
# target for a bounded time. Exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" --test || exit 1
jobs=$(nproc)
status=0

cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Debug \
  -DVANTOR_TESTS=ON -DVANTOR_SANITIZE=ON -DVANTOR_BENCH=ON >/dev/null || exit 1
cmake --build "$root/build-test" -j"$jobs" || exit 1

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$root/build-test" && xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j"$jobs") || status=1

if [ "${VANTOR_SKIP_FUZZ:-0}" != 1 ]; then
  cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVANTOR_FUZZ=ON \
    -DVANTOR_FUZZ_SECONDS="${VANTOR_FUZZ_SECONDS:-30}" >/dev/null || exit 1
  cmake --build "$root/build-fuzz" -j"$jobs" || exit 1
  (cd "$root/build-fuzz" && ctest --output-on-failure -j"$jobs") || status=1
fi
exit $status
