// The field event object: its conditions, its command table and codes outside it, the event
// cameras it cleans up, and the commands that leave the field, set switches and change character
// records and the party.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

QXEventCommand Item(int32_t a_nCode, std::initializer_list<int32_t> a_Words)
{
    QXEventCommand item{};
    item.nKind = a_nCode;
    int i = 0;
    for (const int32_t nWord : a_Words)
        item.nParam[i++] = nWord;
    return item;
}

// Takes the job asked for, freeing a field's parameter record; the job id.
int32_t TakeJob(int32_t* a_pValue = nullptr, int32_t* a_pKind = nullptr)
{
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nValue, &pParam);
    if (a_pValue != nullptr)
        *a_pValue = nValue;
    auto* pField = nJob == 31 ? static_cast<QXFieldParam*>(pParam) : nullptr;
    if (a_pKind != nullptr)
        *a_pKind = pField != nullptr ? pField->nKind : -1;
    delete pField;
    return nJob;
}

TEST_F(FieldEventTest, TheFirstTickConditionHoldsInTheFirstTickOnly)
{
    // Every tick the plan may run, it adds 1 to switch 9.
    Build("plan 0\nthen 0 1\nplan 0\nif 0\nthen 101 9 0 1\n");
    Tick(3);
    EXPECT_EQ(m_pEvent->m_pSwitch[9], 1);
}

TEST_F(FieldEventTest, SwitchConditionsCompareByTheirOperator)
{
    Build();
    m_pEvent->m_pSwitch[4] = 7;
    g_pEvent->m_pSwitch[4] = 3;
    struct TCase {
        int32_t nCode, nOp, nValue, nExpect;
    };
    const TCase cases[] = {{100, 2, 7, 1}, {100, 1, 7, 0}, {100, 6, 7, 0}, {100, 5, 3, 1},
                           {101, 0, 3, 1}, {101, 3, 7, 0}, {101, 4, 3, 1}};
    for (const TCase& c : cases) {
        QXEventCommand item = Item(c.nCode, {4, c.nOp, c.nValue});
        EXPECT_EQ(m_pEvent->CheckIf(&item), c.nExpect) << c.nCode << " op " << c.nOp << " value " << c.nValue;
    }
}

TEST_F(FieldEventTest, SwitchConditionsOutsideTheSwitchesFailTheirPrecondition)
{
    Build();
    for (const int32_t nSwitch : {-1, 2000}) {
        QXEventCommand local = Item(100, {nSwitch, 0, 0});
        EXPECT_EQ(FailedAssertion([&] { m_pEvent->CheckIf(&local); }), "nSwitch >= 0 && nSwitch < m_nSwitch");
        QXEventCommand global = Item(101, {nSwitch, 0, 0});
        EXPECT_EQ(FailedAssertion([&] { m_pEvent->CheckIf(&global); }),
                  "nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch");
    }
    QXEventCommand unknown = Item(55, {});
    EXPECT_EQ(m_pEvent->CheckIf(&unknown), 0);
}

TEST_F(FieldEventTest, ARegionHoldsACharacterWhoseHeadIsOnOrBehindAllSixPlanes)
{
    Build();
    // The head of character 0 is 50 above its feet: inside the box up to feet at 50.
    struct TCase {
        float fZ;
        int nExpect;
    };
    for (const TCase& c : {TCase{0, 1}, TCase{50, 1}, TCase{51, 0}, TCase{-60, 0}}) {
        Chr(kActor1)->SetLocation(0, 0, c.fZ);
        QXEventCommand item = Item(304, {kChr1, kRegion});
        EXPECT_EQ(m_pEvent->CheckIf(&item), c.nExpect) << "feet at " << c.fZ;
    }
    // A point exactly 0.001 in front of a plane counts as inside, a little more does not.
    QXFldRegion* pRegion = m_pDealer->FindRegion(kRegion);
    Chr(kActor1)->SetLocation(0, 0, -50);  // the head at the origin
    for (const auto& [fD, nExpect] : {std::pair{0.001f, 1}, std::pair{0.0011f, 0}}) {
        for (QXPlane& rPlane : pRegion->Plane) {
            rPlane.m_Normal = ORVVector3(1, 0, 0);
            rPlane.m_fD = fD;
        }
        QXEventCommand item = Item(304, {kChr1, kRegion});
        EXPECT_EQ(m_pEvent->CheckIf(&item), nExpect) << "n.p + d = " << fD;
    }
}

