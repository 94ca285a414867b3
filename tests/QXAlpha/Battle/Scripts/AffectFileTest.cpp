// The effect-script player's file, tables and objects: loading "EffScr\%04d.efs" and refusing a
// damaged one, the models and camera paths made before a script runs and released after it, the
// keyed lookups, the target kinds and locations, and what a player lets go of when it goes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "tests/QXAlpha/Battle/Scripts/AffectTestSupport.h"
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

// The number becomes the four digits of the script's file name, so 5 is written and read as
// 0005.efs, the name the damaged-file test looks for in each error text.
constexpr int32_t kScript = 5;

// CreateObjects parents each model to the level, so the change in this number shows how many were
// made or released. Characters from MakeHostChr are children of the level too and count as well.
int ChildCount(QXGameObj2* a_pObj)
{
    return a_pObj->m_nChild;
}

// With no rows to make, the first CreateObjects call already answers 1, so readiness says nothing
// about there being a plan to run. The first tick after Enable finds that out and asserts.
TEST_F(AffectTest, AScriptOfEmptyTablesAndNoPlansIsReadyAtOnceAndFailsItsFirstTick)
{
    datagen::EffectScript script;
    script.nCounts = {0, -3, 0, 0, -1, 0, 0};  // below 1 reads no rows
    WriteScript(kScript, script);
    QXBtlAffect* pAffect = Start(kScript);
    for (int nTable = 1; nTable <= 7; ++nTable)
        EXPECT_EQ(pAffect->GetObjCount(nTable), 0) << nTable;
    EXPECT_EQ(pAffect->m_pObjObs3, nullptr);
    EXPECT_EQ(pAffect->m_pLocation, nullptr);
    EXPECT_EQ(pAffect->m_nSwitch, 2000);
    EXPECT_EQ(pAffect->m_nObject, 150);
    EXPECT_EQ(pAffect->IsEnabled(), 0);
    EXPECT_EQ(pAffect->CreateObjects(), 1);
    pAffect->Enable();
    EXPECT_EQ(FailedAssertion([&] { Tick(); }), "m_pPlan != NULL");
    delete pAffect;
    // Start listed the player with the controller; deleting it is enough to take it off that list
    // again, with no separate call by the host.
    EXPECT_TRUE(Dealer().List.Affects.empty());
}

// CreateObjects works in stages, one per call: the first makes all three models and answers 0, the
// second loads the camera path and answers 0 again, and the third finds nothing left to make and
// answers 1. A caller has to go on until it gets the 1.
TEST_F(AffectTest, ModelsAreMadeFirstAndCameraPathsOnTheNextCall)
{
    WriteCameraPath(Work(), 41);
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_MODELS) = {{1, kBattleFigure}, {2, 331}, {3, 335}};
    script.Table(datagen::EFFECT_CAMERAS) = {{9, 41}};
    script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 0\nthen 8\n");
    WriteScript(kScript, script);
    QXBtlAffect* pAffect = Start(kScript);
    QXBLevel* pLevel = m_pDealer->GetLevel();
    const int nBefore = ChildCount(pLevel);

    EXPECT_EQ(pAffect->CreateObjects(), 0);
    EXPECT_EQ(ChildCount(pLevel), nBefore + 3);
    const int32_t nModels[] = {kBattleFigure, 331, 335};
    for (int32_t i = 0; i < 3; ++i) {
        auto* pObs3 = pAffect->FindObs3(i + 1)->Get<QXVObs3CountObj>();
        ASSERT_NE(pObs3, nullptr);
        EXPECT_EQ(pObs3->m_ID, QXOID_VOBS3_COUNT);
        EXPECT_EQ(pObs3->m_pParent, pLevel);
        EXPECT_EQ(pObs3->m_pObs3->m_pObs3Obj->nKey, nModels[i]);
        // A fresh model is held disabled, -1 being a disable without a time limit, until a command
        // of the script shows it.
        EXPECT_EQ(pObs3->GetDisableTime(), -1);
        EXPECT_EQ(pObs3->m_nLoopLimit, 0);
    }
    EXPECT_EQ(pAffect->FindCamera(9)->Param1, nullptr);
    EXPECT_EQ(pAffect->CreateObjects(), 0);
    ASSERT_NE(pAffect->FindCamera(9)->Param1, nullptr);
    EXPECT_EQ(pAffect->FindCamera(9)->Get<QXBtlCameraInfo>()->nFrameCount, 1);
    EXPECT_EQ(pAffect->CreateObjects(), 1);
    EXPECT_EQ(ChildCount(pLevel), nBefore + 3);

    pAffect->ReleaseObjects();
    EXPECT_EQ(ChildCount(pLevel), nBefore);
    EXPECT_EQ(pAffect->FindObs3(1)->Param1, nullptr);
    EXPECT_EQ(pAffect->FindCamera(9)->Param1, nullptr);
    // ReleaseObjects clears Param1 in the rows it releases, so a second call trips on the first
    // model row. The delete that follows has to cope with rows already emptied.
    EXPECT_EQ(FailedAssertion([&] { pAffect->ReleaseObjects(); }), "m_pObjObs3[ i ].Param1 != NULL");
    delete pAffect;
}

