// libFuzzer target: any bytes as an atlas file, as a patch file and as a per-face light-map file.
// Reading either gives data whose every count and pointer agree, or throws SystemError; anything
// else (a crash, a sanitizer report, another exception) is a finding.
#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/LightMaps/QXLightMap.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path& Root()
{
    static std::filesystem::path root = [] {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krlmcfuzzXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            std::abort();
        ORVSetRoots("", (strTemplate + "/").c_str());
        return std::filesystem::path(strTemplate);
    }();
    return root;
}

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
    const std::filesystem::path path = Root() / "fuzz.lmc";
    if (std::FILE* pFile = std::fopen(path.c_str(), "wb")) {
        std::fwrite(a_pData, 1, a_nSize, pFile);
        std::fclose(pFile);
    } else {
        std::abort();
    }
    volatile unsigned nSink = 0;
    try {
        QXLightMapSet set;
        set.ReadAtlasFile("fuzz.lmc");
        nSink = nSink + Touch(set);
        QXLightMapFaceTable* pTable = set.BuildFaceTable();
        FreeLightMapFaceTable(pTable);
    } catch (const SystemError&) {}
    try {
        QXLightMapSet patches("fuzz.lmc");
        patches.Pack();
        nSink = nSink + static_cast<unsigned>(patches.GetPackedPages().size());
    } catch (const SystemError&) {}
    try {
        QXLightMap map("fuzz.lmc");
        for (int i = 0; i < map.GetCount(); ++i)
            nSink = nSink + map.GetEntry(i).pMap[QXLIGHTMAP_BYTES - 1];
    } catch (const SystemError&) {}
    return 0;
}
