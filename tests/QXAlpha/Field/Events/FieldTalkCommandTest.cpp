// The talk and choice commands: a speaker's box and its life, text boxes, a question whose answer
// lands in a local switch, the camera turning to a speaker first, and skipped waits.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Field/Actors/QXFChrAction.h"
#include "tests/QXAlpha/Field/Events/FieldCommandTest.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

// 700 words: speaker, motion 3, costume 0, follow-up motion -1, follow-up costume -1, loops 1, the
// line, no voice, the life.
std::vector<int32_t> TalkWords(int32_t a_nSpeaker, int32_t a_nLife)
{
    return {a_nSpeaker, 3, 0, -1, -1, 1, kLine, -1, a_nLife};
}

QXTalkBox* BoxIn(const QXEventWord& a_rWord)
{
    return a_rWord.Get<QXTalkBox>();
}

TEST_F(FieldCommandTest, ATalkBoxLivesItsLifeWordAndFourHundredFiftyTicksForZeroOrMinusOne)
{
    struct TCase {
        int32_t nLife, nExpect;
    };
    for (const TCase& c : {TCase{0, 450}, TCase{120, 120}, TCase{-1, 450}}) {
        const int nSlot = Start(700, TalkWords(kChr1, c.nLife));
        ASSERT_TRUE(IsLive(nSlot));
        QXTalkBox* pBox = BoxIn(m_pEvent->GetObject(nSlot)->temp1);
        ASSERT_NE(pBox, nullptr) << c.nLife;
        EXPECT_EQ(pBox->GetLife(), c.nExpect) << c.nLife;
        EXPECT_EQ(pBox->m_ID, 61);
        EXPECT_EQ(pBox->m_pParent, Menu()->m_pEventMenu);
        EXPECT_EQ(Chr(kActor1)->GetActionKind(), QXFCA_PLAY_THEN);
        // Finished, the box goes with the command.
        pBox->SetTalkState(QXTALK_FINISHED);
        EXPECT_EQ(Call(nSlot), 0);
    }
    EXPECT_EQ(FailedAssertion([&] { Start(700, TalkWords(kChr1, -2)); }), "talkboxlife == -1 || talkboxlife == 0");
}

TEST_F(FieldCommandTest, ATextBoxOfANegativeLifeLivesSixtyTicks)
{
    struct TCase {
        int32_t nCode, nLife, nExpect, nScreen;
    };
    for (const TCase& c : {TCase{701, -5, 60, 106}, TCase{701, 30, 30, 106}, TCase{705, -1, 60, 104}}) {
        const int nSlot = Start(c.nCode, {kLine + 1, c.nLife});
        QXTalkBox* pBox = BoxIn(m_pEvent->GetObject(nSlot)->temp1);
        ASSERT_NE(pBox, nullptr) << c.nCode;
        EXPECT_EQ(pBox->GetLife(), c.nExpect) << c.nCode << " life " << c.nLife;
        EXPECT_EQ(pBox->m_ID, 62);
        EXPECT_EQ(pBox->GetSize().sx, ScreenSize(c.nScreen).first) << c.nCode;
        pBox->SetTalkState(QXTALK_FINISHED);
        EXPECT_EQ(Call(nSlot), 0);
    }
}

TEST_F(FieldCommandTest, ThreeChoicesAfterAQuestionWriteTheThirdAsTwo)
{
    // The question, its three items in the same tick, then the answer waits.
    Build("plan 0\nthen 0 1\nplan 1\nthen 702 9 20\nthen 703 21\nthen 703 22\nthen 703 23\nthen 1\nthen 100 8 1\n");
    Tick();
    auto* pBox = static_cast<QXWChoiceBox*>(Menu()->m_pChoiceMenu);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetCount(), 3);
    EXPECT_EQ(m_pEvent->m_pSwitch[8], 0) << "the plan waits for the answer";
    pBox->SetAnswer(237 + 2);
    pBox->SetPhase(QXWCB_ANSWERED);
    Tick();
    EXPECT_EQ(m_pEvent->m_pSwitch[9], 2);
    EXPECT_EQ(Menu()->m_pChoiceMenu, nullptr);
    Tick();
    EXPECT_EQ(m_pEvent->m_pSwitch[8], 1) << "the plan goes on";
}

