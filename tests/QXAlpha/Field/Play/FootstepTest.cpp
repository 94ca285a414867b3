// Footsteps: the player's two walk files fill the field's footstep table, and a model's footstep
// event plays the sound of its entry on the field's floor under the model.
#include <gtest/gtest.h>

#include <vector>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Play/FieldSoundTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/WalkWriter.h"

namespace {

constexpr int32_t kAnim = 1;
// Characters: 0 walks with file 12 only, 1 with 12 and 13, 2 with none, 3 with the missing 14.
constexpr int32_t kWalk12 = 12;
constexpr int32_t kWalk13 = 13;
constexpr int32_t kWalkMissing = 14;
// The footstep entry the walk act's event names.
constexpr uint32_t kStepEntry = 5;
// Entry 5 on floor 3 (the second file's entry 1), and entry 2 on floor 0.
constexpr int32_t kStepSound = 2000 + 30 + 1;
constexpr int32_t kFloorZeroSound = 1000 + 2;

// Walk file a_nBase: the sound of floor f, entry e is a_nBase + 10 f + e.
datagen::WalkTable WalkTable(int32_t a_nBase)
{
    datagen::WalkTable table{};
    for (int f = 0; f < 9; ++f) {
        for (int e = 0; e < 4; ++e)
            table[f][e] = a_nBase + 10 * f + e;
    }
    return table;
}

class FootstepTest : public FieldSoundTest {
protected:
    void SetUp() override
    {
        FieldSoundTest::SetUp();
        std::vector<datagen::Character> characters = TestCharacters();
        characters[0].Word[2] = kWalk12;
        characters[1].Word[2] = kWalk12;
        characters[1].Word[3] = kWalk13;
        characters[3].Word[2] = kWalkMissing;
        MakeDataManager(characters);
        datagen::WriteDataFile(Work(), datagen::WALK_FILE, kWalk12, datagen::EncodeWalkFile(WalkTable(1000)));
        datagen::WriteDataFile(Work(), datagen::WALK_FILE, kWalk13, datagen::EncodeWalkFile(WalkTable(2000)));
        // The figure's walk act sends footstep entry 5 at its second key (frame 4 of 8).
        datagen::ModelFile figure = datagen::BoxModel(5, -1);
        for (uint32_t nAct : {100u, 101u, 102u})
            figure.Acts.push_back(PlainAct(nAct, kAnim, 2, 4, kActLength));
        figure.Acts[1].Events = {Event(1, 11, {kStepEntry})};
        WriteModel(kFigureModel, figure);
        WriteSound(kStepSound);
        WriteSound(kFloorZeroSound);
    }
    void TearDown() override
    {
        m_pDealer.reset();
        FieldSoundTest::TearDown();
    }
    QXFChr& MakePlayer(int32_t a_nChrID)
    {
        m_pDealer = std::make_unique<SoundFldDealer>();
        return *m_pDealer->AddPlayer(a_nChrID, ORVVector3(0, 0, 0));
    }
    static std::vector<QXVSnd3OnceObj*> Steps(QXGameObj2& a_rModel)
    {
        std::vector<QXVSnd3OnceObj*> out;
        for (QXGameObj2* p = a_rModel.m_pChildHead; p != nullptr; p = p->m_pNext)
            if (p->m_ID == QXOID_SND3_ONCE)
                out.push_back(dynamic_cast<QXVSnd3OnceObj*>(p));
        return out;
    }
    void Run(int a_nTicks)
    {
        for (int i = 0; i < a_nTicks; ++i)
            m_pDealer->GetRemote()->ProcessTree();
    }