TEST_F(FieldEventTest, ARegionConditionOfAnIdBelowTheBaseIsFalseWithoutALookup)
{
    Build("plan 0\n", false);  // no characters at all: a lookup would fail
    QXEventCommand item = Item(304, {9999, kRegion});
    EXPECT_EQ(m_pEvent->CheckIf(&item), 0);
    QXEventCommand character = Item(304, {kChr1, kRegion});
    EXPECT_EQ(FailedAssertion([&] { m_pEvent->CheckIf(&character); }), "pChr != NULL");
    QXEventCommand region = Item(304, {9999, 77});
    EXPECT_EQ(FailedAssertion([&] { m_pEvent->CheckIf(&region); }), "pRegion != NULL");
}

TEST_F(FieldEventTest, TheTableHoldsEveryFieldCodeOnceInOrderWithAHandler)
{
    std::set<int32_t> expected = {4, 5, 7, 8, 9, 15, 16, 100, 101, 102, 103};
    for (int32_t nCode = 200; nCode <= 226; ++nCode) {
        if (nCode != 222)
            expected.insert(nCode);
    }
    for (int32_t nCode = 300; nCode <= 311; ++nCode)
        expected.insert(nCode);
    for (const int32_t nCode : {400, 401, 402, 403, 404, 408, 409, 410, 411})
        expected.insert(nCode);
    for (int32_t nCode = 500; nCode <= 519; ++nCode) {
        if (nCode != 517)
            expected.insert(nCode);
    }
    for (int32_t nCode = 600; nCode <= 618; ++nCode) {
        if (nCode != 615 && nCode != 617)
            expected.insert(nCode);
    }
    for (int32_t nCode = 700; nCode <= 705; ++nCode)
        expected.insert(nCode);
    for (const int32_t nCode : {800, 801, 804, 805, 807, 808, 809, 810})
        expected.insert(nCode);

    int32_t nCount = 0;
    const QXFldEvent::Command* pTable = QXFldEvent::GetCommands(&nCount);
    std::set<int32_t> found;
    for (int32_t i = 0; i < nCount; ++i) {
        EXPECT_NE(pTable[i].pHandler, nullptr) << pTable[i].nCode;
        if (i > 0) {
            EXPECT_LT(pTable[i - 1].nCode, pTable[i].nCode);
        }
        found.insert(pTable[i].nCode);
        EXPECT_EQ(QXFldEvent::FindCommand(pTable[i].nCode), &pTable[i]);
    }
    EXPECT_EQ(found, expected);
    for (const int32_t nCode : {0, 3, 6, 10, 14, 222, 405, 517, 615, 617, 802, 803, 806, 811, -1})
        EXPECT_EQ(QXFldEvent::FindCommand(nCode), nullptr) << nCode;
}

TEST_F(FieldEventTest, AnUnknownCodeStaysLiveBlocksTheWaitAndIsNotedOnce)
{
    // The plan starts code 222 twice, waits for its actions, then sets switch 3.
    Build("plan 0\nthen 0 1\nplan 1\nthen 222\nthen 222\nthen 1\nthen 100 3 1\n");
    testing::internal::CaptureStderr();
    Tick(5);
    const std::string strOut = testing::internal::GetCapturedStderr();
    EXPECT_EQ(m_pEvent->m_pSwitch[3], 0);
    EXPECT_TRUE(IsLive(0));
    EXPECT_TRUE(IsLive(1));
    EXPECT_EQ(m_pEvent->GetObject(0)->nTicks, 6);
    const size_t nAt = strOut.find("command 222");
    ASSERT_NE(nAt, std::string::npos) << strOut;
    EXPECT_EQ(strOut.find("command 222", nAt + 1), std::string::npos) << strOut;
}

