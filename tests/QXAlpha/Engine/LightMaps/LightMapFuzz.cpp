// libFuzzer target: any bytes as an atlas file, as a patch file and as a per-face light-map file.
// Reading either gives data whose every count and pointer agree, or throws SystemError; anything
// else (a crash, a sanitizer report, another exception) is a finding.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/QXLightMap.h"
#include "tests/support/FuzzInput.h"

namespace {

// Touches every byte the set claims to hold, so that a count larger than its buffer is reported.
unsigned Touch(const QXLightMapSet& a_rSet)
{
    unsigned nSum = 0;
    for (int i = 0; i < a_rSet.GetPageCount(); ++i) {
        const QXLightMapPage& rPage = *a_rSet.GetPage(i);
        for (int f = 0; f < rPage.nFaceCount; ++f)
            nSum += static_cast<unsigned>(rPage.pFaces[f].nKey);
        for (size_t b = 0; b < static_cast<size_t>(rPage.nSide) * rPage.nSide * 3; ++b)
            nSum += rPage.pTexels[b];
    }
    return nSum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("fuzz.lmc", a_pData, a_nSize);
    volatile unsigned nSink = 0;
    FuzzRead([&] {
        QXLightMapSet set;
        set.ReadAtlasFile("fuzz.lmc");
        nSink = nSink + Touch(set);
        QXLightMapFaceTable* pTable = set.BuildFaceTable();
        FreeLightMapFaceTable(pTable);
    });
    FuzzRead([&] {
        QXLightMapSet patches("fuzz.lmc");
        patches.Pack();
        nSink = nSink + static_cast<unsigned>(patches.GetPackedPages().size());
    });
    FuzzRead([&] {
        QXLightMap map("fuzz.lmc");
        for (int i = 0; i < map.GetCount(); ++i)
            nSink = nSink + map.GetEntry(i).pMap[QXLIGHTMAP_BYTES - 1];
    });
    return 0;
}
