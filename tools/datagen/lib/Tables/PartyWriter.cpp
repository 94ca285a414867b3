/*
 * Encodes a party, a monster group and the test battle's numbers as fixed-size files by appending
 * 32-bit words in stored order. No element counts are written, so empty slots must keep their
 * place, and the array sizes decide the file sizes.
 */
#include "tools/datagen/lib/Tables/PartyWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

std::vector<std::uint8_t> EncodePartyFile(const Party& a_Party)
{
    std::vector<std::uint8_t> bytes;
    // The 21 words that follow take 84 of the 96 bytes, which leaves 12 for the header.
    PutIgnoredHeader(bytes);
    for (std::int32_t nID : a_Party.ActorID)
        PutI32(bytes, nID);
    PutI32(bytes, a_Party.nFldPlayActor);
    for (std::int32_t nMember : a_Party.BtlActor)
        PutI32(bytes, nMember);
    PutI32(bytes, a_Party.nReserved);
    PutI32(bytes, a_Party.nSkipped);
    for (std::int32_t nStones : a_Party.RunelPool)
        PutI32(bytes, nStones);
    return bytes;
}

std::vector<std::uint8_t> EncodeMonsterGroup(const std::array<std::int32_t, 8>& a_Monsters)
{
    std::vector<std::uint8_t> bytes;
    PutIgnoredHeader(bytes);
    for (std::int32_t nID : a_Monsters)
        PutI32(bytes, nID);
    return bytes;
}

std::vector<std::uint8_t> EncodeAffectFile(std::int32_t a_nParty, std::int32_t a_nMap, std::int32_t a_nGroup)
{
    std::vector<std::uint8_t> bytes;
    // No header here: these three words are the whole file.
    for (std::int32_t nWord : {a_nParty, a_nMap, a_nGroup})
        PutI32(bytes, nWord);
    return bytes;
}

}  // namespace datagen
