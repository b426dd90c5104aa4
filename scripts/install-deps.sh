#!/bin/sh
# Installs what the build and the tests need on a Debian 12 machine.
# Idempotent and quiet: when everything is present it returns in well under a second.
set -eu

need=""
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

for p in cmake g++ googletest libgtest-dev \
         g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 \
         wine wine64 xvfb xauth x11-apps imagemagick 7zip hyperfine \
         clang libclang-rt-14-dev locales osslsigncode openssl zlib1g-dev \
         dpkg-dev unzip; do
    have_pkg "$p" || need="$need $p"
done
i386_ok=1
have_pkg wine32:i386 || i386_ok=0

if [ -z "$need" ] && [ $i386_ok -eq 1 ]; then
    exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
APT="$SUDO apt-get -y -q -o Dpkg::Use-Pty=0 --no-install-recommends"

if [ $i386_ok -eq 0 ]; then
    dpkg --print-foreign-architectures | grep -q i386 || $SUDO dpkg --add-architecture i386
fi
echo "installing:$need$( [ $i386_ok -eq 0 ] && echo ' wine32:i386')" >&2
$SUDO apt-get -q update >/dev/null
# shellcheck disable=SC2086
$APT install $need $( [ $i386_ok -eq 0 ] && echo wine32:i386 ) >/dev/null
