/*
 * Writes the engine's data files into a temporary folder once per suite and gives each test its
 * own settings, window system and message box recorder, reached by the engine through global
 * pointers. SetUp leaves the engine unstarted, so a test or a deriving fixture calls
 * InitializeEngine itself. TearDown clears the borrowed pointers before the objects behind them
 * go.
 */
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

std::unique_ptr<TempDir> g_pRoot;

}  // namespace

void EngineTest::SetUpTestSuite()
{
    g_pRoot = std::make_unique<TempDir>();
    datagen::WriteEngineData(g_pRoot->Path());
}

void EngineTest::TearDownTestSuite()
{
    g_pRoot.reset();
}

const std::filesystem::path& EngineTest::Root()
{
    return g_pRoot->Path();
}

void EngineTest::SetUp()
{
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    ORVSetRoots("", Root().c_str());
    gOrvel = &Orvel();
    ORVClearRender();
    g_pSetting = std::make_unique<QXSetting>(GetDefaultSetting());
    g_pSetting->nBgmVolume = kBgmVolume;
    g_pSetting->nVoiceVolume = kVoiceVolume;
    g_pSetting->nEffectVolume = kEffectVolume;
    g_pSoundSystem = &Sound();
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
}

void EngineTest::TearDown()
{
    // The engine must stop first, while the window system, renderer and settings it was started on
    // still exist.
    if (g_pOM != nullptr)
        TerminateEngine();
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    g_pSoundSystem = nullptr;
    g_pSetting.reset();
    ORVClearRender();
    gOrvel = nullptr;
    ORVSetRoots("", "");
    m_pBoxes.reset();
}
