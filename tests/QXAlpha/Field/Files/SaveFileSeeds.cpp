// Seeds of sav_fuzz: a save of a field with the game's 2000 local and 2000 global switches and the
// whole character block, once as a file (an odd first byte) and once as its header and party block
// alone, which the target lays over its good save (an even first byte); a save of another version;
// and an empty file.
#include <cstdint>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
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
    for (int32_t i = 0; i < QX_SAVE_LOCAL_SWITCHES; ++i)
        save.LocalSwitch.push_back(3 * i + 1);
    for (int32_t i = 0; i < QX_SAVE_GLOBAL_SWITCHES; ++i)
        save.GlobalSwitch.push_back(-i);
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
    const std::vector<std::uint8_t> file = datagen::EncodeSave(save);
    a_rFolder.Add("file.sav", 1, file);
    // The header and the party block, before the switches.
    a_rFolder.Add("party.sav", 0, std::vector<std::uint8_t>(file.begin(), file.begin() + 26 + sizeof(QXPartyData)));
    datagen::SaveDesc old = save;
    old.nVersion = 3;
    a_rFolder.Add("old-version.sav", 1, datagen::EncodeSave(old));
    // The choice alone: an empty file.
    a_rFolder.Add("empty.sav", 1, {});
}

const FuzzSeedRegistration kRegistration("sav_fuzz", &WriteSeeds);

}  // namespace
