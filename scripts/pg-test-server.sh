#!/usr/bin/env bash
# A private PostgreSQL server for the classroom tests and the load benchmark:
# a fresh cluster in a temporary folder, reachable on a Unix socket in that
# folder and, with TLS only, on a loopback port. Nothing outside the folder is
# touched, and the server never outlives its user:
#
#   pg-test-server.sh run COMMAND...    start, run COMMAND with the server's
#                                       settings in the environment, stop
#                                       (also when COMMAND fails or is killed)
#   pg-test-server.sh start ENV_FILE    start and write the settings to ENV_FILE;
#                                       the server stops by itself once the
#                                       calling process (CTest) is gone
#   pg-test-server.sh stop ENV_FILE     stop it and delete its folder
#   pg-test-server.sh pause ENV_FILE    stop it, keeping its data
#   pg-test-server.sh resume ENV_FILE   start it again
#
# Settings: TESSEL_PG_DIR, TESSEL_PG_SOCKET (socket folder), TESSEL_PG_PORT,
# TESSEL_PG_ADMIN (a superuser, trusted on the socket), TESSEL_PG_CA (the CA
# that signed the server's certificate for "localhost"), TESSEL_PG_SCRIPT.
#
# PostgreSQL refuses to run as root: under root the server runs as the
# unprivileged user "nobody" (or $TESSEL_PG_USER). The server skips fsync
# unless TESSEL_PG_DURABLE=1.
set -euo pipefail
script=$(readlink -f "$0")

pg_bin() {
    local d
    for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r) ""; do
        [ -n "$d" ] && [ -x "$d/initdb" ] && { echo "$d"; return; }
    done
    d=$(dirname "$(command -v initdb 2>/dev/null || true)")
    [ -x "$d/initdb" ] || { echo "pg-test-server: PostgreSQL server programs not found (package postgresql-15)" >&2; exit 1; }
    echo "$d"
}

# Runs a command as the server's user.
as_pg() {
    if [ "$(id -u)" -eq 0 ]; then
        local user=${TESSEL_PG_USER:-nobody}
        setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@"
    else
        "$@"
    fi
}

load_env() {
    [ -f "$1" ] || { echo "pg-test-server: no settings file $1" >&2; exit 1; }
    # shellcheck disable=SC1090
    . "$1"
}

pg_start() { # dir port
    as_pg "$(pg_bin)/pg_ctl" start -w -t 60 -D "$1/data" -l "$1/server.log" \
        -o "-p $2" >/dev/null
}

make_certificates() { # dir
    local tls=$1/tls
    mkdir -p "$tls"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=tessel test CA" \
        -keyout "$tls/ca.key" -out "$tls/ca.crt" 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
        -keyout "$tls/server.key" -out "$tls/server.csr" 2>/dev/null
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >"$tls/ext.cnf"
    openssl x509 -req -in "$tls/server.csr" -CA "$tls/ca.crt" -CAkey "$tls/ca.key" \
        -CAcreateserial -days 2 -extfile "$tls/ext.cnf" -out "$tls/server.crt" 2>/dev/null
    chmod 600 "$tls/server.key"
    chmod 644 "$tls/ca.crt" "$tls/server.crt"
}

# Starts a cluster in a new temporary folder and prints its settings.
start_server() {
    local dir bin admin=tessel_admin
    bin=$(pg_bin)
    dir=$(mktemp -d "${TMPDIR:-/tmp}/tessel-pg.XXXXXX")
    chmod 755 "$dir"
    mkdir -p "$dir/sock"
    make_certificates "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        local user=${TESSEL_PG_USER:-nobody}
        chown -R "$user:$(id -g "$user")" "$dir"
    fi
    chmod 700 "$dir/sock"
    as_pg "$bin/initdb" -D "$dir/data" -U "$admin" -A trust -E UTF8 --locale=C.UTF-8 \
        --no-instructions --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }
    cat >"$dir/data/pg_hba.conf" <<EOF
