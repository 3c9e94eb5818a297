#!/usr/bin/env python3
"""Checks the includes of the sources against the floor order in floors.txt beside this file.

Usage: check_floors.py [--root DIR] [--floors FILE]

Every .h and .cpp file under the folders the order names is read (tests/ and benchmarks/ are not
sources). An include that names a file of a higher floor, unless a pair allows it, is printed as
"file:line: includes "path": floor N (folder) is above floor M (folder)"; a source file in a folder on
no floor is printed as "file: on no floor". Exit status 0 when nothing is printed, 1 otherwise.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def read_order(path):
    """Returns {folder: floor number} and the set of allowed (folder, folder) pairs."""
    floors, pairs = {}, set()
    number = 0
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].split()
            if not line:
                continue
            if line[0] == "pair":
                if len(line) < 3:
                    sys.exit(f"{path}:{n}: a pair names two folders")
                a, b = line[1].rstrip("/"), line[2].rstrip("/")
                pairs.update({(a, b), (b, a)})
                continue
            number += 1
            for folder in line:
                folder = folder.rstrip("/")
                if folder in floors:
                    sys.exit(f"{path}:{n}: {folder} stands on two floors")
                floors[folder] = number
    for a, b in pairs:
        if a not in floors or b not in floors:
            sys.exit(f"{path}: the pair {a} {b} names a folder on no floor")
    return floors, pairs


def folder_of(path, floors):
    """The longest folder of the order that holds path, or None."""
    parts = path.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in floors:
            return candidate
        parts.pop()
    return None


def sources(root, tops):
    for top in sorted(tops):
        for dirpath, dirnames, files in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def check(root, floors, pairs):
    problems = []
    tops = {folder.split("/")[0] for folder in floors} - {"tests", "benchmarks"}
    for rel in sources(root, tops):
        own = folder_of(rel, floors)
        if own is None:
            problems.append(f"{rel}: on no floor")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for n, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                target = os.path.normpath(m.group(1)).replace(os.sep, "/")
                other = folder_of(target, floors)
                if other is None or other == own or (own, other) in pairs:
                    continue
                if floors[other] > floors[own]:
                    problems.append(f'{rel}:{n}: includes "{m.group(1)}": floor {floors[other]} '
                                    f"({other}) is above floor {floors[own]} ({own})")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--floors", default=os.path.join(here, "floors.txt"))
    args = parser.parse_args()
    floors, pairs = read_order(args.floors)
    problems = check(args.root, floors, pairs)
    for line in problems:
        print(line)
    print(f"floors: {len(problems)} includes or files against the floor order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