TEST_F(FieldEventTest, TheEventCamerasStillListedAreRemovedWhenTheObjectDies)
{
    Build();
    QXObserver* pObserver = m_pDealer->MakeObserver();
    const QXEventCamKey keys[2] = {};
    const QXEventCamData path{4, 4, keys};
    int32_t nIDs[3] = {};
    for (int32_t& nID : nIDs)
        nID = pObserver->AddEventCam(QXEVENTCAM_WORLD, &path, nullptr, nullptr, 0, 0, 0);
    m_pEvent->AddEventCamID(nIDs[0]);
    m_pEvent->AddEventCamID(nIDs[1]);
    m_pEvent->AddEventCamID(nIDs[0]);
    m_pEvent->ForgetEventCamID(nIDs[0]);  // its command saw it finish
    EXPECT_EQ(m_pEvent->GetEventCamIDs(), std::vector<int32_t>{nIDs[1]});
    m_pDealer->DeleteEvent();
    EXPECT_EQ(pObserver->IsEventCamDone(nIDs[0]), 0);
    EXPECT_EQ(pObserver->IsEventCamDone(nIDs[1]), 1);
    EXPECT_EQ(pObserver->IsEventCamDone(nIDs[2]), 0);
}

TEST_F(FieldEventTest, JumpsEndTheFieldAndNameTheNextJob)
{
    struct TCase {
        int32_t nCode;
        std::vector<int32_t> Words;
        int32_t nJob, nValue, nKind, bLoadingFrame;
    };
    const TCase cases[] = {{4, {652}, 31, 652, QXFPK_ENTER, 0},
                           {5, {653, 11, 12}, 31, 653, QXFPK_ENTER, 1},
                           {9, {17}, 41, 17, -1, 0},
                           {16, {}, 51, 0, -1, 0}};
    for (const TCase& c : cases) {
        Build();
        m_pDealer->SetMode(2);
        const int nSlot = Start(c.nCode, c.Words);
        EXPECT_FALSE(IsLive(nSlot));
        EXPECT_EQ(m_pDealer->GetMode(), 7) << c.nCode;
        EXPECT_EQ(m_pDealer->HasLoadingFrame(), c.bLoadingFrame) << c.nCode;
        int32_t nValue = 0;
        int32_t nKind = 0;
        EXPECT_EQ(TakeJob(&nValue, &nKind), c.nJob) << c.nCode;
        EXPECT_EQ(nValue, c.nValue) << c.nCode;
        EXPECT_EQ(nKind, c.nKind) << c.nCode;
    }
    EXPECT_EQ(g_pEvent->m_pSwitch[5], 1);
    EXPECT_EQ(g_pEvent->m_pSwitch[6], 11);
    EXPECT_EQ(g_pEvent->m_pSwitch[7], 12);
}

TEST_F(FieldEventTest, ASecondJumpInTheSameTickReplacesTheFirstAndFreesItsRecord)
{
    Build("plan 0\nthen 0 1\nthen 0 2\nplan 1\nthen 4 700\nplan 1\nthen 4 701\n");
    Tick();
    int32_t nValue = 0;
    EXPECT_EQ(TakeJob(&nValue), 31);
    EXPECT_EQ(nValue, 701);  // the leak checker sees the first record freed
}

TEST_F(FieldEventTest, LocksAndTheCompassTarget)
{
    Build();
    m_pDealer->SetMode(2);
    Start(7, {});
    Start(7, {});
    EXPECT_EQ(m_pDealer->GetMode(), 6);
    Start(8, {});
    EXPECT_EQ(m_pDealer->GetEventLock(), 1);
    Start(8, {});
    EXPECT_EQ(m_pDealer->GetMode(), 2);
    EXPECT_EQ(FailedAssertion([&] { Start(15, {99}); }), "pObj != NULL");
}

