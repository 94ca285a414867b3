/*
 * Fills the globals the engine works through, then starts it; the destructor stops the engine
 * before taking them away. The renderer is only borrowed, so the driver object must outlive this
 * one.
 */
#include "bench/support/OffscreenEngine.h"

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "bench/support/OffscreenDriver.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"

OffscreenEngine::OffscreenEngine(const OffscreenDriver& a_rDriver, int a_nWidth, int a_nHeight,
                                 const std::filesystem::path& a_Root)
{
    ORVSetRoots("", a_Root.c_str());
    g_CreateInfo.m_nWidth = a_nWidth;
    g_CreateInfo.m_nHeight = a_nHeight;
    gOrvel = a_rDriver.Orvel();
    g_pSetting = std::make_unique<QXSetting>(GetDefaultSetting());
    g_pSoundSystem = &m_Sound;
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
    InitializeEngine();
}

OffscreenEngine::~OffscreenEngine()
{
    TerminateEngine();
    // The global is a plain pointer to an object owned here, so it is cleared before that object
    // is destroyed.
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    g_pSoundSystem = nullptr;
    g_pSetting.reset();
    ORVClearRender();
    gOrvel = nullptr;
    ORVSetRoots("", "");
}