// CreateObjects answers 0 on tick 1 and 1 on tick 2, the plans start on tick 3, and the wait and
// the end bring the count to 7. Play deletes the player itself, so pAffect must not be used
// afterwards.
TEST_F(AffectTest, AScriptThatEndsIsReleasedByItsOwnerAndLeavesNothing)
{
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_MODELS) = {{1, kBattleFigure}};
    script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 0\nthen 2 3\nthen 8\n");
    WriteScript(kScript, script);
    QXBLevel* pLevel = m_pDealer->GetLevel();
    const int nBefore = ChildCount(pLevel);
    TestAffectChr& owner = MakeHostChr(0, QXBT_PARTY, 1);
    QXBtlAffect* pAffect = Start(kScript, &owner);
    EXPECT_EQ(pAffect->m_pParent, &owner);
    EXPECT_EQ(owner.GetAffectList(), std::vector<QXBtlAffect*>{pAffect});
    EXPECT_TRUE(Dealer().List.Affects.empty());
    // Ready on the second call, plans from the tick after, a wait of three ticks, then the end.
    EXPECT_EQ(Play(pAffect), 7);
    EXPECT_TRUE(owner.GetAffectList().empty());
    EXPECT_EQ(ChildCount(pLevel), nBefore + 1);  // the owner itself
}

// One CreateObjects call is enough, since the first makes the models. Deleting the level's
// children then reaches the owner last, and its player has to notice that the models in its rows
// are gone.
TEST_F(AffectTest, AnOwnerDeletedWithItsLevelFindsItsPlayersModelsGoneAlready)
{
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_MODELS) = {{1, kBattleFigure}, {2, 331}};
    script.Plans = datagen::ParsePlans("plan 0\n");
    WriteScript(kScript, script);
    TestAffectChr& owner = MakeHostChr(0, QXBT_PARTY, 1);
    QXBtlAffect* pAffect = Start(kScript, &owner);
    EXPECT_EQ(pAffect->CreateObjects(), 0);
    // The models are the level's newest children: the level deletes them before the owner, whose
    // player must not delete them again.
    QXBLevel* pLevel = m_pDealer->GetLevel();
    // The last model made heads the list, so new children go in at the front and the owner, made
    // earlier, lies behind both models.
    EXPECT_EQ(pLevel->m_pChildHead, static_cast<QXGameObj2*>(pAffect->FindObs3(2)->Get<QXVObs3CountObj>()));
    pLevel->DeleteChildren();
    EXPECT_EQ(pLevel->m_nChild, 0);
}

