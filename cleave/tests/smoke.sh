#!/usr/bin/env bash
# Runs cleave_smoke in a private home with the Tessel input method installed
# (so no warning waits for an answer), then checks what the start-up left in
# the data folder. Usage: smoke.sh <cleave_smoke> <build share folder>
set -euo pipefail
smoke=$1 share=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" && chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$share/fcitx5" "$XDG_DATA_HOME/fcitx5"
timeout 60 "$smoke"
for f in 101.jpg 102.jpg 103.jpg jtdb.dat filter.dat newdata.dat help/Cleave02/index.html; do
    [ -e "$XDG_DATA_HOME/cleave/$f" ] || { echo "missing after start-up: $f" >&2; exit 1; }
done
echo "cleave started and seeded $XDG_DATA_HOME/cleave"
