#!/usr/bin/env python3
"""The game's folders include only folders below them.

Each line of LAYERS is one level, lowest first. A file may include its own
folder, any folder of a lower level and the engine; folders that share a
level are peers and never include each other. So no folder includes one
above it, directly or round a loop. The engine includes nothing of src/.
A folder of src/ missing from the table fails too: a new folder takes its
place here on purpose.

usage: check_layers.py SOURCE_ROOT
"""
import pathlib
import re
import sys

LAYERS = [
    ["art"],                                   # the game's own art and sound, on engine/assets
    ["ui/components"],                         # small UI behaviours, the screen phase they follow
    ["game"],                                  # the play: shared context and events, save record, rules, court, throws, scoring
    ["ui/screens"],                            # the menu panels and their switch, back button, settings, ball selection
    ["progress", "online", "console", "render", "showcase"],  # levels and stats, the online parts, the console, render behaviours
    ["controller"],                            # MainScript, the game flow, results, menu wiring, start order, types
    ["."],                                     # main.cpp
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"src/(.+)/[^/]+"', re.MULTILINE)
INCLUDE_ROOT = re.compile(r'^\s*#\s*include\s+"src/[^/]+"', re.MULTILINE)


def main(root):
    root = pathlib.Path(root)
    level = {folder: i for i, row in enumerate(LAYERS) for folder in row}
    faults = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root / "src")
        folder = rel.parent.as_posix() if rel.parent.as_posix() != "." else "."
        if folder not in level:
            faults.append(f"src/{rel}: folder {folder}/ has no place in the layer table")
            continue
        text = path.read_text(encoding="utf-8")
        if INCLUDE_ROOT.search(text):
            faults.append(f"src/{rel}: includes a file at the top of src/")
        for target in INCLUDE.findall(text):
            if target == folder:
                continue
            if target not in level:
                faults.append(f"src/{rel}: includes src/{target}/, which has no place in the layer table")
            elif level[target] >= level[folder]:
                where = "a peer" if level[target] == level[folder] else "a folder above it"
                faults.append(f"src/{rel}: includes src/{target}/, {where} (src/{folder}/)")
    for path in sorted((root / "engine").rglob("*")):
        if path.suffix in (".h", ".cpp") and re.search(r'#\s*include\s+"src/', path.read_text(encoding="utf-8")):
            faults.append(f"{path.relative_to(root)}: the engine includes the game")
    for f in faults:
        print("error: " + f)
    print(f"{len(faults)} layer faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
