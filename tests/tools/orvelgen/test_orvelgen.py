"""The checked-in renderer-interface files are what the generator writes from its lists today.
    python3 test_orvelgen.py <orvelgen.py> <source root>
"""

import difflib
import importlib.machinery
import types
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = sys.argv.pop(1) if len(sys.argv) > 2 else None
ROOT = sys.argv.pop(1) if len(sys.argv) > 1 else None

loader = importlib.machinery.SourceFileLoader("orvelgen", GENERATOR)
orvelgen = types.ModuleType(loader.name)
orvelgen.__file__ = GENERATOR
loader.exec_module(orvelgen)


def differences(fresh_root, checked_root):
    """A unified diff for every generated file whose checked-in copy differs from the fresh one."""
    out = []
    for name in orvelgen.GENERATED:
        fresh = os.path.join(fresh_root, "orvel", "Renderer", name)
        checked = os.path.join(checked_root, "orvel", "Renderer", name)
        with open(fresh, encoding="utf-8") as f:
            fresh_lines = f.readlines()
        with open(checked, encoding="utf-8") as f:
            checked_lines = f.readlines()
        out += difflib.unified_diff(checked_lines, fresh_lines, f"orvel/Renderer/{name} (checked in)", f"orvel/Renderer/{name} (generated)")
    return "".join(out)


def generate(root):
    os.makedirs(os.path.join(root, "orvel", "Renderer"))
    subprocess.run([sys.executable, GENERATOR, "generate", root], check=True)


class GeneratedFiles(unittest.TestCase):
    def test_checked_in_files_match_a_fresh_generation(self):
        with tempfile.TemporaryDirectory() as fresh:
            generate(fresh)
            diff = differences(fresh, ROOT)
            self.assertEqual(diff, "", "run tools/orvelgen/orvelgen.py generate and commit the result:\n" + diff)

    def test_an_edited_copy_is_told_apart(self):
        with tempfile.TemporaryDirectory() as fresh, tempfile.TemporaryDirectory() as edited:
            generate(fresh)
            generate(edited)
            path = os.path.join(edited, "orvel", "Renderer", "ORVELSlotNames.cpp")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace('"orvBegin",  // 10', '"orvBegin",  // 11'))
            diff = differences(fresh, edited)
            self.assertIn('-    "orvBegin",  // 11', diff)
            self.assertIn('+    "orvBegin",  // 10', diff)


if __name__ == "__main__":
    unittest.main(verbosity=2)
