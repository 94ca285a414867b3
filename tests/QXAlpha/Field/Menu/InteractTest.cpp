// Talk and treasure boxes in play: the talk prompt and a wandering character's conversation with
// its gift, plain and locked boxes with their messages and the reward sound, the player kept out of
// the active objects, and the refusals that keep an item from being lost. The texts are read back
// from the boxes the field shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr int32_t kMap = 5;
constexpr int32_t kPlayerChr = 1;
// Items of the table; kNoItem is not in it.
constexpr int32_t kGem = 7;
constexpr int32_t kKey = 8;
constexpr int32_t kRing = 9;
constexpr int32_t kNoItem = 77;
// Object ids and global switches of the records.
constexpr int32_t kNpcID = 40;
constexpr int32_t kBoxID = 41;
constexpr int32_t kLockID = 42;
constexpr int32_t kGiftSwitch = 300;
constexpr int32_t kBoxSwitch = 301;
constexpr int32_t kLockSwitch = 302;
// Play-book lines.
constexpr int32_t kLine1 = 11;
constexpr int32_t kLine2 = 12;
constexpr int kVkSpace = 0x20;
// The reward sound and the messages' closing sound.
constexpr int32_t kRewardSound = 538;
constexpr int32_t kCloseSound = 89;
constexpr int kEnough = 1000;  // ticks no step here needs
// The pointer's x for steering: left of the middle away from a character at +x, right of it toward.
constexpr int kAway = 100;
constexpr int kToward = 540;

// The figure of the stage with every act the interaction plays: the box's 0 to 2, the character's
// talking act and the player's box-opening acts.
datagen::ModelFile InteractFigure()
{
    datagen::ModelFile file = datagen::BoxModel(5, -1);
    for (int i = 0; i < 8; ++i)
        file.Box[i][2] = (i & 4) ? 20.0f : 0.0f;
    for (uint32_t nAct : {0u, 1u, 2u, 100u, 101u, 102u, 103u, 167u, 194u})
        file.Acts.push_back(PlainAct(nAct, 1, 2, 4, kActLength));
    return file;
}

// The camera that mouse steering turns the player by, looking along the world's axes, while it
// lives.
class AxisCamera {
public:
    AxisCamera()
    {
        m_Camera.SetViewMatrix(ORVMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
        g_pCamera = &m_Camera;
    }
    ~AxisCamera() { g_pCamera = nullptr; }
    AxisCamera(const AxisCamera&) = delete;
    AxisCamera& operator=(const AxisCamera&) = delete;

private:
    QXCamera m_Camera{nullptr};
};

class InteractFldDealer : public MenuFldDealer {
public:
    explicit InteractFldDealer(int32_t a_nMapID) : MenuFldDealer(a_nMapID) {}
    void MakeNpcTalk() { CreateNpcTalk(); }
    // The parts of the field's tick that the interaction meets, in the tick's order: the input
    // through the menu, the prompt hidden unless a character kept it, the interface, the scene and
    // the play mode.
    void Tick()
    {
        m_pMainWnd->DispatchKeys();
        m_pMainWnd->DispatchMouse();
        HideNpcTalkUnlessKept();
        g_pWindowSystem->ProcessTree();
        m_pRemote->ProcessTree();
        ProcessMode();
    }
    // The active objects gone, for records made again.
    void ClearActive()
    {
        POSITION pos = m_ActiveObjList.GetHeadPosition();
        while (pos != nullptr)
            delete static_cast<QXFActiveObjBase*>(m_ActiveObjList.GetNext(pos));
        m_ActiveObjList.RemoveAll();
    }
    QXFActiveObj* Box(int32_t a_nID) { return static_cast<QXFActiveObj*>(FindActiveObject(a_nID)); }
    QXFActiveChr* Npc() { return static_cast<QXFActiveChr*>(FindActiveObject(kNpcID)); }
    void SetTarget(int32_t a_nID) { m_nInteractTarget = a_nID; }
};

class InteractTest : public FieldMenuTest {
protected:
    void SetUp() override
    {
        FieldMenuTest::SetUp();
        WriteModel(kFigureModel, InteractFigure());
        MakeDataManager(TestCharacters());
        datagen::WriteDataFile(
            Work(), datagen::ITEM_FILE, 0,
            datagen::EncodeItemTable(
                {{kGem, "Gem", {}, ""}, {kKey, Utf8ToCp949("열쇠"), {}, ""}, {kRing, "Ring", {}, ""}}));
        ZDLQ_2(g_pDM);
        for (int32_t nScreen : {15, 106, 240})
            WriteScreen(nScreen, 460, 52);
        WriteLevel(kMap, {datagen::FloorBlock(0)});

        g_pOM->InitObjSlotSnd(QXKIND_SND, 20);
        UseRecordingSoundLayer();
        g_Fake = RecordingSoundLayer{};
        ASSERT_EQ(m_Sound.Init(0), 1);
        g_pSoundSystem = &m_Sound;
        WriteSound(kRewardSound);
        WriteSound(kCloseSound);
        g_Fake.Log.clear();

        m_Event.Create(2000, 150, 10);
        g_pEvent = &m_Event;
        m_pDealer = std::make_unique<InteractFldDealer>(kMap);
        m_pMenu = m_pDealer->MakeMenu();
        m_pDealer->MakeNpcTalk();
        m_pPlayer = m_pDealer->AddPlayer(kPlayerChr, ORVVector3(0, 0, 0));
        m_pPlayer->TransformTree();
        m_pDealer->GetParty().m_nActor = 1;
        std::fill(std::begin(m_pDealer->GetParty().m_Item), std::end(m_pDealer->GetParty().m_Item), -1);
        m_pDealer->FieldInfo().PlayBook = MakeBook();
        m_pDealer->FieldInfo().EncounterFreq = 5;
    }
    void TearDown() override
    {
        m_pDealer.reset();
        g_pEvent = nullptr;
        WindowSystem()->DeleteChildren();
        m_Sound.Shutdown();
        g_pSoundSystem = nullptr;
        UseRealSoundLayer();
        g_pOM->DestroyObjSlotSnd();
        FieldMenuTest::TearDown();
    }

