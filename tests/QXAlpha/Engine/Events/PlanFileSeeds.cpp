// Seeds of events_fuzz, whose first byte chooses the plan file (even) or the state file (odd): plan
// files of subroutines, waits and conditions, and a state file the event object saves of such plans
// part-way through a run, with switches and a running timer.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "orvel/Files/ORVFile.h"
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

namespace {

constexpr uint8_t kPlanFile = 0, kStateFile = 1;

const char* const kSubroutines =
    "plan 0\nthen 0 1\nthen 0 2\nplan 1\nthen 0 3\nplan 1\nthen 0 3\nplan 0\n"
    "then 70 6 1\nplan 0\nthen 0 3\n";
const char* const kWaits = "plan 0\nthen 0 1\nplan 4\nif 100 2 1 0\nthen 2 5\nthen 70 1 1\n";

// The state the event object writes of kWaits part-way through a run, with a switch set and a timer
// running.
std::vector<uint8_t> SavedState(const std::filesystem::path& a_Folder)
{
    const std::filesystem::path plans = a_Folder / "plans.tmp";
    const std::filesystem::path state = a_Folder / "state.tmp";
    datagen::WriteFileBytes(plans, datagen::AssemblePlans(kWaits));
    QXEvent event(nullptr, nullptr, 6);
    event.Create(30, 0, 3);
    CFILE* pPlans = Cfopen(plans.c_str(), "rb");
    event.LoadPlans(pPlans);
    Cfclose(pPlans);
    event.m_pSwitch[2] = 1;
    event.StartTimer(1);
    event.TickTimers();
    // Waiting in its second command, of its second run.
    QXEventPlan& rPlan = *event.GetPlan(1);
    rPlan.bRunning = rPlan.nPC = 1;
    rPlan.nRunCount = 2;
    rPlan.nWaitTarget = 5;
    CFILE* pState = Cfopen(state.c_str(), "wb");
    event.Save(pState);
    Cfclose(pState);
    event.Destroy();
    std::ifstream file(state, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::filesystem::remove(plans);
    std::filesystem::remove(state);
    return bytes;
}

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("subroutines.pln", kPlanFile, datagen::AssemblePlans(kSubroutines));
    a_rFolder.Add("waits.pln", kPlanFile, datagen::AssemblePlans(kWaits));
    a_rFolder.Add("state.sav", kStateFile, SavedState(a_rFolder.Path()));
}

const FuzzSeedRegistration kRegistration("events_fuzz", &WriteSeeds);

}  // namespace
