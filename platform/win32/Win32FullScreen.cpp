/*
 * Fits a picture of a fixed size into a window and converts points between the two.
 * SetFullScreenPicture stores the window and the picture's size in two atomics. The query and both
 * conversions go through CurrentPicture, which works out the fit anew from the window's present
 * size, so a resize needs no call here. For a window without a picture, points come back
 * unchanged.
 */
#include "platform/win32/Win32FullScreen.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// The picture's size packed in one word, so that any thread may read it whole.
std::atomic<HWND> g_hPictureWindow{nullptr};
// Width in the high 32 bits, height in the low: 800x600 is 0x0000032000000258. 0 means no picture.
std::atomic<uint64_t> g_nPictureSize{0};

struct TPicture {
    int nWidth = 0;
    int nHeight = 0;
    TPictureFit fit{};
};

// False for a null window, for one that does not show the picture, and when the window has no area
// to fit it into.
bool CurrentPicture(HWND a_hWnd, TPicture* a_pPicture)
{
    if (a_hWnd == nullptr || a_hWnd != g_hPictureWindow.load())
        return false;
    const uint64_t nSize = g_nPictureSize.load();
    a_pPicture->nWidth = static_cast<int>(nSize >> 32);
    a_pPicture->nHeight = static_cast<int>(nSize & 0xFFFFFFFFu);
    if (a_pPicture->nWidth <= 0 || a_pPicture->nHeight <= 0)
        return false;
    int nAreaWidth = 0;
    int nAreaHeight = 0;
    SDL_GetWindowSize(a_hWnd, &nAreaWidth, &nAreaHeight);
    a_pPicture->fit = FitPicture(a_pPicture->nWidth, a_pPicture->nHeight, nAreaWidth, nAreaHeight);
    return a_pPicture->fit.fScale > 0.0f;
}

}  // namespace

// The smaller ratio wins, so the whole picture is visible and the rest is split into equal
// borders. 800x600 in 1920x1080 gives the scale min(2.4, 1.8) = 1.8, a size of 1440x1080, nLeft
// 240 and nTop 0.
TPictureFit FitPicture(int a_nWidth, int a_nHeight, int a_nAreaWidth, int a_nAreaHeight)
{
    if (a_nWidth <= 0 || a_nHeight <= 0 || a_nAreaWidth <= 0 || a_nAreaHeight <= 0)
        return TPictureFit{0.0f, 0, 0, 0, 0};
    const float fScale = std::min(static_cast<float>(a_nAreaWidth) / static_cast<float>(a_nWidth),
                                  static_cast<float>(a_nAreaHeight) / static_cast<float>(a_nHeight));
    const int nWidth = static_cast<int>(static_cast<float>(a_nWidth) * fScale + 0.5f);
    const int nHeight = static_cast<int>(static_cast<float>(a_nHeight) * fScale + 0.5f);
    return TPictureFit{fScale, (a_nAreaWidth - nWidth) / 2, (a_nAreaHeight - nHeight) / 2, nWidth, nHeight};
}

void SetFullScreenPicture(HWND a_hWnd, int a_nWidth, int a_nHeight)
{
    const bool bShown = a_hWnd != nullptr && a_nWidth > 0 && a_nHeight > 0;
    g_nPictureSize = bShown ? (static_cast<uint64_t>(a_nWidth) << 32) | static_cast<uint32_t>(a_nHeight) : 0;
    // Only the window that showed the picture can take it back.
    if (bShown)
        g_hPictureWindow = a_hWnd;
    else if (a_hWnd == g_hPictureWindow.load())
        g_hPictureWindow = nullptr;
}

int GetFullScreenPicture(HWND a_hWnd, int* a_pnWidth, int* a_pnHeight)
{
    TPicture picture;
    if (!CurrentPicture(a_hWnd, &picture))
        return 0;
    if (a_pnWidth != nullptr)
        *a_pnWidth = picture.nWidth;
    if (a_pnHeight != nullptr)
        *a_pnHeight = picture.nHeight;
    return 1;
}

POINT WindowToPicture(HWND a_hWnd, POINT a_Point)
{
    TPicture picture;
    if (!CurrentPicture(a_hWnd, &picture))
        return a_Point;
    // The window pixel's centre decides which picture pixel it shows.
    auto map = [&](LONG a_nValue, int a_nOrigin, int a_nSize) {
        // At scale 1.8 and origin 240, x 1679 gives 1439.5 / 1.8 = 799.7, so pixel 799. A point in
        // the left border comes out negative and is clamped to 0.
        const float fPicture = (static_cast<float>(a_nValue - a_nOrigin) + 0.5f) / picture.fit.fScale;
        return static_cast<LONG>(std::clamp(static_cast<int>(std::floor(fPicture)), 0, a_nSize - 1));
    };
    return POINT{map(a_Point.x, picture.fit.nLeft, picture.nWidth), map(a_Point.y, picture.fit.nTop, picture.nHeight)};
}

POINT PictureToWindow(HWND a_hWnd, POINT a_Point)
{
    TPicture picture;
    if (!CurrentPicture(a_hWnd, &picture))
        return a_Point;
    auto map = [&](LONG a_nValue, int a_nOrigin) {
        // The picture pixel's centre is used, so that WindowToPicture leads back to the same pixel
        // when the picture is enlarged: 799 gives 1439.1, so window x 1679.
        const float fWindow = (static_cast<float>(a_nValue) + 0.5f) * picture.fit.fScale;
        return static_cast<LONG>(a_nOrigin + static_cast<int>(std::floor(fWindow)));
    };
    return POINT{map(a_Point.x, picture.fit.nLeft), map(a_Point.y, picture.fit.nTop)};
}
