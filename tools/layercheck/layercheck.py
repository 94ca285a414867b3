#!/usr/bin/env python3
"""The layer check: every #include of the tree against the rules in layers.txt.

Prints one line per forbidden include, "file:line: reason", and exits with 1 when there is any.
    layercheck.py [--root DIR] [--rules FILE]
"""

import argparse
import fnmatch
import os
import posixpath
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Rules:
    def __init__(self):
        self.layers = {}  # folder -> list of allowed entries
        self.third_party = []  # header patterns
        self.third_party_in = []  # folders where those headers may appear
        self.third_party_only = []  # (folder, header patterns it alone may include)
        self.spellings = []  # (pattern, the spelling used instead)

    def layer_of(self, path):
        """The longest folder of the rules that holds path, or None."""
        best = None
        for folder in self.layers:
            if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def may_include(self, layer, target):
        if self.layer_of(target) == layer:
            return True
        for entry in self.layers[layer]:
            if entry == "*" or target == entry or target.startswith(entry + "/"):
                return True
            if any(c in entry for c in "*?[") and fnmatch.fnmatchcase(target, entry):
                return True
        return False

    def is_third_party(self, name):
        return any(fnmatch.fnmatchcase(name, pattern) for pattern in self.third_party)

    def third_party_allowed(self, path, name):
        if any(path.startswith(folder + "/") for folder in self.third_party_in):
            return True
        return any(path.startswith(folder + "/") and any(fnmatch.fnmatchcase(name, p) for p in patterns)
                   for folder, patterns in self.third_party_only)


def read_rules(rules_path):
    rules = Rules()
    section = None
    with open(rules_path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
                continue
            if section == "layers":
                folder, sep, allowed = line.partition(":")
                if not sep:
                    raise ValueError(f"{rules_path}:{number}: expected '<folder>: <allowed...>'")
                rules.layers[folder.strip().rstrip("/")] = [e.rstrip("/") for e in allowed.split()]
            elif section == "third-party headers":
                rules.third_party.extend(line.split())
            elif section == "third-party allowed in":
                folder, sep, patterns = line.partition(":")
                if sep:
                    rules.third_party_only.append((folder.strip().rstrip("/"), patterns.split()))
                else:
                    rules.third_party_in.extend(e.rstrip("/") for e in line.split())
            elif section == "spellings":
                pattern, sep, instead = line.partition(":")
                if not sep:
                    raise ValueError(f"{rules_path}:{number}: expected '<pattern>: <spelling used instead>'")
                rules.spellings.append((pattern.strip(), instead.strip()))
            else:
                raise ValueError(f"{rules_path}:{number}: line outside a known section")
    return rules


def source_files(root):
    """Every C and C++ file below root, as a path relative to it; build trees and hidden folders are
    left out."""
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(
            d for d in dirs if not d.startswith(".") and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))
        )
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolve(root, path, name):
    """The tree path of a quoted include: beside the including file when it is there, else from the
    root (the build's include folder)."""
    beside = posixpath.normpath(posixpath.join(posixpath.dirname(path), name))
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    return posixpath.normpath(name)


def check(root, rules):
    """The faults of the tree, as "file:line: reason" lines."""
    faults = []
    for path in source_files(root):
        layer = rules.layer_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2).strip()
            for pattern, instead in rules.spellings:
                if fnmatch.fnmatchcase(name, pattern):
                    faults.append(f"{path}:{number}: {name} is spelled {instead} in this tree")
            if rules.is_third_party(name):
                if not rules.third_party_allowed(path, name):
                    faults.append(f"{path}:{number}: {name} is a third-party header; only "
                                  f"{', '.join(f + '/' for f in rules.third_party_in)} may include it")
                continue
            if not quoted:
                if os.path.isfile(os.path.join(root, name)):
                    faults.append(f"{path}:{number}: {name} is a header of this tree; include it in quotes")
                continue
            if layer is None:
                faults.append(f"{path}:{number}: {posixpath.dirname(path) or '.'}/ has no line in the layer rules")
                continue
            target = resolve(root, path, name)
            if target.startswith("../"):
                faults.append(f"{path}:{number}: {name} lies outside the tree")
            elif rules.layer_of(target) is not None and not rules.may_include(layer, target):
                faults.append(f"{path}:{number}: {layer}/ may not include {target}")
    return faults


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(here)))
    parser.add_argument("--rules", default=os.path.join(here, "layers.txt"))
    args = parser.parse_args(argv)
    rules = read_rules(args.rules)
    faults = check(args.root, rules)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer rules of {args.rules}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
