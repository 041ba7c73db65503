#!/usr/bin/env python3
"""Runs two builds of the command on the same files and says where what they write differs:
for a change that should make the command faster and nothing else. Each file of examples/ and
of the settings-file fuzz corpus, and copies of the clean and the broken example (about
100,000 keys each, bench/copies.py), goes through check (each of its forms), report and dump, and
each clean file with a changed copy of itself through diff. Standard output, standard error
and the exit status must agree byte for byte.

Usage: same-output.py FORMER NEW [--keys N]
  FORMER, NEW   two cosim-settings programs, e.g. a build of main and the changed one
  --keys N      the size of the copies (default 100000; 0 for none)
Exit status: 0 when every run agrees, 1 when one differs (each is named), 2 on bad usage.
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import copies  # noqa: E402
from peers import changed_copy  # noqa: E402

RUNS = [
    ["check"],
    ["check", "--format", "json"],
    ["check", "--strict"],
    ["check", "--by-query"],
    ["check", "--format", "sarif"],
    ["report"],
    ["report", "--format", "json"],
    ["report", "--unread"],
    ["dump"],
]


def inputs(directory, keys):
    files = sorted(glob.glob(os.path.join(ROOT, "examples", "*.json")))
    files += sorted(glob.glob(os.path.join(ROOT, "fuzz", "corpus", "settings-file", "*")))
    if keys:
        for name in ("fluid-structure", "broken"):
            with open(os.path.join(ROOT, "examples", name + ".json")) as f:
                document = json.load(f)
            path = os.path.join(directory, f"{name}-{keys}.json")
            with open(path, "w") as f:
                json.dump(copies.copies(document, copies.copies_for_keys(document, keys)), f,
                          indent=2)
            files.append(path)
    return files


def loads(path):
    try:
        with open(path) as f:
            return "Settings" in json.load(f)
    except (ValueError, UnicodeDecodeError):
        return False


def outcome(command, argv):
    done = subprocess.run([command] + argv, capture_output=True, timeout=600)
    return done.returncode, done.stdout, done.stderr


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("former")
    parser.add_argument("new")
    parser.add_argument("--keys", type=int, default=100000)
    arguments = parser.parse_args()
    differing = runs = 0
    with tempfile.TemporaryDirectory() as directory:
        plan = []
        for path in inputs(directory, arguments.keys):
            plan += [run + [path] for run in RUNS]
            if loads(path):
                changed = os.path.join(directory, "changed-" + os.path.basename(path))
                try:
                    changed_copy(path, changed)
                except (KeyError, IndexError, TypeError, AttributeError, StopIteration):
                    continue
                plan += [["diff", path, changed], ["diff", "--format", "json", path, changed]]
        for argv in plan:
            runs += 1
            former, new = outcome(arguments.former, argv), outcome(arguments.new, argv)
            if former != new:
                differing += 1
                parts = [name for name, a, b in zip(("exit status", "standard output",
                                                     "standard error"), former, new) if a != b]
                print(f"differs ({', '.join(parts)}): cosim-settings {' '.join(argv)}")
    print(f"{runs - differing} of {runs} runs agree")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
