#!/usr/bin/env bash
# Start-up of tessel from launch to the main window shown: median wall time of
# several runs and the peak resident memory, on the offscreen platform (or on
# $DISPLAY with PLATFORM=xcb). Usage: bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
bin=build/bin/bench_tessel_startup
[ -x "$bin" ] || { echo "build first: cmake --build build" >&2; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=${PLATFORM:-offscreen}
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
# The Tessel input method as the install command puts it, so that start-up
# finds it and shows no warning.
cp -r build/share/fcitx5 "$XDG_DATA_HOME/fcitx5"
"$bin" >/dev/null 2>&1 || true # first start seeds the data folder
times=() mems=()
for _ in $(seq "$runs"); do
    /usr/bin/time -o "$home/time" -f '%e %M' "$bin" >/dev/null 2>&1
    out=$(tail -1 "$home/time")
    times+=("${out% *}") mems+=("${out#* }")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "runs: $runs"
echo "median start-up: $(median "${times[@]}") s"
echo "peak memory (median of runs): $(( $(median "${mems[@]}") / 1024 )) MiB"
