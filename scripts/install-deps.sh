#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
    g++ clang libclang-rt-14-dev cmake ninja-build pkg-config libxcb1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libsimpleini-dev
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    fonts-ipafont-gothic fonts-ipaexfont-gothic fonts-dejavu-core
    desktop-file-utils appstream dbus clang-tidy libxdamage-dev
    xvfb xauth openbox trayer faketime xdotool x11-utils imagemagick poppler-utils
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
    libcanberra0 libcanberra-dev sound-theme-freedesktop
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    dpkg-dev fakeroot file lintian help2man man-db
    qt6-websockets-dev libqrencode-dev chromium chromium-driver python3-selenium
    libmosquitto-dev mosquitto mosquitto-clients openssl
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
    sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
