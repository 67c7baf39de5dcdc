#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, installs the Tessel input
# method for the current user, and starts a program of the suite: tessel (the
# default) or cleave.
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
# Both programs type through the Tessel input method: install it for this
# user into fcitx5 (again after every build, so that it matches the data; it
# does nothing that is already done) and say so.
echo "start.sh: installing the Tessel input method for $(id -un) (build/bin/tessel-install-im)"
if ! build/bin/tessel-install-im; then
    echo "start.sh: the Tessel input method could not be installed; $program starts without it" >&2
fi
exec "build/bin/$program" "$@"
