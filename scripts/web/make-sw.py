#!/usr/bin/env python3
"""Writes SITE/sw.js from the worker's template with the SHA-256 of each file it keeps offline.

Usage: make-sw.py TEMPLATE SITE
"""
import hashlib
import json
import pathlib
import sys

# What the game needs to start offline and to be installed; each is kept under its content's hash.
FILES = ["index.html", "zumlo.js", "zumlo.wasm", "zumlo.data", "manifest.webmanifest", "icon-192.png",
         "icon-512.png", "icon-maskable-512.png"]


def main():
    template, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    hashes = {}
    for name in FILES:
        path = site / name
        if not path.is_file():
            sys.exit(f"make-sw.py: {path} is missing")
        hashes[name] = hashlib.sha256(path.read_bytes()).hexdigest()
    text = template.read_text()
    if "@FILES@" not in text:
        sys.exit(f"make-sw.py: {template} has no @FILES@")
    (site / "sw.js").write_text(text.replace("@FILES@", json.dumps(hashes, indent=2)))
    print(hashlib.sha256(json.dumps(hashes, sort_keys=True).encode()).hexdigest()[:12])


if __name__ == "__main__":
    main()
