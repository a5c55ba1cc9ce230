#!/bin/sh
# Builds the Debian package from a configured and built tree, twice, and checks that both are the same bytes
# and that lintian finds no error or warning; installs it into a scratch root and checks it as a desktop would
# see it: the launcher entry and the metadata validate, the icons are there in every size, the installed
# binary reports the package's version, finds its own resources and its HTTP module, plays a move and writes
# its save and its log, and still does all that once its prefix has been moved elsewhere.
# Usage: scripts/check-package.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zumlo-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}

# Every time in the package is the last commit's (packaging/CPackTimes.cmake does the same for plain cpack).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct)}
export SOURCE_DATE_EPOCH
for out in out out2; do
    (cd "$build" && cpack -G DEB -B "$scratch/$out" >"$scratch/cpack.log" 2>&1) || {
        cat "$scratch/cpack.log" >&2
        fail "cpack failed"
    }
done
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$scratch/out/zumlo_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$scratch/out")"
cmp -s "$deb" "$scratch/out2/$(basename "$deb")" || fail "packing the same tree twice gave different bytes"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
# dpkg-shlibdeps wrote the libraries (the HTTP module's libcurl among them); the font is named by hand.
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libfontconfig1 libcurl4 fonts-quicksand; do
    echo "$depends" | grep -q "$dep" || fail "Depends lacks $dep: $depends"
done
lintian --pedantic --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 || {
    cat "$scratch/lintian.log" >&2
    fail "lintian found errors or warnings"
}

# dpkg itself into a root of its own, with an empty package database (so no dependency is there).
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
if [ "$(id -u)" -eq 0 ]; then
    dpkg --root="$root" --log=/dev/null --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 || {
        cat "$scratch/dpkg.log" >&2
        fail "dpkg -i into the scratch root failed"
    }
else
    dpkg-deb -x "$deb" "$root"
fi

app=$(sed -n 's/^set(ZUMLO_APP_ID \(.*\))$/\1/p' "$(dirname "$0")/../CMakeLists.txt")
[ -n "$app" ] || fail "no ZUMLO_APP_ID in CMakeLists.txt"
share="$root/usr/share"
desktop-file-validate "$share/applications/$app.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net "$share/metainfo/$app.metainfo.xml" >"$scratch/appstream.log" 2>&1 || {
    cat "$scratch/appstream.log" >&2
    fail "the AppStream metadata does not validate"
}
grep -q "<release version=\"$version\"" "$share/metainfo/$app.metainfo.xml" || fail "the metadata's release is not $version"
[ -f "$share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"
for size in 48 64 128 256 512; do
    png="$share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ -f "$png" ] || fail "no $size px icon"
    # Width and height from the PNG header, big-endian at bytes 16 and 20.
    set -- $(od -An -tu1 -j16 -N8 "$png")
    w=$(($1 * 16777216 + $2 * 65536 + $3 * 256 + $4))
    h=$(($5 * 16777216 + $6 * 65536 + $7 * 256 + $8))
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h"
done

[ "$("$root/usr/games/zumlo" --version)" = "zumlo $version" ] || fail "--version says $("$root/usr/games/zumlo" --version)"
[ -f "$root/usr/lib/games/zumlo/zumlo-http.so" ] || fail "no HTTP module in usr/lib/games/zumlo"
# The installed game knows nothing of the tree it was built in.
source=$(cd "$(dirname "$0")/.." && pwd)
! grep -qaF "$source/resources" "$root/usr/games/zumlo" || fail "the installed binary carries the path $source/resources"

cat >"$scratch/play.txt" <<SCRIPT
pref Tutorial 1
pref GDPR_Consent 2
wait 1
tap Play
wait 1
drag 0 0 0
wait 1.5
dump $scratch/state.json
quit
SCRIPT
# Runs the installed game at prefix $1 and checks that it used that prefix's resources and left its save.
play() {
    prefix=$1
    rm -f "$scratch/state.json" "$scratch/data/GamePlay/Board.txt"
    env -u SDL_VIDEODRIVER "$prefix/games/zumlo" --headless --seed 3 --country-lookup http://127.0.0.1:9/json \
        --data-dir "$scratch/data" --script "$scratch/play.txt" >"$scratch/console.log" 2>&1 ||
        fail "the game at $prefix failed: $(cat "$scratch/console.log")"
    # A run without trouble says nothing on the console; everything is in the log file.
    [ ! -s "$scratch/console.log" ] || fail "the console was not quiet: $(cat "$scratch/console.log")"
    head -n 1 "$scratch/data/zumlo.log" | grep -qF "zumlo $version, resources in $prefix/share/zumlo" ||
        fail "the game at $prefix did not use its own resources: $(head -n 1 "$scratch/data/zumlo.log")"
    [ -s "$scratch/data/GamePlay/Board.txt" ] || fail "the game at $prefix wrote no save"
    grep -q '"score": [1-9]' "$scratch/state.json" || fail "no move was played at $prefix: $(cat "$scratch/state.json")"
    # The lookup went through the installed module, to the closed port.
    ! grep -q "HTTP client unavailable" "$scratch/data/zumlo.log" ||
        fail "the game at $prefix did not open its HTTP module: $(grep "HTTP client" "$scratch/data/zumlo.log")"
}
play "$root/usr"
mkdir -p "$scratch/moved"
mv "$root/usr" "$scratch/moved/prefix"
play "$scratch/moved/prefix"
grep -qF "resources in $root/usr/share/zumlo" "$scratch/data/zumlo.log.1" || fail "the first run's log was not kept"
# Without its resources the installed game still looks only beside its prefix, and says so.
rm -rf "$scratch/moved/prefix/share/zumlo"
env -u SDL_VIDEODRIVER "$scratch/moved/prefix/games/zumlo" --headless --seconds 0.1 \
    --country-lookup http://127.0.0.1:9/json --data-dir "$scratch/data" >"$scratch/console.log" 2>&1 ||
    fail "the game without resources failed: $(cat "$scratch/console.log")"
head -n 1 "$scratch/data/zumlo.log" | grep -qF "resources in $scratch/moved/prefix/share/zumlo" ||
    fail "the game without its resources took others: $(head -n 1 "$scratch/data/zumlo.log")"
grep -qF "the game's resources are not in $scratch/moved/prefix/share/zumlo" "$scratch/console.log" ||
    fail "the game without its resources did not say so: $(cat "$scratch/console.log")"
echo "check-package: $(basename "$deb") installs, validates and runs, also from a moved prefix"
