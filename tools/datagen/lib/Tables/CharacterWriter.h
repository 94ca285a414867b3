// Writers of the character formats: character files ("CharData\%04d.cha", rows of 267 bytes),
// the character block of save files (records of 281 bytes) and model tables ("AmdData\%04d.amd").
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace datagen {

constexpr const char* CHAR_DATA_FILE = "CharData\\%04d.cha";
constexpr const char* MODEL_TABLE_FILE = "AmdData\\%04d.amd";
constexpr size_t CHARACTER_ROW_SIZE = 267;
constexpr size_t SAVE_CHARACTER_SIZE = 281;

// One character, every stored field.
struct Character {
    std::int32_t nID = 0;
    std::string strName;  // at most 100 bytes are stored
    std::uint8_t byDropType = 0;
    std::int16_t nAux = 0;
    std::int32_t nMaxTP = 0;
    std::int32_t nWTP = 1;
    std::int32_t nHPBase = 0;
    std::int32_t nApocalypseGauge = 0;
    std::int32_t nStr = 0;
    std::int32_t nAC = 0;
    std::int32_t nInt = 0;
    std::int32_t nDex = 0;
    std::int32_t nStat8 = 0;
    std::int32_t nStat9 = 0;
    std::int32_t nStat10 = 0;
    std::int16_t nAdvModel = -1;
    std::int16_t nTalkFace = 0;
    std::int16_t nTurnFace = 0;
    std::array<std::int16_t, 6> Word{};
    std::array<std::uint8_t, 6> Bytes{};
    std::int16_t nWord2 = 0;
    std::int16_t nMaterialKey = 0;
    std::int16_t nNewMaterialKey = -1;
    std::int16_t nWord3 = 0;
    std::int16_t nWord4 = 0;
    std::int16_t nSingi = -1;
    std::array<std::int16_t, 5> BodyType{};  // head, breast, abdomen, arm, leg
    std::array<std::int16_t, 7> RunelElement{};
    std::array<std::int16_t, 7> RunelStone{};  // saves only: a character file has none
    std::array<std::int32_t, 10> Ability{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<std::int32_t, 4> Equip{-1, -1, -1, -1};
};

// A character file: the header (a_nCount as the row count when given), then one row each.
std::vector<std::uint8_t> EncodeCharacterFile(const std::vector<Character>& a_Characters,
                                              std::optional<std::int32_t> a_nCount = std::nullopt);

// The character block of a save file: the count (the records' number unless given), then one
// record each.
std::vector<std::uint8_t> EncodeSaveCharacters(const std::vector<Character>& a_Characters,
                                               std::optional<std::int32_t> a_nCount = std::nullopt);

// A model table: pairs of key and model number.
std::vector<std::uint8_t> EncodeModelTable(const std::vector<std::pair<std::int32_t, std::int32_t>>& a_Pairs,
                                           std::optional<std::int32_t> a_nCount = std::nullopt);

}  // namespace datagen
