/*
 * Keeps the latest failure as text in one static buffer that each new failure overwrites.
 */
#include "OrvD3DDrv/D3DDrvError.h"

#include <cstdio>

#include "platform/d3d7/d3dx7.h"

namespace {

char g_szLastError[D3DDRV_ERROR_SIZE] = "";

}  // namespace

void SetLastOrvelError(HRESULT a_hResult, const char* a_szStep)
{
    char szName[256] = "";
    // The last byte is held back for the terminator. If no name is written, the text starts with "
    // - ".
    D3DXGetErrorString(a_hResult, sizeof szName - 1, szName);
    szName[sizeof szName - 1] = '\0';
    std::snprintf(g_szLastError, sizeof g_szLastError, "%s - %s", szName, a_szStep != nullptr ? a_szStep : "");
}

int ReportOrvelResult(HRESULT a_hResult, const char* a_szStep)
{
    if (SUCCEEDED(a_hResult))
        return 1;
    SetLastOrvelError(a_hResult, a_szStep);
    return 0;
}

const char* GetLastOrvelErrorText()
{
    return g_szLastError;
}
