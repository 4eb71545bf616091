#!/usr/bin/env bash
# Every test under AddressSanitizer with UBSan, the threaded tests (the frame's lock, the key table
# and queue beside the refresh thread) under ThreadSanitizer, then each fuzz target for a bounded
# time. Built with clang into build-asan/, build-tsan/ and build-fuzz/; any finding fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cases=$((2 * jobs))  # as scripts/test.sh runs them, for the same reason
suppressions=$PWD/tests/sanitizers

configure() {
  local dir=$1
  shift
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEASIDE_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
}

echo "== AddressSanitizer and UBSan: every test"
configure build-asan -DSEASIDE_SANITIZE=address,undefined
cmake --build build-asan -j "$jobs"
# What a suppression matched is not told: the cases read the program's standard error as its own.
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
  LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$cases" \
  -LE 'wayland|window_managers'
# Of the window managers' cases, those of the two whose ways the program meets with paths of its
# own (xfwm4 resizes a window before it tells of full screen, fluxbox gives back a size short of
# the window's and maximises it all the same); the rest repeat openbox's, run above.
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
  LSAN_OPTIONS=suppressions=$suppressions/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$cases" \
  -L window_managers -R 'xfwm4|fluxbox'
# On Wayland SDL loads Mesa's OpenGL and libdecor and unloads them again at its end, leaving
# allocations of theirs whose library is gone by the time LeakSanitizer looks, so that no
# suppression can name it: there every other finding still counts, leaks aside.
ASAN_OPTIONS=detect_leaks=0:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$cases" -L wayland

echo "== ThreadSanitizer: the tests labelled threads"
configure build-tsan -DSEASIDE_SANITIZE=thread
cmake --build build-tsan -j "$jobs" --target seaside window_test refresh_thread_test lock_and_keys_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir build-tsan -L threads --output-on-failure \
  -j "$cases"

echo "== Fuzzing"
bash fuzz/run_fuzz.sh