    void WriteSound(int32_t a_nID)
    {
        const std::array<uint8_t, 40> block{};
        const std::vector<uint8_t> wave = datagen::MakeWav(datagen::MakeTone(100, 1, 22050, 440.0, 0.5), 1, 22050);
        datagen::WriteDataFile(Work(), "SED\\%04d.sed", a_nID, datagen::MakeSoundResource(1, 2, block, wave));
    }
    // The reward sounds made this tick: they play under the window system until their next tick.
    static int RewardSounds()
    {
        int nCount = 0;
        for (QXGameObj2* pChild = g_pWindowSystem->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
            const auto* pSound = dynamic_cast<const QXVSndObj*>(pChild);
            nCount += pSound != nullptr && pSound->m_pSndObj && pSound->m_pSndObj->nKey == kRewardSound ? 1 : 0;
        }
        return nCount;
    }

    static QXPlayBook MakeBook()
    {
        const std::string strTexts[] = {Utf8ToCp949("첫째 줄입니다."), Utf8ToCp949("둘째 줄입니다.")};
        QXPlayBook book;
        book.nText = 2;
        book.pText = std::make_unique<QXPlayText[]>(2);
        std::string strPool;
        for (int i = 0; i < 2; ++i) {
            book.pText[i] = QXPlayText{i == 0 ? kLine1 : kLine2, static_cast<int32_t>(strPool.size()), 0};
            strPool += strTexts[i] + '\0';
        }
        book.nString = static_cast<int32_t>(strPool.size());
        book.pString = std::make_unique<char[]>(strPool.size());
        std::copy(strPool.begin(), strPool.end(), book.pString.get());
        return book;
    }

    // The object records, made into the field's active objects as the set-up makes them.
    void SetObjects(const std::vector<QXFldObjInfo>& a_Objects)
    {
        m_pDealer->ClearActive();
        QXFldInfo& rInfo = m_pDealer->FieldInfo();
        rInfo.nObj = static_cast<int32_t>(a_Objects.size());
        rInfo.pObj = std::make_unique<QXFldObjInfo[]>(a_Objects.size());
        for (size_t i = 0; i < a_Objects.size(); ++i) {
            QXFldObjInfo& rObj = rInfo.pObj[i];
            rObj.ID = a_Objects[i].ID;
            rObj.FileID = kFigureModel;
            rObj.Kind = a_Objects[i].Kind;
            rObj.Pos = a_Objects[i].Pos;
            std::copy(std::begin(a_Objects[i].Block), std::end(a_Objects[i].Block), rObj.Block);
        }
        m_pDealer->CreateFieldObjects();
    }
    // A wandering character at the point, without stroll radius, with its gift and three lines.
    static QXFldObjInfo Npc(ORVVector3 a_vAt, int16_t a_nGift, int16_t a_nLine1, int16_t a_nLine2, int16_t a_nLine3)
    {
        QXFldObjInfo obj;
        obj.ID = kNpcID;
        obj.Kind = QXFOT_NPC;
        obj.Pos = a_vAt;
        obj.Block[0] = a_nGift;
        obj.Block[1] = kGiftSwitch;
        obj.Block[2] = a_nLine1;
        obj.Block[3] = a_nLine2;
        obj.Block[4] = a_nLine3;
        return obj;
    }
    static QXFldObjInfo Box(int32_t a_nID, ORVVector3 a_vAt, int16_t a_nItem, int16_t a_nSwitch, int16_t a_nKey = -1)
    {
        QXFldObjInfo obj;
        obj.ID = a_nID;
        obj.Kind = a_nKey == -1 ? QXFOT_BOX : QXFOT_LOCKBOX;
        obj.Pos = a_vAt;
        obj.Block[0] = a_nItem;
        obj.Block[1] = a_nSwitch;
        obj.Block[2] = a_nKey;
        return obj;
    }

    void Tick(bool a_bSpace = false)
    {
        SetInput({a_bSpace ? std::vector<std::pair<int, int>>{{kVkSpace, 1}} : std::vector<std::pair<int, int>>{}});
        m_pDealer->Tick();
    }
    // Ticks until the condition holds or kEnough have passed; the ticks taken.
    template <class F>
    int TickUntil(F a_Condition)
    {
        int nTicks = 0;
        while (!a_Condition() && nTicks < kEnough) {
            Tick();
            ++nTicks;
        }
        return nTicks;
    }
    // Asks the character for its next line: once the prompt shows, space is held until the request
    // is taken (the prompt goes).
    void Advance()
    {
        TickUntil([&] { return m_pDealer->IsNpcTalkShown() != 0; });
        for (int i = 0; i < kEnough && m_pDealer->IsNpcTalkShown() != 0; ++i)
            Tick(true);
    }

