// Seeds of sav_fuzz: the save of a field with the target's 4 local and 4 global switches and the
// whole character block, once as a file (an odd first byte) and once as the body the target
// completes with its version and CRC (an even first byte); a save of another version; and an
// empty file.
#include <cstdint>

#include "QXAlpha/Data/QXDataManager.h"
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Field/SaveWriter.h"

namespace {

datagen::SaveDesc Save()
{
    datagen::SaveDesc save;
    save.strName = "Seed";
    save.nFieldID = 7;
    save.nPlayTime = 3600000;
    save.nActor = 3;
    save.ActorID = {0, 3, 20, -1, -1, -1, -1};
    save.nFldPlayActor = 1;
    save.BtlActor = {1, 0, -1, 2};
    save.RunelPool = {1, 2, 3, 4, 5, 6, 7};
    save.Items = {300, 301, 302};
    save.LocalSwitch = {1, 4, 7, 10};
    save.GlobalSwitch = {0, -1, -2, -3};
    save.Location = {12.5f, -40, 3};
    save.Direction = {0.6f, -0.8f, 0};
    for (const int32_t nID : QX_SAVE_CHARACTER_IDS) {
        datagen::Character chr;
        chr.nID = nID;
        chr.strName = "Member";
        chr.nMaxTP = 20 + nID;
        chr.nHPBase = 60;
        save.Characters.push_back(chr);
    }
    return save;
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    const datagen::SaveDesc save = Save();
    a_rFolder.Add("file.sav", 1, datagen::EncodeSave(save));
    a_rFolder.Add("body.sav", 0, datagen::EncodeSave(save));
    datagen::SaveDesc old = save;
    old.nVersion = 3;
    a_rFolder.Add("old-version.sav", 1, datagen::EncodeSave(old));
    // The choice alone: an empty file.
    a_rFolder.Add("empty.sav", 1, {});
}

const FuzzSeedRegistration kRegistration("sav_fuzz", &WriteSeeds);

}  // namespace
