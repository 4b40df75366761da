#!/usr/bin/env python3
"""The art drift check (tools/art/regenerate.py --check) on small trees of its own: it
passes on a tree that is what its generators write and names each kind of fault."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = pathlib.Path(__file__).resolve().parents[2]


def generator(*lines):
    return "\n".join(["import artlib", "OUT = artlib.Output(__file__)", "", "def main():",
                      *[f"    {line}" for line in lines], "", "main()", ""])


WRITES_A = generator('OUT.art("a.svg", "<svg/>\\n")')
WRITES_B = generator('OUT.layout("b.csb", artlib.document([]))')


class DriftCheck(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="cone-art-test-")
        self.tree = pathlib.Path(self.scratch.name)
        tools = self.tree / "tools" / "art"
        tools.mkdir(parents=True)
        for name in ("artlib.py", "regenerate.py"):
            shutil.copy(REPO / "tools" / "art" / name, tools / name)
        (self.tree / "assets").mkdir()
        (self.tree / "game").mkdir()
        shutil.copy(REPO / "assets" / "kitchen_tables.json", self.tree / "assets")
        self.add("make_a.py", WRITES_A)
        self.add("make_b_layouts.py", WRITES_B)

    def tearDown(self):
        self.scratch.cleanup()

    def add(self, name, text):
        (self.tree / "tools" / "art" / name).write_text(text)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, str(self.tree / "tools" / "art" / "regenerate.py"), *args],
                              capture_output=True, text=True)

    def regenerated_then_checked(self, change=lambda: None, before=lambda: None):
        before()
        for _ in range(2):
            made = self.run_tool()
            self.assertEqual(made.returncode, 0, made.stderr)
        change()
        return self.run_tool("--check")

    def test_a_tree_that_is_what_its_generators_write_passes(self):
        done = self.regenerated_then_checked()
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("2 generators wrote 2 files, the same as the tree's", done.stdout)
        self.assertIn('"generator": "tools/art/make_b_layouts.py"',
                      (self.tree / "assets" / "layouts" / "b.csb").read_text())

    def test_faults(self):
        cases = {
            "a committed file edited by hand": (
                lambda: (self.tree / "assets" / "art" / "a.svg").write_text("<svg>edited</svg>\n"),
                "assets/art/a.svg: differs from what its generator writes"),
            "a generator's new file not committed": (
                lambda: self.add("make_c.py", generator('OUT.art("c.svg", "c")')),
                "assets/art/c.svg: written, but not in the tree"),
            "a generator deleting a committed file": (
                lambda: self.add("make_c.py", generator('OUT.art("a.svg", "<svg/>\\n")',
                                                        '(artlib.ART / "hand.svg").unlink(missing_ok=True)'))
                or (self.tree / "assets" / "art" / "hand.svg").write_text("drawn by hand"),
                "assets/art/hand.svg: in the tree, but gone after the generators ran"),
            "two generators writing one file": (
                lambda: self.add("make_c.py", generator('OUT.art("a.svg", "<svg/>\\n")')),
                "assets/art/a.svg is written by tools/art/make_a.py and tools/art/make_c.py"),
            "a generator writing around artlib": (
                lambda: self.add("make_c.py", "import pathlib\n"
                                 "pathlib.Path(__file__).parents[2].joinpath('assets/art/a.svg').write_text('<svg/>\\n')\n"),
                "tools/art/make_c.py wrote nothing through artlib.Output"),
            "a failing generator": (
                lambda: self.add("make_c.py", "raise SystemExit('no ink')\n"),
                "tools/art/make_c.py failed (status 1):\nno ink"),
            "a generator reading what a later one writes": (
                lambda: self.add("make_a.py", generator('OUT.art("a.svg", "<svg>new</svg>\\n")')),
                "assets/art/copy.svg: changed again on a second run",
                lambda: self.add("make_0.py", generator(
                    'text = (artlib.ART / "a.svg").read_text() if (artlib.ART / "a.svg").exists() else ""',
                    'OUT.art("copy.svg", text + "!")'))),
            "damaged kitchen tables": (
                lambda: (self.tree / "assets" / "kitchen_tables.json").write_text('{"fruits": ['),
                "kitchen_tables.json: cannot read the kitchen tables"),
            "a table name that is not a plain word": (
                lambda: (self.tree / "assets" / "kitchen_tables.json").write_text(
                    (REPO / "assets" / "kitchen_tables.json").read_text().replace('"li"', '"li\\" + x"')),
                "fruits[1].name is 'li\" + x', not a name"),
        }
        for case, (change, message, *before) in cases.items():
            with self.subTest(case):
                self.tearDown()
                self.setUp()
                done = self.regenerated_then_checked(change, *before)
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(message, done.stderr)
                self.assertIn("run `make art` and commit what it writes", done.stderr)


if __name__ == "__main__":
    unittest.main()
