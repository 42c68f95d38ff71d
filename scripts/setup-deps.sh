#!/usr/bin/env bash
# Installs what the build, the demo or the tests need on a Debian machine (run as root, or with sudo).
#   setup-deps.sh build   the Linux build and the demo only
#   setup-deps.sh         everything the tests need as well (compilers for Windows, Wine, hosts)
# Safe to run again: it only installs what is missing.
set -euo pipefail

build_packages=(
  cmake make g++ pkg-config
  libsndfile1-dev libasound2-dev libx11-dev libxtst-dev libpng-dev
  libcairo2-dev libfreetype-dev libimagequant-dev fonts-dejavu-core lv2-dev
)
test_packages=(
  libgtest-dev clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 wine32:i386 xvfb xauth x11-utils
  ardour lsp-plugins-vst
  lilv-utils lv2file jalv sordi jackd2 python3
)

packages=("${build_packages[@]}")
[ "${1:-all}" = build ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# Wine's 32-bit half comes from the i386 architecture.
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
