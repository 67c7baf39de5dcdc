#!/usr/bin/env bash
# Load on a class server: 40 learners (or $1) upload 1,000 results each ($2)
# at the same moment over loopback TLS to a private PostgreSQL server with
# durable commits, then send everything again; checks that the server holds
# each result exactly once. Usage: bench/classroom_load.sh [learners] [results]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bin/bench_classroom_load
[ -x "$bin" ] || { echo "build first: cmake --build build" >&2; exit 1; }
TESSEL_PG_DURABLE=1 scripts/pg-test-server.sh run "$bin" "${1:-40}" "${2:-1000}"
