/*
 * Builds save files in memory. SlotSave fills a SaveDesc with a minimal party, blank switches and
 * named characters, and EncodeSave lays out such a description in file order, closing it with a
 * checksum over all the bytes before it.
 */
#include "tools/datagen/lib/Field/SaveWriter.h"

#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

namespace {

constexpr size_t kPartyItems = 1024;

}  // namespace

SaveDesc SlotSave(const std::string& a_strName, std::int32_t a_nFieldID, std::uint32_t a_nPlayTime)
{
    SaveDesc save;
    save.strName = a_strName;
    save.nFieldID = a_nFieldID;
    save.nPlayTime = a_nPlayTime;
    // One member, who walks the field and fights first.
    save.nActor = 1;
    // The other slots of ActorID and BtlActor keep their default of -1.
    save.ActorID[0] = 0;
    save.nFldPlayActor = 0;
    save.BtlActor[0] = 0;
    save.LocalSwitch.assign(2000, 0);
    save.GlobalSwitch.assign(2000, 0);
    // The party characters a save holds, in its order: with their names, the TP and HP a battle
    // needs, and nothing the game would look for elsewhere, no face and no footstep file.
    for (std::int32_t nID : {0, 3, 2, 1, 4, 6, 5, 20}) {
        Character chr;
        chr.nID = nID;
        chr.strName = "Member" + std::to_string(nID);
        chr.nMaxTP = 30;
        chr.nHPBase = 20;
        chr.nTalkFace = chr.nTurnFace = -1;
        chr.Word[2] = chr.Word[3] = -1;
        save.Characters.push_back(chr);
    }
    return save;
}

// The first four values make up the 30 bytes of SAVE_HEADER_SIZE: 4 + 18 + 4 + 4. The play time
// thus ends the header and also begins the party block.
std::vector<std::uint8_t> EncodeSave(const SaveDesc& a_Save)
{
    std::vector<std::uint8_t> bytes;
    PutI32(bytes, a_Save.nVersion);
    PutText(bytes, a_Save.strName, 18);
    PutI32(bytes, a_Save.nFieldID);
    PutU32(bytes, a_Save.nPlayTime);
    PutI32(bytes, a_Save.nActor);
    for (std::int32_t nID : a_Save.ActorID)
        PutI32(bytes, nID);
    PutI32(bytes, a_Save.nFldPlayActor);
    for (std::int32_t nMember : a_Save.BtlActor)
        PutI32(bytes, nMember);
    PutI32(bytes, a_Save.nReserved);
    for (std::int32_t nPool : a_Save.RunelPool)
        PutI32(bytes, nPool);
    // The item list has a fixed length of 1024 words: a shorter list is filled up with -1, and
    // entries past 1024 are not written.
    for (size_t i = 0; i < kPartyItems; ++i)
        PutI32(bytes, i < a_Save.Items.size() ? a_Save.Items[i] : -1);
    // Neither switch block carries a count, so the vectors' lengths decide where the player's
    // place begins. SlotSave gives both 2000 entries, 8000 bytes each.
    for (const std::vector<std::int32_t>* pSwitches : {&a_Save.LocalSwitch, &a_Save.GlobalSwitch}) {
        for (std::int32_t nValue : *pSwitches)
            PutI32(bytes, nValue);
    }
    for (const std::array<float, 3>* pVector : {&a_Save.Location, &a_Save.Direction}) {
        for (float fValue : *pVector)
            PutF32(bytes, fValue);
    }
    const std::vector<std::uint8_t> characters = EncodeSaveCharacters(a_Save.Characters);
    bytes.insert(bytes.end(), characters.begin(), characters.end());
    // 1024 zero bytes, which the checksum covers too.
    bytes.resize(bytes.size() + 4 + 1020, 0);
    std::uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    // This has to follow the last change to the bytes; anything written into them later makes the
    // stored checksum wrong.
    Crc32Update(&uCrc, bytes.data(), bytes.size());
    PutU32(bytes, uCrc);
    return bytes;
}

}  // namespace datagen
