/*
 * Describes the surface formats in one constant table and converts texels between them and 32-bit
 * ARGB. Lookups by layer format, DirectDraw description or D3DX code scan that table, and a failed
 * one gives an unknown format or a size of 0. Colour conversion rests on two switches, ToArgb and
 * FromArgb, which single texels reach directly and rows reach through WithFormat. Rows of some 24-
 * and 32-bit formats take shortcuts that must give the same result as the switches. Depth formats
 * have table rows but no colour conversion.
 */
#include "platform/d3d7/GL/PixelFormat.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace d3d7 {

namespace {

struct FormatInfo {
    PixelFormat format;
    D3DX_SURFACEFORMAT d3dx;
    int bytes;
    DWORD flags;
    DWORD bits;
    // Depth rows reuse these as DDPIXELFORMAT's unions do: r is the stencil bit count, g the depth
    // mask and b the stencil mask. Luminance rows keep their mask in r.
    DWORD r, g, b, a;
};

// Unknown has no row, so Find returns null for it. The depth rows share D3DX_SF_UNKNOWN, which
// lookups by D3DX code must therefore exclude.
constexpr FormatInfo kFormats[] = {
    {PixelFormat::R8G8B8, D3DX_SF_R8G8B8, 3, DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {PixelFormat::A8R8G8B8, D3DX_SF_A8R8G8B8, 4, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    {PixelFormat::X8R8G8B8, D3DX_SF_X8R8G8B8, 4, DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {PixelFormat::R5G6B5, D3DX_SF_R5G6B5, 2, DDPF_RGB, 16, 0xF800, 0x7E0, 0x1F, 0},
    {PixelFormat::X1R5G5B5, D3DX_SF_R5G5B5, 2, DDPF_RGB, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {PixelFormat::A1R5G5B5, D3DX_SF_A1R5G5B5, 2, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {PixelFormat::A4R4G4B4, D3DX_SF_A4R4G4B4, 2, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {PixelFormat::L8, D3DX_SF_L8, 1, DDPF_LUMINANCE, 8, 0xFF, 0, 0, 0},
    {PixelFormat::A8L8, D3DX_SF_A8L8, 2, DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 16, 0xFF, 0, 0, 0xFF00},
    {PixelFormat::A8, D3DX_SF_A8, 1, DDPF_ALPHA, 8, 0, 0, 0, 0},
    {PixelFormat::Z16, D3DX_SF_UNKNOWN, 2, DDPF_ZBUFFER, 16, 0, 0xFFFF, 0, 0},
    {PixelFormat::Z24X8, D3DX_SF_UNKNOWN, 4, DDPF_ZBUFFER, 32, 0, 0xFFFFFF, 0, 0},
    {PixelFormat::Z24S8, D3DX_SF_UNKNOWN, 4, DDPF_ZBUFFER | DDPF_STENCILBUFFER, 32, 8, 0xFFFFFF, 0xFF000000, 0},
};

const FormatInfo* Find(PixelFormat format)
{
    for (const FormatInfo& info : kFormats)
        if (info.format == format)
            return &info;
    return nullptr;
}

// Widens an n-bit channel to 8 bits by repeating its high bits.
uint32_t Widen(uint32_t value, int bits)
{
    // Full scale stays full scale: for 5 bits, 31 gives 0xF8 | 0x07 = 0xFF, and 21 gives 0xA8 |
    // 0x05 = 0xAD. One repeat fills the byte only when bits is at least 4.
    uint32_t v = value << (8 - bits);
    return v | (v >> bits);
}

uint16_t Load16(const uint8_t* p)
{
    // Assembled byte by byte, so the result doesn't depend on the machine's byte order or on the
    // alignment of p.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Store16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    // Each channel must already fit in 8 bits, or it would spill into its neighbour.
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

int BytesPerPixel(PixelFormat format)
{
    const FormatInfo* info = Find(format);
    return info ? info->bytes : 0;
}

bool IsDepthFormat(PixelFormat format)
{
    return format == PixelFormat::Z16 || format == PixelFormat::Z24X8 || format == PixelFormat::Z24S8;
}

DDPIXELFORMAT DescribeFormat(PixelFormat format)
{
    DDPIXELFORMAT pf;
    std::memset(&pf, 0, sizeof pf);
    pf.dwSize = sizeof pf;
    const FormatInfo* info = Find(format);
    // An unknown format returns a description with only dwSize set.
    if (!info)
        return pf;
    pf.dwFlags = info->flags;
    pf.dwRGBBitCount = info->bits;
    pf.dwRBitMask = info->r;
    pf.dwGBitMask = info->g;
    pf.dwBBitMask = info->b;
    pf.dwRGBAlphaBitMask = info->a;
    return pf;
}

PixelFormat FormatFromDescription(const DDPIXELFORMAT& pf)
{
    for (const FormatInfo& info : kFormats) {
        // Flags must match exactly, so a description with one extra flag matches no row.
        if (info.flags != pf.dwFlags || info.bits != pf.dwRGBBitCount)
            continue;
        if (info.flags & DDPF_ZBUFFER) {
            // g holds the depth mask here. The stencil fields aren't compared; the flags already
            // tell Z24S8 from Z24X8.
            if (info.g == pf.dwZBitMask)
                return info.format;
            continue;
        }
        // Flags and bit count already identify an alpha-only format, so its masks are ignored.
        if (info.flags & DDPF_ALPHA)
            return info.format;
        // The alpha mask counts only when the flags announce alpha; otherwise whatever the caller
        // left in that field is ignored.
        if (info.r == pf.dwRBitMask && info.g == pf.dwGBitMask && info.b == pf.dwBBitMask &&
            info.a == ((info.flags & DDPF_ALPHAPIXELS) ? pf.dwRGBAlphaBitMask : 0))
            return info.format;
    }
    return PixelFormat::Unknown;
}

PixelFormat FormatFromD3DX(D3DX_SURFACEFORMAT format)
{
    for (const FormatInfo& info : kFormats)
        if (info.d3dx == format && format != D3DX_SF_UNKNOWN)
            return info.format;
    return PixelFormat::Unknown;
}

D3DX_SURFACEFORMAT FormatToD3DX(PixelFormat format)
{
    const FormatInfo* info = Find(format);
    // Depth formats also give D3DX_SF_UNKNOWN, so they can't be recovered through FormatFromD3DX.
    return info ? info->d3dx : D3DX_SF_UNKNOWN;
}

PixelFormat DisplayFormat(DWORD bits)
{
    switch (bits) {
    case 16:
        return PixelFormat::R5G6B5;
    case 24:
        return PixelFormat::R8G8B8;
    // Takes 32 and any depth not listed above.
    default:
        return PixelFormat::X8R8G8B8;
    }
}

namespace {

// The conversions proper, inlined where the rows below fix the format.
[[gnu::always_inline]] inline uint32_t ToArgb(PixelFormat format, const uint8_t* t)
{
    switch (format) {
    case PixelFormat::R8G8B8:
        return Pack(0xFF, t[2], t[1], t[0]);
    case PixelFormat::A8R8G8B8:
        return Pack(t[3], t[2], t[1], t[0]);
    case PixelFormat::X8R8G8B8:
        return Pack(0xFF, t[2], t[1], t[0]);
    case PixelFormat::R5G6B5: {
        const uint32_t v = Load16(t);
        // For example, 0x8410 splits into 16, 32 and 16, which widen to 0x84, 0x82 and 0x84,
        // giving 0xFF848284.
        return Pack(0xFF, Widen(v >> 11, 5), Widen((v >> 5) & 0x3F, 6), Widen(v & 0x1F, 5));
    }
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: {
        const uint32_t v = Load16(t);
        // The top bit is ignored for X1R5G5B5; for A1R5G5B5 it selects alpha 0 or 0xFF.
        const uint32_t a = (format == PixelFormat::X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
        return Pack(a, Widen((v >> 10) & 0x1F, 5), Widen((v >> 5) & 0x1F, 5), Widen(v & 0x1F, 5));
    }
    case PixelFormat::A4R4G4B4: {
        const uint32_t v = Load16(t);
        return Pack(Widen(v >> 12, 4), Widen((v >> 8) & 0xF, 4), Widen((v >> 4) & 0xF, 4), Widen(v & 0xF, 4));
    }
    case PixelFormat::L8:
        return Pack(0xFF, t[0], t[0], t[0]);
    case PixelFormat::A8L8:
        return Pack(t[1], t[0], t[0], t[0]);
    case PixelFormat::A8:
        return Pack(t[0], 0xFF, 0xFF, 0xFF);
    // Depth formats and Unknown give 0 without reading the texel.
    default:
        return 0;
    }
}

[[gnu::always_inline]] inline void FromArgb(PixelFormat format, uint32_t argb, uint8_t* t)
{
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (format) {
    case PixelFormat::R8G8B8:
        t[0] = static_cast<uint8_t>(b);
        t[1] = static_cast<uint8_t>(g);
        t[2] = static_cast<uint8_t>(r);
        break;
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
        t[0] = static_cast<uint8_t>(b);
        t[1] = static_cast<uint8_t>(g);
        t[2] = static_cast<uint8_t>(r);
        t[3] = static_cast<uint8_t>(format == PixelFormat::X8R8G8B8 ? 0xFF : a);
        break;
    case PixelFormat::R5G6B5:
        // Low bits are cut off, not rounded. A texel widened by ToArgb still returns unchanged,
        // since widening keeps the original bits on top: 16 becomes 0x84, and 0x84 >> 3 is 16
        // again.
        Store16(t, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        break;
    case PixelFormat::X1R5G5B5:
        // The unused bit is set, so the texel is also opaque when read as A1R5G5B5.
        Store16(t, 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case PixelFormat::A1R5G5B5:
        // Alpha of 128 and above becomes 1, anything lower 0.
        Store16(t, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        break;
    case PixelFormat::A4R4G4B4:
        // Green's high four bits already lie at bits 4 to 7, so they need only the mask.
        Store16(t, ((a >> 4) << 12) | ((r >> 4) << 8) | (g & 0xF0) | (b >> 4));
        break;
    case PixelFormat::L8:
        // The weights add up to 256, so greys keep their value and white stays 255; pure red gives
        // 255 * 77 >> 8 = 76.
        t[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
        break;
    case PixelFormat::A8L8:
        t[0] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29) >> 8);
        t[1] = static_cast<uint8_t>(a);
        break;
    case PixelFormat::A8:
        t[0] = static_cast<uint8_t>(a);
        break;
    // The texel is left untouched for depth formats and Unknown.
    default:
        break;
    }
}

// Calls a_Fn with the format as a compile-time constant, so that each format's row loop has the
// per-texel switch folded away.
template <typename Fn>
void WithFormat(PixelFormat format, Fn&& a_Fn)
{
    switch (format) {
    case PixelFormat::R8G8B8:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::R8G8B8>{});
    case PixelFormat::A8R8G8B8:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::A8R8G8B8>{});
    case PixelFormat::X8R8G8B8:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::X8R8G8B8>{});
    case PixelFormat::R5G6B5:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::R5G6B5>{});
    case PixelFormat::X1R5G5B5:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::X1R5G5B5>{});
    case PixelFormat::A1R5G5B5:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::A1R5G5B5>{});
    case PixelFormat::A4R4G4B4:
        return a_Fn(std::integral_constant<PixelFormat, PixelFormat::A4R4G4B4>{});
    default:
        // The remaining formats arrive as a plain run-time value, so a_Fn must accept both a
        // PixelFormat and an integral_constant, as a generic lambda does.
        return a_Fn(format);
    }
}

}  // namespace

uint32_t TexelToArgb(PixelFormat format, const uint8_t* t)
{
    return ToArgb(format, t);
}

void ArgbToTexel(PixelFormat format, uint32_t argb, uint8_t* t)
{
    FromArgb(format, argb, t);
}

// Texture uploads go through these rows every frame, so the common formats are converted in
// loops of their own (the 32-bit ones are the ARGB value itself in memory on little-endian
// machines); the others go texel by texel.
constexpr bool kArgbInMemoryOrder = std::endian::native == std::endian::little;

void RowToArgb(PixelFormat format, const uint8_t* src, uint32_t* dst, int count)
{
    if (kArgbInMemoryOrder && (format == PixelFormat::A8R8G8B8 || format == PixelFormat::X8R8G8B8)) {
        // count must not be negative, as the cast would turn it into a huge size; src and dst must
        // not overlap.
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        // The copied fourth byte may hold anything in this format, so alpha is forced to opaque.
        if (format == PixelFormat::X8R8G8B8)
            for (int i = 0; i < count; ++i)
                dst[i] |= 0xFF000000u;
        return;
    }
    if (format == PixelFormat::R8G8B8) {
        for (int i = 0; i < count; ++i, src += 3)
            dst[i] = Pack(0xFF, src[2], src[1], src[0]);
        return;
    }
    // This is 0 for Unknown, where ToArgb reads nothing and every dst entry becomes 0.
    const int bytes = BytesPerPixel(format);
    WithFormat(format, [&](auto fixed) {
        for (int i = 0; i < count; ++i)
            dst[i] = ToArgb(fixed, src + i * bytes);
    });
}

void RowFromArgb(PixelFormat format, const uint32_t* src, uint8_t* dst, int count)
{
    // X8R8G8B8 can't share this copy, because its fourth byte must be 0xFF whatever the source
    // alpha is.
    if (kArgbInMemoryOrder && format == PixelFormat::A8R8G8B8) {
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        return;
    }
    if (format == PixelFormat::R8G8B8 || format == PixelFormat::X8R8G8B8) {
        const bool bOpaque = format == PixelFormat::X8R8G8B8;
        for (int i = 0; i < count; ++i) {
            // Shifts pick out the channels by value, so blue comes first in memory on any byte
            // order.
            dst[0] = static_cast<uint8_t>(src[i]);
            dst[1] = static_cast<uint8_t>(src[i] >> 8);
            dst[2] = static_cast<uint8_t>(src[i] >> 16);
            if (bOpaque) {
                dst[3] = 0xFF;
                dst += 4;
            } else {
                dst += 3;
            }
        }
        return;
    }
    const int bytes = BytesPerPixel(format);
    // For depth formats and Unknown, FromArgb stores nothing and dst keeps its contents.
    WithFormat(format, [&](auto fixed) {
        for (int i = 0; i < count; ++i)
            FromArgb(fixed, src[i], dst + i * bytes);
    });
}

}  // namespace d3d7
