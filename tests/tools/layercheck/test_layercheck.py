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
    "platform/d3d7/GL/GLApi.h": "#pragma once\n#include <GL/gl.h>\n#include <SDL.h>\n",
    "orvel/Renderer/ORVEL.h": '#pragma once\n#include "platform/pivrel/Exception.h"\n',
    "orvel/Files/ORVFile.h": '#pragma once\n#include "platform/win32/Win32Window.h"\n',
    "orvel/Tables/ORVMesh.h": '#pragma once\n#include "orvel/Renderer/ORVEL.h"\n#include "orvel/Files/ORVFile.h"\n',
    "orvel/Pictures/CDib.cpp": '#include "orvel/Files/ORVFile.h"\n#include "../Files/ORVFile.h"\n',
    "OrvD3DDrv/D3DOrvel/D3DOrvel.h": '#include "orvel/Renderer/ORVEL.h"\n#include "platform/d3d7/GL/GLApi.h"\n'
                                     '#include "platform/win32/Win32Window.h"\n',
    "QXAlpha/QXAlphaEntry.h": "#pragma once\n",
    "QXAlpha/QXAlphaEntry.cpp": '#include "QXAlpha/QXAlphaEntry.h"\n#include "QXAlpha/Engine/Startup/QXEngine.h"\n',
    "QXAlpha/Kernel/Base/QXGameObj2.h": '#pragma once\n#include "platform/pivrel/Exception.h"\n',
    "QXAlpha/Kernel/System/QXSystem.h": '#pragma once\n#include "orvel/Files/ORVFile.h"\n'
                                        '#include "QXAlpha/Kernel/Base/QXGameObj2.h"\n',
    "QXAlpha/Data/QXDataManager.h": '#pragma once\n#include "QXAlpha/Kernel/System/QXSystem.h"\n',
    "QXAlpha/Engine/Visual/QXVObject.h": '#pragma once\n#include "QXAlpha/Kernel/Base/QXGameObj2.h"\n',
    "QXAlpha/Engine/Rules/QXRuleObject.h": '#pragma once\n#include "QXAlpha/Engine/Visual/QXVObject.h"\n',
    "QXAlpha/Engine/Startup/QXEngine.h": '#pragma once\n#include "QXAlpha/Engine/Rules/QXRuleObject.h"\n'
                                         '#include "QXAlpha/Data/QXDataManager.h"\n',
    "QXAlpha/Field/Play/QXField.h": '#pragma once\n#include "QXAlpha/Engine/Rules/QXRuleObject.h"\n',
    "QXAlpha/Field/Files/QXFldInfo.h": '#pragma once\n#include "QXAlpha/Kernel/System/QXSystem.h"\n',
    "QXAlpha/Title/QXTitle.cpp": '#include "QXAlpha/Field/Play/QXField.h"\n',
    "QXAlpha/Battle/QXBattle.cpp": '#include "QXAlpha/Field/Play/QXField.h"\n',
    "launcher/KestaRunel.cpp": '#include "QXAlpha/QXAlphaEntry.h"\n#include <dlfcn.h>\n',
    "tests/orvel/ORVFileTest.cpp": '#include "QXAlpha/Kernel/System/QXSystem.h"\n#include <SDL.h>\n',
    "tools/datagen/main.cpp": '#include "orvel/Files/ORVFile.h"\n#include <curl/curl.h>\n',
    # A build tree inside the source tree is not part of it.
    "build/CMakeCache.txt": "",
    "build/gen/Bad.cpp": '#include "QXAlpha/Kernel/System/QXSystem.h"\n#include <SDL.h>\n',
}

