#!/usr/bin/env python3
"""Checks the layer order of tools/areas.txt: a file may include only headers
of its own area and of the areas listed before it, and a library or program
may link only such areas.

A test file belongs to the area whose folder its own folder mirrors
(tests/game/render/... to game/render); a test header's includes count for
every test that includes it. tests/app runs the whole program and may use
every area.

An area whose sub-folders are ordered in tiers (tools/area_tiers.txt) also
keeps that inner order: a file of one of its sub-folders may include headers
of its own tier and of the tiers before it only, and every sub-folder of the
area needs a tier. Files at the area's root, tests and benchmarks may use
every tier. A sub-folder of such an area may order its own sub-folders in
tiers the same way, inside the tier it holds.

Files that share a tier (or an area without tiers) may include one another, but
not in a circle of more than three units, a unit being a header with its
source files (foo.h, foo.cc, foo.inc): such a circle is one job spread over
files that cannot be read, built or tested apart. The circles not yet broken
are listed in tools/include_circles.txt with the most units each may hold; a
circle the list does not name, one that grew, and a listed one that is gone
are faults.

Prints one line per fault, naming the file, and fails when there is any.

Usage: check_layers.py --root <source tree> --links <build>/generated/links.txt
"""
import argparse
import pathlib
import re
import sys

SOURCE_FOLDERS = ("rex", "sdk", "media", "game", "src")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]+"([^"]+)"', re.M)
SUFFIXES = (".h", ".cc", ".inc")
WHOLE_PROGRAM_TESTS = "tests/app"
TIERS_TABLE = "tools/area_tiers.txt"
CIRCLES_TABLE = "tools/include_circles.txt"
LARGEST_CIRCLE = 3


class Layers:
    def __init__(self, table_path):
        self.order = []     # (area, folder) in layer order
        for raw in table_path.read_text(encoding="utf-8").splitlines():
            words = raw.split("#", 1)[0].split()
            if len(words) == 3:
                self.order.append((words[0], words[1]))
        self.rank = {area: index for index, (area, _) in enumerate(self.order)}
        self.folder = dict(self.order)
        self.top = len(self.order)

    def area_of_path(self, path):
        """The area of a source path (tests mirror their area's folder), or None."""
        if path.startswith(WHOLE_PROGRAM_TESTS + "/"):
            return "<whole program>"
        best = None
        for area, folder in self.order:
            if folder.startswith("tests/"):
                continue  # test doubles count as tests of the area their folder mirrors
            for prefix in (folder + "/", "tests/" + folder + "/"):
                if path.startswith(prefix) and (best is None or len(prefix) > best[1]):
                    best = (area, len(prefix))
        return best[0] if best else None

    def rank_of(self, area):
        return self.top if area == "<whole program>" else self.rank[area]


class Tiers:
    """The inner order of the folders that declare one: each line of the table
    names an area's folder, or a folder inside it, and the sub-folders of one
    tier, lowest first."""

    def __init__(self, root, layers, faults):
        self.tier = {}  # tiered folder -> {sub-folder: tier number from 1}
        table = root / TIERS_TABLE
        if not table.is_file():
            return
        folders = set(layers.folder.values())
        for number, raw in enumerate(table.read_text(encoding="utf-8").splitlines(), 1):
            words = raw.split("#", 1)[0].split()
            if not words:
                continue
            where = f"{TIERS_TABLE}:{number}"
            folder, subs = words[0], words[1:]
            if folder not in folders and not (any(folder.startswith(area + "/") for area in folders)
                                              and (root / folder).is_dir()):
                faults.append(f"{where}: {folder} is no area folder of tools/areas.txt nor a folder inside one")
                continue
            if not subs:
                faults.append(f"{where}: a tier of {folder} names no sub-folder")
            tiers = self.tier.setdefault(folder, {})
            rank = max(tiers.values(), default=0) + 1
            for sub in subs:
                if sub in tiers:
                    faults.append(f"{where}: {folder}/{sub} already has tier {tiers[sub]}")
                elif not (root / folder / sub).is_dir():
                    faults.append(f"{where}: {folder}/{sub} is no folder")
                else:
                    tiers[sub] = rank

    def places(self, layers, area, path):
        """{tiered folder: sub-folder} for every tiered folder of the area that
        holds the file below one of its sub-folders."""
        if area is None or area == "<whole program>":
            return {}
        area_folder = layers.folder[area]
        found = {}
        for folder in self.tier:
            if (folder == area_folder or folder.startswith(area_folder + "/")) and path.startswith(folder + "/"):
                parts = path[len(folder) + 1:].split("/")
                if len(parts) > 1:
                    found[folder] = parts[0]
        return found


