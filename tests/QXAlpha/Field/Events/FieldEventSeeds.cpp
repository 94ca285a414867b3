// Seeds of fieldevent_fuzz: the demo field's plans, and plan blocks of one group of commands each
// (plan 0 starts plan 1 on the first tick). What the target's field holds FuzzField.h says: the
// characters stand at script ids 10001 and 10002 (actor ids 1 and 2), the object records are 5 to
// 9 (7 to 9 placed sounds), camera zones 4 and 5, event camera paths 3 and 4, music 5 and 6, sound
// 7 and voice 8. The "-limits" seeds give the words that count, scale, time or measure a volume
// the int32 limits and -1; a command that refuses its word ends the run, so each such command
// comes last in its seed or waits no longer than a few ticks.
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
    {"event-camera.pln",
     "then 500 3 5 -1\nthen 1\nthen 500 3 2 10002\nthen 500 4 0 -1\nthen 1\nthen 500 4 -1 10001\nthen 2 3\n"
     "then 500 9 1 -1\n"},
    {"fixed-camera.pln",
     "then 501 4 2 1 9999 1 0\nthen 2 3\nthen 501 5 0 3 10002 1 1\nthen 2 3\nthen 504\nthen 501 4 1 0 10001 0 0\n"
     "then 2 3\nthen 510\nthen 501 7 1 1 9999 1 0\n"},
    {"looks.pln",
     "then 508 10002 0 1\nthen 508 10001 2 0\nthen 508 10002 1 0\nthen 1\nthen 509 6 0 1\nthen 509 5 1 0\n"
     "then 1\nthen 510\nthen 504\nthen 509 7 2 0\nthen 508 10003 1 0\n"},
    {"camera-limits.pln",
     "then 501 5 2147483647 2147483647 10002 2147483647 2147483647\nthen 2 2\n"
     "then 501 4 -2147483648 -2147483648 10001 -2147483648 -2147483648\nthen 2 2\n"
     "then 501 5 -1 -1 9999 -1 -1\nthen 2 2\nthen 500 3 2147483647 -1\nthen 2 2\nthen 500 4 -2147483648 10002\n"
     "then 2 2\nthen 508 10002 2147483647 -2147483648\nthen 509 5 -1 2147483647\nthen 2 2\n"},
    {"sound.pln", "then 613 50 9\nthen 614 50\nthen 1\nthen 605 5 0 0\nthen 606 1 0\nthen 603 -1 1\n"},
    {"sounds.pln",
     "then 602 7 2 2\nthen 602 7 5 -1\nthen 603 7 1\nthen 1\nthen 614 50\nthen 604 8 1\nthen 1\nthen 600 8\n"
     "then 2 2\nthen 618 7 2 9\nthen 618 8 5 0\nthen 1\nthen 601 7\nthen 601 9\nthen 600 7\nthen 2 2\n"
     "then 618 5 2 3\n"},
    {"music.pln",
     "then 605 5 0 0\nthen 607 6 1 0\nthen 1\nthen 613 50 9\nthen 1\nthen 606 1 0\nthen 608 1 0\nthen 1\n"
     "then 616 5 1\nthen 616 6 -1\nthen 1\nthen 605 6 0 0\nthen 606 0 0\nthen 608 0 0\n"},
    {"music-fades.pln", "then 605 5 0 0\nthen 607 6 1 0\nthen 1\nthen 605 6 1 0\nthen 607 5 1 2\nthen 2 20\n"},
    {"master-volume.pln", "then 610 1 0\nthen 1\nthen 609 1 1\nthen 1\nthen 609 0 0\nthen 611\nthen 2 5\n"},
    {"master-volume-2.pln", "then 610 1 3\nthen 1\nthen 612 4\nthen 1\nthen 609 1 3\nthen 2 5\nthen 610 1 2\n"},
    {"volume-limits.pln",
     "then 605 5 0 0\nthen 613 2147483647 3\nthen 1\nthen 613 -2147483648 0\nthen 1\nthen 613 -1 1\nthen 1\n"
     "then 614 2147483647\nthen 614 -2147483648\nthen 614 -1\nthen 604 8 1\nthen 609 1 -2147483648\n"
     "then 610 1 2147483647\nthen 2 2\nthen 609 1 2147483647\nthen 2 2\nthen 605 6 -1 -2147483648\n"
     "then 607 6 2147483647 2147483647\nthen 2 2\nthen 606 -1 2147483647\nthen 608 2147483647 -1\n"},
    {"fade-limits.pln",
     "then 605 5 0 0\nthen 613 50 2147483647\nthen 2 2\nthen 612 2147483647\nthen 2 2\nthen 613 -1 2147483646\n"
     "then 2 2\nthen 612 2147483646\nthen 2 2\nthen 612 -2147483648\n"},
    {"sound-limits.pln",
     "then 602 7 1 2147483647\nthen 603 7 2147483647\nthen 2 2\nthen 618 7 1 2147483647\nthen 2 2\n"
     "then 618 9 5 2147483646\nthen 2 2\nthen 604 8 2147483647\nthen 2 2\nthen 616 5 2147483647\nthen 2 2\n"
     "then 618 9 2 -1\n"},
    {"sound-refused.pln", "then 602 7 2 -2147483648\n"},
    {"voice-refused.pln", "then 604 8 -1\n"},
    {"move-refused.pln", "then 618 7 2 -2147483648\n"},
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
