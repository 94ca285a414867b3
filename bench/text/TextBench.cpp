// CPU cost of a full 640 x 480 screen of text through the font system against the recording
// renderer: 30 lines of mixed Hangul and ASCII, each measured, drawn with its outline, cut into
// pieces and uploaded into atlas slots, then queued and drawn; and the same screen once its texts
// exist (queued and drawn only). The baseline fills and copies the same pixels plainly, as a
// text picture's memory traffic costs without any glyph work.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int kLines = 30;  // 480 / 16
constexpr int kScreenWidth = 640;
constexpr int kLineHeight = 16;

// Line n: Hangul syllables in runs of five with short ASCII words between, 40 cells (640 pixels
// at the fixed measure).
std::string MixedLine(int a_nLine)
{
    std::string strLine;
    int nCells = 0;
    int nSyllable = a_nLine * 37;
    while (nCells + 5 <= 40) {
        for (int i = 0; i < 3 && nCells < 40; ++i, ++nSyllable, ++nCells) {
            strLine += static_cast<char>(0xB0 + nSyllable / 94 % 25);
            strLine += static_cast<char>(0xA1 + nSyllable % 94);
        }
        for (const char* p = " Ab "; *p != '\0' && nCells < 40; ++p, ++nCells)
            strLine += *p;
    }
    return strLine;
}

struct TextScene {
    TempDir temp;
    RecordingOrvel orvel;
    std::vector<std::string> lines;
    QXVObject root{nullptr, 323};

    TextScene()
    {
        ORVSetRoots("", (temp.Path().string() + "/").c_str());
        const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, kLineHeight);
        datagen::WriteFontSet(temp.Path(), 0, fonts);
        datagen::WriteFontSet(temp.Path(), 1, fonts);
        for (int n : {3, 4})
            datagen::WriteDataFile(temp.Path(), datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
        gOrvel = &orvel;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        for (int i = 0; i < 16; ++i)
            g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        for (int i = 0; i < 8; ++i)
            g_pOM->CreateTSlotBuffer(256, 256, 128, 32);
        g_pOM->GetFontSystem();
        for (int n = 0; n < kLines; ++n)
            lines.push_back(MixedLine(n));
    }
    ~TextScene()
    {
        ClearTexts();
        g_pOM->DestroyObjSlotFont();
        g_pOM->ReleaseTSlotBuffers();
        DestroyObjManager();
        ORVClearRender();
        gOrvel = nullptr;
        ORVSetRoots("", "");
    }
    void MakeTexts()
    {
        for (int n = 0; n < kLines; ++n) {
            auto* pText = new QXVFont2Obj(lines[n].c_str(), &root, 340);
            pText->SetPosition(0, static_cast<float>(n * kLineHeight), 0);
        }
    }
    void ClearTexts()
    {
        while (root.m_pChildHead != nullptr)
            delete root.m_pChildHead;
    }
    void DrawFrame()
    {
        ORVClearRender();
        root.TransformTree();
        root.RenderTree();
        ORVRender(&orvel);
        orvel.ClearCalls();
    }
};

// Every frame makes the whole screen's texts anew: the worst a dialogue or menu can ask of a tick.
void BM_TextScreenMadeAndDrawn(benchmark::State& a_rState)
{
    TextScene scene;
    for (auto _ : a_rState) {
        scene.MakeTexts();
        scene.DrawFrame();
        scene.ClearTexts();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLines);
}
BENCHMARK(BM_TextScreenMadeAndDrawn)->Unit(benchmark::kMillisecond);

// The texts exist; a frame queues and draws them.
void BM_TextScreenDrawn(benchmark::State& a_rState)
{
    TextScene scene;
    scene.MakeTexts();
    for (auto _ : a_rState)
        scene.DrawFrame();
    a_rState.SetItemsProcessed(a_rState.iterations() * kLines);
}
BENCHMARK(BM_TextScreenDrawn)->Unit(benchmark::kMillisecond);

// Baseline: a screen of 32-bit pixels cleared, written once and copied out in 256-pixel pieces,
// line by line, as the text pictures are, but with no glyph work.
void BM_PlainScreenPixels(benchmark::State& a_rState)
{
    std::vector<uint32_t> line(static_cast<size_t>(kScreenWidth) * kLineHeight);
    std::vector<uint32_t> piece(static_cast<size_t>(256) * kLineHeight);
    for (auto _ : a_rState) {
        for (int n = 0; n < kLines; ++n) {
            std::memset(line.data(), 0, line.size() * sizeof(uint32_t));
            for (size_t i = 0; i < line.size(); i += 3)
                line[i] = 0xFFFFFFFFu;
            for (int x = 0; x < kScreenWidth; x += 256) {
                const int w = std::min(256, kScreenWidth - x);
                for (int r = 0; r < kLineHeight; ++r)
                    std::memcpy(piece.data() + r * w, line.data() + r * kScreenWidth + x, w * sizeof(uint32_t));
                benchmark::DoNotOptimize(piece.data());
            }
        }
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kLines);
}
BENCHMARK(BM_PlainScreenPixels)->Unit(benchmark::kMillisecond);

}  // namespace
