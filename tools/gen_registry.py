#!/usr/bin/env python3
"""Writes the guest registries: one C++ source per area that defines the
guest address of each function the area registers.

Reads the registration lines (REX_FUNC, REX_FUNC_AT, REX_FUNC_IN,
REX_FUNC_IN_AT, REX_FUNC_EACH, REX_GLOBAL, REX_GLOBAL_AT) of every source
named in the manifest: "area <name> library|executable" lines, then
"<name> <path>" lines. REX_FUNC_EACH(prefix, LIST, ...) registers
prefix<name> for each entry LIST passes to its first macro: the generator
reads the list's definition (`#define LIST(FIRST, ...)` and its continued
lines) from the headers the source includes, found under the source root,
and names those headers in the depfile. Each registering translation unit
registers its own functions at static initialisation, with the address
defined here, so a program holds the registrations of exactly the files it
links.

Addresses: a function with a fixed address keeps it; the others of a
library area get consecutive addresses in name order from the area's own
base (tools/areas.txt), so that one area's addresses never move when
another area or a test adds a function. Test and bench executables share
one range of their own, outside every library area's.

The build fails, naming the places, on a registration line the patterns
cannot read, on an area missing from tools/areas.txt, and on two
registrations of one name or one address that can meet in a program.
Files are only rewritten when their text changes.
"""
import argparse
import pathlib
import re
import sys

AREA_SPAN = 0x100000            # guest address bytes of one area: 262,144 functions
EXECUTABLE_BASE = 0x9F000000    # the range shared by test and bench executables
GENERATED_BASE = 0x90000000
GENERATED_END = 0xA0000000

ADDRESS = r"(0x[0-9A-Fa-f]+)"
IDENT = r"([A-Za-z_]\w*)"
PATTERNS = [
    ("function", re.compile(r"\bREX_FUNC\s*\(\s*" + IDENT + r"\s*\)")),
    ("function", re.compile(r"\bREX_FUNC_AT\s*\(\s*" + IDENT + r"\s*,\s*" + ADDRESS + r"\s*\)")),
    ("function_in", re.compile(r"\bREX_FUNC_IN\s*\(\s*" + IDENT + r"\s*,\s*" + IDENT + r"\s*\)")),
    ("function_in", re.compile(r"\bREX_FUNC_IN_AT\s*\(\s*" + IDENT + r"\s*,\s*" + IDENT + r"\s*,\s*" + ADDRESS + r"\s*\)")),
    ("global", re.compile(r"\bREX_GLOBAL\s*\(\s*[^;]+?\s*,\s*" + IDENT + r"\s*\)")),
    ("global", re.compile(r"\bREX_GLOBAL_AT\s*\(\s*[^;]+?\s*,\s*" + IDENT + r"\s*,\s*" + ADDRESS + r"\s*\)")),
]
EACH = re.compile(r"\bREX_FUNC_EACH\s*\(\s*" + IDENT + r"\s*,\s*" + IDENT + r"\s*,")
ANY_REGISTRATION = re.compile(r"\bREX_(FUNC|FUNC_AT|FUNC_IN|FUNC_IN_AT|FUNC_EACH|GLOBAL|GLOBAL_AT)\b")
COMMENTS = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


class Registration:
    def __init__(self, kind, symbol, display, address, where):
        self.kind = kind          # "function" or "global"
        self.symbol = symbol      # C++ identifier part of the generated names
        self.display = display    # the name as written in the source
        self.address = address    # fixed address or None
        self.where = where


class Area:
    def __init__(self, name, kind):
        self.name = name
        self.kind = kind          # "library" or "executable"
        self.paths = []
        self.registrations = []
        self.base = None


def fail(message):
    print(f"gen_registry: error: {message}", file=sys.stderr)
    sys.exit(1)


def without_comments(text):
    return COMMENTS.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def list_entries(list_name, source_text, source_root, where, list_headers):
    """The names an entry list passes to its first macro, from its definition in a header the source
    includes; adds that header to list_headers."""
    definition = re.compile(r"^\s*#\s*define\s+" + re.escape(list_name) +
                            r"\(\s*(\w+)[^)]*\)((?:[^\n]*\\\n)*[^\n]*)", re.M)
    for include in INCLUDE.findall(source_text):
        header = source_root / include
        if not header.is_file():
            continue
        match = definition.search(without_comments(header.read_text(encoding="utf-8")))
        if match:
            list_headers.add(header)
            names = re.findall(r"\b" + match.group(1) + r"\s*\(\s*" + IDENT, match.group(2))
            if not names:
                fail(f"{where}: the list {list_name} ({header}) passes no entry to its first macro")
            return names
    fail(f"{where}: REX_FUNC_EACH names the list {list_name}, which no header the file includes "
         f"(under {source_root}) defines")


def scan(path, source_root, list_headers):
    text = without_comments(path.read_text(encoding="utf-8"))
    found = []
    for line_number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("#"):
            continue  # the macros' own definitions
        where = f"{path}:{line_number}"
        matched = 0
        for kind, pattern in PATTERNS:
            for match in pattern.finditer(line):
                matched += 1
                groups = match.groups()
                if kind == "function_in":
                    space, name = groups[0], groups[1]
                    address = int(groups[2], 16) if len(groups) > 2 else None
                    found.append(Registration("function", f"{space}__{name}", f"{space}::{name}", address, where))
                else:
                    address = int(groups[1], 16) if len(groups) > 1 else None
                    found.append(Registration(kind.split("_")[0], groups[0], groups[0], address, where))
        for prefix, list_name in EACH.findall(line):
            matched += 1
            for name in list_entries(list_name, text, source_root, where, list_headers):
                found.append(Registration("function", prefix + name, prefix + name, None, where))
        if len(ANY_REGISTRATION.findall(line)) != matched:
            fail(f"{where}: a registration the generator cannot read (one per line, a plain name, "
                 f"a literal hexadecimal address): {line.strip()}")
    return found


