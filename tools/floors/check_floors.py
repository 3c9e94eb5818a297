#!/usr/bin/env python3
"""Checks the includes of the sources against the floor order in floors.txt beside this file.

Usage: check_floors.py [--root DIR] [--floors FILE] [--include DIR ...]

Every source file of the tree is read, except below the folders the order puts outside (and hidden
folders and build trees, those holding a CMakeCache.txt). A file belongs to the folder that holds it,
which the order names itself: a source file in a folder on no floor is printed as "file: on no floor".
An include, in either form, is resolved as the compiler does: "..." first beside the including file,
then, like <...>, in the include folders (the root and each --include, relative to the root). An
include that names a file of a higher floor, unless a pair allows it, is printed as
"file:line: includes "path": floor N (folder) is above floor M (folder)". A <...> include that
resolves to no file of the tree is a system header and is skipped; a "..." one is taken as a path
from the root. Exit status 0 when nothing is printed, 1 otherwise.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inl", ".c", ".cc", ".cpp", ".cxx")


def read_order(path):
    """Returns {folder: floor number}, the set of allowed (folder, folder) pairs and the folders
    outside the check."""
    floors, pairs, outside = {}, set(), set()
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
            if line[0] == "outside":
                outside.update(folder.rstrip("/") for folder in line[1:])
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
    return floors, pairs, outside


def is_outside(rel, outside):
    """Whether the folder rel (from the root) is below a folder outside the check."""
    parts = rel.split("/")
    return any("/".join(parts[:i]) in outside for i in range(1, len(parts) + 1))


def sources(root, outside):
    for dirpath, dirnames, files in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        kept = []
        for name in sorted(dirnames):
            rel = name if rel_dir == "." else f"{rel_dir}/{name}"
            full = os.path.join(dirpath, name)
            if name.startswith(".") or is_outside(rel, outside) or os.path.islink(full):
                continue
            if os.path.exists(os.path.join(full, "CMakeCache.txt")):
                continue
            kept.append(name)
        dirnames[:] = kept
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield name if rel_dir == "." else f"{rel_dir}/{name}"


def folder_of(path):
    return path.rsplit("/", 1)[0] if "/" in path else ""


def resolve(root, rel, name, quoted, include_dirs):
    """The include's file as a path from the root, or None for a header outside the tree."""
    bases = ([folder_of(rel)] if quoted else []) + include_dirs
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
        if candidate.startswith("../") or candidate == "..":
            continue
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    if not quoted:
        return None
    # A header the build makes, or one that is missing: read as a path from the root.
    candidate = os.path.normpath(name).replace(os.sep, "/")
    return None if candidate.startswith("..") or os.path.isabs(candidate) else candidate


def floor_folder(path, floors):
    """The floor folder of a file named by an include: its own folder, else the longest floor folder
    that holds it (a header of a folder on no floor is reported with that folder's own files)."""
    parts = path.split("/")[:-1]
    while parts:
        candidate = "/".join(parts)
        if candidate in floors:
            return candidate
        parts.pop()
    return None


def check(root, floors, pairs, outside, include_dirs):
    problems = []
    for rel in sources(root, outside):
        own = folder_of(rel)
        if own not in floors:
            problems.append(f"{rel}: on no floor")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for n, text in enumerate(f, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                quoted = m.group(1) is not None
                name = m.group(1) if quoted else m.group(2)
                target = resolve(root, rel, name, quoted, include_dirs)
                other = floor_folder(target, floors) if target else None
                if other is None or other == own or (own, other) in pairs:
                    continue
                if floors[other] > floors[own]:
                    shown = f'"{name}"' if quoted else f"<{name}>"
                    problems.append(f"{rel}:{n}: includes {shown}: floor {floors[other]} "
                                    f"({other}) is above floor {floors[own]} ({own})")
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--floors", default=os.path.join(here, "floors.txt"))
    parser.add_argument("--include", action="append", default=[],
                        help="a further include folder, relative to the root")
    args = parser.parse_args()
    floors, pairs, outside = read_order(args.floors)
    include_dirs = [""] + [d.rstrip("/") for d in args.include]
    problems = check(args.root, floors, pairs, outside, include_dirs)
    for line in problems:
        print(line)
    print(f"floors: {len(problems)} includes or files against the floor order")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
