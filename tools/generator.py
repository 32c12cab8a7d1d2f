"""The command line every generator of committed files shares.

A generator computes each file it owns as text ({path: text}). Run plainly it writes them; with
`--check` it writes nothing and exits 1 naming every file that is missing or differs, which is how the
test suite keeps a generator and its committed output from drifting apart. An input the generator
cannot read (a template it keeps parts of, a description with a fault) ends it with one line naming
the problem and exit code 1, in either mode, never with a traceback.
"""
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def _relative(path):
    path = os.path.abspath(os.fspath(path))
    return os.path.relpath(path, ROOT) if path.startswith(ROOT + os.sep) else path


def _differs(path, text):
    try:
        with open(path, encoding="utf-8") as fh:
            return fh.read() != text
    except FileNotFoundError:
        return True


def run(argv, outputs, command, input_errors=()):
    """The generator's main: `outputs()` gives {path: text}; `command` is how a person runs it.

    `input_errors` are the generator's own exception types for a faulty input; they and a missing
    input file are reported as one line on standard error."""
    name = os.path.splitext(os.path.basename(command.split()[-1]))[0]
    try:
        texts = outputs()
    except FileNotFoundError as e:
        print(f"{name}: cannot read {_relative(e.filename)}: it is an input of {command}", file=sys.stderr)
        return 1
    except input_errors as e:
        print(f"{name}: {e}", file=sys.stderr)
        return 1
    if "--check" in argv:
        stale = [_relative(p) for p, t in texts.items() if _differs(p, t)]
        if stale:
            print(f"out of date (run {command}): " + ", ".join(stale), file=sys.stderr)
            return 1
        return 0
    for path, text in texts.items():
        os.makedirs(os.path.dirname(os.fspath(path)), exist_ok=True)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
    names = [_relative(p) for p in texts]
    if len(names) <= 4:
        print(f"wrote {len(names)} file{'s' if len(names) != 1 else ''}: " + ", ".join(names))
    else:
        print(f"wrote {len(names)} files in {os.path.commonpath(names)}")
    return 0
