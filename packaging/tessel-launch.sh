#!/bin/sh
# tessel-launch PROGRAM [ARGUMENT...]: starts tessel or cleave the way the
# desktop menu does.
#
# On a user's first start it sets up the Tessel input method for that user
# with tessel-install-im (adds it to the user's fcitx5 input-method group),
# and when fcitx5 is not the running input-method framework it tells the user
# how to switch to it, with a desktop notification and on standard error.
# It then runs the program in its own place, on Wayland itself when the
# desktop is a Wayland one. Later starts go straight to the program: a user
# who removes the input method from the group keeps it removed.
set -u

here=$(dirname "$(readlink -f "$0")")
case ${1:-} in
tessel | cleave)
    program=$1
    shift
    ;;
*)
    echo "用法：tessel-launch tessel|cleave [参数...]" >&2
    exit 2
    ;;
esac

state_home=${XDG_STATE_HOME:-}
case $state_home in
/*) ;;
*) state_home=$HOME/.local/state ;;
esac
marker=$state_home/tessel/input-method-set-up

# A desktop notification through the session bus; silent when there is none.
notify() {
    gdbus call --session --dest org.freedesktop.Notifications \
        --object-path /org/freedesktop/Notifications \
        --method org.freedesktop.Notifications.Notify \
        "Tessel" 0 "$program" "$1" "$2" "[]" "{}" -1 >/dev/null 2>&1 || true
}

fcitx_running() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.fcitx.Fcitx5 2>/dev/null | grep -q true
}

if [ ! -e "$marker" ]; then
    if "$here/tessel-install-im" >&2; then
        mkdir -p "$(dirname "$marker")" && : >"$marker"
        if ! fcitx_running; then
            how="请在终端中运行 im-config -n fcitx5，然后注销并重新登录。"
            echo "tessel-launch：fcitx5 输入法框架没有运行。$how" >&2
            notify "Tessel输入法已安装" "Tessel输入法需要fcitx5输入法框架。$how"
        fi
    else
        echo "tessel-launch：未能安装Tessel输入法，请在终端中运行 tessel-install-im 查看原因。" >&2
        notify "Tessel输入法未能安装" "请在终端中运行 tessel-install-im 查看原因。"
    fi
fi

# On a Wayland desktop the programs run on Wayland itself (Qt's wayland
# platform, package qt6-wayland), and through XWayland when that is missing;
# a user's own QT_QPA_PLATFORM is kept.
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -n "${WAYLAND_DISPLAY:-}" ]; then
    QT_QPA_PLATFORM="wayland;xcb"
    export QT_QPA_PLATFORM
fi

exec "$here/$program" "$@"
