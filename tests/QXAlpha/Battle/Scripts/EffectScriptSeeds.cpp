// Seeds of efs_fuzz: effect scripts without models or camera paths (those the target runs), each
// plan text one group of commands (plan 1 on), and one script with rows in the tables the target
// loads.
#include <string>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"

namespace {

struct PlanSeed {
    const char* szName;
    const char* szPlans;  // plan 1 on, which plan 0 starts
};

// Target kind 15 names nobody, the only kind the target's controller answers.
const PlanSeed kPlanSeeds[] = {
    {"switches.efs", "then 100 3 7\nthen 101 3 2 4\nthen 104 5 10\nthen 102 7 1\nthen 103 7 0 2\nthen 8\n"},
    {"waits.efs", "then 2 8\nthen 800 15 1\nthen 2 20\nthen 1\nthen 8\n"},
    {"subscript.efs", "then 4 1\nthen 1\nthen 8\n"},
    {"characters.efs",
     "then 200 15 3\nthen 205 15 10 0 0 5\nthen 207 15 90 4\nthen 209 15 1 50 4\n"
     "then 210 15 120 4\nthen 213 15\nthen 214 15\nthen 1\nthen 8\n"},
    {"level.efs", "then 700\nthen 2 3\nthen 701\nthen 8\n"},
    {"curtains.efs",
     "then 502 3 4 0 0 100\nthen 1\nthen 506 4 0\nthen 1\nthen 503 5 9 1 2 60\nthen 1\n"
     "then 507 3 1\nthen 1\nthen 515\nthen 1\nthen 516\nthen 1\nthen 8\n"},
    {"fog.efs", "then 511 0 10\nthen 512\nthen 8\n"},
    {"ends-twice.efs", "then 0 2\nthen 8\nplan 1\nthen 8\n"},
    {"music.efs", "then 605 3 0\nthen 606 0\nthen 607 4 1 2\nthen 608 1 2\nthen 1\nthen 8\n"},
};

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    for (const PlanSeed& seed : kPlanSeeds) {
        datagen::EffectScript script;
        script.Plans = datagen::ParsePlans(std::string("plan 0\nthen 0 1\nplan 1\n") + seed.szPlans);
        a_rFolder.Add(seed.szName, datagen::EncodeEffectScript(script));
    }
    // Rows in the tables the target loads without the object manager, and conditions on switches.
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_EXTRA1) = {{1, 10}, {2, 20}};
    script.Table(datagen::EFFECT_EXTRA4) = {{3, 30}};
    script.Table(datagen::EFFECT_CHARACTERS) = {{4, 0}, {5, 1}};
    script.Locations = {{1, 15, 0, 0, {0, 0, 0}}, {2, 15, 1, 1, {10, -5, 2.5f}}};
    script.Plans = datagen::ParsePlans(
        "plan 0\nthen 0 1\nthen 0 2\nplan 1\nif 100 3 0 0\nthen 204 15 1 6\nthen 206 15 2 3\nthen 100 3 1\n"
        "plan 2\nif 100 3 0 1\nthen 8\n");
    a_rFolder.Add("tables.efs", datagen::EncodeEffectScript(script));
}

const FuzzSeedRegistration kRegistration("efs_fuzz", &WriteSeeds);

}  // namespace
