#!/usr/bin/env python3
"""The generators' shared command line: what --check reports, what a plain run writes, and that a
missing or faulty input ends with one line instead of a traceback."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generator  # noqa: E402


class Faulty(Exception):
    pass


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.same = os.path.join(self.dir.name, "same.json")
        with open(self.same, "w", encoding="utf-8") as fh:
            fh.write("kept\n")

    def run_main(self, argv, outputs, **kw):
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            code = generator.run(argv, outputs, "python3 tools/x/make.py", **kw)
        return code, out.getvalue(), err.getvalue()

    def test_check_names_every_missing_or_changed_file_and_writes_nothing(self):
        missing = os.path.join(self.dir.name, "sub", "missing.json")
        cases = [
            ("all as committed", {self.same: "kept\n"}, 0, []),
            ("one changed", {self.same: "kept, but changed\n"}, 1, ["same.json"]),
            ("one missing", {self.same: "kept\n", missing: "new\n"}, 1, ["missing.json"]),
        ]
        for label, texts, want, named in cases:
            with self.subTest(label):
                code, out, err = self.run_main(["--check"], lambda: texts)
                self.assertEqual(code, want)
                for n in named:
                    self.assertIn(n, err)
                if named:
                    self.assertIn("run python3 tools/x/make.py", err)
                else:
                    self.assertEqual(err, "")
                self.assertFalse(os.path.exists(missing))
                with open(self.same, encoding="utf-8") as fh:
                    self.assertEqual(fh.read(), "kept\n")

    def test_a_plain_run_writes_every_file_and_the_folders_they_need(self):
        deep = os.path.join(self.dir.name, "a", "b", "deep.json")
        code, out, _ = self.run_main([], lambda: {self.same: "new\n", deep: "deep\n"})
        self.assertEqual(code, 0)
        for path, text in ((self.same, "new\n"), (deep, "deep\n")):
            with open(path, encoding="utf-8") as fh:
                self.assertEqual(fh.read(), text)
        self.assertIn("wrote 2 files", out)

    def test_a_bad_input_ends_with_one_line_in_either_mode(self):
        gone = os.path.join(self.dir.name, "template.json")

        def reads_a_missing_template():
            with open(gone, encoding="utf-8") as fh:
                return {self.same: fh.read()}

        def meets_a_fault():
            raise Faulty("Day03.txt line 4: unknown cover 'x'")

        cases = [(reads_a_missing_template, "template.json: it is an input of python3 tools/x/make.py"),
                 (meets_a_fault, "make: Day03.txt line 4: unknown cover 'x'")]
        for outputs, said in cases:
            for argv in ([], ["--check"]):
                with self.subTest(outputs.__name__, argv=argv):
                    code, _, err = self.run_main(argv, outputs, input_errors=(Faulty,))
                    self.assertEqual(code, 1)
                    self.assertIn(said, err)
                    self.assertEqual(err.count("\n"), 1)


if __name__ == "__main__":
    unittest.main()
