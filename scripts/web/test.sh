#!/bin/sh
# The web build's stage of the tests: installs what is missing, builds build/web (the libraries from the
# cache when it has them) and plays it in headless Chromium as a phone (web/test/browser-test.js).
set -e
cd "$(dirname "$0")/../.."
scripts/web/install-deps.sh --with-test
scripts/web/build.sh
mkdir -p build/web-test
node web/test/browser-test.js build/web build/web-test
