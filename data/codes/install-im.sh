#!/bin/sh
# tessel-install-im: installs the Tessel input method (an fcitx5 table input
# method) for the current user and adds it to the current input-method group.
#
# The table and its inputmethod file go to the user's fcitx5 data folder
# ($XDG_DATA_HOME/fcitx5, normally ~/.local/share/fcitx5), unless they already
# lie in a system data folder of fcitx5 (an installed package). When fcitx5 is
# running it is told over D-Bus to reload its input methods and the group is
# changed through it; otherwise the group profile ($XDG_CONFIG_HOME/fcitx5/
# profile) is edited, and fcitx5 picks everything up when it starts.
#
# Options: --data-dir DIR  folder holding fcitx5/table and fcitx5/inputmethod
#          (default: ../share beside this script)
# Every message is Chinese.
# shellcheck disable=SC1111 # the Chinese quotation marks in the messages are meant
set -eu

im=tessel4
here=$(cd "$(dirname "$0")" && pwd)
share=$here/../share
if [ "${1:-}" = "--data-dir" ] && [ -n "${2:-}" ]; then
    share=$2
elif [ -n "${1:-}" ]; then
    echo "用法：tessel-install-im [--data-dir 目录]" >&2
    exit 2
fi

dict=$share/fcitx5/table/$im.main.dict
conf=$share/fcitx5/inputmethod/$im.conf
for f in "$dict" "$conf"; do
    if [ ! -r "$f" ]; then
        echo "tessel-install-im：缺少文件 $f" >&2
        exit 1
    fi
done

data_home=${FCITX_DATA_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/fcitx5}
config_home=${FCITX_CONFIG_HOME:-${XDG_CONFIG_HOME:-$HOME/.config}/fcitx5}

# Installed by a package: fcitx5 already finds the files in a system data
# folder (those of XDG_DATA_DIRS, and /usr/share). A copy in the user's folder
# would hide the package's updates, so an old one is removed instead.
system_wide=false
share_real=$(cd "$share" && pwd -P)
dirs=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}:/usr/share
old_ifs=$IFS
IFS=:
for dir in $dirs; do
    if [ -n "$dir" ] && [ "$(cd "$dir" 2>/dev/null && pwd -P)" = "$share_real" ]; then
        system_wide=true
    fi
done
IFS=$old_ifs

if $system_wide; then
    rm -f "$data_home/table/$im.main.dict" "$data_home/inputmethod/$im.conf"
    echo "Tessel输入法（$im）已为所有用户安装在 $share_real/fcitx5 中"
else
    mkdir -p "$data_home/table" "$data_home/inputmethod"
    cp "$dict" "$data_home/table/$im.main.dict.new"
    mv -f "$data_home/table/$im.main.dict.new" "$data_home/table/$im.main.dict"
    cp "$conf" "$data_home/inputmethod/$im.conf"
    echo "已把Tessel输入法（$im）安装到 $data_home"
fi

fcitx_running() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ] ||
        return 1
    command -v gdbus >/dev/null 2>&1 || return 1
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.fcitx.Fcitx5 2>/dev/null |
        grep -q true
}

controller() {
    method=$1
    shift
    gdbus call --session --dest org.fcitx.Fcitx5 --object-path /controller \
        --method "org.fcitx.Fcitx.Controller1.$method" "$@"
}

add_through_dbus() {
    controller Refresh >/dev/null
    # Replies are GVariant texts: ('Default',) and ('us', [('keyboard-us', ''), ...])
    group=$(controller CurrentInputMethodGroup | sed -n "s/^('\(.*\)',)\$/\1/p")
    info=$(controller InputMethodGroupInfo "$group")
    if printf '%s\n' "$info" | grep -q "('$im', "; then
        echo "Tessel输入法（$im）已在输入法分组“$group”中"
        return 0
    fi
    layout=$(printf '%s\n' "$info" | sed -n "s/^('\([^']*\)', .*/\1/p")
    items=$(printf '%s\n' "$info" | sed -n 's/^([^[]*\(\[.*\]\))$/\1/p')
    case $items in
    "" | "[]" | "@a(ss) []") items="[('keyboard-us', ''), ('$im', '')]" ;;
    *) items="${items%]}, ('$im', '')]" ;;
    esac
    controller SetInputMethodGroupInfo "$group" "$layout" "$items" >/dev/null
    echo "已把Tessel输入法（$im）加入输入法分组“$group”"
}

add_to_profile() {
    profile=$config_home/profile
    mkdir -p "$config_home"
    if [ ! -s "$profile" ]; then
        cat >"$profile" <<EOF
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=keyboard-us

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=$im
Layout=

[GroupOrder]
0=Default
EOF
        echo "已创建 $profile，其中的输入法分组“Default”含英文键盘和Tessel输入法（$im）"
        return 0
    fi
    # The first group of GroupOrder is the one fcitx5 starts with.
    group=$(awk -F= '/^\[GroupOrder\]$/ { s = 1; next } /^\[/ { s = 0 }
        s && $1 == "0" { print substr($0, 3); exit }' "$profile")
    index=$(awk -v g="$group" '/^\[Groups\/[0-9]+\]$/ { sec = $0; next } /^\[/ { sec = "" }
        sec != "" && $0 == "Name=" g { gsub(/[^0-9]/, "", sec); print sec; exit }' "$profile")
    if [ -z "$index" ]; then
        echo "tessel-install-im：在 $profile 中找不到当前的输入法分组" >&2
        exit 1
    fi
    prefix="[Groups/$index/Items/"
    if awk -v p="$prefix" -v im="$im" 'index($0, p) == 1 { s = 1; next } /^\[/ { s = 0 }
        s && $0 == "Name=" im { found = 1 } END { exit !found }' "$profile"; then
        echo "Tessel输入法（$im）已在 $profile 的输入法分组“$group”中"
        return 0
    fi
    next=$(awk -v p="$prefix" 'index($0, p) == 1 { n = substr($0, length(p) + 1);
        sub(/\]$/, "", n); if (n + 1 > m) m = n + 1 } END { print m + 0 }' "$profile")
    printf '\n[Groups/%s/Items/%s]\nName=%s\nLayout=\n' "$index" "$next" "$im" >>"$profile"
    echo "已把Tessel输入法（$im）加入 $profile 中的输入法分组“$group”"
}

if fcitx_running; then
    add_through_dbus
else
    add_to_profile
fi
