/*
 * Each function appends to the end of the caller's vector, so the order of calls is the layout of
 * the file. Multi-byte values go out lowest byte first, whatever the host's order.
 */
#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

void PutU8(std::vector<std::uint8_t>& a_Bytes, std::uint8_t a_nValue)
{
    a_Bytes.push_back(a_nValue);
}

void PutU16(std::vector<std::uint8_t>& a_Bytes, std::uint16_t a_nValue)
{
    a_Bytes.push_back(static_cast<std::uint8_t>(a_nValue));
    a_Bytes.push_back(static_cast<std::uint8_t>(a_nValue >> 8));
}

void PutU32(std::vector<std::uint8_t>& a_Bytes, std::uint32_t a_nValue)
{
    for (int i = 0; i < 4; ++i)
        a_Bytes.push_back(static_cast<std::uint8_t>(a_nValue >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& a_Bytes, const std::string& a_strText, size_t a_nField)
{
    // A text as long as the field leaves no terminating zero.
    for (size_t i = 0; i < a_nField; ++i)
        a_Bytes.push_back(i < a_strText.size() ? static_cast<std::uint8_t>(a_strText[i]) : 0);
}

}  // namespace datagen
