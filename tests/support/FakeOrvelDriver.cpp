// A renderer driver for the binding tests, built three ways: FAKE_DRIVER_FULL exports the six entry
// points and makes objects, FAKE_DRIVER_FIVE leaves LastOrvelErrorR out, FAKE_DRIVER_NO_OBJECT
// makes no object and explains why in its error text. FAKE_DRIVER_MODES_D3D and
// FAKE_DRIVER_MODES_GL are full drivers that report more display modes (8-bit ones among them),
// built under the names of the game's own drivers for the settings tests.
#include <cstdio>
#include <string>
#include <type_traits>

#include "orvel/Renderer/ORVDriver.h"

namespace {

#if defined(FAKE_DRIVER_MODES_D3D)
const DISPMODEINFO g_Modes[] = {{320, 240, 8}, {512, 384, 16}, {640, 480, 8}, {640, 480, 16}, {1024, 768, 32}};
#elif defined(FAKE_DRIVER_MODES_GL)
const DISPMODEINFO g_Modes[] = {{640, 480, 32}, {1280, 1024, 32}};
#else
const DISPMODEINFO g_Modes[] = {{640, 480, 16}, {800, 600, 32}};
#endif
constexpr int32_t kModeCount = static_cast<int32_t>(sizeof g_Modes / sizeof g_Modes[0]);
bool g_bReady = false;
std::string g_strError = "None - No Error";

// Describes the request it was made with, so that tests can see it arrived whole.
class FakeOrvel : public ORVEL {
    DECLARE_TCLASSINFO();

public:
    explicit FakeOrvel(const ORVCreateInfo& a_Info) : m_Info(a_Info)
    {
        char szDesc[128];
        std::snprintf(szDesc, sizeof szDesc, "mode %d window %p %dx%dx%d depth %d", m_Info.m_nScreenMode, m_Info.m_hWnd,
                      m_Info.m_nWidth, m_Info.m_nHeight, m_Info.m_nColorBits, m_Info.m_nDepthBits);
        m_strDesc = szDesc;
    }
    ORVubyte UpdateFrame() override { return 1; }
    const char* GetOrvelDesc() override { return m_strDesc.c_str(); }

private:
    ORVCreateInfo m_Info;
    std::string m_strDesc;
};

IMPLEMENT_TCLASSINFO(FakeOrvel, ORVEL);

}  // namespace

extern "C" {

int32_t InitailizeOrvelR()
{
    g_bReady = true;
    return 1;
}

int32_t TerminateOrvelR()
{
    g_bReady = false;
    return 1;
}

int32_t GetDisplayModeCountR()
{
    return g_bReady ? kModeCount : 0;
}

int32_t GetDisplayModeInfoR(int32_t a_nIndex, DISPMODEINFO* a_pInfo)
{
    if (!g_bReady || a_nIndex < 0 || a_nIndex >= kModeCount)
        return 0;
    *a_pInfo = g_Modes[a_nIndex];
    return 1;
}

ORVEL* CreateOrvelObject(const ORVCreateInfo* a_pInfo)
{
#if defined(FAKE_DRIVER_NO_OBJECT)
    (void)a_pInfo;
    g_strError = "DDERR_GENERIC - Creating Primary Surface";
    return nullptr;
#else
    if (!g_bReady) {
        g_strError = "D3DXERR_GENERIC - Orvel Not Initialized";
        return nullptr;
    }
    return new FakeOrvel(*a_pInfo);  // the caller owns it
#endif
}

#if !defined(FAKE_DRIVER_FIVE)
const char* LastOrvelErrorR()
{
    return g_strError.c_str();
}
#endif

}  // extern "C"

// The exports match the binder's entry types.
static_assert(std::is_same_v<decltype(&InitailizeOrvelR), InitailizeOrvelRProc>);
static_assert(std::is_same_v<decltype(&TerminateOrvelR), TerminateOrvelRProc>);
static_assert(std::is_same_v<decltype(&GetDisplayModeCountR), GetDisplayModeCountRProc>);
static_assert(std::is_same_v<decltype(&GetDisplayModeInfoR), GetDisplayModeInfoRProc>);
static_assert(std::is_same_v<decltype(&CreateOrvelObject), CreateOrvelObjectProc>);
