// Small conversions any code may call.
#pragma once

#include <cstdint>

// The decimal number at the start of the text, as atoi reads it; out-of-range values are clamped.
int32_t StrToInt(const char* a_szText);

// 16-bit colours of a palette of 256 RGB byte triples: 5-5-5 with a_nBits 15, else 5-6-5. Nothing
// when the palette is null.
void BuildPalette16(uint16_t a_Colors[256], const uint8_t* a_pPalette, int32_t a_nBits);

// The vertical angle of a 4:3 view, in degrees, for a horizontal angle in degrees.
float HorzToVertFov(float a_fHorzFov);
