#!/usr/bin/env python3
"""Fails on an #include that goes up a floor or sideways, or into the engine core from outside
the standard library.

The floors are read from the one line of docs/ARCHITECTURE.md that starts with "floors:", lowest
first, "<" between floors and "," between the folders of one floor:

    floors: raster < glyphs < scheme < formats, threads < ...

A folder may include its own headers and those of every floor below it; a header of its own floor
or one above is a finding. The engine core (the first three floors) takes from outside the project
only the C++ standard library and the compiler's intrinsics. Every top-level folder with C++ sources
must be on a floor, so that a new one cannot go unchecked.

With --folders it prints the folders of the floors line, lowest first, one a line: the folders of
our own sources that the other static checks read.
"""

import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ARCHITECTURE = ROOT / "docs" / "ARCHITECTURE.md"
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
CORE_FLOORS = 3
# Beside the standard library's headers (lower-case names without a suffix), the one header the
# core may take: the compiler's AVX-512 intrinsics.
CORE_SYSTEM_HEADERS = {"immintrin.h"}

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")
STANDARD_HEADER = re.compile(r"^[a-z_]+$")


def read_floors():
    """The floor of each folder, 0 the lowest."""
    lines = [line.strip() for line in ARCHITECTURE.read_text(encoding="utf-8").splitlines()]
    given = [line for line in lines if line.startswith("floors:")]
    if len(given) != 1:
        sys.exit(f"{ARCHITECTURE.relative_to(ROOT)}: one line starting with 'floors:' expected, found {len(given)}")
    floors = {}
    for level, floor in enumerate(given[0].removeprefix("floors:").split("<")):
        for folder in floor.split(","):
            folder = folder.strip().strip("`").rstrip("/")
            if not folder or folder in floors:
                sys.exit(f"{ARCHITECTURE.relative_to(ROOT)}: the floors line names '{folder}' twice or not at all")
            floors[folder] = level
    return floors


def sources_under(folder):
    return sorted(path for path in (ROOT / folder).rglob("*") if path.suffix in SOURCE_SUFFIXES and path.is_file())


def findings_in(path, folder, floors):
    level = floors[folder]
    where = path.relative_to(ROOT)
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), start=1):
        project = PROJECT_INCLUDE.match(line)
        if project and project.group(1) in floors and project.group(1) != folder:
            included = project.group(1)
            if floors[included] >= level:
                direction = "sideways" if floors[included] == level else "up"
                yield f"{where}:{number}: {folder}/ (floor {level}) includes {included}/ (floor {floors[included]}): {direction}"
        system = SYSTEM_INCLUDE.match(line)
        if system and level < CORE_FLOORS:
            header = system.group(1)
            if not STANDARD_HEADER.match(header) and header not in CORE_SYSTEM_HEADERS:
                yield f"{where}:{number}: the engine core includes <{header}>, not of the standard library"


def unplaced_folders(floors):
    skipped = {"build", "docs", "samples", "scripts", "packaging"}
    for folder in sorted(path for path in ROOT.iterdir() if path.is_dir() and not path.name.startswith(".")):
        if folder.name in floors or folder.name in skipped:
            continue
        if any(path.suffix in SOURCE_SUFFIXES for path in folder.rglob("*")):
            yield f"{folder.name}/: C++ sources on no floor; place it on the floors line of docs/ARCHITECTURE.md"


def main():
    floors = read_floors()
    if sys.argv[1:] == ["--folders"]:
        print("\n".join(floors))
        return 0
    findings = list(unplaced_folders(floors))
    checked = 0
    for folder in floors:
        if not (ROOT / folder).is_dir():
            findings.append(f"{folder}/: on the floors line of docs/ARCHITECTURE.md but not in the tree")
            continue
        for path in sources_under(folder):
            checked += 1
            findings.extend(findings_in(path, folder, floors))
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} findings against the floors of docs/ARCHITECTURE.md")
        return 1
    print(f"  clean: {checked} files, {len(floors)} folders on {max(floors.values()) + 1} floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
