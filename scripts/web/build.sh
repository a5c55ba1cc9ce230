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
# The game's typeface, Quicksand, cut to Latin letters, punctuation and a few symbols (about 40 KB a face). A cut
# font is a modified version under the SIL Open Font License, which reserves the name "Quicksand": the cut faces
# are renamed "Zumlo Rounded" and keep every other name record, the copyright and the licence among them (see
# packaging/copyright). The folder is shipped whole, so a face the game no longer uses is taken out of it.
fonts="$ROOT/build/web-cmake/fonts"
for old in "$fonts"/*.ttf; do
  case "$(basename "$old")" in ZumloRounded-Bold.ttf | ZumloRounded-Medium.ttf) ;; *) rm -f "$old" ;; esac
done
for style in "Quicksand:medium:ZumloRounded-Medium:Medium" "Quicksand:bold:ZumloRounded-Bold:Bold"; do
  weight="${style##*:}"
  rest="${style%:*}"
  name="${rest##*:}"
  pattern="${rest%:*}"
  src="$(fc-match -f '%{file}' "$pattern")"
  if [ ! -f "$fonts/$name.ttf" ] || [ "$src" -nt "$fonts/$name.ttf" ] || [ "$0" -nt "$fonts/$name.ttf" ]; then
    /usr/bin/python3 -m fontTools.subset "$src" --output-file="$fonts/$name.ttf" \
      --unicodes="U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+2190-2193,U+2212,U+2713,U+2715" \
      --layout-features='*' --no-hinting --desubroutinize --name-IDs='*'
    /usr/bin/python3 - "$fonts/$name.ttf" "$weight" <<'PY'
import sys
from fontTools.ttLib import TTFont
path, weight = sys.argv[1], sys.argv[2]
font = TTFont(path)
names = font["name"]
family, full, ps = "Zumlo Rounded", "Zumlo Rounded " + weight, "ZumloRounded-" + weight
for record in list(names.names):
    if record.nameID in (1, 16):
        names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID in (2, 17):
        names.setName(weight, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID in (3, 4):
        names.setName(full, record.nameID, record.platformID, record.platEncID, record.langID)
    elif record.nameID == 6:
        names.setName(ps, record.nameID, record.platformID, record.platEncID, record.langID)
font.save(path)
PY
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