def read_area_table(path):
    """tools/areas.txt: '<area> <folder> <base>' lines in layer order; '#' starts a comment."""
    bases = {}
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.split("#", 1)[0].split()
        if not line:
            continue
        if len(line) != 3:
            fail(f"{path}:{number}: expected '<area> <folder> <base address>'")
        name, _, base = line
        base = int(base, 16)
        if base % AREA_SPAN or not GENERATED_BASE <= base < EXECUTABLE_BASE:
            fail(f"{path}:{number}: the base of {name} must be a multiple of 0x{AREA_SPAN:X} "
                 f"from 0x{GENERATED_BASE:08X} below 0x{EXECUTABLE_BASE:08X}")
        for other, other_base in bases.items():
            if other_base == base:
                fail(f"{path}:{number}: {name} and {other} share the base 0x{base:08X}")
        bases[name] = base
    return bases


def check_unique(registrations):
    """Fails on a name or an address registered twice among registrations that meet in one program."""
    by_key = {}
    by_address = {}
    for reg in registrations:
        key = (reg.kind, reg.symbol)
        if key in by_key:
            fail(f"{reg.display} is registered twice: {by_key[key].where} and {reg.where}")
        by_key[key] = reg
        if reg.kind == "function" and reg.address is not None:
            if reg.address in by_address:
                other = by_address[reg.address]
                fail(f"duplicate guest address 0x{reg.address:08X}: {other.display} ({other.where}) "
                     f"and {reg.display} ({reg.where})")
            by_address[reg.address] = reg


def check_fixed_addresses(area):
    for reg in area.registrations:
        if reg.kind != "function" or reg.address is None:
            continue
        if reg.address == 0 or reg.address > 0xFFFFFFFF:
            fail(f"{reg.display} at {reg.where} has the invalid address 0x{reg.address:X}")
        if GENERATED_BASE <= reg.address < GENERATED_END:
            fail(f"{reg.display} at {reg.where} uses 0x{reg.address:08X}, inside the range of generated addresses")


def assign_addresses(area):
    unplaced = sorted((r for r in area.registrations if r.kind == "function" and r.address is None),
                      key=lambda r: r.symbol)
    if 4 * len(unplaced) > AREA_SPAN:
        fail(f"area {area.name} registers {len(unplaced)} functions without a fixed address; "
             f"its range holds {AREA_SPAN // 4}")
    for index, reg in enumerate(unplaced):
        reg.address = area.base + 4 * index


def render(area):
    functions = sorted((r for r in area.registrations if r.kind == "function"), key=lambda r: r.address)
    out = [f"// Generated by tools/gen_registry.py: the guest addresses of area {area.name}. Do not edit.",
           "#include <cstdint>", ""]
    for reg in functions:
        out.append(f"extern const uint32_t rex_address_{reg.symbol};")
        out.append(f"constinit const uint32_t rex_address_{reg.symbol} = 0x{reg.address:08X}u;  // {reg.display}")
    out.append("")
    return "\n".join(out)


def write_if_changed(path, text):
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def read_manifest(path):
    areas = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        words = line.split(" ", 2)
        if words[0] == "area" and len(words) == 3:
            areas[words[1]] = Area(words[1], words[2].strip())
        elif len(words) >= 2:
            areas[words[0]].paths.append(pathlib.Path(line.split(" ", 1)[1]))
    return areas


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--manifest", required=True, type=pathlib.Path)
    parser.add_argument("--areas", required=True, type=pathlib.Path, help="tools/areas.txt")
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--source-root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parents[1],
                        help="where the sources' includes are found (the tree's top)")
    parser.add_argument("--depfile", type=pathlib.Path,
                        help="writes the headers that hold entry lists, as dependencies of the stamp")
    args = parser.parse_args()

    bases = read_area_table(args.areas)
    areas = read_manifest(args.manifest)
    list_headers = set()
    for area in areas.values():
        area.registrations = [reg for path in area.paths for reg in scan(path, args.source_root, list_headers)]
        check_fixed_addresses(area)
        if area.kind == "executable":
            area.base = EXECUTABLE_BASE
        elif area.name in bases:
            area.base = bases[area.name]
        else:
            fail(f"area {area.name} has no line in {args.areas}: give it a folder and an unused base")
        assign_addresses(area)

    # Every library can meet every other in one program; an executable meets the libraries only.
    libraries = [reg for area in areas.values() if area.kind == "library" for reg in area.registrations]
    check_unique(libraries)
    for area in areas.values():
        if area.kind == "executable":
            check_unique(libraries + area.registrations)

    args.out.mkdir(parents=True, exist_ok=True)
    for area in areas.values():
        write_if_changed(args.out / f"registry_{area.name}.cc", render(area))
    stamp = args.out / "guest_registry.stamp"
    stamp.write_text("")
    if args.depfile:
        dependencies = " ".join(str(header).replace(" ", "\\ ") for header in sorted(list_headers))
        write_if_changed(args.depfile, f"{stamp}: {dependencies}\n")


if __name__ == "__main__":
    main()
