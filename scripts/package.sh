#!/usr/bin/env bash
# Builds the Debian package build/package/pavrelo_<version>-<revision>_<arch>.deb from a Release
# build with Debian's hardening flags, and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
umask 022

bash scripts/install-deps.sh
build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DPAVRELO_BUILD_TESTS=OFF -DPAVRELO_DEBIAN_PACKAGE=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j2
rm -f "$build"/pavrelo_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/pavrelo_*.deb)
lintian --fail-on error,warning --info --display-info "$deb"
echo "built $deb"
