// Save files ("QX%02d.sav") by meaning: the header, the party block member by member, the two
// switch blocks, the player's place, the character block (CharacterWriter.h), the zero tail and the
// CRC-32 of every byte before it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datagen/lib/Tables/CharacterWriter.h"

namespace datagen {

constexpr size_t SAVE_HEADER_SIZE = 30;

struct SaveDesc {
    std::int32_t nVersion = 4;
    std::string strName;  // the field's name, at most 18 bytes
    std::int32_t nFieldID = 0;
    // The party block.
    std::uint32_t nPlayTime = 0;  // milliseconds
    std::int32_t nActor = 0;
    std::array<std::int32_t, 7> ActorID{-1, -1, -1, -1, -1, -1, -1};
    std::int32_t nFldPlayActor = 0;
    std::array<std::int32_t, 4> BtlActor{-1, -1, -1, -1};
    std::int32_t nReserved = 0;
    std::array<std::int32_t, 7> RunelPool{};
    std::vector<std::int32_t> Items;  // the first items; the rest of the 1024 are -1

    std::vector<std::int32_t> LocalSwitch;
    std::vector<std::int32_t> GlobalSwitch;
    std::array<float, 3> Location{};
    std::array<float, 3> Direction{0, -1, 0};
    std::vector<Character> Characters;  // the block's records in order
};

// The save of a field with 2000 local and 2000 global switches, all 0, a party of one and the eight
// party characters with their names alone (no face, no footstep file): a whole save whose header
// is all that matters. The game takes it where it has the field's file.
SaveDesc SlotSave(const std::string& a_strName, std::int32_t a_nFieldID, std::uint32_t a_nPlayTime);

// With the CRC in the last four bytes.
std::vector<std::uint8_t> EncodeSave(const SaveDesc& a_Save);

}  // namespace datagen
