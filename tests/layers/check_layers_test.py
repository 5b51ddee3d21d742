#!/usr/bin/env python3
"""The layer check against small made-up trees: each breach is caught, each allowed arrow is not."""

import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import unittest

# The checker is loaded from the source tree, which must stay free of byte code.
sys.dont_write_bytecode = True

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                       "check_layers.py")
spec = importlib.util.spec_from_file_location("check_layers", CHECKER)
check_layers = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_layers)

# One source file per layer, each listed in its folder's CMakeLists.
LAYER_FOLDERS = ["files", "game", "queue", "net", "keyring", "session", "ui", "app"]


def write_tree(root, extra_lines, extra_files=None):
    """The base tree, with extra_lines[path] appended to path, plus extra_files."""
    files = {"CMakeLists.txt": "".join(f"add_subdirectory({f})\n" for f in LAYER_FOLDERS)}
    for folder in LAYER_FOLDERS:
        files[f"{folder}/CMakeLists.txt"] = f"add_library(x STATIC {folder}_part.cpp)\n"
        files[f"{folder}/{folder}_part.h"] = "#pragma once\n"
        files[f"{folder}/{folder}_part.cpp"] = f'#include "{folder}/{folder}_part.h"\n'
    files["tests/CMakeLists.txt"] = "add_executable(t SOURCES game/part_test.cpp)\n"
    files["tests/game/part_test.cpp"] = '#include "app/app_part.h"\n#include <wx/frame.h>\n'
    files.update(extra_files or {})
    for path, line in extra_lines.items():
        files[path] += line + "\n"
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w") as out:
            out.write(text)


def run_check(extra_lines, extra_files=None, known=()):
    check_layers.KNOWN_BREACHES = set(known)
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, extra_lines, extra_files)
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            status = check_layers.main([root])
    return status, output.getvalue()


class LayerCheck(unittest.TestCase):
    def test_include_below_passes(self):
        allowed = [
            ("game", "files"), ("queue", "game"), ("queue", "files"), ("net", "game"),
            ("net", "files"), ("keyring", "net"), ("session", "keyring"), ("session", "queue"),
            ("ui", "session"), ("ui", "files"), ("app", "ui"), ("app", "game"),
        ]
        for layer, below in allowed:
            with self.subTest(f"{layer} -> {below}"):
                status, output = run_check(
                    {f"{layer}/{layer}_part.cpp": f'#include "{below}/{below}_part.h"'})
                self.assertEqual(status, 0, output)

    def test_include_above_or_of_wx_fails(self):
        forbidden = [
            ("game", "queue"), ("game", "net"), ("game", "session"), ("queue", "net"),
            ("net", "queue"), ("queue", "session"), ("net", "session"), ("net", "keyring"),
            ("keyring", "session"), ("session", "ui"), ("game", "app"), ("ui", "app"),
            ("files", "game"),
        ]
        for layer, above in forbidden:
            with self.subTest(f"{layer} -> {above}"):
                status, output = run_check(
                    {f"{layer}/{layer}_part.h": f'#include "{above}/{above}_part.h"'})
                self.assertEqual(status, 1)
                self.assertIn(f"{layer}/ must not include {above}/{above}_part.h", output)
        for layer in ["files", "game", "queue", "net", "keyring", "session"]:
            with self.subTest(f"{layer} -> wx"):
                status, output = run_check(
                    {f"{layer}/{layer}_part.cpp": "#include <wx/string.h>"})
                self.assertEqual(status, 1)
                self.assertIn(f"{layer}/ must not include <wx/string.h>", output)

    def test_source_missing_from_its_cmakelists_fails(self):
        status, output = run_check({}, {"session/forgotten.cpp": "int forgotten;\n",
                                        "tests/net/forgotten_test.cpp": "\n"})
        self.assertEqual(status, 1)
        self.assertIn("session/forgotten.cpp: not listed in session/CMakeLists.txt", output)
        self.assertIn("tests/net/forgotten_test.cpp: not listed in tests/CMakeLists.txt", output)

    def test_members_of_one_class_in_several_files_fail(self):
        header = "#pragma once\nclass Page {\n    void Show();\n    void Hide();\n};\n"
        together = {"ui/page.h": header,
                    "ui/page.cpp": "void Page::Show() {}\nvoid Page::Hide() {}\n"}
        status, output = run_check({"ui/CMakeLists.txt": "add_library(y STATIC page.cpp)"},
                                   together)
        self.assertEqual(status, 0, output)
        spread = {"ui/page.h": header, "ui/page.cpp": "void Page::Show() {}\n",
                  "ui/page_hiding.cpp": "// Page::Hide() lives here.\nvoid Page::Hide() {}\n",
                  "tests/game/page_test.cpp": "void Page::Show() {}\n"}
        status, output = run_check(
            {"ui/CMakeLists.txt": "add_library(y STATIC page.cpp page_hiding.cpp)",
             "tests/CMakeLists.txt": "add_executable(u game/page_test.cpp)"}, spread)
        self.assertEqual(status, 1)
        self.assertIn("Page: members defined in ui/page.cpp, ui/page_hiding.cpp;", output)
        self.assertNotIn("page_test.cpp", output)

    def test_known_breach_passes_until_it_is_gone(self):
        breach = {"ui/ui_part.cpp": '#include "app/app_part.h"'}
        status, output = run_check(breach, known={("ui", "app")})
        self.assertEqual(status, 0, output)
        self.assertIn("known: ui/ includes app/app_part.h", output)
        status, output = run_check({}, known={("ui", "app")})
        self.assertEqual(status, 1)
        self.assertIn("ui/ no longer includes app/", output)

    def test_graph_shows_folder_arrows_and_circles(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"ui/ui_part.cpp": '#include "app/app_part.h"',
                              "app/app_part.cpp": '#include "ui/ui_part.h"'})
            output = io.StringIO()
            with contextlib.redirect_stdout(output):
                status = check_layers.main(["--graph", root])
        self.assertEqual(status, 1)
        self.assertIn("tests/game -> app (1)", output.getvalue())
        self.assertIn("circle: app <-> ui", output.getvalue())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
