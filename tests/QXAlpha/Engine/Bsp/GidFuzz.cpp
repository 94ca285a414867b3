// libFuzzer target: any bytes as a collision tree file. Loading either gives a tree that answers
// queries or throws SystemError; anything else (a crash, a sanitizer report, another exception)
// is a finding. Every buffer the loader made must be given back.
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/RecordingOrvel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path& Root()
{
    static std::filesystem::path root = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krgidfuzzXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            std::abort();
        ORVSetRoots("", (strTemplate + "/").c_str());
        return std::filesystem::path(strTemplate);
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const std::filesystem::path path = Root() / "fuzz.gid";
    if (std::FILE* pFile = std::fopen(path.c_str(), "wb")) {
        std::fwrite(a_pData, 1, a_nSize, pFile);
        std::fclose(pFile);
    } else {
        std::abort();
    }
    RecordingOrvel renderer;
    try {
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
    } catch (const SystemError&) {}
    if (renderer.LiveVertexBuffers() != 0)
        std::abort();
    return 0;
}
