#!/usr/bin/env bash
# Installs what the tests need (when missing), builds the game and its tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
ensure_packages "${TEST_PACKAGES[@]}"
optional_build_tools
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRINGSIDE_SANITIZE=ON -DRINGSIDE_TESTS=ON -DRINGSIDE_BENCH=ON >/dev/null
cmake --build build/test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
ctest --output-on-failure --timeout 900 -j"$(nproc)"
