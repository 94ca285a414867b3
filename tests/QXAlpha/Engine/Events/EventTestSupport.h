// An event object with test conditions and actions, and plans assembled from the text form.
#pragma once

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// If kind 100: switch p0 compared with p1 by operator p2.
constexpr int TEST_IF_SWITCH = 100;
// Then kind 50: an action that frees itself at its call with ticks = p0 (p0 1: in its first tick).
constexpr int TEST_DO_FINITE = 50;
// Then kind 60: an action that never ends.
constexpr int TEST_DO_FOREVER = 60;
// Then kind 70: an action that adds p1 to switch p0 and frees itself at once.
constexpr int TEST_DO_ADD = 70;

struct ActionCall {
    int nTick;  // the test tick in which DoThen ran
    int nSlot;
    int nKind;
    int nTicks;  // the slot's ticks at the call
};

class TestEvent : public QXEvent {
public:
    TestEvent(QXGameObj2* a_pOwner = nullptr, QXGameObj2* a_pParent = nullptr) : QXEvent(a_pOwner, a_pParent, 6) {}
    ~TestEvent() override { Destroy(); }

    int CheckIf(QXEventCommand* a_pItem) override;
    int DoThen(int a_nIndex) override;

    int m_nTick = 0;
    std::vector<ActionCall> m_Calls;
};

class EventTest : public ::testing::Test {
protected:
    // Creates the object's arrays (2000 switches, 150 slots, 10 timers) and loads the plans.
    void Load(const std::string& a_strPlans);
    // Writes bytes to a file of the temporary folder and opens it for reading.
    std::string WriteFile(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes);
    // Runs a_nTicks ticks of ProcessPlans, numbering them from 1 on.
    void Tick(int a_nTicks = 1);
    // The first test tick in which an action of the kind ran, or 0.
    int FirstTickOf(int a_nKind) const;

    TempDir m_Temp;
    TestEvent m_Event;
};
