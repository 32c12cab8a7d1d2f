#!/usr/bin/env python3
"""Writes a private apt sources file that lists the source packages (deb-src) of the Debian
archives this machine already installs binary packages from.

The entries keep their Signed-By keyring, so apt verifies the archive's signature and the files'
checksums as it does for binary packages. Only the machine's own release is taken (its codename from
/etc/os-release, with its -updates and -security suites); the machine's sources are only read.

    deb_sources.py OUT_FILE
"""
import glob
import re
import sys


def codename():
    with open("/etc/os-release", encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition("=")
            if key == "VERSION_CODENAME":
                return value.strip('"')
    return ""


def deb822_stanzas(text):
    stanza, key = {}, None
    for line in text.splitlines() + [""]:
        if line.startswith("#"):
            continue
        if not line.strip():
            if stanza:
                yield stanza
            stanza, key = {}, None
        elif line[0].isspace() and key:
            stanza[key] += " " + line.strip()
        else:
            key, _, value = line.partition(":")
            key = key.strip().lower()
            stanza[key] = value.strip()


def one_line_entries(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        m = re.match(r"^deb\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
        if not m:
            continue
        options = (m.group(1) or "").strip("[] \t")
        signed = re.search(r"signed-by=(\S+)", options)
        yield {"uris": m.group(2), "suites": m.group(3), "components": m.group(4),
               "signed-by": signed.group(1) if signed else ""}


def entries():
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path, encoding="utf-8") as f:
            for s in deb822_stanzas(f.read()):
                if "deb" in s.get("types", "").split() and s.get("enabled", "yes") != "no":
                    yield s
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            with open(path, encoding="utf-8") as f:
                yield from one_line_entries(f.read())
        except FileNotFoundError:
            pass


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    release = codename()
    out = []
    for e in entries():
        suites = [s for s in e.get("suites", "").split()
                  if release and (s == release or s.startswith(release + "-"))]
        if not suites or "main" not in e.get("components", "").split():
            continue
        stanza = ["Types: deb-src", "URIs: " + e["uris"], "Suites: " + " ".join(suites),
                  "Components: main"]
        if e.get("signed-by"):
            stanza.append("Signed-By: " + e["signed-by"])
        out.append("\n".join(stanza))
    if not out:
        sys.exit("deb_sources: no Debian archive for release '%s' in the machine's apt sources" % release)
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n\n".join(out) + "\n")


if __name__ == "__main__":
    main()
