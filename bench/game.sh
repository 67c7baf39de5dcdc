#!/usr/bin/env bash
# The keypad game's cost per second of play (bench_tessel_game): first a bare
# 10 ms timer as the machine's baseline, then `runs` games at the hardest
# difficulty, on the offscreen platform. With --xvfb the games run on a private
# Xvfb through the X11 platform instead, and the X server's own CPU time over
# the runs is reported as well. Usage: bench/game.sh [--xvfb] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
xvfb=0
if [ "${1:-}" = "--xvfb" ]; then xvfb=1; shift; fi
runs=${1:-3}
bin=build/bin/bench_tessel_game
[ -x "$bin" ] || { echo "build first: cmake --build build" >&2; exit 1; }
home=$(mktemp -d)
server=""
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"

if [ "$xvfb" = 1 ]; then
    exec 3>"$home/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    server=$!
    for _ in $(seq 100); do [ -s "$home/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$home/display")" QT_QPA_PLATFORM=xcb
    ticks() { awk '{print $14 + $15}' "/proc/$server/stat"; }
    before=$(ticks)
    "$bin" --baseline build/share/tessel/qxdb.dat "$runs"
    after=$(ticks)
    echo "Xvfb CPU over the runs: $(( (after - before) * 1000 / $(getconf CLK_TCK) )) ms"
else
    QT_QPA_PLATFORM=offscreen "$bin" --baseline build/share/tessel/qxdb.dat "$runs"
fi