// Key 4 appears twice in each table with different values, so a lookup that took the last match
// would give 2 instead of 100 times the table number. Key 5 is in no table and has to give null.
TEST_F(AffectTest, EveryLookupFindsTheFirstRowOfItsKey)
{
    datagen::EffectScript script;
    for (int nTable = 1; nTable <= 6; ++nTable)
        script.Tables[static_cast<size_t>(nTable - 1)] = {{4, 100 * nTable}, {7, 1}, {4, 2}};
    script.Locations = {{4, 0, 0, 0, {1, 0, 0}}, {4, 1, 1, 1, {2, 0, 0}}};
    script.Plans = datagen::ParsePlans("plan 0\n");
    WriteScript(kScript, script);
    QXBtlAffect* pAffect = Start(kScript);
    using Find = std::function<QXAffectObjRef*(int32_t)>;
    const std::pair<int, Find> lookups[] = {
        {1, [&](int32_t k) { return pAffect->FindObjExtra1(k); }}, {2, [&](int32_t k) { return pAffect->FindObs3(k); }},
        {3, [&](int32_t k) { return pAffect->FindMov(k); }},       {5, [&](int32_t k) { return pAffect->FindChr(k); }},
        {6, [&](int32_t k) { return pAffect->FindCamera(k); }},
    };
    for (const auto& [nTable, find] : lookups) {
        EXPECT_EQ(pAffect->GetObjCount(nTable), 3);
        ASSERT_NE(find(4), nullptr) << nTable;
        EXPECT_EQ(find(4)->Value, 100 * nTable);
        EXPECT_EQ(find(7)->Value, 1);
        EXPECT_EQ(find(5), nullptr);
    }
    // Table 4 has no entry in the lookups above, so its first row is read from the array directly:
    // 100 * 4 gives 400.
    EXPECT_EQ(pAffect->m_pObjExtra4[0].Value, 400);
    ASSERT_NE(pAffect->FindLocation(4), nullptr);
    EXPECT_EQ(pAffect->FindLocation(4)->Offset.x, 1.0f);
    EXPECT_EQ(pAffect->FindLocation(8), nullptr);
    delete pAffect;
}

// Within each row target, base mode and height mode differ, 3, 1, 2 and 2, 0, 1, so a loader that
// swapped two of them would fail. The second row also checks the step from row to row and negative
// offsets.
TEST_F(AffectTest, LocationRowsKeepEveryFieldApart)
{
    datagen::EffectScript script;
    script.Locations = {{4, 3, 1, 2, {5, 6, 7}}, {9, 2, 0, 1, {-1, -2, -3}}};
    script.Plans = datagen::ParsePlans("plan 0\n");
    WriteScript(kScript, script);
    QXBtlAffect* pAffect = Start(kScript);
    ASSERT_EQ(pAffect->GetLocationCount(), 2);
    struct Case {
        int32_t nKey, nTarget, nBase, nHeight;
        ORVVector3 vOffset;
    };
    for (const Case& c : {Case{4, 3, 1, 2, {5, 6, 7}}, Case{9, 2, 0, 1, {-1, -2, -3}}}) {
        const QXAffectLocation* pRow = pAffect->FindLocation(c.nKey);
        ASSERT_NE(pRow, nullptr) << c.nKey;
        EXPECT_EQ(pRow->Target, c.nTarget) << c.nKey;
        EXPECT_EQ(pRow->BaseMode, c.nBase) << c.nKey;
        EXPECT_EQ(pRow->HeightMode, c.nHeight) << c.nKey;
        EXPECT_EQ(pRow->Offset, c.vOffset) << c.nKey;
    }
    delete pAffect;
}

