// Writers of party files ("Pat\%04d.pat", 96 bytes) and enemy-group files ("Mon\%04d.mon", 44 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr const char* PARTY_FILE = "Pat\\%04d.pat";
constexpr const char* MONSTER_GROUP_FILE = "Mon\\%04d.mon";
// The test battle's file: the party file number, the battle map and the monster group (12 bytes).
constexpr const char* AFFECT_FILE = "Affect.dat";

struct Party {
    std::array<std::int32_t, 7> ActorID{-1, -1, -1, -1, -1, -1, -1};  // character ids, -1 = empty
    std::int32_t nFldPlayActor = 0;
    std::array<std::int32_t, 4> BtlActor{-1, -1, -1, -1};  // member indexes, -1 = empty
    std::int32_t nReserved = 0;
    std::int32_t nSkipped = 0;  // the word the game skips
    std::array<std::int32_t, 7> RunelPool{};
};

std::vector<std::uint8_t> EncodePartyFile(const Party& a_Party);

// Eight enemy character ids, -1 = none.
std::vector<std::uint8_t> EncodeMonsterGroup(const std::array<std::int32_t, 8>& a_Monsters);

std::vector<std::uint8_t> EncodeAffectFile(std::int32_t a_nParty, std::int32_t a_nMap, std::int32_t a_nGroup);

}  // namespace datagen
