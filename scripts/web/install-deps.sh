#!/bin/sh
# Installs what the web build and its browser test need: Debian's emscripten, acorn for its optimiser,
# fonttools to cut the fonts, chromium for the tests, and the npm packages of web/test (playwright-core,
# which brings no browser of its own). Safe to run again: it only installs what is missing.
set -e
cd "$(dirname "$0")/../.."
PACKAGES="emscripten node-acorn python3-fonttools chromium fonts-quicksand fonts-dejavu-core fontconfig nodejs \
  libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-image-dev libmbedtls-dev \
  nlohmann-json3-dev dpkg-dev cmake ninja-build"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
if [ "${1:-}" = --with-test ] && [ ! -d web/test/node_modules/playwright-core ]; then
  (cd web/test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