    std::unique_ptr<SoundFldDealer> m_pDealer;
};

TEST_F(FootstepTest, TheFirstWalkFileFillsEntriesZeroToThreeAndTheSecondFourToSeven)
{
    struct TCase {
        int32_t nChrID;
        int32_t nFirst;   // base of entries 0 to 3, -1 none
        int32_t nSecond;  // base of entries 4 to 7, -1 none
    };
    const TCase cases[] = {{0, 1000, -1}, {1, 1000, 2000}, {2, -1, -1}};
    for (const TCase& c : cases) {
        MakePlayer(c.nChrID);
        m_pDealer->LoadWalkSounds();
        const QXFootstepTable& rTable = m_pDealer->GetFootsteps();
        for (int32_t f = 0; f < 9; ++f) {
            for (int32_t e = 0; e < 8; ++e) {
                const int32_t nBase = e < 4 ? c.nFirst : c.nSecond;
                const int32_t nExpect = nBase == -1 ? -1 : nBase + 10 * f + e % 4;
                EXPECT_EQ(rTable.Sound(f, e), nExpect) << "character " << c.nChrID << " floor " << f << " entry " << e;
            }
        }
        m_pDealer.reset();
    }
}

TEST_F(FootstepTest, AMissingWalkFileIsTheFileLayersOpenError)
{
    MakePlayer(3);
    std::string strText;
    try {
        m_pDealer->LoadWalkSounds();
    } catch (const SystemError& e) {
        strText = e.GetText();
    }
    EXPECT_NE(strText.find("File Open Error : Walk\\0014.wlk"), std::string::npos) << strText;
}

// The figure walks: its footstep event plays entry 5 of the field's floor under the model, once per
// pass of the act; the step plays on while the model walks and ends when it stops walking.
TEST_F(FootstepTest, AWalkingModelsFootstepPlaysItsEntryOnTheFieldsFloorUnderTheModel)
{
    QXFChr& player = MakePlayer(1);
    m_pDealer->LoadWalkSounds();
    m_pDealer->SetCurFloor(3);
    player.PlayMotion(QX_ACT_WALK, -1);
    QXVObs3Obj& model = *player.GetModel();
    Run(3);
    EXPECT_TRUE(Steps(model).empty());
    Run(1);  // frame 4: the event
    g_Fake.nSampleStatus = SMP_PLAYING;
    std::vector<QXVSnd3OnceObj*> steps = Steps(model);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0]->m_pSndObj->nKey, kStepSound);
    EXPECT_EQ(steps[0]->GetLoopCount(), 1);
    EXPECT_EQ(steps[0]->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 1u);

    Run(3);
    EXPECT_EQ(Steps(model).size(), 1u) << "heard on while the model walks";
    player.PlayMotion(QX_ACT_STAND, -1);
    Run(1);
    EXPECT_TRUE(Steps(model).empty()) << "ends with the walk";
}

TEST_F(FootstepTest, EntriesNoWalkFileFilledAndEntriesOutsideTheTablePlayNothing)
{
    QXFChr& player = MakePlayer(0);  // entries 4 to 7 unfilled
    m_pDealer->LoadWalkSounds();
    QXVObs3Obj& model = *player.GetModel();
    for (int32_t nEntry : {4, 7, 8, -1, 1000})
        m_pDealer->PlayFootstep(nEntry, &model);
    EXPECT_TRUE(Steps(model).empty());
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 0u);

    // The walk act's entry 5 is unfilled too: the walk is silent.
    player.PlayMotion(QX_ACT_WALK, -1);
    Run(10);
    EXPECT_TRUE(Steps(model).empty());
}

TEST_F(FootstepTest, ANegativeFloorPlaysFloorZeroAndAFloorAboveEightIsAFailedPrecondition)
{
    QXFChr& player = MakePlayer(0);
    m_pDealer->LoadWalkSounds();
    QXVObs3Obj& model = *player.GetModel();
    m_pDealer->SetCurFloor(-3);
    m_pDealer->PlayFootstep(2, &model);
    EXPECT_EQ(m_pDealer->GetCurFloor(), 0);
    ASSERT_EQ(Steps(model).size(), 1u);
    EXPECT_EQ(Steps(model)[0]->m_pSndObj->nKey, kFloorZeroSound);

    m_pDealer->SetCurFloor(9);
    EXPECT_EQ(FailedAssertion([&] { m_pDealer->PlayFootstep(2, &model); }), "m_nCurFloor < 9");
}

}  // namespace
