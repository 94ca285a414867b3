// Presentation of the frame and the two debug text outputs.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"
#include "platform/d3d7/gdi.h"
#include "platform/win32/Win32Cursor.h"

namespace {

constexpr COLORREF kPrimaryTextColor = 0x00FF0000;  // blue
constexpr COLORREF kBackTextColor = 0x00FFFFFF;     // white

}  // namespace

ORVubyte D3DOrvel::UpdateFrame()
{
    return static_cast<ORVubyte>(Present());
}

int D3DOrvel::Present()
{
    // The scene has to be ended before its frame can be shown. The flag is cleared along with it,
    // so a second Present without a new scene does not call EndScene again.
    if (m_bInScene) {
        m_bInScene = 0;
        m_pDevice->EndScene();
    }
    // A surface still locked can be neither flipped nor blitted, so a lock left open is closed
    // first; if that fails, nothing is shown and 0 is returned.
    if (m_pBackBuffer->IsLocked() && !m_pBackBuffer->Unlock())
        return 0;
    // A back buffer that belongs to a flipping chain is swapped with the primary; any other is
    // copied by the blit further down.
    if (m_pBackBuffer->GetDesc().ddsCaps.dwCaps & DDSCAPS_BACKBUFFER)
        return m_pPrimary->Flip(nullptr, 0);

    // The primary is the screen: the frame goes to where the window's client area is on it.
    POINT origin{0, 0};
    ClientToScreen(GetWindow(), &origin);
    RECT source{0, 0, m_pBackBuffer->GetWidth(), m_pBackBuffer->GetHeight()};
    // Both rectangles have the same size, so nothing is stretched: a 640 x 480 buffer with the
    // client area at (100, 50) goes to (100, 50, 740, 530).
    RECT dest{origin.x, origin.y, origin.x + source.right, origin.y + source.bottom};
    return m_pPrimary->Blt(&dest, m_pBackBuffer.get(), &source, 0, nullptr);
}

ORVint D3DOrvel::PrimaryOut(ORVint x, ORVint y, const char* format, ...)
{
    char szText[256];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 255 characters, yet nLength is then the full length; that is why
    // TextOutA is given strlen.
    const int nLength = std::vsnprintf(szText, sizeof szText, format, args);
    va_end(args);
    if (nLength < 0)
        return 0;
    POINT point{x, y};
    ScreenToClient(GetWindow(), &point);
    HDC hDC = nullptr;
    if (!m_pPrimary->GetDC(&hDC))
        return 0;
    SetTextColor(hDC, kPrimaryTextColor);
    TextOutA(hDC, 10 - point.x, 10 - point.y, szText, static_cast<int>(std::strlen(szText)));
    return m_pPrimary->ReleaseDC(hDC);
}

ORVint D3DOrvel::BackOut(ORVint x, ORVint y, const char* format, ...)
{
    char szText[256];
    va_list args;
    va_start(args, format);
    const int nLength = std::vsnprintf(szText, sizeof szText, format, args);
    va_end(args);
    if (nLength < 0)
        return 0;
    HDC hDC = nullptr;
    if (!m_pBackBuffer->GetDC(&hDC))
        return 0;
    SetTextColor(hDC, kBackTextColor);
    SetBkMode(hDC, TRANSPARENT);
    TextOutA(hDC, x, y, szText, static_cast<int>(std::strlen(szText)));
    return m_pBackBuffer->ReleaseDC(hDC);
}
