// Seeds of fld_fuzz: the demo field and the demo battle stage, and a field with records in every
// section (water and an event camera among them); each with and without the byte that makes the
// target load the event plans too (it does for inputs of odd length).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

namespace {

datagen::FieldDesc EveryRecord()
{
    datagen::FieldDesc field;
    field.nLevelID = 3;
    field.nPlayBookID = 12;
    field.strName = "Seed";
    field.Lights.emplace_back();
    for (int32_t i = 0; i < 2; ++i) {
        datagen::FieldActor actor;
        actor.nActorID = 1 + i;
        actor.nCharID = i;
        actor.Pos = {10.0f * static_cast<float>(i), 0, 0};
        actor.Block[1] = static_cast<int16_t>(i);
        field.Actors.push_back(actor);
        datagen::FieldObject obj;
        obj.nID = 5 + i;
        obj.nKind = i == 0 ? 3 : 11;
        obj.Pos = {0, 50, 0};
        field.Objects.push_back(obj);
    }
    datagen::FieldCCTV cctv;
    cctv.nKey = 1;
    cctv.Corner = datagen::FieldBox({-10, -20, -30}, {10, 20, 30});
    field.CCTVs.push_back(cctv);
    datagen::FieldRegion region;
    region.nID = 2;
    region.Corner = datagen::FieldBox({-20, -20, 0}, {20, 20, 100});
    field.Regions.push_back(region);
    datagen::FieldEventCam cam;
    cam.nID = 4;
    cam.Samples.resize(3);
    field.EventCams.push_back(cam);
    field.Waters.push_back(datagen::FlatWater(3, 2, 10, 5));
    field.Plans = datagen::AssemblePlans("plan 0\nthen 0 1\nplan 2\nif 100 7 0 0\nthen 100 7 1\n");
    return field;
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    const std::pair<std::string, datagen::FieldDesc> fields[] = {
        {"demo", datagen::DemoFieldDesc()}, {"stage", datagen::DemoBattleStageDesc()}, {"records", EveryRecord()}};
    for (const auto& [strName, field] : fields) {
        std::vector<uint8_t> bytes = datagen::EncodeField(field);
        a_rFolder.Add(strName + (bytes.size() % 2 == 0 ? ".fld" : "-plans.fld"), bytes);
        bytes.push_back(0);
        a_rFolder.Add(strName + (bytes.size() % 2 == 0 ? ".fld" : "-plans.fld"), bytes);
    }
}

const FuzzSeedRegistration kRegistration("fld_fuzz", &WriteSeeds);

}  // namespace
