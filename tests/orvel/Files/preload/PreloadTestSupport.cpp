/*
 * Gives each test an empty-handed start: a work root on disk and a load manager hooked into the
 * file layer, which the hook must never outlive.
 */
#include "tests/orvel/Files/preload/PreloadTestSupport.h"

#include "orvel/Files/ORVFileHook.h"

#include <algorithm>

void PreloadTest::SetUp()
{
    std::filesystem::create_directories(Work());
    ORVSetRoots("", Work().c_str());
    UseArena(ORV_PRELOAD_ARENA_KB);
}

void PreloadTest::TearDown()
{
    ORVSetPreloadHook(nullptr);
    m_pLM.reset();
    ORVSetRoots("", "");
}

void PreloadTest::UseArena(std::int32_t a_nKBytes)
{
    // The hook is cleared first so the file layer holds no pointer to a destroyed manager; the old
    // arena is released before the new one is built.
    ORVSetPreloadHook(nullptr);
    m_pLM.reset();
    m_pLM = std::make_unique<CLoadManager>(a_nKBytes, false);
    ORVSetPreloadHook(m_pLM.get());
}

std::filesystem::path PreloadTest::DataPath(const std::string& a_strName) const
{
    std::string strName = a_strName;
    std::replace(strName.begin(), strName.end(), '\\', '/');
    return Work() / strName;
}

void PreloadTest::WriteData(const std::string& a_strName, const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteFileBytes(DataPath(a_strName), a_Bytes);
}

int PreloadTest::RunPasses(int a_nMax)
{
    int nActed = 0;
    // The limit is tested before the pass, so no pass beyond a_nMax runs, and the idle pass is not
    // counted.
    while (nActed < a_nMax && m_pLM->RunOnePass())
        ++nActed;
    return nActed;
}

std::uint8_t PreloadTest::Step(std::uint32_t a_nRequest)
{
    const LOADINFO* pInfo = m_pLM->GetLoadInfo(a_nRequest);
    EXPECT_NE(pInfo, nullptr);
    // EXPECT_NE does not stop the test, so null still needs an answer here.
    return pInfo != nullptr ? pInfo->nStep : 0xFF;
}