TEST_F(FieldEventTest, SwitchCommandsComputeAndWrapAndLeaveADivisionByZeroAlone)
{
    Build();
    struct TCase {
        int32_t nStart, nOp, nOperand, nExpect;
    };
    const TCase cases[] = {{-7, 3, 2, -3},
                           {7, 3, -2, -3},
                           {5, 0, 4, 9},
                           {5, 1, 8, -3},
                           {6, 2, -3, -18},
                           {41, 3, 0, 41},
                           {41, 4, 2, 41},
                           {INT_MAX, 0, 1, INT_MIN},
                           {INT_MIN, 1, 1, INT_MAX},
                           {INT_MIN, 3, -1, INT_MIN},
                           {65536, 2, 65536, 0}};
    for (const TCase& c : cases) {
        m_pEvent->m_pSwitch[12] = c.nStart;
        g_pEvent->m_pSwitch[1999] = c.nStart;
        Start(101, {12, c.nOp, c.nOperand});
        Start(103, {1999, c.nOp, c.nOperand});
        EXPECT_EQ(m_pEvent->m_pSwitch[12], c.nExpect) << c.nStart << " op " << c.nOp << " " << c.nOperand;
        EXPECT_EQ(g_pEvent->m_pSwitch[1999], c.nExpect) << c.nStart << " op " << c.nOp << " " << c.nOperand;
    }
    Start(100, {3, 44});
    Start(102, {3, 45});
    EXPECT_EQ(m_pEvent->m_pSwitch[3], 44);
    EXPECT_EQ(g_pEvent->m_pSwitch[3], 45);
    EXPECT_EQ(FailedAssertion([&] { Start(100, {2000, 1}); }), "nSwitch >= 0 && nSwitch < m_nSwitch");
    EXPECT_EQ(FailedAssertion([&] { Start(103, {-1, 0, 1}); }), "nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch");
}

TEST_F(FieldEventTest, CharacterValuesAreStoredAtTheirWidth)
{
    Build();
    QXChrParam* pPrm = m_pDM->FindCharacter(2);
    pPrm->m_nAux = -32768;
    Start(800, {2, 0, 300});
    EXPECT_EQ(pPrm->m_DropType, 44);
    Start(801, {2, 1, 1, 1});
    EXPECT_EQ(pPrm->m_nAux, 32767);
    // The 8-bit value reads unsigned: 44 - 45 wraps to 255.
    Start(801, {2, 0, 1, 45});
    EXPECT_EQ(pPrm->m_DropType, 255);
    struct TCase {
        int32_t nSelector;
        int32_t QXChrParam::*pWord;
    };
    const TCase words[] = {{2, &QXChrParam::m_MaxTP}, {4, &QXChrParam::m_HPBase}, {5, &QXChrParam::m_ApocalypseGauge},
                           {6, &QXChrParam::m_Str},   {7, &QXChrParam::m_AC},     {8, &QXChrParam::m_Int},
                           {9, &QXChrParam::m_Dex}};
    for (const TCase& c : words) {
        Start(800, {2, c.nSelector, 100 + c.nSelector});
        Start(801, {2, c.nSelector, 2, 3});
        EXPECT_EQ(pPrm->*c.pWord, 3 * (100 + c.nSelector)) << c.nSelector;
    }
    Start(800, {2, 10, 70000});
    EXPECT_EQ(pPrm->m_nAdvModel, static_cast<int16_t>(70000 - 65536));
    Start(800, {2, 11, -5});
    EXPECT_EQ(pPrm->m_Word[4], -5);
    Start(800, {2, 12, 21});
    EXPECT_EQ(pPrm->m_Singi, 21);
    Start(800, {2, 13, 8});
    EXPECT_EQ(pPrm->m_TalkFace, 8);
    // A division by zero and an unknown operation or selector change nothing.
    Start(801, {2, 6, 3, 0});
    Start(801, {2, 6, 9, 5});
    EXPECT_EQ(pPrm->m_Str, 318);
    const QXChrParam before = *pPrm;
    Start(800, {2, 14, 1});
    Start(801, {2, -1, 0, 1});
    EXPECT_EQ(std::memcmp(&before, pPrm, sizeof(before)), 0);
    EXPECT_EQ(FailedAssertion([&] { Start(800, {77, 0, 1}); }), "pChrParam != NULL");
}