# (what is added to the clean tree, the fault it must give; None: it must pass)
CASES = [
    ("engine includes the game",
     {"orvel/Files/ORVBad.cpp": '#include "orvel/Files/ORVFile.h"\n\n#include "QXAlpha/Kernel/System/QXSystem.h"\n'},
     "orvel/Files/ORVBad.cpp:3: orvel/Files/ may not include QXAlpha/Kernel/System/QXSystem.h"),
    ("engine reaches the game by a relative path",
     {"orvel/Pictures/CBad.cpp": '#include "../../QXAlpha/QXAlphaEntry.h"\n'},
     "orvel/Pictures/CBad.cpp:1: orvel/Pictures/ may not include QXAlpha/QXAlphaEntry.h"),
    ("an engine folder calls up to a sibling above it",
     {"orvel/Files/ORVBad.cpp": '#include "orvel/Tables/ORVMesh.h"\n'},
     "orvel/Files/ORVBad.cpp:1: orvel/Files/ may not include orvel/Tables/ORVMesh.h"),
    ("a lower layer calls up", {"platform/win32/Win32Bad.cpp": '#include "orvel/Renderer/ORVEL.h"\n'},
     "platform/win32/Win32Bad.cpp:1: platform/win32/ may not include orvel/Renderer/ORVEL.h"),
    ("the driver uses the engine beyond the interface", {"OrvD3DDrv/Bad.cpp": '#include "orvel/Files/ORVFile.h"\n'},
     "OrvD3DDrv/Bad.cpp:1: OrvD3DDrv/ may not include orvel/Files/ORVFile.h"),
    ("the game draws with the Direct3D layer",
     {"QXAlpha/Kernel/System/QXBad.cpp": '#include "platform/d3d7/GL/GLApi.h"\n'},
     "QXAlpha/Kernel/System/QXBad.cpp:1: QXAlpha/Kernel/System/ may not include platform/d3d7/GL/GLApi.h"),
    ("the kernel includes the engine",
     {"QXAlpha/Kernel/System/QXBad.cpp": '#include "QXAlpha/Engine/Startup/QXEngine.h"\n'},
     "QXAlpha/Kernel/System/QXBad.cpp:1: QXAlpha/Kernel/System/ may not include QXAlpha/Engine/Startup/QXEngine.h"),
    ("the kernel's base includes the system above it",
     {"QXAlpha/Kernel/Base/QXBad.cpp": '#include "QXAlpha/Kernel/System/QXSystem.h"\n'},
     "QXAlpha/Kernel/Base/QXBad.cpp:1: QXAlpha/Kernel/Base/ may not include QXAlpha/Kernel/System/QXSystem.h"),
    ("the data tables include the engine",
     {"QXAlpha/Data/QXBad.cpp": '#include "QXAlpha/Engine/Visual/QXVObject.h"\n'},
     "QXAlpha/Data/QXBad.cpp:1: QXAlpha/Data/ may not include QXAlpha/Engine/Visual/QXVObject.h"),
    ("an engine folder includes a mode",
     {"QXAlpha/Engine/Rules/QXBad.cpp": '#include "QXAlpha/Field/Play/QXField.h"\n'},
     "QXAlpha/Engine/Rules/QXBad.cpp:1: QXAlpha/Engine/Rules/ may not include QXAlpha/Field/Play/QXField.h"),
    # Rules may use Visual; Visual including Rules back would close a circle.
    ("two engine folders include each other",
     {"QXAlpha/Engine/Visual/QXBad.cpp": '#include "QXAlpha/Engine/Rules/QXRuleObject.h"\n'},
     "QXAlpha/Engine/Visual/QXBad.cpp:1: QXAlpha/Engine/Visual/ may not include QXAlpha/Engine/Rules/QXRuleObject.h"),
    ("a new engine folder without its own line",
     {"QXAlpha/Engine/NewArea/QXNew.cpp": '#include "QXAlpha/Engine/Visual/QXVObject.h"\n'},
     "QXAlpha/Engine/NewArea/QXNew.cpp:1: QXAlpha/Engine/ may not include QXAlpha/Engine/Visual/QXVObject.h"),
    ("the field includes the title above it",
     {"QXAlpha/Field/Play/QXBad.cpp": '#include "QXAlpha/Title/QXTitle.h"\n', "QXAlpha/Title/QXTitle.h": ""},
     "QXAlpha/Field/Play/QXBad.cpp:1: QXAlpha/Field/ may not include QXAlpha/Title/QXTitle.h"),
    ("the field includes the battle",
     {"QXAlpha/Field/Play/QXBad.cpp": '#include "QXAlpha/Battle/QXBattle.h"\n', "QXAlpha/Battle/QXBattle.h": ""},
     "QXAlpha/Field/Play/QXBad.cpp:1: QXAlpha/Field/ may not include QXAlpha/Battle/QXBattle.h"),
    ("the title includes the battle",
     {"QXAlpha/Title/QXBad.cpp": '#include "QXAlpha/Battle/QXBattle.h"\n', "QXAlpha/Battle/QXBattle.h": ""},
     "QXAlpha/Title/QXBad.cpp:1: QXAlpha/Title/ may not include QXAlpha/Battle/QXBattle.h"),
    ("a header of the tree in angle brackets",
     {"QXAlpha/Engine/Rules/QXBad.cpp": '#include <QXAlpha/Engine/Visual/QXVObject.h>\n'},
     "QXAlpha/Engine/Rules/QXBad.cpp:1: QXAlpha/Engine/Visual/QXVObject.h is a header of this tree"),
    ("a test includes a header of the tree in angle brackets",
     {"tests/orvel/Bad.cpp": '#include <orvel/Files/ORVFile.h>\n'},
     "tests/orvel/Bad.cpp:1: orvel/Files/ORVFile.h is a header of this tree"),
    ("the launcher includes the game beyond its entry",
     {"launcher/Bad.cpp": '#include "QXAlpha/Kernel/System/QXSystem.h"\n'},
     "launcher/Bad.cpp:1: launcher/ may not include QXAlpha/Kernel/System/QXSystem.h"),
    ("SDL outside platform/", {"QXAlpha/Kernel/System/QXBad.cpp": '// input\n#include <SDL.h>\n'},
     "QXAlpha/Kernel/System/QXBad.cpp:2: SDL.h is a third-party header"),
    ("FFmpeg in the engine",
     {"orvel/Files/ORVBad.cpp": '#include "orvel/Files/ORVFile.h"\n# include <libavcodec/avcodec.h>\n'},
     "orvel/Files/ORVBad.cpp:2: libavcodec/avcodec.h is a third-party header"),
    ("OpenAL in the driver", {"OrvD3DDrv/Bad.cpp": '#include <AL/al.h>\n'},
     "OrvD3DDrv/Bad.cpp:1: AL/al.h is a third-party header"),
    ("SDL named through its folder", {"platform/d3d7/GL/Draw.cpp": '#include <SDL2/SDL.h>\n'},
     "platform/d3d7/GL/Draw.cpp:1: SDL2/SDL.h is spelled SDL.h in this tree"),
    ("a folder without rules", {"newlib/New.cpp": '#include "orvel/Renderer/ORVEL.h"\n'},
     "newlib/New.cpp:1: newlib/ has no line in the layer rules"),
    ("a planned layer above the window layer", {"platform/sound/Sound.cpp": '#include "platform/win32/Win32Window.h"\n'
                                                                            '#include <AL/al.h>\n'}, None),
    ("the engine's picture adapters read JPEG", {"orvel/Pictures/ORVJpeg.cpp": '#include <jpeglib.h>\n'}, None),
    ("JPEG elsewhere in the engine", {"orvel/Files/ORVBad.cpp": '#include <jpeglib.h>\n'},
     "orvel/Files/ORVBad.cpp:1: jpeglib.h is a third-party header"),
    ("SDL in the picture adapters", {"orvel/Pictures/Bad.cpp": '#include <SDL.h>\n'},
     "orvel/Pictures/Bad.cpp:1: SDL.h is a third-party header"),
    ("the updater on the window layer", {"QXAutoCopy/Main.cpp": '#include "platform/win32/Win32Window.h"\n'}, None),
    ("the updater uses the engine", {"QXAutoCopy/Main.cpp": '#include "orvel/Files/ORVFile.h"\n'},
     "QXAutoCopy/Main.cpp:1: QXAutoCopy/ may not include orvel/Files/ORVFile.h"),
    ("the updater uses the Direct3D layer", {"QXAutoCopy/Main.cpp": '#include "platform/d3d7/GL/GLApi.h"\n'},
     "QXAutoCopy/Main.cpp:1: QXAutoCopy/ may not include platform/d3d7/GL/GLApi.h"),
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
            write_tree(root, {"orvel/Files/ORVBad.h": '#include "QXAlpha/Kernel/System/QXSystem.h"\n'})
            self.assertEqual(layercheck.main(["--root", root, "--rules", RULES]), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
