// The per-byte transform of the file layer: one fixed one-to-one map of the 256 byte values, used
// for the name fields of pack indexes and for the transformed records (CfwriteEnc/CfreadDec).
// Every writer and reader of those bytes (the engine, the pack tool, the game's saved records)
// uses these two tables and nothing else, so the map is defined here only.
#pragma once

#include <array>
#include <cstdint>

namespace orvbytemap_detail {

// b -> 167 * b + 91 (mod 256): an odd factor makes it one-to-one, and an odd addend leaves no
// byte mapped to itself.
constexpr std::array<std::uint8_t, 256> MakeEncode()
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned int b = 0; b < 256; ++b)
        table[b] = static_cast<std::uint8_t>(167u * b + 91u);
    return table;
}

constexpr std::array<std::uint8_t, 256> MakeDecode(const std::array<std::uint8_t, 256>& a_Encode)
{
    std::array<std::uint8_t, 256> table{};
    for (unsigned int b = 0; b < 256; ++b)
        table[a_Encode[b]] = static_cast<std::uint8_t>(b);
    return table;
}

}  // namespace orvbytemap_detail

inline constexpr std::array<std::uint8_t, 256> ORVByteEncode = orvbytemap_detail::MakeEncode();
inline constexpr std::array<std::uint8_t, 256> ORVByteDecode = orvbytemap_detail::MakeDecode(ORVByteEncode);

inline void ORVEncodeBytes(std::uint8_t* a_pDest, const std::uint8_t* a_pSrc, std::size_t a_nSize)
{
    for (std::size_t i = 0; i < a_nSize; ++i)
        a_pDest[i] = ORVByteEncode[a_pSrc[i]];
}

inline void ORVDecodeBytes(std::uint8_t* a_pDest, const std::uint8_t* a_pSrc, std::size_t a_nSize)
{
    for (std::size_t i = 0; i < a_nSize; ++i)
        a_pDest[i] = ORVByteDecode[a_pSrc[i]];
}
