#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and runs every test: the
# whole suite in ./build, then the two libraries again under AddressSanitizer
# and UBSan in ./build-asan.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_GUI=OFF -DSUITE_SANITIZE=ON \
    -DSUITE_DATA_DIR="$PWD/build/share"
cmake --build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