// Each case starts from a sound script, spoils it, and expects an error that gives both the kind
// of damage and the file. All seven counts must read 0 afterwards, since the refused player is
// still destroyed at the end of the round.
TEST_F(AffectTest, ADamagedFileIsRefusedNamingIt)
{
    struct Case {
        const char* szWhat;
        std::function<void(datagen::EffectScript&)> damage;
        int nSize;  // 0 as written, above 0 the bytes kept, below 0 the bytes cut off the end
        const char* szError;
    };
    const Case cases[] = {
        {"rows missing", [](datagen::EffectScript& s) { s.nCounts[0] = 100; }, 0, "A table's rows do not fit"},
        {"huge count", [](datagen::EffectScript& s) { s.nCounts[5] = 0x7fffffff; }, 0, "A table's rows do not fit"},
        {"locations", [](datagen::EffectScript& s) { s.nCounts[6] = 20; }, 0, "The location rows do not fit"},
        {"short header", [](datagen::EffectScript&) {}, 18, "Effect Script File Error"},
        {"model row cut",
         [](datagen::EffectScript& s) {
             s.Table(datagen::EFFECT_MODELS) = {{1, kBattleFigure}};
         },
         22, "Effect Script File Error"},
        {"plans cut", [](datagen::EffectScript&) {}, -30, "Event Plan Error"},
    };
    for (const Case& c : cases) {
        datagen::EffectScript script;
        script.Table(datagen::EFFECT_MOVIES) = {{1, 2}};
        script.Locations = {{1, 0, 0, 0, {0, 0, 0}}};
        script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 0\nthen 8\n");
        // Counts are spoiled before encoding, so the file claims more rows than it holds; cutting
        // is done on the encoded bytes. With nSize 18 the first 18 bytes stay, with -30 the last
        // 30 go.
        c.damage(script);
        std::vector<uint8_t> bytes = datagen::EncodeEffectScript(script);
        if (c.nSize != 0)
            bytes.resize(c.nSize > 0 ? static_cast<size_t>(c.nSize) : bytes.size() - static_cast<size_t>(-c.nSize));
        datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, kScript, bytes);
        // A refused file keeps no table: the player goes without touching a row.
        QXBtlAffect affect(m_pDealer.get(), nullptr, QXOID_BTLAFFECT);
        const std::string strError = SystemErrorText([&] { affect.Load(kScript); });
        for (int nTable = 1; nTable <= 7; ++nTable)
            EXPECT_EQ(affect.GetObjCount(nTable), 0) << c.szWhat << " " << nTable;
        EXPECT_NE(strError.find(c.szError), std::string::npos) << c.szWhat << ": " << strError;
        EXPECT_NE(strError.find("0005.efs"), std::string::npos) << c.szWhat << ": " << strError;
    }
    QXBtlAffect affect(m_pDealer.get(), nullptr, QXOID_BTLAFFECT);
    EXPECT_NE(SystemErrorText([&] { affect.Load(6); }).find("File Open Error"), std::string::npos);
}

// The owner's command record and the controller's are filled differently, so the same kind shows
// which one was asked: kind 0 is the caster for one player and the ally for the other.
TEST_F(AffectTest, TargetKindsAreAskedOfTheOwnerCharacterElseOfTheController)
{
    WritePlans(kScript, "plan 0\n");
    TestAffectChr& caster = MakeHostChr(0, QXBT_PARTY, 1);
    TestAffectChr& ally = MakeHostChr(1, QXBT_PARTY, 2);
    TestAffectChr& foe = MakeHostChr(2, QXBT_ENEMY, 3);
    // Targets and friends are held as serials, not as indexes: 3 is the foe's serial, and the 2
    // below is the ally's.
    caster.GetCommandWorkInfo().Target[0] = 3;
    caster.GetCommandWorkInfo().nTarget = 1;
    Dealer().Command.Friendly[0] = 2;
    Dealer().Command.nFriendly = 1;
    QXBtlAffect* pMine = Start(kScript, &caster);
    QXBtlAffect* pEnd = Start(kScript);
    QXBChr* pChr[QXBtlAffect::MAX_TARGETS] = {};
    EXPECT_EQ(pMine->GetTargets(0, pChr, 64), 1);
    EXPECT_EQ(pChr[0], &caster);
    EXPECT_EQ(pMine->GetTargets(2, pChr, 64), 1);
    EXPECT_EQ(pChr[0], &foe);
    EXPECT_EQ(pEnd->GetTargets(0, pChr, 64), 1);
    EXPECT_EQ(pChr[0], &ally);
    // The controller's record has no target, so kind 2, the first target, gives -1 and not an
    // empty result of 0.
    EXPECT_EQ(pEnd->GetTargets(2, pChr, 64), -1);
    delete pMine;
    delete pEnd;
}

