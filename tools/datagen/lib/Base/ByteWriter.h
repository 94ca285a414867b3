// Little-endian byte output shared by the writers of every format.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

void PutU8(std::vector<std::uint8_t>& a_Bytes, std::uint8_t a_nValue);
void PutU16(std::vector<std::uint8_t>& a_Bytes, std::uint16_t a_nValue);
void PutU32(std::vector<std::uint8_t>& a_Bytes, std::uint32_t a_nValue);
inline void PutI16(std::vector<std::uint8_t>& a_Bytes, std::int16_t a_nValue)
{
    PutU16(a_Bytes, static_cast<std::uint16_t>(a_nValue));
}
inline void PutI32(std::vector<std::uint8_t>& a_Bytes, std::int32_t a_nValue)
{
    PutU32(a_Bytes, static_cast<std::uint32_t>(a_nValue));
}
inline void PutF32(std::vector<std::uint8_t>& a_Bytes, float a_fValue)
{
    PutU32(a_Bytes, std::bit_cast<std::uint32_t>(a_fValue));
}
// The text in a field of a_nField bytes: cut to the field, the rest zero.
void PutText(std::vector<std::uint8_t>& a_Bytes, const std::string& a_strText, size_t a_nField);

}  // namespace datagen
