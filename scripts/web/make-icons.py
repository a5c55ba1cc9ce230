#!/usr/bin/env python3
"""Draws the web app's icons from the game's one icon, resources/icons/zumlo.svg, with the renderer the desktop
icons come from (packaging/render_icon.cpp): the icon as it is, and a maskable one whose design sits inside the
middle 80 % circle that every launcher's mask keeps, on the icon's own night blue to the edges.

Usage: make-icons.py RENDER_ICON ICON.svg OUTDIR
"""
import os
import re
import subprocess
import sys
import tempfile

BACKGROUND = "#1B1F2E"
# The design's rounded tiles reach 259 units from the middle of the 512 box; the safe circle's radius is 204.8.
MASKABLE_SCALE = 0.75


def maskable(svg):
    m = re.search(r"<svg\b[^>]*>(.*)</svg>", svg, re.S)
    if not m or 'viewBox="0 0 512 512"' not in svg:
        sys.exit("make-icons.py: the icon is not a 512 x 512 SVG")
    shift = 256 * (1 - MASKABLE_SCALE)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
            f'<rect width="512" height="512" fill="{BACKGROUND}"/>\n'
            f'<g transform="translate({shift:g} {shift:g}) scale({MASKABLE_SCALE:g})">{m.group(1)}</g>\n</svg>\n')


def render(tool, svg, size, out):
    subprocess.run([tool, svg, str(size), out], check=True)


def main():
    tool, icon, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        render(tool, icon, size, os.path.join(out, f"icon-{size}.png"))
    with open(icon, encoding="utf-8") as f:
        text = maskable(f.read())
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "maskable.svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        render(tool, path, 512, os.path.join(out, "icon-maskable-512.png"))


if __name__ == "__main__":
    main()
