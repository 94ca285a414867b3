// Seeds of fieldevent_fuzz: the demo field's plans, and plan blocks of one group of commands each
// (plan 0 starts plan 1 on the first tick). What the target's field holds its source says: no
// character stands in it (script ids 10001 on name actors 1 on), so the commands on characters
// end at their precondition.
#include <string>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

namespace {

struct PlanSeed {
    const char* szName;
    const char* szPlan;  // plan 1
};

const PlanSeed kPlanSeeds[] = {
    {"switches.pln",
     "if 100 3 0 0\nthen 100 3 44\nthen 101 3 0 2\nthen 102 3 45\nthen 103 3 1 1\nthen 1\nthen 15 99\n"},
    {"event-lock.pln", "then 7\nthen 2 3\nthen 1\nthen 8\n"},
    {"characters.pln",
     "then 200 10001 7 -1 8 -1 1\nthen 205 10001 -3 4\nthen 207 10001 90 9 0\nthen 1\n"
     "then 209 10001 2 40 1\nthen 210 10001 50 3\nthen 213 10001\nthen 214 10001\n"},
    {"lip-sync.pln", "then 224 10001 0 1\nthen 2 10\n"},
    {"decorations.pln", "then 300 5 0 2\nthen 302 5\nthen 305 5 2 4\nthen 308 5 3 0 9\nthen 1\nthen 303 5\n"},
    {"sprites.pln", "then 402 6\nthen 408 6 3 20 1\nthen 409 6 0 90 1\nthen 410 6 50 3\nthen 1\nthen 403 6\n"},
    {"curtains.pln",
     "then 502 9 3 0 0 100\nthen 1\nthen 506 4 0\nthen 1\nthen 503 5 9 1 2 60\nthen 1\n"
     "then 507 3 1\nthen 1\nthen 515\nthen 1\nthen 516\nthen 1\n"},
    {"screen.pln", "then 518 41 42\nthen 2 2\nthen 519\nthen 1\nthen 511 12 10\nthen 512\n"},
    {"camera.pln", "then 508 10001 1 0\nthen 509 5 1 0\nthen 2 4\nthen 510\nthen 504\n"},
    {"sound.pln", "then 613 50 9\nthen 614 50\nthen 1\nthen 605 3 0 0\nthen 606 1 0\nthen 603 -1 1\n"},
    {"talk.pln", "then 700 10001 100 -1 -1 -1 1 5 -1 40\nthen 1\nthen 702 3 5\nthen 703 6\nthen 1\n"},
    {"party.pln",
     "then 800 2 0 300\nthen 801 2 1 1 1\nthen 804 2\nthen 805 1\nthen 808 3\nthen 810 0 55\n"
     "then 809 1\nthen 809 3\n"},
};

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("demo.pln", datagen::DemoFieldDesc().Plans);
    for (const PlanSeed& seed : kPlanSeeds)
        a_rFolder.Add(seed.szName, datagen::AssemblePlans(std::string("plan 0\nthen 0 1\nplan 1\n") + seed.szPlan));
}

const FuzzSeedRegistration kRegistration("fieldevent_fuzz", &WriteSeeds);

}  // namespace