// A location is a base point, plus the row's offset turned by the character's facing, plus a rise.
// Base mode 0 takes the present place (130, 40), 1 the saved one (100, 0); height mode 0 adds
// nothing, 1 half of fHead, 2 all of it.
TEST_F(AffectTest, ALocationTurnsWithItsCharacterAndRisesByItsHeightMode)
{
    TestAffectChr& chr = MakeHostChr(0, QXBT_PARTY, 1, {100, 0, 0});
    // The place is saved before the character moves on, since both base modes would give the same
    // point otherwise.
    chr.SavePosition();
    chr.SetLocation(130, 40, 0);
    chr.SetFacing(1.5707964f);  // a quarter turn
    const ORVVector3 vTurned = chr.GetFacingMatrix() * ORVVector3(10, 0, 0);
    // The expected points below are built with this same matrix, so one that turned nothing could
    // pass unseen; the quarter turn has to carry most of the 10 onto the y axis.
    ASSERT_GT(std::abs(vTurned.y), 9.0f);  // the facing turns the offset off the x axis
    const float fHead = chr.GetHeightOffset().z;
    ASSERT_GT(fHead, 0.0f);
    struct Case {
        int32_t nBase, nHeight;
        ORVVector3 vExpected;
    };
    const Case cases[] = {
        {0, 0, ORVVector3(130, 40, 0) + vTurned},
        {0, 1, ORVVector3(130, 40, fHead / 2) + vTurned},
        {1, 2, ORVVector3(100, 0, fHead) + vTurned},
    };
    for (const Case& c : cases) {
        QXAffectLocation row;
        row.BaseMode = c.nBase;
        row.HeightMode = c.nHeight;
        row.Offset = ORVVector3(10, 0, 0);
        const ORVVector3 vAt = QXBtlAffect::CalcLocation(row, &chr);
        EXPECT_NEAR(vAt.x, c.vExpected.x, 1e-3f) << c.nBase << c.nHeight;
        EXPECT_NEAR(vAt.y, c.vExpected.y, 1e-3f) << c.nBase << c.nHeight;
        EXPECT_NEAR(vAt.z, c.vExpected.z, 1e-3f) << c.nBase << c.nHeight;
    }
    QXAffectLocation bad;
    bad.BaseMode = 2;
    EXPECT_EQ(FailedAssertion([&] { QXBtlAffect::CalcLocation(bad, &chr); }), "0");
    bad.BaseMode = 0;
    bad.HeightMode = 3;
    EXPECT_EQ(FailedAssertion([&] { QXBtlAffect::CalcLocation(bad, &chr); }), "0");
}

// The player clears up from two records, its camera ids and its memory blocks. Deleting it stops
// the cameras still in the first and frees the blocks still in the second.
TEST_F(AffectTest, APlayerGoingStopsTheCamerasStillPlayingAndFreesItsBlocks)
{
    WritePlans(kScript, "plan 0\n");
    WriteCameraPath(Work(), 41);
    const std::unique_ptr<QXBtlCameraInfo> pPath = QXBtlCommon::LoadCamera(41);
    const QXEventCamData data = pPath->GetData();
    const ORVVector3 vAt(0, 0, 0);
    QXObserver& observer = Dealer().Observer;
    const int32_t nPlaying = observer.AddEventCam(0, &data, &vAt, nullptr, 0, 0, 0);
    const int32_t nFinished = observer.AddEventCam(0, &data, &vAt, nullptr, 0, 0, 0);
    QXBtlAffect* pAffect = Start(kScript);
    pAffect->AddCamID(nPlaying);
    pAffect->AddCamID(nFinished);
    pAffect->RemoveCamID(nFinished);  // its own camera has finished; the manager's entry stays
    auto* pChrs = pAffect->AddAlloc(QXAAT_CHARACTERS, std::make_unique<QXBChr*[]>(4), 1);
    pAffect->AddAlloc(QXAAT_VECTOR, std::make_unique<ORVVector3>(1, 2, 3), 0);
    auto* pDone = pAffect->AddAlloc(QXAAT_DATA, std::make_unique<uint8_t[]>(16), 0);
    pAffect->RemoveAlloc(pDone);
    pAffect->RemoveAlloc(pDone);  // no longer held: nothing
    EXPECT_EQ(pAffect->m_AllocList.size(), 2u);
    EXPECT_EQ(pAffect->m_AllocList[0].pData, pChrs);
    delete pAffect;  // the sanitizer sees the blocks freed
    EXPECT_EQ(observer.IsEventCamDone(nPlaying), 1);
    // 0 means the manager still has this camera running, which shows that RemoveCamID only made
    // the player forget it.
    EXPECT_EQ(observer.IsEventCamDone(nFinished), 0);
    observer.ClearEventCams();
}

}  // namespace