    // The box of that type under the event window, or null.
    QXTalkBox* Shown(int a_nType) const
    {
        for (QXGameObj2* pChild = m_pMenu->m_pEventMenu->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
            if (pChild->m_ID == a_nType)
                return dynamic_cast<QXTalkBox*>(pChild);
        }
        return nullptr;
    }
    // What the box has typed, as UTF-8.
    static std::string Typed(const QXTalkBox* a_pBox)
    {
        std::string strText;
        POSITION at = a_pBox->GetPieces().GetHeadPosition();
        while (at != nullptr) {
            const auto* pPiece = static_cast<const QXVFont2Obj*>(a_pBox->GetPieces().GetNext(at));
            const QXFontObj* pObj = pPiece->GetFontObj();
            if (pObj->pString != nullptr)
                strText += std::string(pObj->pString.get(), static_cast<size_t>(pObj->nLength));
        }
        return Cp949ToUtf8(strText);
    }
    // The text of the box of that type once it has typed all; empty when none shows.
    std::string TypedBox(int a_nType)
    {
        QXTalkBox* pBox = Shown(a_nType);
        if (pBox == nullptr)
            return "";
        TickUntil([&] { return Shown(a_nType) == nullptr || pBox->GetTalkState() >= QXTALK_WAITING; });
        return Shown(a_nType) != nullptr ? Typed(pBox) : "";
    }
    int32_t Items(int32_t a_nItem)
    {
        const QXPartyData& rParty = m_pDealer->GetParty();
        return static_cast<int32_t>(std::count(std::begin(rParty.m_Item), std::end(rParty.m_Item), a_nItem));
    }
    void FillPack()
    {
        std::fill(std::begin(m_pDealer->GetParty().m_Item), std::end(m_pDealer->GetParty().m_Item), kRing);
    }

    QXSoundSystem m_Sound;
    QXEvent m_Event{nullptr, nullptr, 6};
    std::unique_ptr<InteractFldDealer> m_pDealer;
    QXFldMenu* m_pMenu = nullptr;
    QXFChr* m_pPlayer = nullptr;
};

TEST_F(InteractTest, ThePromptShowsWhileThePlayerIsNearAndGoesWhenItWalksAway)
{
    SetObjects({Npc({40, 0, 0}, -1, kLine1, -1, -1)});
    m_pDealer->SetMode(2);
    for (int i = 0; i < 4; ++i) {
        Tick();
        EXPECT_EQ(m_pDealer->IsNpcTalkShown(), 1) << i;
        EXPECT_EQ(m_pDealer->GetNpcTalk()->IsHidden(), 0) << i;
        EXPECT_EQ(m_pDealer->Npc()->IsWandering(), 0) << i;
    }
    m_pPlayer->SetLocation(-15, 0, 0);  // 55 away
    Tick();
    EXPECT_EQ(m_pDealer->Npc()->IsWandering(), 1);
    Tick();
    EXPECT_EQ(m_pDealer->IsNpcTalkShown(), 0);
    EXPECT_NE(m_pDealer->GetNpcTalk()->IsHidden(), 0);
}

// Three lines of -1: the request goes straight to the gift, or without one to walking away.
TEST_F(InteractTest, ACharacterWithoutLinesGivesItsGiftOrWalksAwayAtOnce)
{
    for (const int16_t nGift : {int16_t{-1}, static_cast<int16_t>(kGem)}) {
        const std::string strAt = "gift " + std::to_string(nGift);
        m_Event.m_pSwitch[kGiftSwitch] = 0;
        SetObjects({Npc({40, 0, 0}, nGift, -1, -1, -1)});
        m_pDealer->SetMode(2);
        Advance();
        EXPECT_EQ(Shown(61), nullptr) << strAt;
        Tick();  // the next line, the gift or the end
        EXPECT_EQ(Shown(61), nullptr) << strAt;
        if (nGift == -1) {
            EXPECT_EQ(Shown(62), nullptr) << strAt;
            EXPECT_EQ(m_pDealer->Npc()->IsWandering(), 1) << strAt;
            EXPECT_EQ(m_pDealer->GetInteractTarget(), -1) << strAt;
        } else {
            EXPECT_EQ(RewardSounds(), 1) << strAt;
            EXPECT_EQ(TypedBox(62), "Gem 아이템을 획득하였습니다.") << strAt;
            EXPECT_EQ(Items(kGem), 1) << strAt;
            EXPECT_EQ(m_Event.m_pSwitch[kGiftSwitch], 1) << strAt;
        }
        TickUntil([&] { return Shown(62) == nullptr && m_pDealer->GetInteractTarget() == -1; });
        m_pDealer->SetMode(1);
    }
}

// Lines 1 and 2 and a gift, talked to twice: both lines each time, the gift only the first.
// A quick tap of space holds it down for one tick only: whichever tick of the prompt's showing it
// falls on, it asks for the line.
TEST_F(InteractTest, SpaceDownForOneTickWhileThePromptShowsAsksForTheLine)
{
    for (int nWait = 0; nWait < 4; ++nWait) {
        SetObjects({Npc({40, 0, 0}, kGem, kLine1, kLine2, -1)});
        m_pDealer->SetMode(2);
        TickUntil([&] { return m_pDealer->IsNpcTalkShown() != 0; });
        for (int i = 0; i < nWait; ++i)
            Tick();
        ASSERT_NE(m_pDealer->IsNpcTalkShown(), 0) << "after " << nWait;
        Tick(true);
        for (int i = 0; i < 3 && Shown(61) == nullptr; ++i)
            Tick();
        ASSERT_NE(Shown(61), nullptr) << "a tap " << nWait << " ticks after the prompt showed";
        EXPECT_EQ(TypedBox(61), "첫째 줄입니다.") << "after " << nWait;
        Shown(61)->SetTalkState(QXTALK_FINISHED);
        Tick();
    }
}

TEST_F(InteractTest, TwoLinesAndAGiftTalkedToTwiceGiveTheGiftOnce)
{
    SetObjects({Npc({40, 0, 0}, kGem, kLine1, kLine2, -1)});
    m_pDealer->SetMode(2);
    for (int nTalk = 0; nTalk < 2; ++nTalk) {
        const std::string strAt = "talk " + std::to_string(nTalk);
        for (const char* pLine : {"첫째 줄입니다.", "둘째 줄입니다."}) {
            Advance();
            ASSERT_NE(Shown(61), nullptr) << strAt;
            EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_EVENT) << strAt;
            EXPECT_EQ(m_pDealer->GetInteractTarget(), kNpcID) << strAt;
            EXPECT_EQ(m_pDealer->Npc()->GetModel()->GetAct(), 103) << strAt;
            EXPECT_EQ(TypedBox(61), pLine) << strAt;
            // The player closes the line; the box goes at the next tick.
            Shown(61)->SetTalkState(QXTALK_FINISHED);
            Tick();
            EXPECT_EQ(Shown(61), nullptr) << strAt;
            EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_ADVENTURE) << strAt;
        }
        Tick();  // after line 2: the gift once, else walking away
        EXPECT_EQ(RewardSounds(), nTalk == 0 ? 1 : 0) << strAt;
        if (nTalk == 0) {
            EXPECT_EQ(TypedBox(62), "Gem 아이템을 획득하였습니다.");
            EXPECT_EQ(m_pDealer->GetInteractTarget(), kNpcID);
        } else {
            EXPECT_EQ(Shown(62), nullptr);
        }
        // It turns away and walks off; without a stroll radius that walk is over at once, and while
        // the gift's message shows it stands where the walk ended.
        EXPECT_EQ(m_pDealer->Npc()->IsWandering(), nTalk == 0 ? 0 : 1) << strAt;
        TickUntil([&] { return Shown(62) == nullptr && m_pDealer->GetInteractTarget() == -1; });
        Tick();
    }
    EXPECT_EQ(Items(kGem), 1);
    EXPECT_EQ(m_Event.m_pSwitch[kGiftSwitch], 1);
}

