#!/usr/bin/env python3
"""Lists the player-visible texts of the scene files that the English string table lacks.

    python3 tools/strings/collect.py          # prints each missing text; exit code 1 when any is
    python3 tools/strings/collect.py --add    # adds them to assets/strings/en.json as they stand

Visible texts in scene data are labels' "text", touch buttons' "label", the level catalogue's
"levelDescription", the weapon store's "name" and "weaponDetail", and the mission controls' "fireLabel",
"unarmedHint" and "grenadesHint". Numbers in a text stand as "{}"
in its table key ("Ammo 30 / 90" is "Ammo {} / {}"); texts without a letter are not listed. Texts
that code builds are added to the table by hand (see docs/strings.md).
"""
import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TABLE = os.path.join(ROOT, "assets", "strings", "en.json")

# (component type, field) pairs whose text a player reads: fields of the component itself, and
# fields of the records a component holds (its weapon or level records, which have no type of their
# own; the store's component has an object reference of the same name as its records' text).
VISIBLE = {("Text", "text"), ("TouchButton", "label"), ("TouchFireButton", "label"),
           ("MissionControls", "fireLabel"), ("MissionControls", "unarmedHint"),
           ("MissionControls", "grenadesHint")}
VISIBLE_IN_RECORDS = {("GameData", "levelDescription"), ("WeaponSystem", "name"),
                      ("WeaponSystem", "weaponDetail")}
NUMBER = re.compile(r"\d+(?:\.\d+)?")


def key_of(text):
    return NUMBER.sub("{}", text)


def has_letter(text):
    return any(c.isalpha() for c in text)


def visible_texts():
    found = {}

    def walk(o, ctype, where):
        if isinstance(o, dict):
            t = o.get("type", ctype)
            pairs = VISIBLE if "type" in o else VISIBLE_IN_RECORDS
            for k, v in o.items():
                if isinstance(v, str) and (t, k) in pairs and has_letter(v):
                    found.setdefault(key_of(v), where)
                walk(v, t, where)
        elif isinstance(o, list):
            for x in o:
                walk(x, ctype, where)

    for f in sorted(glob.glob(os.path.join(ROOT, "scenes", "**", "*.json"), recursive=True)):
        with open(f, encoding="utf-8") as fh:
            walk(json.load(fh), None, os.path.relpath(f, ROOT))
    return found


def main(argv):
    with open(TABLE, encoding="utf-8") as fh:
        table = json.load(fh)
    strings = table["strings"]
    missing = {k: w for k, w in visible_texts().items() if k not in strings}
    for k, w in sorted(missing.items()):
        print(f"{w}: {k}")
    if "--add" in argv and missing:
        for k in missing:
            strings[k] = k
        table["strings"] = dict(sorted(strings.items(), key=lambda kv: kv[0].lower()))
        with open(TABLE, "w", encoding="utf-8") as fh:
            json.dump(table, fh, ensure_ascii=False, indent=1)
            fh.write("\n")
        print(f"added {len(missing)} texts to {os.path.relpath(TABLE, ROOT)}")
        return 0
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
