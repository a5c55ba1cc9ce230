#!/bin/sh
# Builds the libraries of the web build (SDL2, freetype, SDL2_ttf, SDL2_image, mbedtls) with emscripten from
# Debian's own source packages, once, into a cache folder outside the checkout named after the source versions
# it fetches (those of the installed packages). Prints the prefix folder on its last line.
# ZUMLO_WEB_CACHE chooses the cache folder (default ~/.cache/zumlo-web). Clones building at once share it:
# one builds while the others wait on the cache's lock, and a prefix appears only whole (built in a
# temporary folder, then renamed into place).
set -e
cd "$(dirname "$0")/../.."
ROOT="$(pwd)"
CACHE="${ZUMLO_WEB_CACHE:-$HOME/.cache/zumlo-web}"
JOBS="${JOBS:-$(nproc)}"
[ "$JOBS" -gt 6 ] && JOBS=6

# Binary package whose source package we build, one a line.
BINARIES="libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-image-dev libmbedtls-dev"

# "source=version" of an installed binary package: exactly what apt-get source fetches below.
fetched() {
  dpkg-query -W -f='${db:Status-Status} ${source:Package}=${source:Version}\n' "$1" 2>/dev/null |
    sed -n 's/^installed //p'
}

key="emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
SOURCES=""
for b in $BINARIES; do
  s="$(fetched "$b")"
  if [ -z "$s" ]; then
    echo "build-libs: $b is not installed (scripts/web/install-deps.sh installs it)" >&2
    exit 1
  fi
  SOURCES="$SOURCES $s"
done
key="$key$SOURCES recipe=$(sha256sum "$0" | cut -c1-12)"
id="$(echo "$key" | sha256sum | cut -c1-16)"
PREFIX="$CACHE/libs-$id"
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi

# One builder at a time; the others wait here, then find the prefix done.
mkdir -p "$CACHE"
exec 9>"$CACHE/.lock"
if ! flock -n 9; then
  echo "build-libs: another build holds $CACHE/.lock; waiting for it" >&2
  flock 9
fi
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi
# Under the lock nobody else builds: what a killed build left is garbage.
rm -rf "$CACHE"/.building-*
TMP="$(mktemp -d "$CACHE/.building-$id-XXXXXX")"
chmod 755 "$TMP" # apt-get source downloads as the _apt user
trap 'rm -rf "$TMP"' EXIT
trap 'exit 1' INT TERM HUP
# Everything is installed under the temporary name; the prefix's libraries and headers are used by full path,
# so the rename at the end leaves them working.
INSTALL="$TMP/libs"
WORK="$TMP/work"

echo "Building the web libraries into $PREFIX ($key)" >&2
mkdir -p "$WORK/apt/sources.list.d" "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$INSTALL"

# A private apt configuration with a deb-src entry matching the machine's own Debian entry: no system file
# changes.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /Types:[^\n]*deb/ && /URIs:[^\n]*\/debian(-security)?\/*\n/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
    "$f" >>"$WORK/apt/sources.list.d/debian-src.sources"
done
grep -h "^deb .*/debian\(-security\)\?/* " /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' \
  >"$WORK/apt/sources.list.d/debian-src.list" || true
cat >"$WORK/apt/apt.conf" <<EOF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$WORK/apt/sources.list.d";
Dir::State::Lists "$WORK/apt/lists";
Dir::Cache "$WORK/apt/cache";
EOF
export APT_CONFIG="$WORK/apt/apt.conf"
apt-get update -qq >&2
mkdir -p "$WORK/src"
for s in $SOURCES; do
  (cd "$WORK/src" && apt-get source -qq --download-only "$s" >&2)
done
unset APT_CONFIG
for dsc in "$WORK"/src/*.dsc; do
  (cd "$WORK/src" && dpkg-source --no-check -x "$dsc" >/dev/null)
done

srcdir() { find "$WORK/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n 1; }

cmake_lib() {
  name="$1"
  dir="$2"
  shift 2
  echo "  $name" >&2
  emcmake cmake -S "$dir" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$INSTALL" -DCMAKE_PREFIX_PATH="$INSTALL" -DCMAKE_FIND_ROOT_PATH="$INSTALL" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/build-$name.log" 2>&1 ||
    {
      tail -n 30 "$WORK/build-$name.log" >&2
      exit 1
    }
  cmake --build "$WORK/build-$name" -j "$JOBS" >>"$WORK/build-$name.log" 2>&1 &&
    cmake --install "$WORK/build-$name" >>"$WORK/build-$name.log" 2>&1 ||
    {
      tail -n 30 "$WORK/build-$name.log" >&2
      exit 1
    }
}

# The game's faces are TrueType files: freetype gets only the modules that read, hint and draw those (its other font
# formats would only make the page's code bigger, and slower to compile).
cat >"$(srcdir freetype)/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF

# mbedtls and freetype do not need SDL: they build while SDL's long configure runs.
(cmake_lib mbedtls "$(srcdir mbedtls)" -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF \
  -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF) &
side1=$!
(cmake_lib freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON) &
side2=$!
cmake_lib sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
wait $side1
wait $side2
cmake_lib sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON -DFREETYPE_LIBRARY="$INSTALL/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$INSTALL/include/freetype2"
cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

for lib in libSDL2.a libSDL2_ttf.a libSDL2_image.a libfreetype.a libmbedcrypto.a; do
  [ -f "$INSTALL/lib/$lib" ] || {
    echo "build-libs: $lib is missing after the build" >&2
    exit 1
  }
done
echo "$key" >"$INSTALL/versions.txt"
touch "$INSTALL/.done"
# A prefix without .done is one a build before this script's lock left half made.
rm -rf "$PREFIX"
mv "$INSTALL" "$PREFIX"
echo "$PREFIX"