// A line shows the portrait its character's record names beside it (block offset 12), the picture
// of that number; a record that names none (0, the block's unused value, or below) shows none.
TEST_F(InteractTest, ALineShowsThePortraitItsCharacterNamesOrNone)
{
    g_pOM->InitObjSlotBgr(QXKIND_BGR, 10);
    constexpr int32_t kFace = 57;
    datagen::WriteDataFile(
        Work(), datagen::BGR_FILE, kFace,
        datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, datagen::WriteBmp(datagen::PatternPicture(16, 16, 24))));
    for (const int16_t nFace : {int16_t{kFace}, int16_t{0}, int16_t{-1}}) {
        SCOPED_TRACE(nFace);
        QXFldObjInfo npc = Npc({40, 0, 0}, -1, kLine1, -1, -1);
        npc.Block[6] = nFace;
        SetObjects({npc});
        m_pDealer->SetMode(2);
        Advance();
        QXTalkBox* pBox = Shown(61);
        ASSERT_NE(pBox, nullptr);
        const QXVBgrObj* pPortrait = pBox->GetPortrait();
        EXPECT_EQ(pPortrait != nullptr ? pPortrait->GetBgrObj()->nKey : -1, nFace > 0 ? nFace : -1);
        pBox->SetTalkState(QXTALK_FINISHED);
        TickUntil([&] { return Shown(61) == nullptr && m_pDealer->GetInteractTarget() == -1; });
        // Walked off, the character is met afresh by the next record.
        Tick();
    }
    g_pOM->DestroyObjSlotBgr();
}

// A player with the mouse: a click while the prompt shows asks for the line, as space does, without
// steering the player away; a click on the typed line closes it. Both lines come and then the gift.
TEST_F(InteractTest, LeftClicksAskForEachLineAndCloseItAsSpaceDoes)
{
    SetObjects({Npc({40, 0, 0}, kGem, kLine1, kLine2, -1)});
    m_pDealer->SetMode(2);
    const AxisCamera camera;  // for a click that would steer
    // Down for a tick and up the next, in the middle of the screen.
    const auto Click = [this] {
        for (const int nCounter : {1, -1}) {
            SetInput({{{kVkLeftButton, nCounter}}, 320, 240, 320, 240});
            m_pDealer->Tick();
            EXPECT_EQ(m_pDealer->IsSteering(), 0) << "the button's counter " << nCounter;
        }
    };
    for (const char* pLine : {"첫째 줄입니다.", "둘째 줄입니다."}) {
        TickUntil([&] { return m_pDealer->IsNpcTalkShown() != 0; });
        Click();
        EXPECT_LE(TickUntil([&] { return Shown(61) != nullptr; }), 1) << pLine;
        ASSERT_NE(Shown(61), nullptr) << pLine;
        EXPECT_EQ(TypedBox(61), pLine);
        EXPECT_EQ(m_pPlayer->GetLocation().x, 0.0f) << "the player stays to listen";
        Click();
        EXPECT_EQ(Shown(61), nullptr) << pLine;
    }
    TickUntil([&] { return Shown(62) != nullptr; });
    EXPECT_EQ(TypedBox(62), "Gem 아이템을 획득하였습니다.");
    EXPECT_EQ(Items(kGem), 1);
    EXPECT_EQ(m_Event.m_pSwitch[kGiftSwitch], 1);
}

