#!/usr/bin/env bash
# Builds the Debian packages (tessel, tessel-dev) from a built tree, runs
# lintian on them (an error fails the check), and checks what a user gets from
# tessel, in a throw-away root made with dpkg -x:
#  - every file is readable by every user (check-modes.sh);
#  - every program and library finds all its libraries (ldd) and looks for its
#    own ones beside itself, not in the build tree;
#  - every command has a manual page; every program has a menu entry whose
#    command, icon (all theme sizes) and software-centre description are there
#    and valid;
#  - the command-line tools work from the unpacked tree;
#  - every program with a menu entry, started the way the entry starts it on a
#    private X server, sets up the input method for a fresh user and shows its
#    main window (titled as the entry's Chinese name), whose WM_CLASS is the
#    entry's StartupWMClass.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
xvfb_pid=
program_pid=
stop() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    stop "$program_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
start=$EPOCHREALTIME
seconds() { awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'; }

# --- build and unpack -------------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
debs=("$work"/out/tessel_*.deb)
[ -f "${debs[0]}" ] || fail "no tessel_*.deb in $work/out"
deb=${debs[0]}
dev_debs=("$work"/out/tessel-dev_*.deb)
[ -f "${dev_debs[0]}" ] || fail "no tessel-dev_*.deb in $work/out"
dev_deb=${dev_debs[0]}
echo "package: $(basename "$deb"), $(($(stat -c %s "$deb") / 1024)) KiB ($(seconds) s)"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
# The headers are in tessel-dev and only there.
headers=$(dpkg-deb -c "$dev_deb" | grep -c '/usr/include/.*\.h$' || true)
[ "$headers" -eq 2 ] || fail "tessel-dev holds $headers headers, expected wordseg.h and CustLex.h"
[ "$(dpkg-deb -c "$deb" | grep -c '/usr/include/' || true)" -eq 0 ] || fail "tessel holds headers"
echo "package: $(basename "$dev_deb") with the libraries' $headers headers"

# --- lintian ---------------------------------------------------------------------
command -v lintian >/dev/null || fail "lintian is not installed (scripts/setup.sh installs it)"
if ! lintian --fail-on error --no-tag-display-limit "$deb" "$dev_deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian found errors in the packages"
fi
# Its warnings, each kept for a reason written down in docs/packaging.md.
sed -n 's/^W: //p' "$work/lintian.log" | sed 's/^/lintian warning: /'
echo "lintian: no errors, $(grep -c '^W: ' "$work/lintian.log" || true) warnings ($(seconds) s)"
root=$work/root
dpkg -x "$deb" "$root"
usr=$root/usr
"$(dirname "$0")/check-modes.sh" "$usr" || fail "the package holds files not every user can use"

# --- libraries ---------------------------------------------------------------------
elves=0
while IFS= read -r -d '' file; do
    [ "$(od -An -c -N 4 "$file" | tr -d ' ')" = '177ELF' ] || continue
    elves=$((elves + 1))
    missing=$(ldd "$file" 2>&1 | grep 'not found' || true)
    [ -z "$missing" ] || fail "${file#"$root"} misses libraries: $missing"
    # Only paths relative to the file itself: nothing left from the build tree.
    runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    IFS=: read -r -a entries <<<"$runpath"
    for entry in "${entries[@]}"; do
        # shellcheck disable=SC2016 # the loader's own $ORIGIN, literally
        case $entry in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "${file#"$root"} looks for libraries in $entry" ;;
        esac
    done
done < <(find "$root" -type f -print0)
[ "$elves" -ge 4 ] || fail "only $elves programs and libraries in the package"
echo "ldd: $elves programs and libraries find all their libraries"

# --- manual pages, menu entries, icons, descriptions ------------------------------
for cmd in "$usr"/bin/*; do
    name=$(basename "$cmd")
    [ -f "$usr/share/man/man1/$name.1.gz" ] || fail "no manual page for $name"
    gzip -dc "$usr/share/man/man1/$name.1.gz" | grep -q '^\.TH ' || fail "$name.1.gz is no manual page"
done
entries=()
for program in tessel cleave; do
    [ -x "$usr/bin/$program" ] || continue
    desktop=$usr/share/applications/$program.desktop
    [ -f "$desktop" ] || fail "no menu entry for $program"
    entries+=("$desktop")
done
[ "${#entries[@]}" -ge 1 ] || fail "no programs in the package"
key() { sed -n "s/^$2=//p" "$1" | head -1; }
for desktop in "${entries[@]}"; do
    program=$(basename "$desktop" .desktop)
    desktop-file-validate "$desktop" || fail "$program.desktop is not valid"
    read -r -a command_line <<<"$(key "$desktop" Exec)"
    [ -x "$usr/bin/${command_line[0]}" ] ||
        fail "$program.desktop runs ${command_line[0]}, which is not in the package"
    [ -x "$usr/bin/$(key "$desktop" TryExec)" ] || fail "$program.desktop: TryExec is not in the package"
    icon=$(key "$desktop" Icon)
    for size in 16 22 24 32 48 64 128 256; do
        png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
        [ -f "$png" ] || fail "no ${size}x${size} icon $icon"
    done
    metainfo=$usr/share/metainfo/$program.metainfo.xml
    appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "$program.metainfo.xml"; }
done
echo "menu entries: ${#entries[@]}, each with its command, icons, description and manual page"

# --- command-line tools --------------------------------------------------------------
home=$work/home
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
# No session bus: nothing may reach (or start) the caller's own services.
user_env=(env -i PATH=/usr/bin:/bin HOME="$home" LANG=C.UTF-8 XDG_RUNTIME_DIR="$work/run"
    XDG_DATA_DIRS="$usr/share:/usr/share" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus")
words=$(echo '我们是学生' | "${user_env[@]}" "$usr/bin/wordseg") || fail "wordseg failed"
[ "$words" = "我们 是 学生" ] || fail "wordseg printed \"$words\""
code=$("${user_env[@]}" "$usr/bin/custlex" code 学生 2>&1) || fail "custlex code: $code"
grep -q '^自动编码：324251$' <<<"$code" || fail "custlex code printed \"$code\""
echo "wordseg and custlex work with the installed data"
# The class tools load Qt's PostgreSQL driver, which the package recommends:
# with it, a server that is not there is reported as unreachable, not as a
# missing driver.
dpkg-deb -f "$deb" Recommends | grep -q 'libqt6sql6-psql' || fail "libqt6sql6-psql is not recommended"
printf '张三\n' >"$work/class.csv"
class=$("${user_env[@]}" "$usr/bin/tessel-classroom" setup --server "host=$work/no-server dbname=x" \
    --class-list "$work/class.csv" 2>&1) && fail "tessel-classroom setup reached no server: $class"
grep -q '连不上班级服务器' <<<"$class" || fail "tessel-classroom could not load the PostgreSQL driver: $class"
echo "tessel-classroom loads the PostgreSQL driver"

# --- programs, started as their menu entries start them --------------------------------
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
deadline=$((SECONDS + 30))
while ((SECONDS < deadline)) && [ ! -s "$work/display" ]; do
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
display=:$(head -1 "$work/display")

for desktop in "${entries[@]}"; do
    program=$(basename "$desktop" .desktop)
    title=$(key "$desktop" 'Name\[zh_CN\]')
    wmclass=$(key "$desktop" StartupWMClass)
    read -r -a command_line <<<"$(key "$desktop" Exec)"
    "${user_env[@]}" DISPLAY="$display" "$usr/bin/${command_line[0]}" "${command_line[@]:1}" \
        >"$work/$program.log" 2>&1 &
    program_pid=$!
    window=
    # Bounded by time, not by tries: a loaded machine slows every xwininfo too.
    deadline=$((SECONDS + 90))
    while ((SECONDS < deadline)); do
        # Qt may also give the title to hidden helper windows: take the one on screen.
        for candidate in $(DISPLAY=$display xwininfo -root -tree 2>/dev/null |
            grep -F "\"$title\": (" | awk '{ print $1 }' || true); do
            if DISPLAY=$display xwininfo -id "$candidate" | grep -q 'Map State: IsViewable'; then
                window=$candidate
                break
            fi
        done
        [ -z "$window" ] || break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$window" ] || fail "$program showed no window \"$title\": $(cat "$work/$program.log")"
    class=$(DISPLAY=$display xprop -id "$window" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"$/\2/p')
    [ "$class" = "$wmclass" ] ||
        fail "$program's window has the class \"$class\", its menu entry \"$wmclass\""
    stop "$program_pid"
    program_pid=
    echo "$program: main window shown, WM_CLASS $class ($(seconds) s)"
done

# The first start set up the input method for the user: in the group profile,
# and no copy of the system-wide files in the user's own folder.
grep -qx 'Name=tessel4' "$home/.config/fcitx5/profile" ||
    fail "the input method is not in the new user's group"
[ ! -e "$home/.local/share/fcitx5/table/tessel4.main.dict" ] ||
    fail "the input method was copied into the user's folder"
[ -e "$home/.local/state/tessel/input-method-set-up" ] || fail "the first start left no mark"
echo "first start: input method set up for the new user"
echo "PASS ($(seconds) s)"