local   all  $admin                 trust
local   all  all                    scram-sha-256
hostssl all  all   127.0.0.1/32     scram-sha-256
EOF
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$dir/sock'
ssl = on
ssl_cert_file = '$dir/tls/server.crt'
ssl_key_file = '$dir/tls/server.key'
password_encryption = 'scram-sha-256'
max_connections = 120
shared_buffers = 32MB
EOF
    # Tests need no durability; the benchmark asks for the real thing.
    [ "${TESSEL_PG_DURABLE:-0}" = 1 ] ||
        printf 'fsync = off\nsynchronous_commit = off\n' >>"$dir/data/postgresql.conf"
    # A free loopback port: try a few at random.
    local port tries=0
    while :; do
        port=$((20000 + RANDOM % 30000))
        if pg_start "$dir" "$port" 2>/dev/null; then break; fi
        tries=$((tries + 1))
        if [ "$tries" -ge 8 ]; then
            cat "$dir/server.log" >&2
            rm -rf "$dir"
            echo "pg-test-server: the server did not start" >&2
            exit 1
        fi
    done
    cat <<EOF
TESSEL_PG_DIR=$dir
TESSEL_PG_SOCKET=$dir/sock
TESSEL_PG_PORT=$port
TESSEL_PG_ADMIN=$admin
TESSEL_PG_CA=$dir/tls/ca.crt
TESSEL_PG_SCRIPT=$script
EOF
}

# Stops the server immediately and deletes its folder.
stop_server() { # dir
    local dir=$1 pid
    [ -d "$dir" ] || return 0
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_pg "$(pg_bin)/pg_ctl" stop -w -t 30 -m fast -D "$dir/data" >/dev/null 2>&1 || {
            pid=$(head -1 "$dir/data/postmaster.pid" 2>/dev/null || true)
            [ -n "$pid" ] && kill -QUIT "$pid" 2>/dev/null || true
        }
    fi
    rm -rf "$dir"
}

# A detached watcher that stops the server once process $1 has ended, even
# when that process was killed without a chance to clean up.
watch_owner() { # owner-pid dir
    (setsid bash -c '
        owner=$1 dir=$2 script=$3
        while kill -0 "$owner" 2>/dev/null && [ -d "$dir" ]; do sleep 2; done
        [ -d "$dir" ] && TESSEL_PG_DIR=$dir "$script" stop-dir "$dir"
    ' watcher "$1" "$2" "$script" </dev/null >/dev/null 2>&1 &)
}

cmd=${1:-}
shift || true
case "$cmd" in
run)
    [ $# -gt 0 ] || { echo "usage: $0 run COMMAND..." >&2; exit 2; }
    settings=$(start_server)
    eval "$(printf '%s\n' "$settings" | sed 's/^/export /')"
    trap 'stop_server "$TESSEL_PG_DIR"' EXIT
    trap 'exit 130' INT TERM HUP
    watch_owner $$ "$TESSEL_PG_DIR"
    envfile="$TESSEL_PG_DIR/env"
    printf '%s\n' "$settings" >"$envfile"
    TESSEL_PG_ENV=$envfile "$@"
    ;;
start)
    [ $# -eq 1 ] || { echo "usage: $0 start ENV_FILE" >&2; exit 2; }
    if [ -f "$1" ]; then # a server left over from an earlier run
        (load_env "$1" && stop_server "$TESSEL_PG_DIR") || true
    fi
    settings=$(start_server)
    printf '%s\n' "$settings" >"$1"
    dir=$(printf '%s\n' "$settings" | sed -n 's/^TESSEL_PG_DIR=//p')
    watch_owner "$PPID" "$dir"
    ;;
stop)
    [ $# -eq 1 ] || { echo "usage: $0 stop ENV_FILE" >&2; exit 2; }
    [ -f "$1" ] || exit 0
    load_env "$1"
    stop_server "$TESSEL_PG_DIR"
    rm -f "$1"
    ;;
stop-dir)
    stop_server "$1"
    ;;
pause)
    load_env "$1"
    as_pg "$(pg_bin)/pg_ctl" stop -w -t 30 -m fast -D "$TESSEL_PG_DIR/data" >/dev/null
    ;;
resume)
    load_env "$1"
    pg_start "$TESSEL_PG_DIR" "$TESSEL_PG_PORT"
    ;;
*)
    sed -n '2,23p' "$script" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
