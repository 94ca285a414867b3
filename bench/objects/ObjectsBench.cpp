// Texture resources from a pack: created and released through image requests that the object
// manager's loader thread reads ahead, beside the same pictures read and made into textures on the
// calling thread alone, and beside textures loaded by number from the same pack. The requests
// are queued eight at a time, as a mode queues what its next scene needs, and the create calls
// take them in order. GameThreadCost times only what the game thread spends per request: adding
// it and, once it is served, the create call that takes it and the release.
//
// Textures go to the recording renderer (no copy of the pixels), so the times are those of the
// file layer, the picture decoder, the resampling and the manager.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/CLoadManager.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Tables/ORVTextureLoad.h"
#include "orvel/Pictures/CImage.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

constexpr int32_t kSide = 128;
constexpr int32_t kBatch = 8;
constexpr const char* kPicture = "Txrs\\Req.bmp";

class BenchSetUp {
public:
    BenchSetUp()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krobjectsXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Root = strTemplate;
        const std::vector<uint8_t> bmp = datagen::WriteBmp(datagen::PatternPicture(kSide, kSide, 24));
        std::vector<datagen::PackMember> members{{"Req.bmp", bmp}};
        for (int32_t n = 0; n < kBatch; ++n) {
            char szName[16];
            std::snprintf(szName, sizeof(szName), "%04d.txr", n);
            members.push_back({szName, datagen::WriteTxr(0, bmp)});
        }
        datagen::WritePack(m_Root, "Txrs", "Txrs.pak", members);
        ORVSetRoots("", (m_Root.string() + "/").c_str());
        gOrvel = &m_Orvel;
        CreateObjManager(nullptr);
        g_pOM->SetTextureLimits(0, 0);
        g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    }
    ~BenchSetUp()
    {
        g_pOM->DestroyObjSlotTexture();
        DestroyObjManager();
        gOrvel = nullptr;
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    // The recording renderer keeps a line per call: cleared between iterations.
    void Clear() { m_Orvel.ClearCalls(); }

private:
    std::filesystem::path m_Root;
    RecordingOrvel m_Orvel;
};

BenchSetUp& SetUp()
{
    static BenchSetUp setUp;
    return setUp;
}

void BM_ThroughLoaderThread(benchmark::State& state)
{
    BenchSetUp& setUp = SetUp();
    for (auto _ : state) {
        for (int32_t n = 0; n < kBatch; ++n)
            g_pOM->AddRequest(QXKIND_IMAGE, n, 0);
        for (int32_t n = 0; n < kBatch; ++n) {
            QXTextureObj* pObj = g_pOM->CreateTextureObj(n, 0);
            if (pObj == nullptr)
                throw std::runtime_error("no texture");
            g_pOM->ReleaseTextureObj(pObj);
        }
        setUp.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ThroughLoaderThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture read from the pack and made into a texture on this thread alone.
void BM_DirectPictureRead(benchmark::State& state)
{
    BenchSetUp& setUp = SetUp();
    for (auto _ : state) {
        for (int32_t n = 0; n < kBatch; ++n) {
            CImage image;
            CFilePtr pFile(Cfopen(kPicture, "rb"));
            image.ReadFile(pFile.get(), CImage::TypeFromName(kPicture));
            const int nTexture = ORVLoadTexture(gOrvel, &image, 0, 0, nullptr, 8);
            const ORVuint nName = static_cast<ORVuint>(nTexture);
            gOrvel->orvDeleteTextures(1, &nName);
        }
        setUp.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DirectPictureRead)->Unit(benchmark::kMillisecond)->UseRealTime();

// Texture files of the same picture by number, with no request: the create call loads them.
void BM_DirectByNumber(benchmark::State& state)
{
    BenchSetUp& setUp = SetUp();
    for (auto _ : state) {
        for (int32_t n = 0; n < kBatch; ++n) {
            QXTextureObj* pObj = g_pOM->CreateTextureObj(n, 0);
            if (pObj == nullptr)
                throw std::runtime_error("no texture");
            g_pOM->ReleaseTextureObj(pObj);
        }
        setUp.Clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DirectByNumber)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game thread's own time per request, in microseconds: add, then (not timed) let the loader
// serve it, then the take and the release.
void BM_GameThreadCost(benchmark::State& state)
{
    BenchSetUp& setUp = SetUp();
    for (auto _ : state) {
        g_pOM->AddRequest(QXKIND_IMAGE, 0, 0);
        state.PauseTiming();
        g_pOM->WaitLoadComplete();
        state.ResumeTiming();
        QXTextureObj* pObj = g_pOM->CreateTextureObj(0, 0);
        g_pOM->ReleaseTextureObj(pObj);
        state.PauseTiming();
        setUp.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameThreadCost)->Unit(benchmark::kMicrosecond);

}  // namespace
