/*
 * Turns character records and key/model pairs into the bytes of the game's files. Character files
 * and save blocks are built from the same two pieces, a common head and the equipment, so a change
 * to the head moves the fields of both formats. Each encoder fills a fresh buffer purely by
 * appending, so the order of the calls is the stored layout.
 */
#include "tools/datagen/lib/Tables/CharacterWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

namespace {

// The fields that character rows and save records share, up to the abilities.
void PutCharacterHead(std::vector<std::uint8_t>& a_Bytes, const Character& a_Chr)
{
    // The head comes to 251 bytes: 107 up to nAux, 44 of stats, 60 of words and bytes, and 40 of
    // abilities.
    PutI32(a_Bytes, a_Chr.nID);
    PutText(a_Bytes, a_Chr.strName, 100);
    PutU8(a_Bytes, a_Chr.byDropType);
    PutI16(a_Bytes, a_Chr.nAux);
    for (std::int32_t nStat : {a_Chr.nMaxTP, a_Chr.nWTP, a_Chr.nHPBase, a_Chr.nApocalypseGauge, a_Chr.nStr, a_Chr.nAC,
                               a_Chr.nInt, a_Chr.nDex, a_Chr.nStat8, a_Chr.nStat9, a_Chr.nStat10})
        PutI32(a_Bytes, nStat);
    for (std::int16_t nWord : {a_Chr.nAdvModel, a_Chr.nTalkFace, a_Chr.nTurnFace})
        PutI16(a_Bytes, nWord);
    for (std::int16_t nWord : a_Chr.Word)
        PutI16(a_Bytes, nWord);
    for (std::uint8_t byValue : a_Chr.Bytes)
        PutU8(a_Bytes, byValue);
    for (std::int16_t nWord :
         {a_Chr.nWord2, a_Chr.nMaterialKey, a_Chr.nNewMaterialKey, a_Chr.nWord3, a_Chr.nWord4, a_Chr.nSingi})
        PutI16(a_Bytes, nWord);
    for (std::int16_t nType : a_Chr.BodyType)
        PutI16(a_Bytes, nType);
    for (std::int16_t nValue : a_Chr.RunelElement)
        PutI16(a_Bytes, nValue);
    for (std::int32_t nAbility : a_Chr.Ability)
        PutI32(a_Bytes, nAbility);
}

// Separate from the head because save records put RunelStone between the abilities and these
// items. The 16 bytes complete a file row: 251 + 16 = 267.
void PutEquip(std::vector<std::uint8_t>& a_Bytes, const Character& a_Chr)
{
    for (std::int32_t nItem : a_Chr.Equip)
        PutI32(a_Bytes, nItem);
}

}  // namespace

std::vector<std::uint8_t> EncodeCharacterFile(const std::vector<Character>& a_Characters,
                                              std::optional<std::int32_t> a_nCount)
{
    std::vector<std::uint8_t> bytes;
    PutTableHeader(bytes, a_Characters.size(), a_nCount);
    for (const Character& chr : a_Characters) {
        PutCharacterHead(bytes, chr);
        PutEquip(bytes, chr);
    }
    return bytes;
}

std::vector<std::uint8_t> EncodeSaveCharacters(const std::vector<Character>& a_Characters,
                                               std::optional<std::int32_t> a_nCount)
{
    std::vector<std::uint8_t> bytes;
    // The save block has a bare count instead of a table header. A given a_nCount changes this
    // number alone; the loop still writes each record, so the two can disagree.
    PutI32(bytes, a_nCount.value_or(static_cast<std::int32_t>(a_Characters.size())));
    for (const Character& chr : a_Characters) {
        PutCharacterHead(bytes, chr);
        // The seven stones add 14 bytes, so a record is 251 + 14 + 16 = 281.
        for (std::int16_t nStone : chr.RunelStone)
            PutI16(bytes, nStone);
        PutEquip(bytes, chr);
    }
    return bytes;
}

std::vector<std::uint8_t> EncodeModelTable(const std::vector<std::pair<std::int32_t, std::int32_t>>& a_Pairs,
                                           std::optional<std::int32_t> a_nCount)
{
    std::vector<std::uint8_t> bytes;
    PutTableHeader(bytes, a_Pairs.size(), a_nCount);
    // Pairs keep the caller's order, duplicates included, at 8 bytes a pair.
    for (const auto& [nKey, nModel] : a_Pairs) {
        PutI32(bytes, nKey);
        PutI32(bytes, nModel);
    }
    return bytes;
}

}  // namespace datagen
