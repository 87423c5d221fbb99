#!/usr/bin/env bash
# Builds everything the tests need with AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-asan and runs the whole test suite under them. The benchmarks stay out:
# timings under the sanitizers mean nothing.
# Usage: scripts/sanitize.sh [--build-only | --test-only] [CTEST ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVELO_ASAN_BUILD_DIR:-$root/build-asan}

steps=both
case "${1:-}" in
  --build-only) steps=build; shift ;;
  --test-only) steps=test; shift ;;
esac

if [ "$steps" != test ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_SANITIZE=ON >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
fi
[ "$steps" = build ] && exit 0

# Qt and the system libraries are not instrumented. Their own allocations that live until
# exit would bury every real report, so leak checking is off; everything else stops the
# test at the first finding, with a stack trace.
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_stack_use_after_return=0:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" "$@"
