// The act block of a model file: keys with their closing key, events by key, copies.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Act.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

// Reads act blocks directly, without a model around them. Animations 7, 8 and 9 have three samples
// each, so a key may name samples 0 to 3.
class Obs3ActTest : public ModelResTest {
protected:
    void SetUp() override
    {
        ModelResTest::SetUp();
        for (int32_t n : {7, 8, 9})
            WriteAni(n, FlatAni(2, 3));
    }

    // Reads an act block from a file holding it alone.
    void Read(const std::vector<datagen::ModelAct>& a_Acts)
    {
        WriteLoose(Work(), "acts.bin", datagen::WriteModelActs(a_Acts));
        CFILE* pFile = Cfopen("acts.bin", "rb");
        try {
            QXGidReader in(pFile, "Model File Error");
            QXReadObs3Acts(in, m_pActs, m_nActs, g_pOM->GetObs3Resources());
        } catch (...) {
            // The reader's exception goes on to the test, but the file has to be closed on this
            // path too.
            Cfclose(pFile);
            throw;
        }
        Cfclose(pFile);
    }
    void TearDown() override
    {
        // Freeing gives animation references back, so it has to come before the base class
        // destroys the bone-animation table. A test that freed the acts itself leaves a null
        // pointer here while m_nActs keeps its old count.
        QXFreeObs3Acts(m_pActs, m_nActs, &g_pOM->GetObs3Resources());
        ModelResTest::TearDown();
    }

    // Lists the animation numbers including the closing key, so an act of 3 keys gives 4 entries.
    static std::vector<int32_t> KeyAnims(const QXObs3Act& a_rAct)
    {
        std::vector<int32_t> keys;
        for (uint32_t k = 0; k <= a_rAct.nKeys; ++k)
            keys.push_back(a_rAct.pKeyAnim[k]->nKey);
        return keys;
    }

    QXObs3Act* m_pActs = nullptr;
    int32_t m_nActs = 0;
};

// An act of 12 frames, 4 for each of its 3 keys. A key is a pair of animation number and sample;
// a_nLoop 0 makes the act loop and 1 makes it hold its last key.
datagen::ModelAct ThreeKeys(uint32_t a_nNumber, uint16_t a_nLoop)
{
    datagen::ModelAct act;
    act.nNumber = a_nNumber;
    act.nLength = 12;
    act.nFramesPerKey = 4;
    act.nLoop = a_nLoop;
    act.Keys = {{7, 1}, {8, 2}, {9, 3}};
    return act;
}

TEST_F(Obs3ActTest, ClosingKeyRepeatsTheFirstWhenLoopingAndTheLastWhenHolding)
{
    Read({ThreeKeys(100, 0), ThreeKeys(101, 1)});
    ASSERT_EQ(m_nActs, 2);
    EXPECT_EQ(m_pActs[0].nAct, 100u);
    EXPECT_EQ(m_pActs[0].nLength, 12u);
    EXPECT_EQ(m_pActs[0].framepersample, 4u);
    EXPECT_EQ(m_pActs[0].nKeys, 3u);
    // Looping, the closing key at index 3 takes both animation 7 and sample 1 from key 0.
    EXPECT_EQ(KeyAnims(m_pActs[0]), (std::vector<int32_t>{7, 8, 9, 7}));
    EXPECT_EQ(m_pActs[0].pKeySample[3], 1u);
    // Holding, it repeats key 2 instead: animation 9 with sample 3.
    EXPECT_EQ(KeyAnims(m_pActs[1]), (std::vector<int32_t>{7, 8, 9, 9}));
    EXPECT_EQ(m_pActs[1].pKeySample[3], 3u);
    // One reference per key: animation 7 held by keys 0 and 3 of act 100 and key 0 of act 101.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetRef(0), 3u);
    // Slots fill in the order of first use, so slot 2 is animation 9: key 2 of act 100 and keys 2
    // and 3 of act 101.
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetRef(2), 3u);
    QXFreeObs3Acts(m_pActs, m_nActs, &g_pOM->GetObs3Resources());
    // Keeps TearDown from freeing the same acts a second time.
    m_pActs = nullptr;
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

