#!/usr/bin/env bash
# The layout of the rooms, as docs/ARCHITECTURE.md draws it:
#  - no top-level windows/: "windows" in a path means the operating system
#    (the program's windows are in gui/);
#  - every library of the program and its tools is named after its folder,
#    tamberlune_<folder>, and has its row in the table of what may link
#    what, under the same names;
#  - each library links only what its row allows (Qt Core, Qt Widgets,
#    SQLite, `folder/`, "everything above"), as CMake itself sees the links
#    (cmake --graphviz of a configuration made for the check);
#  - the operating system is reached through platform/ alone
#    (tools/system_headers.sh).
# tests/, bench/ and fuzz/ hold no room of the program and are left out.
# Fails, naming each break of a rule.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash "$root/tools/system_headers.sh"

graph="$(mktemp -d)"
trap 'rm -rf "$graph"' EXIT
cmake -S "$root" -B "$graph/build" -DBUILD_TESTING=OFF --graphviz="$graph/links.dot" >"$graph/cmake.log" 2>&1 || {
  cat "$graph/cmake.log" >&2
  echo "layout check: CMake could not configure the sources" >&2
  exit 1
}

python3 - "$graph/links.dot" <<'PYTHON'
import pathlib
import re
import subprocess
import sys

problems = []
tracked = subprocess.run(["git", "ls-files"], capture_output=True, text=True, check=True).stdout.split("\n")
left_out = {"tests", "bench", "fuzz"}

if any(path.startswith("windows/") for path in tracked):
    problems.append("a top-level windows/ folder: the program's windows belong in gui/")

# Every library named after its folder.
libraries = {}  # library -> folder
for path in tracked:
    parts = path.split("/")
    if parts[-1] != "CMakeLists.txt" or len(parts) < 2 or parts[0] in left_out:
        continue
    text = pathlib.Path(path).read_text(encoding="utf-8")
    for name in re.findall(r"^\s*add_library\(\s*([^\s)]+)", text, re.MULTILINE):
        libraries[name] = parts[0]
        if name != "tamberlune_" + parts[0]:
            problems.append(f"{path}: the library {name} is not named after its folder (tamberlune_{parts[0]})")

# The table of what may link what.
rows = []  # (folder, target, allowed)
known = {"Qt Core": "Qt6::Core", "Qt Widgets": "Qt6::Widgets", "SQLite": "SQLite::SQLite3", "libmdb": "PkgConfig::LIBMDB"}
architecture = pathlib.Path("docs/ARCHITECTURE.md").read_text(encoding="utf-8")
for line in architecture.split("\n"):
    cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
    if not line.startswith("|") or len(cells) != 4 or not cells[0].startswith("`"):
        continue
    folder = cells[0].strip("`").rstrip("/")
    library = cells[1].strip("`")
    if library == "(the executable)":
        target = "tamberlune"
    else:
        target = library
        if library != "tamberlune_" + folder:
            problems.append(f"ARCHITECTURE.md: the row of {folder}/ names {library}, not tamberlune_{folder}")
    allowed = set()
    for item in cells[3].split(","):
        item = item.strip()
        if "everything above" in item:
            allowed.update(row[1] for row in rows)
            item = item.replace("and everything above", "").strip()
        if not item:
            continue
        folders = re.fullmatch(r"`([a-z]+)/`", item)
        if folders:
            allowed.add("tamberlune_" + folders.group(1))
        elif item in known:
            allowed.add(known[item])
        else:
            problems.append(f"ARCHITECTURE.md: the row of {folder}/ allows \"{item}\", which this check does not know")
    rows.append((folder, target, allowed))

in_table = {row[1] for row in rows}
for library, folder in sorted(libraries.items()):
    if library not in in_table:
        problems.append(f"ARCHITECTURE.md: {folder}/ ({library}) has no row in the table of what may link what")

# The links as CMake sees them: each target's own, public and private.
labels = {}
links = {}
for line in pathlib.Path(sys.argv[1]).read_text(encoding="utf-8").split("\n"):
    node = re.match(r'\s*"(\w+)" \[ label = "([^"]+)"', line)
    if node:
        labels[node.group(1)] = node.group(2)
        continue
    edge = re.match(r'\s*"(\w+)" -> "(\w+)"', line)
    if edge:
        links.setdefault(edge.group(1), []).append(edge.group(2))
by_name = {label: node for node, label in labels.items()}
for folder, target, allowed in rows:
    if target not in by_name:
        problems.append(f"ARCHITECTURE.md: {target} ({folder}) is not a target of the build")
        continue
    for linked in sorted(labels[node] for node in links.get(by_name[target], [])):
        # Build tools and a library's own resources are not links of a room.
        if linked == "Qt6::rcc" or linked.startswith(target + "_resources"):
            continue
        if linked not in allowed:
            problems.append(f"{target} links {linked}, which its row in ARCHITECTURE.md does not allow")

for problem in problems:
    print("layout check: " + problem, file=sys.stderr)
sys.exit(1 if problems else 0)
PYTHON
