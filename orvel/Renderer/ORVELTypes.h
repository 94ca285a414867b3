// The value types of the renderer interface and the records passed to a renderer driver.
#pragma once

#include <cstdint>

// OpenGL's types at the widths the renderer interface fixes.
using ORVenum = uint32_t;
using ORVbitfield = uint32_t;
using ORVuint = uint32_t;
using ORVint = int32_t;
using ORVsizei = int32_t;
using ORVboolean = uint8_t;
using ORVubyte = uint8_t;
using ORVbyte = int8_t;
using ORVshort = int16_t;
using ORVushort = uint16_t;
using ORVfloat = float;
using ORVclampf = float;
using ORVdouble = double;
using ORVclampd = double;

// Vertex-format bits of vertex buffers, equal to the Direct3D flexible-vertex-format bits. A vertex
// holds, in this order: position (3 floats), normal (3 floats), colour (4 bytes: red, green, blue,
// alpha), then as many texture-coordinate pairs (2 floats each) as the texture count.
constexpr ORVuint ORVFVF_XYZ = 0x002;
constexpr ORVuint ORVFVF_NORMAL = 0x010;
constexpr ORVuint ORVFVF_DIFFUSE = 0x040;
constexpr ORVuint ORVFVF_TEX1 = 0x100;
constexpr ORVuint ORVFVF_TEX2 = 0x200;
constexpr ORVuint ORVFVF_TEXCOUNT_MASK = 0xF00;
constexpr int ORVFVF_TEXCOUNT_SHIFT = 8;

// The request for a renderer object; the driver copies it whole. The window handle is the game
// window (an SDL window here) and therefore pointer-sized; the other words keep their 32 bits.
struct ORVCreateInfo {
    int32_t m_nScreenMode;  // 1 exclusive full screen, any other value a window
    void* m_hWnd;           // the game window
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nColorBits;
    int32_t m_nDepthBits;  // 0 for no depth buffer
    int32_t m_nReserved;   // not read
};

// One display mode, filled by the driver.
struct DISPMODEINFO {
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nBpp;
};
