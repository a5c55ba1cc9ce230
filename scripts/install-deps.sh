#!/bin/sh
# Installs the Debian packages Zumlo builds and tests with. Safe to run again:
# it only calls apt-get when something is missing.
set -e
PACKAGES="g++ cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev \
  nlohmann-json3-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev libmbedtls-dev \
  fontconfig fonts-quicksand fonts-dejavu-core xvfb xauth imagemagick xfonts-base \
  x11-utils dpkg-dev file desktop-file-utils appstream lintian"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
