/*
 * Wraps one DirectDraw surface: a description read back at creation, a lock flag that goes with
 * the pixel pointer, and drawing calls that recover from a lost surface. Create and Attach both
 * end in ReadDesc, whose stored description later steers ColorFill and the destructor. Blt,
 * BltFast, GetDC and Flip first call Unlock, then run their DirectDraw call through Repeat, which
 * uses Restore between attempts. Results pass through ReportOrvelResult, which turns an HRESULT
 * into 1 or 0 and records the failing step.
 */
#include "OrvD3DDrv/CSurface.h"

#include "OrvD3DDrv/D3DDrvError.h"

IMPLEMENT_TCLASSINFO(CSurface, TObject);

namespace {

// A surface that stays lost after every restore, or never stops drawing, must not hang the game.
constexpr int kMaxAttempts = 1000;

// Repeats a DirectDraw call while the surface is lost (after a_Restore succeeds) or still
// drawing; the last result otherwise.
template <class Call, class RestoreProc>
HRESULT Repeat(Call a_Call, RestoreProc a_Restore)
{
    HRESULT hr = a_Call();
    // Counting starts at 1 because the first call is already made, so a_Call runs at most 1000
    // times: once above and up to 999 times here. A failed restore ends the loop early with
    // DDERR_SURFACELOST, while a surface still drawing is simply tried again without a pause.
    for (int nAttempt = 1; nAttempt < kMaxAttempts; ++nAttempt) {
        if (hr == DDERR_SURFACELOST) {
            if (!a_Restore())
                return hr;
        } else if (hr != DDERR_WASSTILLDRAWING) {
            return hr;
        }
        hr = a_Call();
    }
    return hr;
}

}  // namespace

CSurface::~CSurface()
{
    // A flip chain's back buffer goes with its primary; its reference is not given back.
    if (m_ddsd.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER)
        static_cast<void>(m_pSurface.Detach());
}

int CSurface::ReadDesc()
{
    // Filled in a local so that a failed query leaves the stored description and size untouched.
    // DirectDraw checks dwSize to recognise the structure, so it must be set before the call.
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (!ReportOrvelResult(m_pSurface->GetSurfaceDesc(&desc), "GetSurfaceDesc"))
        return 0;
    m_ddsd = desc;
    m_nWidth = static_cast<int32_t>(desc.dwWidth);
    m_nHeight = static_cast<int32_t>(desc.dwHeight);
    return 1;
}

int CSurface::Create(IDirectDraw7* a_pDirectDraw, DDSURFACEDESC2* a_pDesc, const char* a_szStep)
{
    // The old surface and its lock state go first, so a failed creation leaves no surface behind.
    // If only the read-back fails, the result is 0 but the new surface stays held.
    Release();
    if (!ReportOrvelResult(a_pDirectDraw->CreateSurface(a_pDesc, m_pSurface.Put(), nullptr), a_szStep))
        return 0;
    return ReadDesc();
}

int CSurface::Attach(IDirectDrawSurface7* a_pSurface)
{
    Release();
    // Takes over the caller's reference without adding one, so the caller must not release it
    // afterwards.
    m_pSurface = ComPtr<IDirectDrawSurface7>::Attach(a_pSurface);
    return m_pSurface ? ReadDesc() : 0;
}

int CSurface::Lock()
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Locking Surface");
    // Locks do not nest: a second Lock keeps the pointer and pitch of the first, and a single
    // Unlock ends both.
    if (m_bLocked)
        return 1;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    const HRESULT hr = Repeat([&] { return m_pSurface->Lock(nullptr, &desc, 0, nullptr); }, [&] { return Restore(); });
    if (!ReportOrvelResult(hr, "Locking Surface"))
        return 0;
    m_pBits = desc.lpSurface;
    // DirectDraw gives the pitch in bytes; halving it counts 16-bit pixels, so 1280 bytes become
    // 640. Row y then starts y * m_nPitch pixels after m_pBits.
    m_nPitch = desc.lPitch / 2;
    m_bLocked = 1;
    return 1;
}

int CSurface::Unlock()
{
    if (!m_bLocked)
        return 1;
    const HRESULT hr = m_pSurface->Unlock(nullptr);
    // DDERR_NOTLOCKED means the lock is already gone, so it counts as success and the flag is
    // cleared below. Other failures keep the flag and the pointer as they were.
    if (FAILED(hr) && hr != DDERR_NOTLOCKED)
        return ReportOrvelResult(hr, "Unlocking Surface");
    m_bLocked = 0;
    m_pBits = nullptr;
    return 1;
}

