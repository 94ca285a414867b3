/*
 * Writes the read-only game tables through one shared routine that puts the header and then lets a
 * small function append each row. The public encoders differ just in that function, whose calls
 * fix the order and width of the fields. Rows have a constant size per table, so text goes into
 * fields of fixed length.
 */
#include "tools/datagen/lib/Tables/TableWriter.h"

#include <algorithm>

#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

namespace {

// a_Put must append the same number of bytes for each row. A given a_nCount goes to the header and
// does not limit the rows written, so a table can announce a count other than its own.
template <class Row, class Put>
std::vector<std::uint8_t> EncodeTable(const std::vector<Row>& a_Rows, Count a_nCount, Put a_Put)
{
    std::vector<std::uint8_t> bytes;
    PutTableHeader(bytes, a_Rows.size(), a_nCount);
    for (const Row& row : a_Rows)
        a_Put(bytes, row);
    return bytes;
}

// N comes from the row's array, so resizing a Word member changes the row size without any edit
// here.
template <size_t N>
void PutWords(std::vector<std::uint8_t>& a_Bytes, const std::array<std::int32_t, N>& a_Words)
{
    for (std::int32_t nWord : a_Words)
        PutI32(a_Bytes, nWord);
}

}  // namespace

std::vector<std::uint8_t> EncodeTargetTable(const std::vector<TargetRow>& a_Rows, Count a_nCount)
{
    return EncodeTable(a_Rows, a_nCount, [](std::vector<std::uint8_t>& a_Bytes, const TargetRow& a_Row) {
        PutI32(a_Bytes, a_Row.nID);
        PutWords(a_Bytes, a_Row.Word);
    });
}

std::array<std::uint8_t, 12> AbilityLinks(const std::array<std::int32_t, 3>& a_Links)
{
    // Going through PutI32 gives the links the same byte order as the table's other numbers. Three
    // links make exactly the 12 bytes of the array, and a link of -1 becomes four 0xFF bytes.
    std::vector<std::uint8_t> bytes;
    for (const std::int32_t nLink : a_Links)
        PutI32(bytes, nLink);
    std::array<std::uint8_t, 12> data{};
    std::copy(bytes.begin(), bytes.end(), data.begin());
    return data;
}

std::vector<std::uint8_t> EncodeAbilityTable(const std::vector<AbilityRow>& a_Rows, Count a_nCount)
{
    return EncodeTable(a_Rows, a_nCount, [](std::vector<std::uint8_t>& a_Bytes, const AbilityRow& a_Row) {
        // 4 + 64 + 4 + 12 + 4 + 256 = 344 bytes a row.
        PutI32(a_Bytes, a_Row.nID);
        PutText(a_Bytes, a_Row.strName, 64);
        PutI32(a_Bytes, a_Row.nTarget);
        // Data is copied byte by byte because AbilityLinks has already put it in stored form.
        for (std::uint8_t byValue : a_Row.Data)
            PutU8(a_Bytes, byValue);
        PutI32(a_Bytes, a_Row.nApocalypseAbility);
        PutText(a_Bytes, a_Row.strText, 256);
    });
}

std::vector<std::uint8_t> EncodeItemTable(const std::vector<ItemRow>& a_Rows, Count a_nCount)
{
    return EncodeTable(a_Rows, a_nCount, [](std::vector<std::uint8_t>& a_Bytes, const ItemRow& a_Row) {
        // 4 + 100 + 60 + 100 = 264 bytes a row.
        PutI32(a_Bytes, a_Row.nID);
        PutText(a_Bytes, a_Row.strName, 100);
        PutWords(a_Bytes, a_Row.Word);
        PutText(a_Bytes, a_Row.strText, 100);
    });
}

std::vector<std::uint8_t> EncodeValueTable(const std::vector<ValueRow>& a_Rows, Count a_nCount)
{
    return EncodeTable(a_Rows, a_nCount, [](std::vector<std::uint8_t>& a_Bytes, const ValueRow& a_Row) {
        PutI32(a_Bytes, a_Row.nKey);
        PutI32(a_Bytes, a_Row.nValue);
    });
}

std::vector<std::uint8_t> EncodeSingiTable(const std::vector<SingiRow>& a_Rows, Count a_nCount)
{
    return EncodeTable(a_Rows, a_nCount, [](std::vector<std::uint8_t>& a_Bytes, const SingiRow& a_Row) {
        // Like an item row without the closing text: 4 + 100 + 60 = 164 bytes.
        PutI32(a_Bytes, a_Row.nID);
        PutText(a_Bytes, a_Row.strName, 100);
        PutWords(a_Bytes, a_Row.Word);
    });
}

std::vector<std::uint8_t> EncodeParticleTable(const std::vector<ParticleRow>& a_Rows, Count a_nCount)
{
    return EncodeTable(a_Rows, a_nCount, [](std::vector<std::uint8_t>& a_Bytes, const ParticleRow& a_Row) {
        PutI32(a_Bytes, a_Row.nID);
        PutWords(a_Bytes, a_Row.Word);
    });
}

}  // namespace datagen