// With the mouse alone a player can leave a character: the button held by its prompt longer than a
// click steers the player away and asks for no line.
TEST_F(InteractTest, TheLeftButtonHeldByATalkPromptWalksAwayAndAsksForNoLine)
{
    SetObjects({Npc({40, 0, 0}, kGem, kLine1, kLine2, -1)});
    m_pDealer->SetMode(2);
    const AxisCamera camera;
    TickUntil([&] { return m_pDealer->IsNpcTalkShown() != 0; });
    // Pressed with the pointer left of the middle, then held: a click's length asks nothing yet
    // and does not steer; longer, the player walks toward the pointer.
    int nTick = 0;
    for (; nTick < 30 && m_pDealer->IsSteering() == 0; ++nTick) {
        SetInput({{{kVkLeftButton, nTick + 1}}, 100, 240, 100, 240});
        m_pDealer->Tick();
        EXPECT_EQ(Shown(61), nullptr) << "tick " << nTick;
    }
    EXPECT_GT(nTick, 4) << "steering began within a click's length";
    EXPECT_EQ(m_pDealer->IsSteering(), 1);
    for (int i = 0; i < 15; ++i) {
        SetInput({{{kVkLeftButton, nTick + i + 1}}, 100, 240, 100, 240});
        m_pDealer->Tick();
    }
    SetInput({{{kVkLeftButton, -1}}, 100, 240, 100, 240});
    m_pDealer->Tick();
    Tick();
    EXPECT_EQ(Shown(61), nullptr) << "a release after walking asks for no line";
    EXPECT_LT(m_pPlayer->GetLocation().x, -5.0f) << "the player walked toward the pointer, away from the character";
    EXPECT_EQ(Items(kGem), 0);
}