TEST_F(FieldEventTest, TheWaitCountNeverGoesToZeroOrBelow)
{
    Build();
    QXChrParam* pPrm = m_pDM->FindCharacter(1);
    Start(800, {1, 3, 40});
    EXPECT_EQ(pPrm->m_WTP, 40);
    Start(800, {1, 3, 0});
    Start(801, {1, 3, 1, 40});
    Start(801, {1, 3, 2, -1});
    EXPECT_EQ(pPrm->m_WTP, 40);
    Start(801, {1, 3, 3, 8});
    EXPECT_EQ(pPrm->m_WTP, 5);
}

TEST_F(FieldEventTest, RunelStonesAndAbilities)
{
    Build();
    QXChrParam* pPrm = m_pDM->FindCharacter(3);
    for (int16_t& nStone : pPrm->m_RunelStone)
        nStone = 9;
    Start(808, {3});
    for (const int16_t nStone : pPrm->m_RunelStone)
        EXPECT_EQ(nStone, 0);
    for (int32_t& nAbility : pPrm->m_Ability)
        nAbility = 1;
    pPrm->m_Ability[6] = -1;
    Start(810, {3, 55});
    EXPECT_EQ(pPrm->m_Ability[6], 55);
    Start(810, {3, 56});  // all ten used: nothing changes
    EXPECT_EQ(pPrm->m_Ability[6], 55);
}

class FieldPartyTest : public FieldEventTest {
protected:
    QXPartyData& Party(std::initializer_list<int32_t> a_Members, std::initializer_list<int32_t> a_Battle,
                       int32_t a_nPlayer)
    {
        Build();
        QXPartyData& party = m_pDealer->GetParty();
        int i = 0;
        party.m_nActor = 0;
        for (int32_t& nMember : party.m_ActorID)
            nMember = -1;
        for (const int32_t nMember : a_Members) {
            party.m_ActorID[i++] = nMember;
            party.m_nActor += nMember >= 0 ? 1 : 0;
        }
        i = 0;
        for (const int32_t nBattle : a_Battle)
            party.m_BtlActor[i++] = nBattle;
        party.m_FldPlayActor = a_nPlayer;
        return party;
    }
};

TEST_F(FieldPartyTest, AddingAMemberFillsTheFirstFreeSlotsAndAPresentOneChangesNothing)
{
    QXPartyData& party = Party({0, -1, 1}, {0, 2, -1, -1}, 0);
    Start(804, {1});
    EXPECT_EQ(party.m_nActor, 2);
    Start(804, {3});
    EXPECT_EQ(party.m_ActorID[1], 3);
    EXPECT_EQ(party.m_nActor, 3);
    EXPECT_EQ(party.m_BtlActor[2], 1);
    // With the battle order full a new member gets a member slot only.
    Start(804, {2});
    Start(804, {20});
    EXPECT_EQ(party.m_ActorID[3], 2);
    EXPECT_EQ(party.m_ActorID[4], 20);
    EXPECT_EQ(party.m_BtlActor[3], 3);
    EXPECT_EQ(party.m_nActor, 5);
    EXPECT_EQ(FailedAssertion([&] { Start(804, {77}); }), "pChrParam != NULL");
}

TEST_F(FieldPartyTest, AFullPartyFailsToTakeAnotherMember)
{
    Party({0, 1, 2, 3, 20, 21, 30}, {0, 1, 2, 3}, 0);
    EXPECT_EQ(FailedAssertion([&] { Start(804, {9}); }), "Party member add failure");
}

TEST_F(FieldPartyTest, RemovingTheOnlyBattleMemberPutsTheLowestRemainingMemberInBattleSlotZero)
{
    QXPartyData& party = Party({-1, 2, 1, 0}, {3, -1, -1, -1}, 2);
    Start(805, {0});
    EXPECT_EQ(party.m_nActor, 2);
    // Closed up: characters 2 and 1 in slots 0 and 1; the lowest of them in battle slot 0.
    EXPECT_EQ(party.m_ActorID[0], 2);
    EXPECT_EQ(party.m_ActorID[1], 1);
    EXPECT_EQ(party.m_ActorID[2], -1);
    EXPECT_EQ(party.m_BtlActor[0], 0);
    EXPECT_EQ(party.m_FldPlayActor, 1) << "not the one removed: still character 1";
}