int CSurface::Restore()
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Restoring Surface");
    ComPtr<IDirectDraw7> pOwner;
    // The surface is asked for the DirectDraw object that made it, so no pointer to that object
    // has to be stored. RestoreAllSurfaces then covers the other surfaces of that object too; it
    // brings back their memory, not their pixels.
    HRESULT hr = m_pSurface->GetDDInterface(pOwner.PutVoid());
    if (SUCCEEDED(hr))
        hr = pOwner->RestoreAllSurfaces();
    return ReportOrvelResult(hr, "Restoring Surface");
}

int CSurface::Blt(RECT* a_pDest, CSurface* a_pSource, RECT* a_pSourceRect, DWORD a_dwFlags, DDBLTFX* a_pFX)
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Blitting");
    // Pixel pointers taken from GetBits before this call are no longer valid after it; a caller
    // that wants to go on writing must Lock again.
    if (!Unlock())
        return 0;
    // A null source is allowed, as ColorFill needs no second surface. When there is one, the
    // restore step below must succeed for both surfaces before the blit is repeated.
    IDirectDrawSurface7* pSource = a_pSource != nullptr ? a_pSource->m_pSurface.Get() : nullptr;
    const HRESULT hr = Repeat([&] { return m_pSurface->Blt(a_pDest, pSource, a_pSourceRect, a_dwFlags, a_pFX); },
                              [&] { return Restore() && (a_pSource == nullptr || a_pSource->Restore()); });
    return ReportOrvelResult(hr, "Blitting");
}

int CSurface::BltFast(DWORD a_dwX, DWORD a_dwY, CSurface* a_pSource, RECT* a_pSourceRect, DWORD a_dwFlags)
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Blitting Fast");
    if (!Unlock())
        return 0;
    IDirectDrawSurface7* pSource = a_pSource != nullptr ? a_pSource->m_pSurface.Get() : nullptr;
    const HRESULT hr = Repeat([&] { return m_pSurface->BltFast(a_dwX, a_dwY, pSource, a_pSourceRect, a_dwFlags); },
                              [&] { return Restore() && (a_pSource == nullptr || a_pSource->Restore()); });
    return ReportOrvelResult(hr, "Blitting Fast");
}

int CSurface::GetDC(HDC* a_phDC)
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Getting DC");
    if (!Unlock())
        return 0;
    const HRESULT hr = Repeat([&] { return m_pSurface->GetDC(a_phDC); }, [&] { return Restore(); });
    return ReportOrvelResult(hr, "Getting DC");
}

int CSurface::ReleaseDC(HDC a_hDC)
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Releasing DC");
    return ReportOrvelResult(m_pSurface->ReleaseDC(a_hDC), "Releasing DC");
}

int CSurface::Flip(CSurface* a_pTarget, DWORD a_dwFlags)
{
    if (!m_pSurface)
        return ReportOrvelResult(DDERR_INVALIDOBJECT, "Flipping Surface");
    if (!Unlock())
        return 0;
    // With a null target DirectDraw itself picks the next surface of the flip chain.
    IDirectDrawSurface7* pTarget = a_pTarget != nullptr ? a_pTarget->m_pSurface.Get() : nullptr;
    const HRESULT hr = Repeat([&] { return m_pSurface->Flip(pTarget, a_dwFlags); }, [&] { return Restore(); });
    return ReportOrvelResult(hr, "Flipping Surface");
}

void CSurface::Release()
{
    // Clearing the flag along with the surface keeps the rule Unlock relies on: m_bLocked is set
    // only while m_pSurface is held. The description, size and pitch keep their last values.
    m_pSurface.Reset();
    m_bLocked = 0;
    m_pBits = nullptr;
}

int CSurface::ColorFill(RECT* a_pRect, DWORD a_dwColor)
{
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    // The value is in the surface's own format: a 16-bit surface takes the low 16 bits.
    const DWORD dwBits = m_ddsd.ddpfPixelFormat.dwRGBBitCount;
    // With 16 bits the mask is 0xFFFF, so 0x12345678 fills with 0x5678. A depth of 32 must skip
    // the mask because shifting a 32-bit value by 32 is undefined; a depth of 0 passes the colour
    // unchanged.
    fx.dwFillColor = dwBits > 0 && dwBits < 32 ? a_dwColor & ((1u << dwBits) - 1) : a_dwColor;
    return Blt(a_pRect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}
