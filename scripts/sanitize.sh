#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer + UndefinedBehaviorSanitizer (Debug) into
# build-asan/ and runs the whole suite there. Any sanitizer report fails the test that caused it.
#   scripts/sanitize.sh                 # everything
#   scripts/sanitize.sh -R test_shell   # further arguments go to ctest
# SANITIZE_BUILD_DIR changes the build folder, SANITIZE_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${SANITIZE_BUILD_DIR:-build-asan}
JOBS=${SANITIZE_JOBS:-$(nproc)}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVARENDO_SANITIZE=ON -DVARENDO_BENCHMARKS=OFF
cmake --build "$BUILD_DIR" --parallel "$JOBS"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
# The sanitizer options and suppressions are set per test by CMake (cmake/VarendoTest.cmake).
ctest --test-dir "$BUILD_DIR" --output-on-failure --timeout 3600 "$@"