TEST_F(FieldPartyTest, RemovingTheFieldPlayerPointsItAtTheFirstRemainingMember)
{
    QXPartyData& party = Party({0, 1, 2}, {0, 1, 2, -1}, 0);
    Start(805, {0});
    EXPECT_EQ(party.GetFieldPlayer(), 1);
    EXPECT_EQ(party.m_BtlActor[0], -1);
    EXPECT_EQ(party.m_ActorID[party.m_BtlActor[1]], 1);
    Start(805, {3});  // not a member: nothing
    EXPECT_EQ(party.m_nActor, 2);
}

// The party closes up behind a member who leaves, so members are always slots 0 to m_nActor - 1
// (what the status screen and the formation show); the battle order and the field player follow
// their members.
TEST_F(FieldPartyTest, AMemberWhoLeavesLeavesNoGap)
{
    QXPartyData& party = Party({0, 1, 2, 3}, {3, 1, 2, -1}, 2);
    Start(805, {1});
    EXPECT_EQ(party.m_nActor, 3);
    const int32_t members[MAX_PARTY_MEMBER] = {0, 2, 3, -1, -1, -1, -1};
    for (int32_t i = 0; i < MAX_PARTY_MEMBER; ++i)
        EXPECT_EQ(party.m_ActorID[i], members[i]) << i;
    EXPECT_EQ(party.m_BtlActor[0], 2);
    EXPECT_EQ(party.m_BtlActor[1], -1);
    EXPECT_EQ(party.m_BtlActor[2], 1);
    EXPECT_EQ(party.GetFieldPlayer(), 2);
}

TEST_F(FieldPartyTest, TheFieldPlayerIsFoundInEverySlotOfAGappedParty)
{
    // Two members after a removal: the second sits in slot 2, not below the member count.
    QXPartyData& party = Party({0, -1, 2}, {0, 2, -1, -1}, 0);
    Start(809, {2});
    EXPECT_EQ(party.m_FldPlayActor, 2);
}

// The data set's commands keep a game the rule takes within it: a command that would take a
// record or the party out of it changes nothing, and the warning names the command and its value
// (the data set is at fault, not the player's save). The party is characters 0 and 1; their
// records are as a save may hold them, character 0 wearing the heavy bracer (Str -22) with the
// strength to keep it on without a stone.
class FieldRuleTest : public FieldPartyTest {
protected:
    static constexpr int32_t kBracer = 90;
    static constexpr int32_t kAbility = 55;

    QXPartyData& PlayableParty()
    {
        QXPartyData& party = Party({0, 1}, {0, 1, -1, -1}, 0);
        datagen::AbilityRow ability;
        ability.nID = kAbility;
        datagen::ItemRow bracer;
        bracer.nID = kBracer;
        bracer.Word[5] = -22;
        bracer.Word[6] = 8;
        LoadTables({ability}, {bracer});
        for (const int32_t nID : {0, 1, 2, 3}) {
            QXChrParam* pPrm = m_pDM->FindCharacter(nID);
            MakePlayable(pPrm);
            pPrm->m_Str = 30;
            std::fill(std::begin(pPrm->m_RunelStone), std::end(pPrm->m_RunelStone), int16_t{6});
        }
        // Character 0's strength counts the stones of its arm's element.
        QXChrParam* pWearer = m_pDM->FindCharacter(0);
        pWearer->m_ArmType = 4;
        pWearer->m_Equip[1] = kBracer;
        EXPECT_TRUE(pWearer->EquipItem(kBracer));
        for (const int32_t nID : {0, 1, 2, 3})
            EXPECT_EQ(QXFindChrFault(*m_pDM->FindCharacter(nID)), QXCHR_USABLE) << nID;
        EXPECT_EQ(m_pDM->CheckParty(party), QXPARTY_USABLE);
        return party;
    }
};