def includes_of(root, path, cache):
    if path not in cache:
        file = root / path
        text = file.read_text(encoding="utf-8", errors="replace") if file.is_file() else ""
        cache[path] = [(text.count("\n", 0, m.start()) + 1, m.group(1)) for m in INCLUDE.finditer(text)]
    return cache[path]


def check_includes(root, layers, tiers, faults):
    cache = {}
    files = [p for folder in SOURCE_FOLDERS + ("tests", "bench")
             for p in sorted((root / folder).rglob("*")) if p.suffix in SUFFIXES]
    for file in files:
        path = file.relative_to(root).as_posix()
        own = layers.area_of_path(path)
        if own is None:
            if path.split("/")[0] in SOURCE_FOLDERS:
                faults.append(f"{path}: no area of tools/areas.txt holds its folder")
            continue
        places = tiers.places(layers, own, path)
        for folder, sub in list(places.items()):
            if sub not in tiers.tier[folder]:
                faults.append(f"{path}: no tier of {folder} in {TIERS_TABLE} holds its folder {sub}")
                del places[folder]
        # A file's own includes, and those of the test headers it reaches.
        seen = set()
        pending = [(path, line, target) for line, target in includes_of(root, path, cache)]
        while pending:
            via, line, target = pending.pop()
            if target in seen:
                continue
            seen.add(target)
            if target.startswith("tests/"):
                pending += [(target, l, t) for l, t in includes_of(root, target, cache)]
                continue
            if target.split("/")[0] not in SOURCE_FOLDERS:
                continue
            area = layers.area_of_path(target)
            if area is not None and layers.rank_of(area) > layers.rank_of(own):
                through = "" if via == path else f" (through {via}:{line})"
                where = f"{path}:{line}" if via == path else path
                faults.append(f"{where}: includes {target} of area {area}, which comes after {own} "
                              f"in tools/areas.txt{through}")
            elif places and area == own and via == path:
                target_places = tiers.places(layers, area, target)
                for folder, sub in places.items():
                    check_tier(tiers, folder, sub, target_places.get(folder), f"{path}:{line}", target, faults)


def check_tier(tiers, folder, sub, target_sub, where, target, faults):
    """A fault when the target's sub-folder of the tiered folder has a later tier."""
    order = tiers.tier[folder]
    if target_sub is None or target_sub not in order or order[target_sub] <= order[sub]:
        return
    faults.append(f"{where}: includes {target} of {folder}/{target_sub} (tier {order[target_sub]}), "
                  f"which comes after {folder}/{sub} (tier {order[sub]}) in {TIERS_TABLE}")


def unit_of(path):
    return path.rsplit(".", 1)[0]


def include_circles(root):
    """The circles of includes among the source tree's units with more than
    LARGEST_CIRCLE units: [(units sorted, the includes of one way round)]."""
    edges = {}  # unit -> {included unit: "file:line"}
    cache = {}
    for folder in SOURCE_FOLDERS:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in SUFFIXES:
                continue
            path = file.relative_to(root).as_posix()
            unit = edges.setdefault(unit_of(path), {})
            for line, target in includes_of(root, path, cache):
                if target.split("/")[0] in SOURCE_FOLDERS and (root / target).is_file():
                    if unit_of(target) != unit_of(path):
                        unit.setdefault(unit_of(target), f"{path}:{line}")
    # Tarjan's strongly connected components, without recursion.
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    for start in edges:
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            unit, targets = work[-1]
            target = next(targets, None)
            if target is not None:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(edges.get(target, ())))))
                elif target in on_stack:
                    low[unit] = min(low[unit], index[target])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[unit])
            if low[unit] == index[unit]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == unit:
                        break
                if len(component) > LARGEST_CIRCLE:
                    found.append(sorted(component))
    return [(units, shortest_round(edges, units)) for units in found]


