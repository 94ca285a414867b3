"""The layer check on small fixture trees, with the project's own rules.
    python3 test_layercheck.py <layercheck.py> <layers.txt>
"""

import importlib.machinery
import types
import os
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 2 else None
RULES = sys.argv.pop(1) if len(sys.argv) > 1 else None

loader = importlib.machinery.SourceFileLoader("layercheck", CHECKER)
layercheck = types.ModuleType(loader.name)
layercheck.__file__ = CHECKER
loader.exec_module(layercheck)

# A tree that keeps the rules: every layer uses only what it may.
CLEAN = {
    "platform/pivrel/Exception.h": "#pragma once\n",
    "platform/win32/Win32Window.h": '#pragma once\n#include "platform/pivrel/Exception.h"\n',
    "platform/win32/Win32Window.cpp": '#include "platform/win32/Win32Window.h"\n#include <SDL.h>\n',
    "platform/win32/Win32Local.cpp": '#include "Win32Window.h"\n',
    "platform/d3d7/GLApi.h": "#pragma once\n#include <GL/gl.h>\n#include <SDL.h>\n",
    "orvel/ORVEL.h": '#pragma once\n#include "platform/pivrel/Exception.h"\n',
    "orvel/ORVFile.h": '#pragma once\n#include "orvel/ORVEL.h"\n#include "platform/win32/Win32Window.h"\n',
    "orvel/Cimage/CDib.cpp": '#include "orvel/ORVFile.h"\n#include "../ORVEL.h"\n',
    "OrvD3DDrv/D3DOrvel.h": '#include "orvel/ORVEL.h"\n#include "platform/d3d7/GLApi.h"\n'
                            '#include "platform/win32/Win32Window.h"\n',
    "QXAlpha/QXAlphaEntry.h": "#pragma once\n",
    "QXAlpha/Kernel/QXSystem.h": '#pragma once\n#include "orvel/ORVFile.h"\n#include "QXAlpha/QXAlphaEntry.h"\n',
    "QXAlpha/Field/QXField.cpp": '#include "QXAlpha/Kernel/QXSystem.h"\n',
    "launcher/KestaRunel.cpp": '#include "QXAlpha/QXAlphaEntry.h"\n#include <dlfcn.h>\n',
    "tests/orvel/ORVFileTest.cpp": '#include "QXAlpha/Kernel/QXSystem.h"\n#include <SDL.h>\n',
    "tools/datagen/main.cpp": '#include "orvel/ORVFile.h"\n#include <curl/curl.h>\n',
    # A build tree inside the source tree is not part of it.
    "build/CMakeCache.txt": "",
    "build/gen/Bad.cpp": '#include "QXAlpha/Kernel/QXSystem.h"\n#include <SDL.h>\n',
}

# (what is added to the clean tree, the fault it must give; None: it must pass)
CASES = [
    ("engine includes the game", {"orvel/ORVBad.cpp": '#include "orvel/ORVEL.h"\n\n#include "QXAlpha/Kernel/QXSystem.h"\n'},
     "orvel/ORVBad.cpp:3: orvel/ may not include QXAlpha/Kernel/QXSystem.h"),
    ("engine reaches the game by a relative path",
     {"orvel/Cimage/CBad.cpp": '#include "../../QXAlpha/QXAlphaEntry.h"\n'},
     "orvel/Cimage/CBad.cpp:1: orvel/ may not include QXAlpha/QXAlphaEntry.h"),
    ("a lower layer calls up", {"platform/win32/Win32Bad.cpp": '#include "orvel/ORVEL.h"\n'},
     "platform/win32/Win32Bad.cpp:1: platform/win32/ may not include orvel/ORVEL.h"),
    ("the driver uses the engine beyond the interface", {"OrvD3DDrv/Bad.cpp": '#include "orvel/ORVFile.h"\n'},
     "OrvD3DDrv/Bad.cpp:1: OrvD3DDrv/ may not include orvel/ORVFile.h"),
    ("the game draws with the Direct3D layer", {"QXAlpha/Kernel/QXBad.cpp": '#include "platform/d3d7/GLApi.h"\n'},
     "QXAlpha/Kernel/QXBad.cpp:1: QXAlpha/ may not include platform/d3d7/GLApi.h"),
    ("the launcher includes the game beyond its entry", {"launcher/Bad.cpp": '#include "QXAlpha/Kernel/QXSystem.h"\n'},
     "launcher/Bad.cpp:1: launcher/ may not include QXAlpha/Kernel/QXSystem.h"),
    ("SDL outside platform/", {"QXAlpha/Kernel/QXBad.cpp": '// input\n#include <SDL.h>\n'},
     "QXAlpha/Kernel/QXBad.cpp:2: SDL.h is a third-party header"),
    ("FFmpeg in the engine", {"orvel/ORVBad.cpp": '#include "orvel/ORVEL.h"\n# include <libavcodec/avcodec.h>\n'},
     "orvel/ORVBad.cpp:2: libavcodec/avcodec.h is a third-party header"),
    ("OpenAL in the driver", {"OrvD3DDrv/Bad.cpp": '#include <AL/al.h>\n'},
     "OrvD3DDrv/Bad.cpp:1: AL/al.h is a third-party header"),
    ("SDL named through its folder", {"platform/d3d7/Draw.cpp": '#include <SDL2/SDL.h>\n'},
     "platform/d3d7/Draw.cpp:1: SDL2/SDL.h is spelled SDL.h in this tree"),
    ("a folder without rules", {"newlib/New.cpp": '#include "orvel/ORVEL.h"\n'},
     "newlib/New.cpp:1: newlib/ has no line in the layer rules"),
    ("a planned layer above the window layer", {"platform/sound/Sound.cpp": '#include "platform/win32/Win32Window.h"\n'
                                                                            '#include <AL/al.h>\n'}, None),
    ("the engine's picture adapters read JPEG", {"orvel/Cimage/ORVJpeg.cpp": '#include <jpeglib.h>\n'}, None),
    ("JPEG elsewhere in the engine", {"orvel/ORVBad.cpp": '#include <jpeglib.h>\n'},
     "orvel/ORVBad.cpp:1: jpeglib.h is a third-party header"),
    ("SDL in the picture adapters", {"orvel/Cimage/Bad.cpp": '#include <SDL.h>\n'},
     "orvel/Cimage/Bad.cpp:1: SDL.h is a third-party header"),
    ("the updater on the platform layers", {"QXAutoCopy/Main.cpp": '#include "platform/win32/Win32Window.h"\n'}, None),
    ("the updater uses the engine", {"QXAutoCopy/Main.cpp": '#include "orvel/ORVFile.h"\n'},
     "QXAutoCopy/Main.cpp:1: QXAutoCopy/ may not include orvel/ORVFile.h"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.rules = layercheck.read_rules(RULES)

    def faults(self, files):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            return layercheck.check(root, self.rules)

    def test_clean_tree_passes(self):
        self.assertEqual(self.faults(CLEAN), [])

    def test_each_forbidden_include_is_named_with_file_and_line(self):
        for name, added, expected in CASES:
            with self.subTest(name):
                faults = self.faults({**CLEAN, **added})
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertTrue(faults[0].startswith(expected), faults[0])

    def test_command_fails_on_a_forbidden_include_and_passes_without(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            self.assertEqual(layercheck.main(["--root", root, "--rules", RULES]), 0)
            write_tree(root, {"orvel/ORVBad.h": '#include "QXAlpha/Kernel/QXSystem.h"\n'})
            self.assertEqual(layercheck.main(["--root", root, "--rules", RULES]), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
