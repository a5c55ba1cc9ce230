#!/bin/sh
# Builds the browser version into build/web/: the libraries once (scripts/web/build-libs.sh, cached outside
# the checkout), the fonts cut to the characters the game shows, the icons, then the game through the
# CMake preset "web", and the page around it.
set -e
cd "$(dirname "$0")/../.."
ROOT="$(pwd)"
JOBS="${JOBS:-$(nproc)}"
[ "$JOBS" -gt 6 ] && JOBS=6
export JOBS
ZUMLO_WEB_PREFIX="$(scripts/web/build-libs.sh | tail -n 1)"
export ZUMLO_WEB_PREFIX
SITE="$ROOT/build/web"
mkdir -p "$SITE" "$ROOT/build/web-cmake/fonts"

# Debian's python3 (where python3-fonttools is), whatever python3 comes first on PATH.
# Latin letters, punctuation and a few symbols: the fonts go from 1.4 MB to about 100 KB. Every name record
# stays, the copyright and the licence among them (see packaging/copyright).
fonts="$ROOT/build/web-cmake/fonts"
for style in "DejaVu Sans:DejaVuSans" "DejaVu Sans:bold:DejaVuSans-Bold"; do
  pattern="${style%:*}"
  name="${style##*:}"
  src="$(fc-match -f '%{file}' "$pattern")"
  if [ ! -f "$fonts/$name.ttf" ] || [ "$src" -nt "$fonts/$name.ttf" ]; then
    /usr/bin/python3 -m fontTools.subset "$src" --output-file="$fonts/$name.ttf" \
      --unicodes="U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2190-2193,U+2212,U+2713,U+2715" \
      --layout-features='*' --no-hinting --desubroutinize --name-IDs='*'
  fi
done

cmake --preset web -DZUMLO_WEB_FONTS="$fonts" >/dev/null
cmake --build --preset web -j "$JOBS"

# The icons come from the one SVG through the renderer the desktop's come from, built for this machine.
render_icon="$ROOT/build/web-cmake/render_icon"
if [ ! -x "$render_icon" ] || [ packaging/render_icon.cpp -nt "$render_icon" ]; then
  c++ -O1 packaging/render_icon.cpp $(pkg-config --cflags --libs sdl2 SDL2_image) -o "$render_icon"
fi
SDL_VIDEODRIVER=dummy python3 scripts/web/make-icons.py "$render_icon" resources/icons/zumlo.svg "$SITE"
# The page with its own scripts inside it (those marked data-inline): no requests of their own, and nothing to
# wait for before zumlo.js may run.
python3 - web "$SITE/index.html" <<'EOF'
import pathlib, re, sys
web, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
def inline(m):
    code = (web / m.group(1)).read_text()
    if '</script' in code.lower():
        sys.exit(m.group(1) + ' cannot go inside the page: it holds "</script"')
    return '<script>\n' + code + '</script>'
page = re.sub(r'<script src="([\w.-]+\.js)" data-inline></script>', inline, (web / 'index.html').read_text())
out.write_text(page)
EOF
cp web/manifest.webmanifest "$SITE/"
rm -f "$SITE/zumlo-page.js"
# The worker keeps each file under its content's hash: a new build downloads only what changed.
build_id="$(python3 scripts/web/make-sw.py web/sw.js "$SITE")"
echo "Built $SITE (build $build_id)"
