#!/usr/bin/env python3
"""Checks the layers of the source tree and that the build lists every source file.

    tools/check_layers.py [SOURCE_DIR]           the check; exit status 1 on a breach
    tools/check_layers.py --graph [SOURCE_DIR]   the folder include graph and its circles

A layer may include itself and the layers it builds on, nothing above it, and only
ui/ and app/ may include wx. Every .cpp file must be named in the nearest CMakeLists.txt
above it, so a file that was added but never built is caught here and not by a puzzled
reader later. A class defines its members in one .cpp file (tests and benchmarks aside),
so a reader finds all of a class in the file named after it.
"""

import os
import re
import sys

# Each layer and the layers below it that it may include.
LAYERS = {
    "base": set(),
    "files": {"base"},
    "game": {"files", "base"},
    "queue": {"game", "files", "base"},
    "net": {"game", "files", "base"},
    "keyring": {"game", "queue", "net", "files", "base"},
    "session": {"game", "queue", "net", "keyring", "files", "base"},
    "ui": {"game", "queue", "net", "keyring", "session", "files", "base"},
    "app": {"game", "queue", "net", "keyring", "session", "ui", "files", "base"},
}
# Folders that may include anything: the programs and checks built around the layers.
FREE_FOLDERS = {"tools", "bench", "tests"}
WX_USERS = {"ui", "app"} | FREE_FOLDERS
WX = "<wx>"

# Known breaches that are being removed: each is reported but does not fail the check.
# An entry that no longer occurs fails the check, so the list cannot outlive the breach.
KNOWN_BREACHES = set()