// The left button by a talk prompt: a press begun while the prompt shows and released within 8
// ticks asks for the next line; held a ninth tick it steers and asks for nothing. A press belongs
// to the prompt only when it begins there, and steering's end (a right release, a gift, a box)
// forgets it, as does a change of menu mode that took its release: what the player does with the
// button afterwards is a press of its own.
TEST_F(InteractTest, APressByThePromptIsAClickOnlyWhenItBeganThereAndWasReleasedWithinEightTicks)
{
    const AxisCamera camera;
    // What the ticks of a case showed: a line, steering; and the left button's counter.
    bool bLineSeen = false, bSteered = false;
    int nLeft = 0;
    // One tick with the left button down (its counter one more) or up (released the first tick),
    // the right button's counter, space, and the pointer's x.
    const auto Mouse = [&](bool a_bDown, int a_nRight = 0, bool a_bSpace = false, int a_nX = kAway) {
        nLeft = a_bDown ? std::max(nLeft, 0) + 1 : (nLeft > 0 ? -1 : 0);
        std::vector<std::pair<int, int>> keys;
        if (nLeft != 0)
            keys.push_back({kVkLeftButton, nLeft});
        if (a_nRight != 0)
            keys.push_back({kVkRightButton, a_nRight});
        if (a_bSpace)
            keys.push_back({kVkSpace, 1});
        SetInput({keys, a_nX, 240, a_nX, 240});
        m_pDealer->Tick();
        bLineSeen = bLineSeen || Shown(61) != nullptr;
        bSteered = bSteered || m_pDealer->IsSteering() != 0;
    };
    const auto Hold = [&](int a_nTicks) {
        for (int i = 0; i < a_nTicks; ++i)
            Mouse(true);
    };
    // Held until the condition holds, at most kEnough ticks.
    const auto HoldUntil = [&](auto a_Condition) {
        for (int i = 0; i < kEnough && !a_Condition(); ++i)
            Mouse(true);
        ASSERT_TRUE(a_Condition());
    };
    // Away from the character, pressed toward it, and held until the prompt shows (a click's length).
    const auto PressAwayHeldToThePrompt = [&] {
        m_pPlayer->SetLocation(-15, 0, 0);  // 55 away
        TickUntil([&] { return m_pDealer->IsNpcTalkShown() == 0; });
        bLineSeen = bSteered = false;
        Mouse(true, 0, false, kToward);
        m_pPlayer->SetLocation(-5, 0, 0);
        for (int i = 0; i < 6 && m_pDealer->IsNpcTalkShown() == 0; ++i)
            Mouse(true, 0, false, kToward);
        ASSERT_NE(m_pDealer->IsNpcTalkShown(), 0);
    };
    struct Script {
        const char* pName;
        std::vector<QXFldObjInfo> Objects;
        std::function<void()> Run;  // from the prompt's showing up to the left button's release
        bool bAsks;                 // a line shows after the release
        bool bSteers;               // the player steers before the release
    };
    const QXFldObjInfo npc = Npc({40, 0, 0}, -1, kLine1, kLine2, -1);
    const Script scripts[] = {
        {"held 8 ticks: a click", {npc}, [&] { Hold(8); }, true, false},
        {"held 9 ticks: steering", {npc}, [&] { Hold(9); }, false, true},
        {"pressed before the prompt showed, released while it shows", {npc}, PressAwayHeldToThePrompt, false, true},
        {"a right release between",
         {npc},
         [&] {
             Hold(2);
             Mouse(true, 1);
             Mouse(true, -1);
             ASSERT_EQ(m_pDealer->GetMode(), 5);
             Hold(1);
             m_pMenu->SetMenuMode(QXFMM_ADVENTURE);  // the menu closed at once
             HoldUntil([&] { return m_pDealer->IsNpcTalkShown() != 0; });
         },
         false,
         false},
        {"a gift between",
         {Npc({40, 0, 0}, kGem, -1, -1, -1)},
         [&] {
             Hold(1);
             Mouse(true, 0, true);
             HoldUntil([&] { return Shown(62) != nullptr; });
             Hold(10);
         },
         false,
         false},
        {"a box between",
         {npc, Box(kBoxID, {0, 40, 0}, kRing, kBoxSwitch)},
         [&] {
             Hold(1);
             m_pPlayer->SetLocation(0, 15, 0);  // the box within reach, the character near
             HoldUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] == 2; });
             Hold(10);
         },
         false,
         false},
        {"released while the line it asked for shows, then a press away",
         {npc},
         [&] {
             Hold(1);
             Mouse(true, 0, true);
             TickUntil([&] { return Shown(61) != nullptr; });
             Mouse(false);
             Shown(61)->SetTalkState(QXTALK_FINISHED);
             TickUntil([&] { return Shown(61) == nullptr && m_pDealer->IsNpcTalkShown() != 0; });
             PressAwayHeldToThePrompt();
         },
         false,
         true},
    };
    for (const Script& s : scripts) {
        m_Event.m_pSwitch[kBoxSwitch] = 0;
        SetObjects(s.Objects);
        m_pPlayer->SetLocation(0, 0, 0);
        m_pDealer->SetMode(2);
        TickUntil([&] { return m_pDealer->IsNpcTalkShown() != 0; });
        bLineSeen = bSteered = false;
        s.Run();
        const bool bSteeredBefore = bSteered;
        for (int i = 0; i < 4; ++i)
            Mouse(false);
        EXPECT_EQ(bLineSeen, s.bAsks) << s.pName;
        EXPECT_EQ(bSteeredBefore, s.bSteers) << s.pName;
        if (Shown(61) != nullptr)
            Shown(61)->SetTalkState(QXTALK_FINISHED);
        TickUntil([&] { return m_pDealer->GetInteractTarget() == -1 && Shown(62) == nullptr; });
        m_pDealer->SetMode(1);
    }
}

// Talked to again, with its gift given: after the last line the character turns and walks its
// stroll radius away, though the player stands near and keeps space held; only when that walk
// ends does the prompt come back.
TEST_F(InteractTest, TalkedToAgainTheCharacterWalksOffAfterItsLastLineThoughThePlayerStaysNear)
{
    QXFldObjInfo npc = Npc({40, 0, 0}, kGem, kLine1, kLine2, -1);
    npc.Block[5] = 20;  // the stroll radius
    SetObjects({npc});
    m_Event.m_pSwitch[kGiftSwitch] = 1;
    m_pDealer->SetMode(2);
    for (const char* pLine : {"첫째 줄입니다.", "둘째 줄입니다."}) {
        Advance();
        ASSERT_EQ(TypedBox(61), pLine);
        Shown(61)->SetTalkState(QXTALK_FINISHED);
        Tick();
        ASSERT_EQ(Shown(61), nullptr);
    }
    const ORVVector3 vStart = m_pDealer->Npc()->GetVisualPosition();
    int nWalked = 0;
    for (; nWalked < kEnough && m_pDealer->Npc()->GetMover()->IsActive() == 0; ++nWalked)
        Tick(true);
    ASSERT_LT(nWalked, 3) << "the character does not walk off";
    for (; nWalked < kEnough && m_pDealer->Npc()->GetMover()->IsActive() != 0; ++nWalked) {
        Tick(true);
        ASSERT_EQ(Shown(61), nullptr) << "a line again while the character walks off, tick " << nWalked;
        ASSERT_EQ(m_pDealer->IsNpcTalkShown(), 0) << "tick " << nWalked;
    }
    EXPECT_NEAR((m_pDealer->Npc()->GetVisualPosition() - vStart).Length(), 20.0f, 1.0f);
    // The player still near: the prompt again, and the next request starts with line 1.
    Advance();
    EXPECT_EQ(TypedBox(61), "첫째 줄입니다.");
}

