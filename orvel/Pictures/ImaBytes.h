// Little-endian fields of picture headers, and the length checks the readers share.
#pragma once

#include <cstdint>

#include "orvel/Files/ORVFile.h"

inline uint16_t ImaGet16(const uint8_t* a_p)
{
    return static_cast<uint16_t>(a_p[0] | (a_p[1] << 8));
}
inline uint32_t ImaGet32(const uint8_t* a_p)
{
    return static_cast<uint32_t>(a_p[0]) | (static_cast<uint32_t>(a_p[1]) << 8) |
           (static_cast<uint32_t>(a_p[2]) << 16) | (static_cast<uint32_t>(a_p[3]) << 24);
}
inline void ImaPut16(uint8_t* a_p, uint32_t a_n)
{
    a_p[0] = static_cast<uint8_t>(a_n);
    a_p[1] = static_cast<uint8_t>(a_n >> 8);
}
inline void ImaPut32(uint8_t* a_p, uint32_t a_n)
{
    ImaPut16(a_p, a_n);
    ImaPut16(a_p + 2, a_n >> 16);
}

// The length of the handle's file or member (an empty one has nLast wrapped to all bits set).
inline uint64_t ImaLength(const CFILE* a_pFile)
{
    return static_cast<uint32_t>(a_pFile->nLast + 1u);
}

// Bytes from the handle's position to its end; a header may ask for no more than this.
inline uint64_t ImaBytesLeft(CFILE* a_pFile)
{
    const uint64_t nPos = Cftell(a_pFile);
    const uint64_t nLength = ImaLength(a_pFile);
    return nPos < nLength ? nLength - nPos : 0;
}
