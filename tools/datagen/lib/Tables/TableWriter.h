// Writers of the read-only game tables: targeting ("Att\%04d.Att", rows of 80 bytes), abilities
// ("Abi\%04d.Abi", 344), items ("Itm\%04d.Itm", 264), values ("ValueData\%04d.Val", 8), Singi
// ("Sgi\%04d.sgi", 164) and effect objects ("EfObs\%04d.efo", 80). Each file is the header (the
// rows' number as the row count, or a_nCount when given) and the rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

constexpr const char* TARGET_FILE = "Att\\%04d.Att";
constexpr const char* ABILITY_FILE = "Abi\\%04d.Abi";
constexpr const char* ITEM_FILE = "Itm\\%04d.Itm";
constexpr const char* VALUE_FILE = "ValueData\\%04d.Val";
constexpr const char* SINGI_FILE = "Sgi\\%04d.sgi";
constexpr const char* PARTICLE_FILE = "EfObs\\%04d.efo";

struct TargetRow {
    std::int32_t nID = 0;
    std::array<std::int32_t, 19> Word{};
};

struct AbilityRow {
    std::int32_t nID = 0;
    std::string strName;  // 64 bytes stored, without an end when it fills them
    std::int32_t nTarget = 0;
    std::array<std::uint8_t, 12> Data{};  // the combo's three link abilities (AbilityLinks)
    std::int32_t nApocalypseAbility = -1;
    std::string strText;  // 256 bytes stored
};

// An ability row's data bytes naming the abilities its combo links to (-1 none): the second
// press's, the third's and the perfect combo's.
std::array<std::uint8_t, 12> AbilityLinks(const std::array<std::int32_t, 3>& a_Links);

struct ItemRow {
    std::int32_t nID = 0;
    std::string strName;  // 100 bytes stored
    std::array<std::int32_t, 15> Word{};
    std::string strText;  // 100 bytes stored
};

struct ValueRow {
    std::int32_t nKey = 0;
    std::int32_t nValue = 0;
};

struct SingiRow {
    std::int32_t nID = 0;
    std::string strName;  // 100 bytes stored
    std::array<std::int32_t, 15> Word{};
};

struct ParticleRow {
    std::int32_t nID = 0;
    std::array<std::int32_t, 19> Word{};
};

using Count = std::optional<std::int32_t>;

std::vector<std::uint8_t> EncodeTargetTable(const std::vector<TargetRow>& a_Rows, Count a_nCount = std::nullopt);
std::vector<std::uint8_t> EncodeAbilityTable(const std::vector<AbilityRow>& a_Rows, Count a_nCount = std::nullopt);
std::vector<std::uint8_t> EncodeItemTable(const std::vector<ItemRow>& a_Rows, Count a_nCount = std::nullopt);
std::vector<std::uint8_t> EncodeValueTable(const std::vector<ValueRow>& a_Rows, Count a_nCount = std::nullopt);
std::vector<std::uint8_t> EncodeSingiTable(const std::vector<SingiRow>& a_Rows, Count a_nCount = std::nullopt);
std::vector<std::uint8_t> EncodeParticleTable(const std::vector<ParticleRow>& a_Rows, Count a_nCount = std::nullopt);

}  // namespace datagen
