// Colours of the renderer interface packed as Direct3D takes them.
#pragma once

#include <algorithm>

#include "platform/d3d7/d3d7defs.h"

// A8R8G8B8 from components in [0, 1]: each is clamped, scaled by 255 and truncated (0.5 gives 127).
inline D3DCOLOR PackColor(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    auto byte = [](float a_fValue) {
        return static_cast<D3DCOLOR>(static_cast<int>(std::clamp(a_fValue, 0.0f, 1.0f) * 255.0f));
    };
    return (byte(a_fAlpha) << 24) | (byte(a_fRed) << 16) | (byte(a_fGreen) << 8) | byte(a_fBlue);
}

inline D3DCOLOR PackColorOf(const float* a_pRGBA)
{
    return PackColor(a_pRGBA[0], a_pRGBA[1], a_pRGBA[2], a_pRGBA[3]);
}
