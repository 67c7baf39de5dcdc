#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and starts a program of the
# suite: tessel (the default) or cleave.
#   scripts/start.sh            starts tessel
#   scripts/start.sh cleave     starts cleave
set -euo pipefail
cd "$(dirname "$0")/.."
program=tessel
case "${1:-}" in
tessel | cleave)
    program=$1
    shift
    ;;
-h | --help)
    echo "usage: scripts/start.sh [tessel|cleave]"
    exit 0
    ;;
"") ;;
*)
    echo "unknown program '$1': use tessel or cleave" >&2
    exit 2
    ;;
esac
scripts/setup.sh
exec "build/bin/$program" "$@"
