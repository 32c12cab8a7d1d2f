#!/usr/bin/env python3
"""Writes the browser site's service worker with the content hash of every file of the site, so
that a changed file (and only a changed one) is downloaded again by a returning player.

    site_manifest.py SITE_DIR TEMPLATE     (writes SITE_DIR/sw.js from TEMPLATE, app/web/sw.js)
"""
import hashlib
import json
import os
import sys

MARKER = "var FILES = {};"


def site_hashes(site):
    hashes = {}
    for name in sorted(os.listdir(site)):
        path = os.path.join(site, name)
        if name == "sw.js" or not os.path.isfile(path):
            continue
        digest = hashlib.sha256()
        with open(path, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                digest.update(block)
        hashes[name] = digest.hexdigest()[:16]
    return hashes


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    site, template = sys.argv[1:]
    with open(template, encoding="utf-8") as f:
        text = f.read()
    if MARKER not in text:
        sys.exit(f"site_manifest.py: {template} has no line starting with {MARKER!r}")
    text = text.replace(MARKER, "var FILES = " + json.dumps(site_hashes(site), indent=1, sort_keys=True) + ";", 1)
    out = os.path.join(site, "sw.js")
    old = None
    if os.path.exists(out):
        with open(out, encoding="utf-8") as f:
            old = f.read()
    if old != text:
        with open(out + ".partial", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(out + ".partial", out)


if __name__ == "__main__":
    main()
