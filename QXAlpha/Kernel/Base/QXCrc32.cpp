/*
 * Computes a CRC-32 byte by byte through a 256-entry table built at compile time.
 */
#include "QXAlpha/Kernel/Base/QXCrc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Eight steps, one per bit: 128 shifts down to 1 in seven, and the eighth yields
        // 0xEDB88320.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();

}  // namespace

void Crc32Init(uint32_t* a_pCrc)
{
    *a_pCrc = 0xFFFFFFFFu;
}

void Crc32Update(uint32_t* a_pCrc, const void* a_pBytes, size_t a_nLength)
{
    // A length of 0 straight after Crc32Init gives 0.
    const auto* pBytes = static_cast<const uint8_t*>(a_pBytes);
    uint32_t c = *a_pCrc;
    for (size_t i = 0; i < a_nLength; ++i)
        c = kCrc32Table[(c ^ pBytes[i]) & 0xFF] ^ (c >> 8);
    *a_pCrc = ~c;
}