# The fuzz seeds and fixture pages are data, not sources.
SKIPPED_FOLDERS = {".git", "tests/fuzz/seeds", "tests/data"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
# A member definition at the start of a line: "Type Class::member(" up to the first "(".
MEMBER_DEFINITION = re.compile(r"^[^ /#][^(]*\b[A-Z]\w*::~?\w+\(")
CLASS_QUALIFIER = re.compile(r"\b([A-Z]\w*)::")
# Folders whose .cpp files may define members of a class defined elsewhere too.
SPREAD_ALLOWED = {"tests", "bench"}


def is_build_tree(path):
    return os.path.exists(os.path.join(path, "CMakeCache.txt"))


def source_files(root):
    """Every .h and .cpp below root, as paths relative to root, build trees left out."""
    found = []
    for folder, subfolders, names in os.walk(root):
        relative_folder = os.path.relpath(folder, root)
        subfolders[:] = sorted(
            name for name in subfolders
            if os.path.normpath(os.path.join(relative_folder, name)) not in SKIPPED_FOLDERS
            and not name.startswith("build")
            and not is_build_tree(os.path.join(folder, name)))
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                found.append(os.path.normpath(os.path.join(relative_folder, name)))
    return found


def top_folder(path):
    return path.split("/", 1)[0] if "/" in path else ""


def resolve(root, including_file, kind, name):
    """The included file relative to root, WX for wx, or None for what is not ours."""
    if kind == "<" and name.startswith("wx/"):
        return WX
    # The include paths the build sets: the file's folder (quotes only), the
    # project root, and tests/ for the test and benchmark programs.
    bases = [os.path.dirname(including_file)] if kind == '"' else []
    bases += ["", "tests"]
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    # A header that does not exist yet still names its layer.
    if kind == '"' and top_folder(name) in LAYERS:
        return os.path.normpath(name)
    return None


def includes(root, path):
    """(line number, target, name as written) of each of path's includes of ours or wx's."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if match:
                target = resolve(root, path, match.group(1), match.group(2))
                if target is not None:
                    found.append((number, target, match.group(2)))
    return found


def layer_of(target):
    return WX if target == WX else top_folder(target)


def may_include(layer, target_layer):
    if layer not in LAYERS or layer == target_layer:
        return True
    if target_layer == WX:
        return layer in WX_USERS
    return target_layer in LAYERS[layer]


def check_includes(root, files):
    """Prints each breach; returns the number of unexpected ones."""
    failures = 0
    seen_known = set()
    for path in files:
        layer = top_folder(path)
        for number, target, written in includes(root, path):
            target_layer = layer_of(target)
            shown = f"<{written}>" if target == WX else target
            if may_include(layer, target_layer):
                continue
            if (layer, target_layer) in KNOWN_BREACHES:
                seen_known.add((layer, target_layer))
                print(f"{path}:{number}: known: {layer}/ includes {shown}")
                continue
            print(f"{path}:{number}: {layer}/ must not include {shown}")
            failures += 1
    for layer, target_layer in sorted(set(KNOWN_BREACHES) - seen_known):
        print(f"{layer}/ no longer includes {target_layer}/: "
              f"delete it from KNOWN_BREACHES in {os.path.relpath(__file__, root)}")
        failures += 1
    return failures


def cmake_text(path):
    """The CMakeLists text without its comments."""
    with open(path, encoding="utf-8") as text:
        return "".join(re.sub(r"#.*", "", line) for line in text)


def listing_file(root, path):
    """The nearest CMakeLists.txt above path (root's own at the latest)."""
    folder = os.path.dirname(path)
    while folder and not os.path.isfile(os.path.join(root, folder, "CMakeLists.txt")):
        folder = os.path.dirname(folder)
    return folder


def check_listed(root, files):
    """Prints each .cpp of a checked folder that its CMakeLists does not name."""
    failures = 0
    texts = {}
    for path in files:
        if not path.endswith(".cpp") or top_folder(path) not in set(LAYERS) | FREE_FOLDERS:
            continue
        folder = listing_file(root, path)
        if folder not in texts:
            texts[folder] = cmake_text(os.path.join(root, folder, "CMakeLists.txt"))
        relative = os.path.relpath(path, folder) if folder else path
        named = re.search(r"(?<![\w./-])(\$\{CMAKE_CURRENT_SOURCE_DIR\}/)?"
                          + re.escape(relative) + r"(?![\w./-])", texts[folder])
        # A program named after its file, as the fuzz targets are: name(stem ...).
        stem = os.path.splitext(relative)[0]
        as_program = "/" not in relative and re.search(
            r"\(\s*" + re.escape(stem) + r"[\s)]", texts[folder])
        if not named and not as_program:
            print(f"{path}: not listed in {os.path.join(folder, 'CMakeLists.txt')}")
            failures += 1
    return failures


def classes_defined_in(root, path):
    """The classes whose members path defines."""
    found = set()
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for line in text:
            match = MEMBER_DEFINITION.match(line)
            if match:
                found.update(CLASS_QUALIFIER.findall(match.group(0)))
    return found


def check_members_together(root, files):
    """Prints each class whose members are defined in more than one .cpp file."""
    defined_in = {}
    for path in files:
        if path.endswith(".cpp") and top_folder(path) not in SPREAD_ALLOWED:
            for name in classes_defined_in(root, path):
                defined_in.setdefault(name, []).append(path)
    spread = {name: paths for name, paths in defined_in.items() if len(paths) > 1}
    for name, paths in sorted(spread.items()):
        print(f"{name}: members defined in {', '.join(paths)}; keep them in one file")
    return len(spread)


def folder_graph(root, files):
    """{(from folder, to folder): number of includes}, a folder's own includes left out."""
    edges = {}
    for path in files:
        source = os.path.dirname(path) or "."
        for _, target, _ in includes(root, path):
            destination = WX if target == WX else (os.path.dirname(target) or ".")
            if destination != source:
                edges[(source, destination)] = edges.get((source, destination), 0) + 1
    return edges


def circles(edges):
    """The strongly connected groups of more than one folder (Tarjan's algorithm)."""
    successors = {}
    for source, destination in edges:
        successors.setdefault(source, []).append(destination)
        successors.setdefault(destination, [])
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for successor in successors[node]:
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(successors):
        if node not in index:
            visit(node)
    return sorted(groups)


def check_no_circles(root, files):
    """Prints each circle among the program's folders; returns their number."""
    program = [path for path in files if top_folder(path) in LAYERS]
    groups = circles(folder_graph(root, program))
    for group in groups:
        print("circle: " + " <-> ".join(group) + ": one of them must not include the other")
    return len(groups)


def print_graph(root, files):
    edges = folder_graph(root, files)
    for (source, destination), count in sorted(edges.items()):
        print(f"{source} -> {destination} ({count})")
    groups = circles(edges)
    for group in groups:
        print("circle: " + " <-> ".join(group))
    if not groups:
        print("no circles")
    return len(groups)


def main(arguments):
    graph = "--graph" in arguments
    rest = [argument for argument in arguments if argument != "--graph"]
    if len(rest) > 1 or any(argument.startswith("-") for argument in rest):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = os.path.abspath(rest[0] if rest else os.path.join(os.path.dirname(__file__), ".."))
    files = source_files(root)
    if graph:
        return 1 if print_graph(root, files) else 0
    failures = (check_includes(root, files) + check_listed(root, files)
                + check_members_together(root, files) + check_no_circles(root, files))
    print(f"{len(files)} files checked, {failures} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
