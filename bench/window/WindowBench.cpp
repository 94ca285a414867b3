// CPU time of one interface frame against the recording renderer: a window tree of 200 windows,
// each built from a screen with a picture, a colour panel and a name text, takes the tick's keys
// and mouse, is processed, transformed, queued and drawn. The baseline draws the same 600 visual
// objects from a plain visual tree with no frames or windows around them.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

constexpr int kGroups = 20;                          // windows under the root window
constexpr int kPerGroup = 9;                         // windows under each of those
constexpr int kWindows = kGroups * (1 + kPerGroup);  // 200
constexpr int kScreen = 1;
constexpr int kPicture = 1;
constexpr int kColors = 1;

struct Workspace {
    TempDir temp;
    RecordingOrvel orvel;
    std::unique_ptr<QXWindowSystem> pWindowSystem;
    double nCalls = 0;  // renderer calls of the last frame, to see both trees draw the same

    Workspace()
    {
        ORVSetRoots("", (temp.Path().string() + "/").c_str());
        const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
        datagen::WriteFontSet(temp.Path(), 0, fonts);
        datagen::WriteFontSet(temp.Path(), 1, fonts);
        for (int n : {3, 4})
            datagen::WriteDataFile(temp.Path(), datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
        datagen::WriteDataFile(temp.Path(), datagen::BGR_FILE, kPicture,
                               datagen::EncodeBgr({{0, 0, 31, 31}}, datagen::BGR_TYPE_BMP,
                                                  datagen::WriteBmp(datagen::PatternPicture(32, 32, 24))));
        const std::uint8_t corners[4][3] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
        datagen::WriteDataFile(temp.Path(), datagen::WINDI_DATA_FILE, kColors, datagen::EncodeCornerColors(corners));
        datagen::ScreenLayout layout;
        layout.Size[0] = 60;
        layout.Size[1] = 40;
        layout.bRegion = true;
        datagen::ScreenDecoration picture;
        picture.nResource = kPicture;
        picture.byRegions = 1;
        datagen::ScreenDecoration panel;
        panel.nKind = datagen::SCREEN_PANEL;
        panel.nColorTable = kColors;
        panel.nWidth = 60;
        panel.nHeight = 40;
        panel.nDepth = 1;
        layout.Decorations = {picture, panel};
        datagen::WriteDataFile(temp.Path(), datagen::FRAME_DATA_FILE, kScreen, datagen::EncodeScreen(layout));

        gOrvel = &orvel;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotFont(QXKIND_FONT, kWindows + 10);
        g_pOM->InitObjSlotBgr(QXKIND_BGR, 10);
        // Two pieces of 128 x 32 hold a name; one atlas of 256 x 256 holds 16 pieces.
        for (int i = 0; i < 2 * kWindows / 16 + 2; ++i)
            g_pOM->CreateTSlotBuffer(256, 256, 128, 32);
        g_pOM->GetFontSystem();
        pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = pWindowSystem.get();
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
    }
    ~Workspace()
    {
        pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        pWindowSystem.reset();
        g_pOM->DestroyObjSlotFont();
        g_pOM->DestroyObjSlotBgr();
        g_pOM->ReleaseTSlotBuffers();
        DestroyObjManager();
        ORVClearRender();
        gOrvel = nullptr;
        ORVSetRoots("", "");
    }
    void Draw(QXGameObj2& a_rRoot)
    {
        ORVClearRender();
        a_rRoot.TransformTree();
        a_rRoot.RenderTree();
        ORVRender(&orvel);
        nCalls = static_cast<double>(orvel.Calls().size());
        orvel.ClearCalls();
    }
};

std::string Name(int a_nWindow)
{
    return "Menu " + std::to_string(a_nWindow);
}

// One tick's input: an arrow held, the pointer moving across the screen.
void Sample(int a_nTick)
{
    std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
    g_KeyCount[0x28] = 1 + a_nTick % 5;
    g_PrevCursorPos = g_CursorPos;
    g_CursorPos = POINT{a_nTick * 7 % 640, a_nTick * 3 % 480};
}

void BM_WindowTreeFrame(benchmark::State& a_rState)
{
    Workspace work;
    auto* pRoot = new QXWindow(-1, 0, 0, nullptr, work.pWindowSystem.get(), 60);
    int nMade = 0;
    for (int g = 0; g < kGroups; ++g) {
        auto* pGroup = new QXWindow(kScreen, g % 10 * 64, g / 10 * 240, nullptr, pRoot, 61);
        pGroup->SetName(Name(nMade++).c_str());
        for (int i = 0; i < kPerGroup; ++i) {
            auto* pWindow = new QXWindow(kScreen, 0, 24 + i * 24, nullptr, pGroup, 62);
            pWindow->SetName(Name(nMade++).c_str());
        }
    }
    // The last window of the last group holds the keys, so the whole tree is walked first.
    static_cast<QXWindow*>(pRoot->m_pChildTail->m_pChildTail)->SetFocus();
    int nTick = 0;
    for (auto _ : a_rState) {
        Sample(nTick++);
        pRoot->DispatchKeys();
        pRoot->DispatchMouse();
        work.pWindowSystem->ProcessTree();
        work.Draw(*work.pWindowSystem);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * nMade);
    a_rState.counters["calls"] = work.nCalls;
}
BENCHMARK(BM_WindowTreeFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same pictures, panels and texts as plain visual objects, transformed and drawn.
void BM_PlainVisualTreeFrame(benchmark::State& a_rState)
{
    Workspace work;
    QXVObject root(nullptr, 323);
    const std::uint8_t c[3] = {10, 20, 30};
    for (int n = 0; n < kGroups * (1 + kPerGroup); ++n) {
        auto* pGroup = new QXVObject(static_cast<float>(n % 10 * 64), static_cast<float>(n / 10 * 24), 0, &root, 323);
        new QXVBgrObj(kPicture, pGroup, 332);
        new QXVBoxObj(0, 0, 0, 60, 40, 0, c, c, c, c, pGroup, 326);
        new QXVFont2Obj(Name(n).c_str(), pGroup, 341);
    }
    for (auto _ : a_rState)
        work.Draw(root);
    a_rState.SetItemsProcessed(a_rState.iterations() * kGroups * (1 + kPerGroup));
    a_rState.counters["calls"] = work.nCalls;
    root.DeleteChildren();
}
BENCHMARK(BM_PlainVisualTreeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
