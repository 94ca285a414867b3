// What the object says of itself, its driver and its device.
#include <cstdio>

#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// Answers questions about the driver and the device from fields filled in beforehand.
// ReadDriverIdentifier writes the description and version strings, and ReadCaps turns the device's
// capability structure into flags and a texture limit. The strings and flags handed out later come
// from those fields, so they say nothing of the hardware until both readers have run.
constexpr ORVuint kInternalCapsCount = 1;
const char* const kNotAvailable = "Not Available";

}  // namespace

void D3DOrvel::ReadDriverIdentifier()
{
    DDDEVICEIDENTIFIER2 id{};
    if (FAILED(m_pDirectDraw->GetDeviceIdentifier(&id, 0))) {
        std::snprintf(m_szHWDrvDesc, sizeof m_szHWDrvDesc, "%s", kNotAvailable);
        std::snprintf(m_szHWDrvVersion, sizeof m_szHWDrvVersion, "%s", kNotAvailable);
        return;
    }
    id.szDescription[sizeof id.szDescription - 1] = '\0';
    std::snprintf(m_szHWDrvDesc, sizeof m_szHWDrvDesc, "%.255s", id.szDescription);
    const DWORD dwHigh = static_cast<DWORD>(id.liDriverVersion.HighPart);
    const DWORD dwLow = id.liDriverVersion.LowPart;
    std::snprintf(m_szHWDrvVersion, sizeof m_szHWDrvVersion, "%d.%d.%d.%d", static_cast<int>(dwHigh >> 16),
                  static_cast<int>(dwHigh & 0xFFFF), static_cast<int>(dwLow >> 16), static_cast<int>(dwLow & 0xFFFF));
}

void D3DOrvel::ReadCaps()
{
    D3DDEVICEDESC7 desc{};
    if (FAILED(m_pDevice->GetCaps(&desc)))
        return;
    // A limit of 0 or 1 leaves the entry and the texture limit as they were, as does a failed
    // GetCaps.
    if (desc.wMaxSimultaneousTextures > 1) {
        m_InternalCaps[0].bSupported = 1;
        m_InternalCaps[0].bEnabled = 1;
        m_nMaxSimultaneousTextures = desc.wMaxSimultaneousTextures;
    }
    if (desc.dpcTriCaps.dwRasterCaps & D3DPRASTERCAPS_FOGTABLE)
        m_bTableFog = 1;
}

const char* D3DOrvel::GetOrvelDesc()
{
    return "Generic DirectX7.0 Support";
}

const char* D3DOrvel::GetHWDrvDesc()
{
    return m_szHWDrvDesc;
}

const char* D3DOrvel::GetHWDrvVersion()
{
    return m_szHWDrvVersion;
}

bool D3DOrvel::GetOrvelCaps(ORVuint /*capability*/)
{
    return false;
}

ORVuint D3DOrvel::GetInternalCapsCnt()
{
    return kInternalCapsCount;
}

bool D3DOrvel::GetInternalCaps(ORVuint index)
{
    // The index is tested first, so one past the table answers false without reading it.
    return index < kInternalCapsCount && m_InternalCaps[index].bSupported != 0;
}

bool D3DOrvel::GetInternalCapsEnabled(ORVuint index)
{
    return index < kInternalCapsCount && m_InternalCaps[index].bEnabled != 0;
}

const char* D3DOrvel::GetInternalCapsName(ORVuint index)
{
    return index < kInternalCapsCount ? m_InternalCaps[index].szName : "";
}

void D3DOrvel::EnableInternalCaps(ORVuint index, bool enable)
{
    if (index < kInternalCapsCount)
        m_InternalCaps[index].bEnabled = enable ? 1 : 0;
}
