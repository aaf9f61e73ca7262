#!/usr/bin/env python3
"""Checks that every step a test's or bench's stand-in is keyed by is a step the
code has, so that a renamed or misspelt step name fails here even where no
run of a test would notice (a guard installed with StandIns::IfAsked, which no
consultation is asked of, and the fuzz targets, which check nothing as they
run).

The steps the code has are the names of the step sites (QVR1_STEP,
QVR1_STEP_THROUGH, QVR1_STEP_THROUGH_FOR) in the whole tree, the calls the
services' recording doubles note (tests/support/doubles: Noted<...>("Name"))
and the entries the module tables' noting double notes (the CALLED entries of
the lists it expands).

The names read from tests and benches are those written out as string
literals where a stand-in is installed: stand_ins["Name"], stand_ins.IfAsked(
"Name") and IfAsked({"A", "B"}, ...), LetRun({"A", "B"}), a list assigned to
the stand-ins ({"Name", stand-in} pairs) and the lists a for-loop walks to
install each of them. An IfAsked whose names are not written out there is a
fault too: the check could not read them.

Prints one line per fault, naming the file and line, and fails when there is any.

Usage: check_stand_in_names.py --root <source tree>
"""
import argparse
import pathlib
import re
import sys

CODE_FOLDERS = ("rex", "sdk", "media", "game", "src", "tests", "bench")
SUFFIXES = (".h", ".cc", ".inc")
STEP_WATCH_HEADER = "game/core/steps/step_watch.h"
DOUBLES_FOLDER = "tests/support/doubles"
# The lists of entries the module tables' noting double notes (tests/support/doubles/module_calls_noted.cc).
NOTED_TABLE_LISTS = ("QVR1_SCENE_MODULES", "QVR1_BATTLE_SCENE_CALLS")

NAME = r"[A-Za-z_][A-Za-z_0-9]*(?:::[A-Za-z_][A-Za-z_0-9]*)*"
STEP_SITE = re.compile(r"\bQVR1_STEP(?:_THROUGH)?\(\s*(" + NAME + r")")
STEP_SITE_WITH_RESULT = re.compile(r"\bQVR1_STEP_THROUGH_FOR\(\s*[^,]+,\s*(" + NAME + r")")
NOTED_CALL = re.compile(r"\bNoted<[^>]*>\(\s*\"(" + NAME + r")\"")
TABLE_ENTRY = re.compile(r"\bCALLED\(\s*(" + NAME + r")\s*,")
LITERAL = re.compile(r"\"([^\"\\]*)\"")

KEYED = re.compile(r"\bstand_ins\s*\[\s*\"([^\"]*)\"\s*\]")
IF_ASKED = re.compile(r"\bIfAsked\(\s*")
LET_RUN = re.compile(r"\bLetRun\(\s*\{([^}]*)\}")
LIST_ASSIGNED = re.compile(r"\bstand_ins\s*=\s*\{")
FOR_LITERALS = re.compile(
    r"\bfor\s*\(\s*(?:const\s+)?(?:char\s*\*|auto\s*&?|std::string_view|std::string)\s*(\w+)\s*:\s*\{([^}]*)\}\s*\)")
# How far before an installation the loop that walks its names may start.
LOOP_REACH = 600


def sources(root, folders):
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield path


def without_comments(text):
    """The text with its comments blanked (newlines kept, so lines still count)."""
    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(r"//[^\n]*|/\*.*?\*/", blank, text, flags=re.S)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def steps_the_code_has(root):
    steps = set()
    for path in sources(root, CODE_FOLDERS):
        relative = path.relative_to(root).as_posix()
        text = without_comments(path.read_text(errors="replace"))
        if relative != STEP_WATCH_HEADER:
            steps.update(STEP_SITE.findall(text))
            steps.update(STEP_SITE_WITH_RESULT.findall(text))
        if relative.startswith(DOUBLES_FOLDER + "/"):
            steps.update(NOTED_CALL.findall(text))
        for table in NOTED_TABLE_LISTS:
            definition = re.search(r"#define\s+" + table + r"\(.*?(?<!\\)\n", text, flags=re.S)
            if definition:
                steps.update(TABLE_ENTRY.findall(definition.group(0)))
    return steps


def braced(text, start):
    """The text inside the braces that open at `start`, and the offset past them."""
    depth = 0
    for at in range(start, len(text)):
        if text[at] == "{":
            depth += 1
        elif text[at] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1:at], at + 1
    return text[start + 1:], len(text)


def loop_names(loops, offset):
    """The literal names, with the loop's offset, that the last for-loop over literals starting before `offset`
    (and less than LOOP_REACH before it) walks, by its loop variable."""
    names = {}
    for loop in loops:
        if offset - LOOP_REACH <= loop.end() <= offset:
            names[loop.group(1)] = (LITERAL.findall(loop.group(2)), loop.start())
    return names


def keyed_names(text):
    """Yields (offset, name) for each step name written out where a stand-in is installed, and (offset, None) for an
    IfAsked whose names are not written out there."""
    loops = list(FOR_LITERALS.finditer(text))
    for match in KEYED.finditer(text):
        yield match.start(1), match.group(1)
    for match in LET_RUN.finditer(text):
        for literal in LITERAL.finditer(match.group(1)):
            yield match.start(1) + literal.start(1), literal.group(1)
    for match in LIST_ASSIGNED.finditer(text):
        inside, _ = braced(text, match.end() - 1)
        for pair in re.finditer(r"\{\s*\"([^\"]*)\"\s*,", inside):
            yield match.end() + pair.start(1), pair.group(1)
    for match in IF_ASKED.finditer(text):
        at = match.end()
        if text.startswith("{", at):
            inside, _ = braced(text, at)
            literals = LITERAL.findall(inside)
            if not literals:
                yield at, None
            for literal in literals:
                yield at, literal
        elif text.startswith('"', at):
            yield at + 1, LITERAL.match(text, at).group(1)
        else:
            variable = re.match(r"\w+", text[at:])
            walked = loop_names(loops, at).get(variable.group(0)) if variable else None
            if walked is None:
                yield at, None
            else:
                for literal in walked[0]:
                    yield walked[1], literal
    # A plain stand_ins[name] in a loop over literal names.
    for match in re.finditer(r"\bstand_ins\s*\[\s*(\w+)\s*\]", text):
        walked = loop_names(loops, match.start()).get(match.group(1))
        if walked is not None:
            for literal in walked[0]:
                yield walked[1], literal


def faults(root):
    steps = steps_the_code_has(root)
    found = []
    for path in sources(root, ("tests", "bench")):
        relative = path.relative_to(root).as_posix()
        if relative.startswith(DOUBLES_FOLDER + "/"):
            continue
        text = without_comments(path.read_text(errors="replace"))
        for offset, name in keyed_names(text):
            where = f"{relative}:{line_of(text, offset)}"
            if name is None:
                found.append(f"{where}: IfAsked names its steps out of sight: write them out as literals there")
            elif name not in steps:
                found.append(f"{where}: a stand-in is keyed by {name}, which is no step the code has")
    return sorted(set(found))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=pathlib.Path, required=True)
    arguments = parser.parse_args()
    found = faults(arguments.root.resolve())
    for fault in found:
        print(fault)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
