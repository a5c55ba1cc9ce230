#!/bin/sh
# Builds the libraries of the web build (SDL2, freetype, SDL2_ttf, SDL2_mixer, SDL2_image, mbedtls) with
# emscripten from Debian's own source packages, once, into a cache folder outside the checkout named after
# their versions. Prints the prefix folder on its last line.
# ZUMLO_WEB_CACHE chooses the cache folder (default ~/.cache/zumlo-web).
set -e
cd "$(dirname "$0")/../.."
ROOT="$(pwd)"
CACHE="${ZUMLO_WEB_CACHE:-$HOME/.cache/zumlo-web}"
JOBS="${JOBS:-$(nproc)}"
[ "$JOBS" -gt 6 ] && JOBS=6

# Binary package whose source package we build, one a line.
BINARIES="libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libmbedtls-dev"

candidate() { apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Version: //p' | head -n 1; }
source_of() {
  s="$(apt-cache show --no-all-versions "$1" 2>/dev/null | sed -n 's/^Source: //p' | head -n 1 | cut -d' ' -f1)"
  [ -n "$s" ] && echo "$s" || echo "$1"
}

key="emscripten=$(dpkg-query -W -f='${Version}' emscripten)"
for b in $BINARIES; do
  v="$(candidate "$b")"
  if [ -z "$v" ]; then
    echo "build-libs: apt knows no package $b (run apt-get update)" >&2
    exit 1
  fi
  key="$key $(source_of "$b")=$v"
done
key="$key recipe=$(sha256sum "$0" | cut -c1-12)"
id="$(echo "$key" | sha256sum | cut -c1-16)"
PREFIX="$CACHE/libs-$id"
if [ -f "$PREFIX/.done" ]; then
  echo "$PREFIX"
  exit 0
fi

echo "Building the web libraries into $PREFIX ($key)" >&2
WORK="$CACHE/work-$id"
rm -rf "$WORK" "$PREFIX"
mkdir -p "$WORK/apt/sources.list.d" "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$PREFIX"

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
for b in $BINARIES; do
  (cd "$WORK/src" && apt-get source -qq --download-only "$(source_of "$b")=$(candidate "$b")" >&2)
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
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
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
  -DSDL2TTF_INSTALL=ON -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
cmake_lib sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
cmake_lib sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

for lib in libSDL2.a libSDL2_ttf.a libSDL2_mixer.a libSDL2_image.a libfreetype.a libmbedcrypto.a; do
  [ -f "$PREFIX/lib/$lib" ] || {
    echo "build-libs: $lib is missing after the build" >&2
    exit 1
  }
done
echo "$key" >"$PREFIX/versions.txt"
touch "$PREFIX/.done"
rm -rf "$WORK"
echo "$PREFIX"