TEST_F(FieldCommandTest, AChoiceOutsideTheLocalSwitchesAndASecondQuestionFailTheirPreconditions)
{
    for (const int32_t nSwitch : {-1, 2000})
        EXPECT_EQ(FailedAssertion([&] { Start(702, {nSwitch, kLine}); }), "nSwitch >= 0 && nSwitch < m_nSwitch");
    EXPECT_EQ(Menu()->m_pChoiceMenu, nullptr) << "no box for an answer that has nowhere to go";
    EXPECT_EQ(FailedAssertion([&] { Start(703, {kLine}); }), "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
    Start(702, {1, kLine});
    EXPECT_EQ(FailedAssertion([&] { Start(702, {2, kLine}); }), "m_pFldDealer->m_pMainWnd->m_pChoiceMenu == NULL");
    EXPECT_EQ(FailedAssertion([&] { Start(703, {99}); }), "pText != NULL");
}

TEST_F(FieldCommandTest, SkippedWaitsEndTalkAndTextWithoutABoxButTheSpeakerStillActs)
{
    m_pEvent->m_bSkipWait = 1;
    struct TCase {
        int32_t nCode;
        std::vector<int32_t> Words;
        bool bActs;
    };
    std::vector<int32_t> withCamera = TalkWords(kChr2, 0);
    withCamera.push_back(0);  // camera mode 0: the target set at once, no look to wait for
    const TCase cases[] = {
        {700, TalkWords(kChr1, 0), true}, {704, withCamera, true}, {701, {kLine, 0}, false}, {705, {kLine, 0}, false}};
    for (const TCase& c : cases) {
        const int nChildren = Menu()->m_pEventMenu->m_nChild;
        const int nSlot = Start(c.nCode, c.Words);
        EXPECT_FALSE(IsLive(nSlot)) << c.nCode;
        EXPECT_EQ(Menu()->m_pEventMenu->m_nChild, nChildren) << c.nCode;
    }
    EXPECT_EQ(Chr(kActor1)->GetActionKind(), QXFCA_PLAY_THEN);
    EXPECT_EQ(Chr(kActor2)->GetActionKind(), QXFCA_PLAY_THEN);
}

TEST_F(FieldCommandTest, ASpeakerBelowTheBaseEndsTheCommandAtOnce)
{
    for (const int32_t nCode : {700, 704}) {
        const int nChildren = Menu()->m_pEventMenu->m_nChild;
        const int nSlot = Start(nCode, TalkWords(9999, 0));
        EXPECT_FALSE(IsLive(nSlot)) << nCode;
        EXPECT_EQ(Menu()->m_pEventMenu->m_nChild, nChildren) << nCode;
    }
}

TEST_F(FieldCommandTest, TalkWithTheCameraWaitsForTheLookToArriveInModeOne)
{
    // Word 9 the camera mode, word 10 the life.
    std::vector<int32_t> words = TalkWords(kChr2, 1);
    words.push_back(90);
    const int nSlot = Start(704, words);
    EXPECT_EQ(m_pEvent->GetObject(nSlot)->temp2.pObject, nullptr) << "no box before the camera is there";
    QXObserver* pObserver = m_pDealer->GetObserver();
    ASSERT_EQ(pObserver->HasLook(), 1);
    Call(nSlot);
    EXPECT_EQ(m_pEvent->GetObject(nSlot)->temp2.pObject, nullptr);
    pObserver->PopLook();  // arrived
    Call(nSlot);
    QXTalkBox* pBox = BoxIn(m_pEvent->GetObject(nSlot)->temp2);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->GetLife(), 90);

    // Mode 0 turns the camera and talks in the first call.
    words[8] = 0;
    const int nAtOnce = Start(704, words);
    EXPECT_NE(m_pEvent->GetObject(nAtOnce)->temp2.pObject, nullptr);
    const ORVVector3 vHead = Chr(kActor2)->GetLocation() + Chr(kActor2)->GetHeightOffset();
    EXPECT_EQ(pObserver->GetTarget(), vHead);
}

// The voice of the box's word at the event's voice volume, under the box; none when there is none.
const QXVVocObj* VoiceOf(const QXTalkBox* a_pBox)
{
    for (QXGameObj2* pChild = a_pBox->GetVObject()->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
        if (pChild->m_ID == QXOID_VOC)
            return static_cast<const QXVVocObj*>(pChild);
    }
    return nullptr;
}

// A speaker's box speaks the command's voice at the event object's voice volume and shows the
// speaker's own face, for 700 and for 704.
TEST_F(FieldCommandTest, TheTalkBoxSpeaksTheVoiceAtTheEventVolumeWithTheSpeakersFace)
{
    g_pOM->InitObjSlotBgr(QXKIND_BGR, 10);
    for (const int32_t nFace : {41, 42}) {
        datagen::WriteDataFile(
            Work(), datagen::BGR_FILE, nFace,
            datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, datagen::WriteBmp(datagen::PatternPicture(16, 16, 24))));
    }
    // The characters take their records' faces when they are made.
    m_pDM->FindCharacter(kActor1 - 1)->m_TalkFace = 41;
    m_pDM->FindCharacter(kActor2 - 1)->m_TalkFace = 42;
    for (const int32_t nActor : {kActor1, kActor2}) {
        m_pDealer->QXFldDealer::DeleteActor(nActor);
        m_pDealer->CreateActor(nActor);
    }
    g_Fake.nStreamLength = 1000;
    m_pEvent->m_nVoiceVolume = 37;
    struct TCase {
        int32_t nCode;
        std::vector<int32_t> Words;
        int32_t nFace;
    };
    std::vector<int32_t> talk = TalkWords(kChr1, 0);
    talk[7] = kVoice;
    std::vector<int32_t> camera = TalkWords(kChr2, 0);
    camera[7] = kVoice;
    camera.push_back(0);  // camera mode 0, then the life
    for (const TCase& c : {TCase{700, talk, 41}, TCase{704, camera, 42}}) {
        SCOPED_TRACE(c.nCode);
        const int nSlot = Start(c.nCode, c.Words);
        const QXEventObject* pObj = m_pEvent->GetObject(nSlot);
        QXTalkBox* pBox = BoxIn(c.nCode == 700 ? pObj->temp1 : pObj->temp2);
        ASSERT_NE(pBox, nullptr);
        const QXVBgrObj* pPortrait = pBox->GetPortrait();
        EXPECT_EQ(pPortrait != nullptr ? pPortrait->GetBgrObj()->nKey : -1, c.nFace);
        const QXVVocObj* pVoice = VoiceOf(pBox);
        EXPECT_EQ(pVoice != nullptr ? pVoice->m_pVocObj->nKey : -1, kVoice);
        EXPECT_EQ(pVoice != nullptr ? pVoice->GetVolume() : -1, 37);
        // Finished, the box goes with its voice while the sound system is still there.
        pBox->SetTalkState(QXTALK_FINISHED);
        EXPECT_EQ(Call(nSlot), 0);
    }
    g_pOM->DestroyObjSlotBgr();
}

}  // namespace
