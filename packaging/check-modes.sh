#!/usr/bin/env bash
# Checks that every user can use a shipped tree (the build tree's bin/, lib/
# and share/, or an unpacked package): each file readable by all, each folder
# readable and searchable by all, each program runnable by all. A file only
# its owner can read would make the programs fail for everybody else.
# Usage: check-modes.sh FOLDER...
set -euo pipefail
(($#)) || {
    echo "usage: check-modes.sh FOLDER..." >&2
    exit 2
}
for folder in "$@"; do
    [ -d "$folder" ] || {
        echo "FAIL: no folder $folder" >&2
        exit 1
    }
done
bad=$(find "$@" \( -type f ! -perm -0444 \) -o \( -type d ! -perm -0555 \) \
    -o \( -type f -perm /0100 ! -perm -0111 \) -printf '%m %p\n')
if [ -n "$bad" ]; then
    echo "FAIL: not usable by every user (mode, path):" >&2
    echo "$bad" >&2
    exit 1
fi
echo "modes: $(find "$@" -type f | wc -l) files usable by every user"
