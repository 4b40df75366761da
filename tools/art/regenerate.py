#!/usr/bin/env python3
"""Runs every art generator (tools/art/make_*.py) and checks what they wrote.

The picture generators run first, in name order, then the layout generators
(make_*_layouts.py), which read the pictures' sizes.

    python3 tools/art/regenerate.py           rewrites the generated files in the tree (`make art`)
    python3 tools/art/regenerate.py --check   regenerates into a temporary copy of assets/ and
                                            game/ and fails when a file differs from the tree's

Either way it fails when two generators write the same file, when a generator writes
nothing through artlib.Output (so nobody could tell what it owns), or when one fails.
The check also fails on any file of the copy that differs from the tree, written through
artlib or not (the committed files are what running the generators gives), and on any
file that a second run changes again (a generator read what another writes after it).
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parents[1]
# What the generators write into: the art and layouts, and the game's tables header.
WRITTEN_FOLDERS = ("assets", "game")


def generators():
    return sorted(HERE.glob("make_*.py"), key=lambda p: (p.name.endswith("_layouts.py"), p.name))


def run_all(tree, scratch):
    """Runs each generator on `tree`; returns ({generator: [paths it wrote]}, faults)."""
    written, faults = {}, []
    for script in generators():
        name = f"tools/art/{script.name}"
        report = pathlib.Path(scratch) / f"{script.stem}.written"
        report.unlink(missing_ok=True)
        env = dict(os.environ, CONE_ART_TREE=str(tree), CONE_ART_REPORT=str(report))
        done = subprocess.run([sys.executable, str(script)], env=env, capture_output=True, text=True)
        if done.returncode != 0:
            faults.append(f"{name} failed (status {done.returncode}):\n{done.stderr.strip()}")
        lines = report.read_text().splitlines() if report.exists() else []
        paths = sorted({line.split("\t", 1)[1] for line in lines})
        if done.returncode == 0 and not paths:
            faults.append(f"{name} wrote nothing through artlib.Output: write every file with "
                          "OUT = artlib.Output(__file__) and OUT.svg/OUT.art/OUT.layout/OUT.asset")
        written[name] = paths
    return written, faults


def overlaps(written):
    owners = {}
    for name, paths in written.items():
        for path in paths:
            owners.setdefault(path, []).append(name)
    return [f"{path} is written by {' and '.join(names)}" for path, names in sorted(owners.items())
            if len(names) > 1]


def contents(root):
    return {p.relative_to(root).as_posix(): p.read_bytes() for p in root.rglob("*") if p.is_file()}


def snapshot(tree):
    return {f"{folder}/{rel}": data for folder in WRITTEN_FOLDERS for rel, data in contents(tree / folder).items()}


def differences(made, kept):
    """Files of two snapshots that differ, byte for byte, or are only in one."""
    out = [f"{rel}: written, but not in the tree" for rel in made.keys() - kept.keys()]
    out += [f"{rel}: in the tree, but gone after the generators ran" for rel in kept.keys() - made.keys()]
    out += [f"{rel}: differs from what its generator writes" for rel in made.keys() & kept.keys()
            if made[rel] != kept[rel]]
    return sorted(out)


def check(tree):
    with tempfile.TemporaryDirectory(prefix="cone-art-") as scratch:
        copy = pathlib.Path(scratch) / "tree"
        for folder in WRITTEN_FOLDERS:
            shutil.copytree(tree / folder, copy / folder, symlinks=True)
        written, faults = run_all(copy, scratch)
        faults += overlaps(written)
        first = snapshot(copy)
        faults += differences(first, snapshot(tree))
        run_all(copy, scratch)
        again = snapshot(copy)
        faults += [f"{rel}: changed again on a second run: its generator reads a file that a later "
                   "one writes" for rel in sorted(first) if again.get(rel) != first[rel]]
    return written, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="regenerate into a copy and compare")
    parser.add_argument("--tree", type=pathlib.Path, default=REPO, help="the repository (default: this one)")
    args = parser.parse_args()
    tree = args.tree.resolve()
    if args.check:
        written, faults = check(tree)
    else:
        with tempfile.TemporaryDirectory(prefix="cone-art-") as scratch:
            written, faults = run_all(tree, scratch)
        faults += overlaps(written)
    files = sum(len(paths) for paths in written.values())
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        hint = " (run `make art` and commit what it writes)" if args.check else ""
        print(f"art: {len(faults)} fault(s) over {len(written)} generators{hint}", file=sys.stderr)
        return 1
    print(f"art: {len(written)} generators wrote {files} files"
          + (", the same as the tree's" if args.check else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