def shortest_round(edges, units):
    """The includes of a shortest way from the circle's first unit back to it."""
    members = set(units)
    came_from = {}
    pending = [units[0]]
    while pending and units[0] not in came_from:
        unit = pending.pop(0)
        for target in sorted(edges[unit]):
            if target in members and target not in came_from:
                came_from[target] = unit
                pending.append(target)
    ways = []
    unit = units[0]
    while not ways or unit != units[0]:
        before = came_from[unit]
        ways.append(f"{edges[before][unit]} includes {unit}")
        unit = before
    return ways[::-1]


def check_circles(root, faults):
    allowed = {}  # unit -> (most units, "table:line")
    table = root / CIRCLES_TABLE
    if table.is_file():
        for number, raw in enumerate(table.read_text(encoding="utf-8").splitlines(), 1):
            words = raw.split("#", 1)[0].split()
            if len(words) == 2 and words[1].isdigit():
                allowed[words[0]] = (int(words[1]), f"{CIRCLES_TABLE}:{number}")
            elif words:
                faults.append(f"{CIRCLES_TABLE}:{number}: a line names a unit and the most units of its circle")
    listed = set()
    for units, ways in include_circles(root):
        names = [unit for unit in units if unit in allowed]
        listed.update(names)
        shown = ", ".join(units) + "; round through " + ", ".join(ways)
        if not names:
            faults.append(f"{units[0]}: an include circle of {len(units)} units, more than {LARGEST_CIRCLE}: {shown}")
        elif any(len(units) > allowed[name][0] for name in names):
            most, where = min(allowed[name] for name in names)
            faults.append(f"{where}: the include circle of {units[0]} grew from {most} to {len(units)} units: {shown}")
    for unit, (most, where) in allowed.items():
        if unit not in listed:
            faults.append(f"{where}: {unit} is in no include circle of more than {LARGEST_CIRCLE} units now: "
                          f"remove its line")


def check_links(layers, links_path, faults):
    rows = []
    folders = {}
    for line in links_path.read_text(encoding="utf-8").splitlines():
        words = line.split()
        if len(words) < 2:
            continue
        target, folder, items = words[0], words[1], words[2:]
        folders[target] = folder
        rows.append((target, folder, items))

    def area_of_target(target):
        if target in layers.rank and not layers.folder[target].startswith("tests/"):
            return target
        return layers.area_of_path(folders[target] + "/") if target in folders else None

    for target, folder, items in rows:
        own = area_of_target(target)
        if own is None:
            continue
        for item in items:
            item = re.sub(r"^\$<LINK_ONLY:(.*)>$", r"\1", item)
            linked = area_of_target(item)
            if linked is not None and linked != own and layers.rank_of(linked) > layers.rank_of(own):
                faults.append(f"{folder}/CMakeLists.txt: {target} links {item} of area {linked}, "
                              f"which comes after {own} in tools/areas.txt")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--links", required=True, type=pathlib.Path)
    args = parser.parse_args()
    layers = Layers(args.root / "tools" / "areas.txt")
    faults = []
    tiers = Tiers(args.root, layers, faults)
    check_includes(args.root, layers, tiers, faults)
    check_circles(args.root, faults)
    check_links(layers, args.links, faults)
    for fault in sorted(set(faults)):
        print(fault)
    if faults:
        print(f"check_layers: {len(set(faults))} dependencies go up the layer order or round a circle", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
