#!/usr/bin/env python3
"""--check passes on the committed files and fails on each kind of change to them.

Runs soldiers.py for "Soldier" against altered copies of its committed files. Needs Blender:
exits 77 (skipped) without it, unless GSA_REQUIRE_BLENDER is set.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import glb as glb_file  # noqa: E402

MODELS = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "models"))
NAME = "Soldier"


def binary_offset(path, view, within=0):
    """Where in the file a byte of a buffer view lies."""
    g = glb_file.Glb(path)
    with open(path, "rb") as fh:
        json_len = struct.unpack_from("<I", fh.read(20), 12)[0]
    return 20 + json_len + 8 + g.doc["bufferViews"][view].get("byteOffset", 0) + within


def nudge_position(path):
    g = glb_file.Glb(path)
    acc = g.doc["accessors"][g.doc["meshes"][0]["primitives"][0]["attributes"]["POSITION"]]
    at = binary_offset(path, acc["bufferView"], acc.get("byteOffset", 0) + 4)  # the first vertex's y
    with open(path, "r+b") as fh:
        fh.seek(at)
        y = struct.unpack("<f", fh.read(4))[0]
        fh.seek(at)
        fh.write(struct.pack("<f", y + 0.01))


def repaint_texel(path):
    g = glb_file.Glb(path)
    view = g.doc["images"][0]["bufferView"]
    # Past the PNG's header: a changed byte of its pixel data.
    at = binary_offset(path, view, g.doc["bufferViews"][view]["byteLength"] // 2)
    with open(path, "r+b") as fh:
        fh.seek(at)
        b = fh.read(1)[0]
        fh.seek(at)
        fh.write(bytes([b ^ 0x01]))


def retime_event(path):
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text.replace('"time": 0.5', '"time": 0.55', 1))


def remove(path):
    os.remove(path)


class CheckNoticesChanges(unittest.TestCase):
    def run_check(self, out):
        r = subprocess.run([os.path.join(HERE, "run"), "soldiers.py", "--check", "--out", out, NAME],
                           capture_output=True, text=True, timeout=240)
        lines = [line for line in r.stdout.splitlines() if line.startswith("bodies:")]
        return r.returncode, "\n".join(lines)

    def test_changes(self):
        cases = [
            # (what is changed, the file, how, the words the check must print)
            ("nothing", None, None, "matches its script"),
            ("a vertex moved by a centimetre", ".glb", nudge_position, "triangles differ"),
            ("one texel repainted", ".glb", repaint_texel, "image 0"),
            ("a footstep moved", ".events.json", retime_event, "events.json differs"),
            ("the model deleted", ".glb", remove, "is missing"),
        ]
        for what, suffix, change, expected in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                for ext in (".glb", ".events.json"):
                    shutil.copy(os.path.join(MODELS, NAME + ext), tmp)
                if change:
                    change(os.path.join(tmp, NAME + suffix))
                code, out = self.run_check(tmp)
                self.assertIn(expected, out)
                self.assertEqual(code, 0 if change is None else 1, out)


if __name__ == "__main__":
    if not shutil.which("blender") and not os.environ.get("GSA_REQUIRE_BLENDER"):
        print("check test: skipped, Blender is missing (scripts/setup --assets installs it)")
        sys.exit(77)
    unittest.main()
