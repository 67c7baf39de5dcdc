#!/usr/bin/env bash
# Smoke test of the real program: tessel, with the window registration it
# ships with, starts in a private home on the offscreen platform (the Tessel
# input method installed there, as the install command puts it) and must show
# its main window and end on its own (test hook TESSEL_QUIT_WHEN_SHOWN). A
# message box on the way (missing data, missing input method) would wait for
# an answer, so the time limit catches it.
# Usage: smoke.sh <tessel> <share folder of the build>
set -uo pipefail
program=$1
share=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
export QT_QPA_PLATFORM=offscreen QT_IM_MODULE= LANG=C.UTF-8 TESSEL_QUIT_WHEN_SHOWN=1
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$share/fcitx5" "$XDG_DATA_HOME/fcitx5"

timeout 60 "$program"
status=$?
if ((status == 124)); then
    echo "smoke: tessel did not show its main window and quit within 60 s" >&2
    exit 1
fi
if ((status != 0)); then
    echo "smoke: tessel ended with status $status" >&2
    exit 1
fi
# The start-up sequence ran: the data folder was seeded and its pictures unpacked.
for file in qxdb.dat resultDB.dat 101.gif 157.jpg; do
    if [ ! -f "$XDG_DATA_HOME/tessel/$file" ]; then
        echo "smoke: $file is missing from the data folder" >&2
        exit 1
    fi
done
echo "smoke: tessel started, showed its main window and quit"