TEST_F(Obs3ActTest, EventsGoToTheirKeyInFileOrderWithTheirPlacement)
{
    datagen::ModelAct act = ThreeKeys(100, 0);
    datagen::ModelEvent always;
    // Key -1 belongs to no key: the event goes to the act's pAlwaysCommand list and starts at
    // frame 0.
    always.nKey = -1;
    always.nKind = 5;
    datagen::ModelEvent atTwo;
    atTwo.nKey = 2;
    atTwo.nKind = 6;
    atTwo.Params = {11, 12, 13, 14, 15};
    atTwo.nSixth = 3;
    atTwo.Place = {20, 40, -60, 90, 0, 0};
    datagen::ModelEvent secondAtTwo = atTwo;
    secondAtTwo.nKind = 1;
    // The event for the whole act stands between the two for key 2, so the lists must be split by
    // key while key 2 keeps its file order, kind 6 before kind 1.
    act.Events = {atTwo, always, secondAtTwo};
    Read({act});

    const QXObs3Act& rAct = m_pActs[0];
    ASSERT_NE(rAct.pAlwaysCommand, nullptr);
    EXPECT_EQ(rAct.pAlwaysCommand->m_nType, 5);
    EXPECT_EQ(rAct.pAlwaysCommand->m_nStart, 0);
    EXPECT_EQ(rAct.pAlwaysCommand->m_pNext, nullptr);
    EXPECT_EQ(rAct.pKeyCommand[0], nullptr);
    EXPECT_EQ(rAct.pKeyCommand[3], nullptr);
    const OBS_SEQ_COMMAND* pCmd = rAct.pKeyCommand[2];
    ASSERT_NE(pCmd, nullptr);
    EXPECT_EQ(pCmd->m_nType, 6);
    // The start is in frames: key 2 times 4 frames per key.
    EXPECT_EQ(pCmd->m_nStart, 8);
    EXPECT_EQ(pCmd->m_Param[0], 11);
    EXPECT_EQ(pCmd->m_Param[4], 15);
    EXPECT_EQ(pCmd->m_nTrigger, 3);
    // m_fValue keeps the numbers as the file has them, while the matrix holds the position divided
    // by 20: 20, 40, -60 become 1, 2, -3.
    EXPECT_FLOAT_EQ(pCmd->m_fValue[2], -60.0f);
    EXPECT_FLOAT_EQ(pCmd->m_fValue[3], 90.0f);
    // Translation (1, 2, -3) after a quarter turn about X: the Y axis goes to Z.
    ORVMatrix expected;
    ORVMatrix rotate;
    expected.SetTranslate(1, 2, -3);
    rotate.SetRotateX(90);
    expected *= rotate;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(pCmd->m_Matrix.m[i], expected.m[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(pCmd->m_Matrix.m[12], 1.0f);
    EXPECT_FLOAT_EQ(pCmd->m_Matrix.m[14], -3.0f);
    // Element 6 carries the sine of the quarter turn. Only its size is checked here; the loop
    // above has already compared the sign.
    EXPECT_NEAR(std::fabs(pCmd->m_Matrix.m[6]), 1.0f, 1e-5f);
    ASSERT_NE(pCmd->m_pNext, nullptr);
    EXPECT_EQ(pCmd->m_pNext->m_nType, 1);
    EXPECT_EQ(pCmd->m_pNext->m_pNext, nullptr);
}

TEST_F(Obs3ActTest, CopyHasItsOwnArraysAndListsAndSharesTheAnimations)
{
    datagen::ModelAct act = ThreeKeys(100, 0);
    datagen::ModelEvent ev;
    ev.nKey = 1;
    ev.nKind = 2;
    act.Events = {ev, ev};
    datagen::ModelAct empty;
    // This act has no keys, so its arrays stay null in the copy as well.
    empty.nNumber = 167;
    Read({act, empty});
    QXObs3Act* pCopy = QXCopyObs3Acts(m_pActs, m_nActs);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy[0].pKeyAnim, m_pActs[0].pKeyAnim);
    EXPECT_NE(pCopy[0].pKeySample, m_pActs[0].pKeySample);
    EXPECT_EQ(KeyAnims(pCopy[0]), (std::vector<int32_t>{7, 8, 9, 7}));
    // The arrays differ but their entries point to the same animation object.
    EXPECT_EQ(pCopy[0].pKeyAnim[1], m_pActs[0].pKeyAnim[1]);
    ASSERT_NE(pCopy[0].pKeyCommand[1], nullptr);
    EXPECT_NE(pCopy[0].pKeyCommand[1], m_pActs[0].pKeyCommand[1]);
    ASSERT_NE(pCopy[0].pKeyCommand[1]->m_pNext, nullptr);
    EXPECT_NE(pCopy[0].pKeyCommand[1]->m_pNext, m_pActs[0].pKeyCommand[1]->m_pNext);
    // The second event of key 1 is copied with its start frame, 1 times 4.
    EXPECT_EQ(pCopy[0].pKeyCommand[1]->m_pNext->m_nStart, 4);
    EXPECT_EQ(pCopy[1].nAct, 167u);
    EXPECT_EQ(pCopy[1].pKeyAnim, nullptr);
    EXPECT_EQ(pCopy[1].pKeyCommand, nullptr);
    // Freeing the copy takes no reference back.
    const uint32_t nRef = g_pOM->ObjSlotBoneAnim()->GetRef(0);
    // No resources are passed because the copy took no references; handing them in would give back
    // references that the first acts still hold.
    QXFreeObs3Acts(pCopy, m_nActs, nullptr);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetRef(0), nRef);
}

