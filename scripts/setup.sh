#!/usr/bin/env bash
# Installs the Debian 12 packages the suite needs (when missing), then
# configures and builds it in ./build. Used by start.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libgl-dev libx11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    unicode-data python3-jieba fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei
    fcitx5 fcitx5-table libime-bin fcitx5-frontend-qt6
    sqlite3 xvfb xauth
    xdotool numlockx imagemagick python3 dbus-daemon
    sway wtype grim qt6-wayland
    libgif-dev
    fonts-dejavu-core
    libbz2-dev
    libglib2.0-bin
    dpkg-dev desktop-file-utils appstream x11-utils lintian
    qt6-translations-l10n
    libreoffice-writer-nogui
    postgresql-15 libqt6sql6-psql libpq-dev openssl
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir"
