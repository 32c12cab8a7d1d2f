#!/usr/bin/env python3
"""Copies the game's data folder (scenes/ and assets/, whose folders are links into the sources)
into a plain folder for the browser build's data package, which does not follow links.

    stage_data.py SOURCE DEST STAMP [FILE=RELATIVE ...]

Each FILE=RELATIVE adds a file from elsewhere (the font) at DEST/RELATIVE. Only changed files are copied and files gone from SOURCE are removed; STAMP is touched only when
something changed, so the package is made again only then.
"""
import os
import shutil
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    source, dest, stamp = sys.argv[1:4]
    files = {}
    for dirpath, _, filenames in os.walk(source, followlinks=True):
        rel = os.path.relpath(dirpath, source)
        for name in filenames:
            if not name.endswith(".stamp"):
                rel_file = os.path.normpath(os.path.join(rel, name))
                files[rel_file] = os.path.join(source, rel_file)
    for extra in sys.argv[4:]:
        src, _, rel_file = extra.partition("=")
        files[os.path.normpath(rel_file)] = src
    wanted = set(files)
    changed = False
    for rel_file, src in sorted(files.items()):
        dst = os.path.join(dest, rel_file)
        s = os.stat(src)
        try:
            d = os.stat(dst)
            if d.st_size == s.st_size and int(d.st_mtime) == int(s.st_mtime):
                continue
        except FileNotFoundError:
            pass
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)
        changed = True
    for dirpath, _, filenames in os.walk(dest):
        for name in filenames:
            rel_file = os.path.normpath(os.path.relpath(os.path.join(dirpath, name), dest))
            if rel_file not in wanted:
                os.remove(os.path.join(dirpath, name))
                changed = True
    if changed or not os.path.exists(stamp):
        with open(stamp, "w", encoding="utf-8"):
            pass


if __name__ == "__main__":
    main()