TEST_F(InteractTest, AGiftWithAFullPackStaysDueAndSaysSo)
{
    SetObjects({Npc({40, 0, 0}, kGem, -1, -1, -1)});
    FillPack();
    m_pDealer->SetMode(2);
    Advance();
    Tick();
    EXPECT_EQ(RewardSounds(), 0);
    EXPECT_EQ(TypedBox(62), "소지품이 가득 차서 Gem 아이템을 받을 수 없습니다.");
    EXPECT_EQ(m_Event.m_pSwitch[kGiftSwitch], 0);
    TickUntil([&] { return m_pDealer->GetInteractTarget() == -1; });
    m_pDealer->GetParty().m_Item[5] = -1;
    Tick();
    Advance();
    Tick();
    EXPECT_EQ(TypedBox(62), "Gem 아이템을 획득하였습니다.");
    EXPECT_EQ(m_pDealer->GetParty().m_Item[5], kGem);
    EXPECT_EQ(m_Event.m_pSwitch[kGiftSwitch], 1);
}

TEST_F(InteractTest, APlainBoxOpensWithinReachAndEndsOpened)
{
    SetObjects({Box(kBoxID, {31, 0, 0}, kGem, kBoxSwitch)});
    m_pDealer->SetMode(2);
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 0) << "31 away is out of reach";
    m_pPlayer->SetLocation(2, 0, 0);
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 1);
    EXPECT_EQ(m_pDealer->GetInteractTarget(), kBoxID);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_EVENT);
    EXPECT_EQ(m_pDealer->Box(kBoxID)->m_pVObj->GetAct(), 1);
    EXPECT_EQ(m_pPlayer->GetAction().nMotion, 167) << "costume-0 model is not 101";
    EXPECT_NEAR(m_pPlayer->GetAngles().z, 1.5707963f, 1e-5f) << "facing +x";
    EXPECT_EQ(Items(kGem), 0);
    TickUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] != 1; });
    EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 2);
    EXPECT_EQ(Items(kGem), 1);
    EXPECT_EQ(RewardSounds(), 1);
    EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_ADVENTURE);
    ASSERT_NE(Shown(62), nullptr);
    EXPECT_EQ(Shown(62)->GetLife(), 100);
    EXPECT_EQ(TypedBox(62), "Gem 아이템을 획득하였습니다.");
    TickUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] != 2; });
    EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 3);
    EXPECT_EQ(Shown(62), nullptr);
    EXPECT_EQ(m_pDealer->GetInteractTarget(), -1);
    Tick();
    EXPECT_EQ(Items(kGem), 1) << "an opened box gives nothing more";
}

TEST_F(InteractTest, ALockedBoxWithoutItsKeySaysSoForThirtyTicksAndStaysClosed)
{
    SetObjects({Box(kLockID, {25, 0, 0}, kGem, kLockSwitch, kKey)});
    m_pDealer->SetMode(2);
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 4);
    EXPECT_EQ(m_pDealer->GetInteractTarget(), kLockID);
    ASSERT_NE(Shown(62), nullptr);
    EXPECT_EQ(Shown(62)->GetLife(), 30);
    EXPECT_EQ(TypedBox(62), "열쇠 이(가) 있어야 상자를 열 수 있습니다.");
    TickUntil([&] { return m_Event.m_pSwitch[kLockSwitch] != 4; });
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 0);
    EXPECT_EQ(m_pDealer->GetInteractTarget(), -1);
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 4) << "still within reach: the message again";
    EXPECT_EQ(Items(kGem), 0);
    EXPECT_EQ(m_pDealer->Box(kLockID)->m_pVObj->GetAct(), 0);
}

TEST_F(InteractTest, ALockedBoxWithItsKeyUsesUpTheFirstSlotHoldingIt)
{
    SetObjects({Box(kLockID, {25, 0, 0}, kGem, kLockSwitch, kKey)});
    QXPartyData& rParty = m_pDealer->GetParty();
    rParty.m_Item[0] = kRing;
    rParty.m_Item[3] = kKey;
    rParty.m_Item[7] = kKey;
    m_pDealer->SetMode(2);
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 1);
    TickUntil([&] { return m_Event.m_pSwitch[kLockSwitch] != 1; });
    EXPECT_EQ(rParty.m_Item[3], -1);
    EXPECT_EQ(rParty.m_Item[7], kKey);
    EXPECT_EQ(rParty.m_Item[0], kRing);
    EXPECT_EQ(rParty.m_Item[1], kGem);
    EXPECT_EQ(TypedBox(62), "Gem 아이템을 획득하였습니다.열쇠 아이템을 소모하였습니다.");
    TickUntil([&] { return m_Event.m_pSwitch[kLockSwitch] != 2; });
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 3);
}

// A pack without room keeps the box closed, whether it was full before the box opened or filled
// while the player opened it; the contents wait in the box.
TEST_F(InteractTest, ABoxOpenedWithAFullPackStaysClosedAndKeepsItsItem)
{
    for (const bool bWhileOpening : {false, true}) {
        const std::string strAt = bWhileOpening ? "filled while opening" : "full before";
        m_Event.m_pSwitch[kBoxSwitch] = 0;
        SetObjects({Box(kBoxID, {25, 0, 0}, kGem, kBoxSwitch)});
        std::fill(std::begin(m_pDealer->GetParty().m_Item), std::end(m_pDealer->GetParty().m_Item), -1);
        m_pDealer->SetMode(2);
        if (!bWhileOpening)
            FillPack();
        Tick();
        if (bWhileOpening) {
            EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 1) << strAt;
            FillPack();
            TickUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] != 1; });
        }
        EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 4) << strAt;
        EXPECT_EQ(RewardSounds(), 0) << strAt;
        EXPECT_EQ(TypedBox(62), "소지품이 가득 차서 Gem 아이템을 받을 수 없습니다.") << strAt;
        EXPECT_EQ(Items(kGem), 0) << strAt;
        TickUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] != 4; });
        EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 0) << strAt;
        EXPECT_EQ(m_pDealer->Box(kBoxID)->m_pVObj->GetAct(), 0) << strAt;
        // With room again the box opens and gives its item.
        m_pDealer->GetParty().m_Item[9] = -1;
        TickUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] == 3; });
        EXPECT_EQ(m_pDealer->GetParty().m_Item[9], kGem) << strAt;
        m_pDealer->SetMode(1);
    }
}

