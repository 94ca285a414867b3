// libFuzzer target: any bytes as a collision tree file. Loading either gives a tree that answers
// queries or throws SystemError; anything else (a crash, a sanitizer report, another exception)
// is a finding. Every buffer the loader made must be given back.
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("fuzz.gid", a_pData, a_nSize);
    RecordingOrvel renderer;
    FuzzRead([&] {
        QXBSPTree tree(&renderer, "fuzz.gid");
        tree.TestPoint(1, 2, 3);
        tree.TestSegment(-100, -50, -25, 100, 50, 25);
        std::vector<QXPoly*> polys;
        tree.CollectBackToFront(polys, {0, 0, 0});
        for (QXPoly* pPoly : polys) {
            ORVVector3 p[3];
            pPoly->GetPositions(p);
        }
        tree.Release();
    });
    FuzzRequire(renderer.LiveVertexBuffers() == 0);
    return 0;
}
