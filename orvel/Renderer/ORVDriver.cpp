/*
 * Looks up a renderer library's six entry points, keeps them in one file-wide binding and forwards
 * the free functions through it. The binding is either whole or empty: a library lacking an entry
 * point never reaches it, so a set module handle is proof enough that the pointers are set.
 * LoadOrvelDriver must have succeeded before CreateOrvel can return an object; until then the
 * forwarded integer calls give 0.
 */
#include "orvel/Renderer/ORVDriver.h"

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Module.h"

const char* const g_szNoOrvelDriver = "No renderer driver is loaded";

namespace {

struct ORVDriverBinding {
    ModuleHandle hModule = nullptr;
    InitailizeOrvelRProc pInitialize = nullptr;
    TerminateOrvelRProc pTerminate = nullptr;
    GetDisplayModeCountRProc pGetDisplayModeCount = nullptr;
    GetDisplayModeInfoRProc pGetDisplayModeInfo = nullptr;
    CreateOrvelObjectProc pCreateOrvelObject = nullptr;
    LastOrvelErrorRProc pLastOrvelError = nullptr;
};

ORVDriverBinding g_Driver;

template <class Proc>
bool BindEntry(ModuleHandle a_hModule, const char* a_szName, Proc& a_pProc)
{
    a_pProc = reinterpret_cast<Proc>(GetModuleEntry(a_hModule, a_szName));
    return a_pProc != nullptr;
}

bool IsBound()
{
    return g_Driver.hModule != nullptr;
}

}  // namespace

int LoadOrvelDriver(const char* a_szPath)
{
    // A library bound before stays loaded: only its handle is forgotten.
    g_Driver = ORVDriverBinding{};
    const ModuleHandle hModule = LoadModule(a_szPath);
    if (hModule == nullptr)
        return ORVDRV_NOT_LOADED;

    // Filled as a local first, so that a missing entry point leaves g_Driver empty instead of half
    // bound.
    ORVDriverBinding binding;
    binding.hModule = hModule;
    if (!BindEntry(hModule, "_InitailizeOrvelR@0", binding.pInitialize) ||
        !BindEntry(hModule, "_TerminateOrvelR@0", binding.pTerminate) ||
        !BindEntry(hModule, "_GetDisplayModeCountR@0", binding.pGetDisplayModeCount) ||
        !BindEntry(hModule, "_GetDisplayModeInfoR@8", binding.pGetDisplayModeInfo) ||
        !BindEntry(hModule, "_CreateOrvelObject@4", binding.pCreateOrvelObject) ||
        !BindEntry(hModule, "_LastOrvelErrorR@0", binding.pLastOrvelError)) {
        FreeModule(hModule);
        return ORVDRV_NOT_A_DRIVER;
    }
    g_Driver = binding;
    return ORVDRV_BOUND;
}

void ReleaseOrvelDriver()
{
    const ModuleHandle hModule = g_Driver.hModule;
    // Cleared before the library is freed, so that IsBound no longer lets a call through to
    // unloaded code.
    g_Driver = ORVDriverBinding{};
    FreeModule(hModule);
}

int InitializeOrvel()
{
    return IsBound() ? g_Driver.pInitialize() : 0;
}

int TerminateOrvel()
{
    return IsBound() ? g_Driver.pTerminate() : 0;
}

int GetDisplayModeCount()
{
    return IsBound() ? g_Driver.pGetDisplayModeCount() : 0;
}

int GetDisplayModeInfo(int a_nIndex, DISPMODEINFO* a_pInfo)
{
    ASSERT(a_pInfo != nullptr);
    return IsBound() ? g_Driver.pGetDisplayModeInfo(a_nIndex, a_pInfo) : 0;
}

ORVEL* CreateOrvel(const ORVCreateInfo* a_pInfo)
{
    ASSERT(a_pInfo != nullptr);
    ORVEL* pOrvel = IsBound() ? g_Driver.pCreateOrvelObject(a_pInfo) : nullptr;
    // An unbound driver and a driver that returns null both end here; LastOrvelError supplies the
    // fitting text for either.
    if (pOrvel == nullptr)
        throw Exception(LastOrvelError());
    return pOrvel;
}

const char* LastOrvelError()
{
    if (!IsBound())
        return g_szNoOrvelDriver;
    const char* szError = g_Driver.pLastOrvelError();
    // A null from the driver becomes an empty string, so the exception in CreateOrvel is built
    // from a valid pointer.
    return szError != nullptr ? szError : "";
}