TEST_F(InteractTest, WhileAnInteractionRunsOtherObjectsWaitAndNoEncounterStarts)
{
    datagen::WriteDataFile(Work(), datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{43, 40}, {48, 40}}));
    ZDLQ_3(g_pDM);
    m_pDealer->FieldInfo().EncounterFreq = 0;
    m_pDealer->FieldInfo().DefaultEncounter.MapID = 99;
    m_pDM->m_nEncounterStep = 0;
    m_pDM->m_nEncounterCnt = 1;  // due at the next check
    SetObjects({Box(kBoxID, {25, 0, 0}, kGem, kBoxSwitch), Box(kLockID, {-25, 0, 0}, kRing, kLockSwitch, kKey)});
    m_pDealer->SetMode(2);
    m_pDealer->SetTarget(kLockID);
    Tick();
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kBoxSwitch], 0) << "not the target";
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 4);
    EXPECT_EQ(m_pDealer->GetMode(), 2);
    EXPECT_EQ(m_pDM->m_nEncounterCnt, 1);
}

TEST_F(InteractTest, AnItemTheTableLacksShowsWithoutAName)
{
    SetObjects({Box(kBoxID, {25, 0, 0}, kNoItem, kBoxSwitch)});
    m_pDealer->SetMode(2);
    TickUntil([&] { return m_Event.m_pSwitch[kBoxSwitch] == 2; });
    EXPECT_EQ(TypedBox(62), " 아이템을 획득하였습니다.");
    EXPECT_EQ(Items(kNoItem), 1);
}

// Walking into an object holds the player at the last place clear of every object; a player set up
// inside one's reach stays where it is.
TEST_F(InteractTest, ThePlayerIsHeldOutsideTheActiveObjects)
{
    SetObjects({Box(kBoxID, {110, 0, 0}, kGem, kBoxSwitch), Box(kLockID, {0, 200, 0}, kGem, kLockSwitch, kKey)});
    m_Event.m_pSwitch[kBoxSwitch] = 3;
    m_Event.m_pSwitch[kLockSwitch] = 3;
    m_pPlayer->SetLocation(100, 0, 0);
    m_pDealer->SetMode(2);
    Tick();
    EXPECT_FLOAT_EQ(m_pPlayer->GetLocation().x, 100) << "the first tick takes the player where it stands";
    EXPECT_NEAR(m_pDealer->Box(kBoxID)->m_fPlayerDist, 10.0f, 1e-4f);
    m_pPlayer->SetLocation(0, 170, 0);
    Tick();
    m_pPlayer->SetLocation(0, 185, 0);
    Tick();
    EXPECT_FLOAT_EQ(m_pPlayer->GetLocation().y, 170);
    m_pPlayer->SetLocation(0, 190, 0);
    Tick();
    EXPECT_FLOAT_EQ(m_pPlayer->GetLocation().y, 170) << "on every tick";
    EXPECT_NEAR(m_pDealer->Box(kLockID)->m_fPlayerDist, 10.0f, 1e-4f) << "measured where it walked to";
}

// Switch indexes come from the field file: one outside the global block ends the game with the
// record named.
TEST_F(InteractTest, AGiftSwitchOutsideTheGlobalBlockEndsTheGame)
{
    for (const int16_t nSwitch : {int16_t{-1}, int16_t{2000}}) {
        QXFldObjInfo npc = Npc({40, 0, 0}, kGem, -1, -1, -1);
        npc.Block[1] = nSwitch;
        SetObjects({npc});
        m_pDealer->SetMode(2);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                MessageBoxRecorder boxes(IDOK, true);
                Advance();
                Tick();
            },
            testing::ExitedWithCode(1), "character 40 names switch " + std::to_string(nSwitch));
    }
}

// A save made while a box's message showed holds the box at 4 without its message: the box is
// closed again on the first tick and opens as any other.
TEST_F(InteractTest, ABoxSavedWhileItsMessageShowedClosesAgain)
{
    SetObjects({Box(kLockID, {60, 0, 0}, kGem, kLockSwitch, kKey)});
    m_Event.m_pSwitch[kLockSwitch] = 4;
    m_pDealer->SetMode(2);
    Tick();
    EXPECT_EQ(m_Event.m_pSwitch[kLockSwitch], 0);
    EXPECT_EQ(m_pDealer->GetInteractTarget(), -1);
}

TEST_F(InteractTest, ALineThePlayBookLacksEndsTheGame)
{
    SetObjects({Npc({40, 0, 0}, -1, 99, -1, -1)});
    m_pDealer->SetMode(2);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MessageBoxRecorder boxes(IDOK, true);
            Advance();
        },
        testing::ExitedWithCode(1), "character 40 names text 99");
}

}  // namespace