TEST_F(FieldRuleTest, ACommandThatWouldBreakTheRuleChangesNothingAndNamesItself)
{
    struct Case {
        const char* szWhat;
        int32_t nCode;
        std::vector<int32_t> Words;
        int32_t nValue;  // the value the warning names beside the command
    };
    const Case cases[] = {
        {"an ability without a row", 810, {1, 99999}, 99999},
        {"a strength below none", 800, {1, 6, -5}, -5},
        {"a max TP of none", 801, {1, 2, 1, 30}, 0},
        {"a Singi without a row", 800, {1, 12, 21}, 21},
        {"a child Singi chosen for a character without one", 807, {1}, -1},
        {"a member the party cannot hold", 804, {kOddChr}, kOddChr},
        // Strength 2 below none without the stones, which still make up for it as it stands.
        {"the strength the bracer needs bare", 801, {0, 6, 1, 10}, -2},
    };
    MessageBoxRecorder boxes(IDOK, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        QXPartyData& party = PlayableParty();
        const QXPartyData partyBefore = party;
        std::vector<QXChrParam> before;
        for (const int32_t nID : {0, 1, 2, 3})
            before.push_back(*m_pDM->FindCharacter(nID));
        RecordedBoxes().clear();
        Start(c.nCode, c.Words);
        EXPECT_EQ(std::memcmp(&party, &partyBefore, sizeof(party)), 0);
        for (const int32_t nID : {0, 1, 2, 3})
            EXPECT_EQ(std::memcmp(m_pDM->FindCharacter(nID), &before[static_cast<size_t>(nID)], sizeof(QXChrParam)), 0)
                << nID;
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        const std::string& strText = RecordedBoxes()[0].strText;
        EXPECT_NE(strText.find("Field Command " + std::to_string(c.nCode) + " "), std::string::npos) << strText;
        EXPECT_NE(strText.find("Refused : " + std::to_string(c.nValue) + " "), std::string::npos) << strText;
    }
}

// Fault mended: the command that takes the stones out took them as if every piece came off too; a
// record wearing a piece that lowers its strength, with stones to make up for it, came out of it
// below none, and the next battle asserted on it. The rule now takes only a record whose stats
// hold with the stones out and such a piece on, so the command keeps it within the rule.
TEST_F(FieldRuleTest, TakingTheStonesOutKeepsARecordThatWearsAPieceThatLowersAStatWithinTheRule)
{
    PlayableParty();
    QXChrParam* pPrm = m_pDM->FindCharacter(0);
    const int64_t nStr = QXChrStatWide(*pPrm, QXSTAT_STRENGTH);
    Start(808, {0});
    for (const int16_t nStone : pPrm->m_RunelStone)
        EXPECT_EQ(nStone, 0);
    EXPECT_EQ(pPrm->m_Equip[1], kBracer);
    EXPECT_EQ(QXFindChrFault(*pPrm), QXCHR_USABLE);
    EXPECT_GE(QXChrStatWide(*pPrm, QXSTAT_STRENGTH), 0);
    EXPECT_LE(QXChrStatWide(*pPrm, QXSTAT_STRENGTH), nStr);

    // Stones that alone keep the strength up are no record the rule takes, nor a save the game loads.
    pPrm->m_Str -= 20;
    std::fill(std::begin(pPrm->m_RunelStone), std::end(pPrm->m_RunelStone), int16_t{15});
    EXPECT_GE(QXChrStatWide(*pPrm, QXSTAT_STRENGTH), 0);
    EXPECT_EQ(QXFindChrFault(*pPrm), QXCHR_BARE_STAT);
}

using FieldPartyDeathTest = FieldPartyTest;

TEST_F(FieldPartyDeathTest, AFieldPlayerWhoIsNoMemberEndsTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Party({0, -1, 2}, {0, 2, -1, -1}, 0);
    EXPECT_EXIT(Start(809, {3}), ::testing::ExitedWithCode(1), "Chr3");
}

}  // namespace
