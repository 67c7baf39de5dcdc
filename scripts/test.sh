#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: the
# format check of the changed C++ files, the whole suite in ./build (warnings
# are errors), then the libraries and the Qt tests of platform/, tessel/ and
# cleave/ again under AddressSanitizer and UBSan in ./build-asan (offscreen,
# borrowing the data and the pictures the first build generated).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh
scripts/check-format.sh
ctest --test-dir build --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DSUITE_GUI=ON -DSUITE_DATA=OFF -DSUITE_SANITIZE=ON -DSUITE_DATA_DIR="$PWD/build/share" \
    -DSUITE_ART_DIR="$PWD/build/data/art/resources"
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/cmake/lsan.supp":print_suppressions=0 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
