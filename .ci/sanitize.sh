#!/usr/bin/env bash
# Builds the whole test suite, the window's tests included, with AddressSanitizer and
# UndefinedBehaviorSanitizer (the asan preset) and runs it with the leak check on. Sanitizer
# reports go to files, so that one from a child process (the command-line tool started by a
# test) is seen even when the test only looks at the exit code; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
reports=$PWD/build/asan/sanitizer-reports

rm -rf "$reports" && mkdir -p "$reports"
# Set before the build too: listing the tests of each test program already runs it.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"

cmake --preset asan >/dev/null
cmake --build --preset asan

status=0
ctest --preset asan -j "$(nproc)" || status=$?
if compgen -G "$reports/*" >/dev/null; then
  for report in "$reports"/*; do
    echo "=== $report"
    cat "$report"
  done
  echo "sanitizer reports above"
  status=1
fi
exit "$status"
