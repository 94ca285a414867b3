// The field event object's tests: a field of the test's plans with two objects and a region, the
// party's characters in actor slots, the global switches, the field menu window, and a way to run
// one command record through an action slot call by call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

constexpr int32_t kEventField = 40;
// Field objects: kFarObj at (100, 0, 30), kSideObj at (0, 50, 0).
constexpr int32_t kFarObj = 5;
constexpr int32_t kSideObj = 6;
// A region box from (-20, -20, 0) to (20, 20, 100).
constexpr int32_t kRegion = 2;
// The script ids of the two field characters the fixture places: actor ids 1 and 2 (characters 0
// and 1), at the origin and at (0, -40, 0), both facing -y.
constexpr int32_t kActor1 = 1;
constexpr int32_t kActor2 = 2;
constexpr int32_t kChr1 = QXV_FIELD_OBJ_BASE + kActor1;
constexpr int32_t kChr2 = QXV_FIELD_OBJ_BASE + kActor2;

class FieldEventTest : public FieldMenuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The field with these plans (text form), its event object with 2000 switches, 150 slots and
    // 10 timers, timer 0 started, the actor slots, and the characters unless a_bActors is false.
    QXFldEvent* Build(const std::string& a_strPlans = "plan 0\n", bool a_bActors = true);
    // One tick as the dealer runs it: the event object, then the timers.
    void Tick(int a_nTicks = 1);
    // Takes a slot for the command (code and words 1 on) in plan 0 and gives it its first call;
    // the slot index.
    int Start(int32_t a_nCode, const std::vector<int32_t>& a_Words);
    // Another call of the slot's command; 1 while it stays live afterwards.
    int Call(int a_nSlot);
    // Calls until the command ends (at most a_nLimit calls); the number of calls after the first.
    int RunOut(int a_nSlot, int a_nLimit = 1000);
    bool IsLive(int a_nSlot) { return m_pEvent->GetObject(a_nSlot)->nKind != -1; }
    QXFChr* Chr(int32_t a_nActorID) { return m_pDealer->FindActor(a_nActorID); }
    // Makes the record one the game's rule takes, as a save may hold it: a turn's TP, some HP, a
    // wait count, stats of 0, no faces, Singi, abilities or pieces.
    static void MakePlayable(QXChrParam* a_pPrm);
    // Writes the Singi table and loads it in place of the one loaded.
    void LoadSingi(const std::vector<datagen::SingiRow>& a_Rows);
    // Writes the targeting table (row 0), the ability and the item tables of these rows and loads
    // them in place of the ones loaded. The game's rule looks rows up in them; the set-up loads
    // tables of a row each that no record names.
    void LoadTables(const std::vector<datagen::AbilityRow>& a_Abilities, const std::vector<datagen::ItemRow>& a_Items);

    std::unique_ptr<MenuFldDealer> m_pDealer;
    QXFldEvent* m_pEvent = nullptr;
    std::unique_ptr<QXEvent> m_pGlobal;

private:
    std::vector<std::unique_ptr<QXEventCommand>> m_Commands;  // the records Start handed out
};