TEST_F(Obs3ActTest, BadKeysAndEventsAreRefusedAndEveryReferenceGoesBack)
{
    struct Case {
        const char* szWhat;
        void (*Spoil)(datagen::ModelAct&);
    };
    const Case cases[] = {
        {"event at the closing key",
         [](datagen::ModelAct& a) {
             datagen::ModelEvent e;
             // Events may name keys 0 to 2. Index 3 exists in the key arrays as the closing key,
             // but a file may not address it.
             e.nKey = 3;
             a.Events = {e};
         }},
        {"event far past the keys",
         [](datagen::ModelAct& a) {
             datagen::ModelEvent e;
             e.nKey = 70000;
             a.Events = {e};
         }},
        {"sample past its animation", [](datagen::ModelAct& a) { a.Keys[2][1] = 4; }},
        {"event count past the file", [](datagen::ModelAct& a) { a.Events.resize(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        datagen::ModelAct act = ThreeKeys(100, 0);
        c.Spoil(act);
        // Act 99 is good and is read first, so its animation references are already taken when act
        // 100 fails and must be given back too.
        std::vector<uint8_t> bytes = datagen::WriteModelActs({ThreeKeys(99, 1), act});
        // The description cannot express a short file, so the cut is made in the bytes: the count
        // says one event, and that event lacks its last byte.
        if (std::string(c.szWhat) == "event count past the file")
            bytes.resize(bytes.size() - 1);
        WriteLoose(Work(), "acts.bin", bytes);
        CFILE* pFile = Cfopen("acts.bin", "rb");
        const std::vector<std::string> messages = SystemErrorMessages([&] {
            QXGidReader in(pFile, "Model File Error");
            QXReadObs3Acts(in, m_pActs, m_nActs, g_pOM->GetObs3Resources());
        });
        Cfclose(pFile);
        EXPECT_FALSE(messages.empty());
        // A failed read must leave the pointer null, since the next round and TearDown use the
        // same member.
        EXPECT_EQ(m_pActs, nullptr);
        EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
    }
}

}  // namespace
