/*
 * Converts text, palette colours and view angles with stateless functions that work on their
 * arguments alone.
 */
#include "QXAlpha/Kernel/Base/QXUtil.h"

#include <climits>
#include <cmath>
#include <cstdlib>

int32_t StrToInt(const char* a_szText)
{
    if (a_szText == nullptr)
        return 0;
    // strtol is atoi without the undefined overflow.
    const long nValue = std::strtol(a_szText, nullptr, 10);
    if (nValue > INT32_MAX)
        return INT32_MAX;
    if (nValue < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(nValue);
}

void BuildPalette16(uint16_t a_Colors[256], const uint8_t* a_pPalette, int32_t a_nBits)
{
    if (a_pPalette == nullptr)
        return;
    for (int i = 0; i < 256; ++i) {
        // Dropping low bits narrows each channel: RGB 255, 128, 0 becomes 0x7E00 in 5-5-5 and
        // 0xFC00 in 5-6-5.
        const unsigned r = a_pPalette[3 * i];
        const unsigned g = a_pPalette[3 * i + 1];
        const unsigned b = a_pPalette[3 * i + 2];
        if (a_nBits == 15)
            a_Colors[i] = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        else
            a_Colors[i] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
}

float HorzToVertFov(float a_fHorzFov)
{
    // The tangent of half the angle scales with the side of the view, here by 3/4: 90 degrees
    // across gives about 73.7 down.
    return 2.0f * std::atan(std::tan(a_fHorzFov * 0.017453292f * 0.5f) * 0.75f) * 57.295776f;
}
