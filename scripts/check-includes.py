#!/usr/bin/env python3
"""Checks the include directions written in CONVENTIONS.md ("Include directions" table): each engine
folder includes only itself and the folders its row allows; engine/ includes nothing of game/, app/ or
tests/; game/ nothing of app/ or tests/. Prints each include that breaks a rule; exit status 1 if any."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
allowed = {}
in_table = False
for line in (root / "CONVENTIONS.md").read_text().splitlines():
    if line.startswith("#"):
        in_table = "Include directions" in line
        continue
    m = re.match(r"\|\s*`engine/(\w+)/`\s*\|\s*([^|]*)\|", line) if in_table else None
    if m:
        allowed[m.group(1)] = set(re.findall(r"`(\w+)`", m.group(2)))
if not allowed:
    sys.exit("check-includes: no include table found in CONVENTIONS.md")

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
problems = []
for top in ("engine", "game"):
    for path in sorted((root / top).rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        rel = path.relative_to(root)
        for target in include.findall(path.read_text(errors="replace")):
            parts = target.split("/")
            if parts[0] in ("app", "tests") or (top == "engine" and parts[0] == "game"):
                problems.append(f"{rel}: includes {target} ({top}/ is below {parts[0]}/)")
            elif top == "engine" and parts[0] == "engine" and len(parts) > 2:
                folder, dep = rel.parts[1], parts[1]
                if folder not in allowed:
                    problems.append(f"{rel}: engine/{folder}/ has no row in CONVENTIONS.md's include table")
                elif dep != folder and dep not in allowed[folder]:
                    problems.append(f"{rel}: includes {target} (engine/{folder}/ may include "
                                    f"{', '.join(sorted(allowed[folder])) or 'no other folder'})")
for p in sorted(set(problems)):
    print(p)
sys.exit(1 if problems else 0)
