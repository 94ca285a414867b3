// The sprite: its act timeline and events, listeners, texture slots, frame uploads and its save
// record.
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/Objects/QXTSlotBuffer.h"
#include "QXAlpha/Engine/Sprites/QXSprite.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"

namespace {

// Records the events and, for the codes it is told to, handles them itself.
class Listener : public QXObsListener {
public:
    int32_t OnObsEvent(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart) override
    {
        Events.push_back({a_nCode, static_cast<int16_t>(a_pParam[2] | a_pParam[3] << 8), a_bStart});
        return a_nCode == nHandled ? 1 : 0;
    }
    std::vector<std::array<int, 3>> Events;  // code, second value (frame of code 0), start flag
    int nHandled = -1;
};

// Set 20: act 0 of TestSet plus act 1, whose frame is 30 x 20, and act 3 whose event names a frame
// of act 1 (larger than its own slot) and a frame with no record.
datagen::ObsSet TimelineSet()
{
    datagen::ObsSet set = TestSet();
    set.nActMax = 3;
    set.Sprites[0].Frames.push_back(datagen::MakeObsFrame(4, 30, 20, TestIndices(30, 20, 4)));
    datagen::ObsAct act1;
    act1.nNumber = 1;
    act1.nLength = 4;
    act1.Frames = {{1, 4}};
    act1.Timed = {datagen::MakeObsEvent(0, 0, {1, 4})};
    datagen::ObsAct act3;
    act3.nNumber = 3;
    act3.nLength = 4;
    act3.Frames = {{1, 3}};
    act3.Timed = {datagen::MakeObsEvent(0, 0, {1, 3}), datagen::MakeObsEvent(0, 1, {1, 4}),
                  datagen::MakeObsEvent(0, 2, {1, 9}), datagen::MakeObsEvent(0, 3, {0, 0})};
    set.Acts.push_back(act1);
    set.Acts.push_back(act3);
    return set;
}

using QXSpriteTest = SpriteTest;

TEST_F(QXSpriteTest, TimedEventsFireOnTheirTickAndTheActLoopsWithoutStartEvents)
{
    Write(20, TimelineSet());
    Listener listener;
    QXSprite sprite(0, 100, 0, 100, 1, &listener);
    sprite.SetFile(20, 0);
    ASSERT_EQ(listener.Events.size(), 1u);
    EXPECT_EQ(listener.Events[0][2], 1);  // the start event
    listener.Events.clear();
    std::vector<int> firedOn;
    for (int p = 1; p <= 12; ++p) {
        const size_t nBefore = listener.Events.size();
        sprite.Process();
        if (listener.Events.size() != nBefore)
            firedOn.push_back(p);
        if (p == 11) {
            EXPECT_EQ(sprite.GetActTime(), 11);
        }
    }
    // Ticks 0 and 5 on the 1st and 6th Process; after time 11 the act restarts: tick 0 again.
    EXPECT_EQ(firedOn, (std::vector<int>{1, 6, 12}));
    for (const auto& event : listener.Events)
        EXPECT_EQ(event[2], 0);
    EXPECT_EQ(sprite.m_nCurFrm, 0);
}

// Blend and filter events hold for the act that set them: a change of act starts from the values
// the sprite was made with; the same act again keeps them.
TEST_F(QXSpriteTest, AChangeOfActPutsBackTheBlendAndFilterItWasMadeWith)
{
    datagen::ObsSet set = TimelineSet();
    for (datagen::ObsAct& act : set.Acts) {
        if (act.nNumber != 1)
            continue;
        act.Timed.push_back(datagen::MakeObsEvent(3, 1, {5}));
        act.Timed.push_back(datagen::MakeObsEvent(4, 1, {6, 30}));
    }
    Write(20, set);
    QXSprite sprite(2, 60, 1, 70, 1, nullptr);
    sprite.SetFile(20, 1);
    sprite.Process();
    sprite.Process();  // tick 1's events
    const auto values = [&sprite] {
        return std::vector<int32_t>{sprite.GetBlend(), sprite.GetAlpha(), sprite.GetFilter(),
                                    sprite.GetFilterPercent()};
    };
    EXPECT_EQ(values(), (std::vector<int32_t>{5, 60, 6, 30}));
    sprite.SetAct(1);  // playing already
    EXPECT_EQ(values(), (std::vector<int32_t>{5, 60, 6, 30}));
    sprite.SetAct(0);
    EXPECT_EQ(values(), (std::vector<int32_t>{2, 60, 1, 70}));
}

TEST_F(QXSpriteTest, PauseFreezesTheTimelineAndHideStopsDrawing)
{
    Write(20, TimelineSet());
    Listener listener;
    QXSprite sprite(0, 100, 0, 100, 1, &listener);
    sprite.SetFile(20, 0);
    listener.Events.clear();
    sprite.SetPauseTime(2);
    sprite.Process();
    sprite.Process();
    EXPECT_EQ(sprite.GetActTime(), 0);
    EXPECT_TRUE(listener.Events.empty());
    sprite.Process();
    EXPECT_EQ(listener.Events.size(), 1u);
    EXPECT_EQ(sprite.GetActTime(), 1);

    sprite.SetHideTime(1);
    sprite.Draw();
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 0u);
    sprite.Process();
    sprite.Draw();
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 1u);
}

TEST_F(QXSpriteTest, AListenerThatHandlesAnEventSkipsTheSpritesOwnHandling)
{
    Write(20, TimelineSet());
    Listener listener;
    listener.nHandled = 0;
    QXSprite sprite(0, 100, 0, 100, 1, &listener);
    sprite.SetFile(20, 0);
    for (int p = 0; p < 6; ++p)
        sprite.Process();
    EXPECT_EQ(sprite.m_nCurFrm, -1);
    sprite.ClearListener();
    for (int p = 0; p < 6; ++p)
        sprite.Process();
    EXPECT_EQ(sprite.m_nCurFrm, 0);  // the restart's tick-0 event, handled by the sprite itself
}

TEST_F(QXSpriteTest, ALargerFrameTakesANewSlotAndTheOldOneIsGivenBack)
{
    Write(20, TimelineSet());
    QXSprite sprite(0, 100, 0, 100, 1, nullptr);
    sprite.SetFile(20, 0);
    QXTSlot* pSmall = sprite.m_pSlot;
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(pSmall->pBuffer->GetSlotWidth(), 16);
    sprite.SetAct(1);
    ASSERT_NE(sprite.m_pSlot, nullptr);
    EXPECT_EQ(sprite.m_pSlot->pBuffer->GetSlotWidth(), 64);
    EXPECT_EQ(pSmall->bUsed, 0);
    EXPECT_EQ(sprite.m_ActID, 1);
    // Act 0 was released: its own frame 0 is freed, the set still holds act 1.
    EXPECT_EQ(sprite.m_pObs2Obj->pSpr[1].pbLoaded[0], 0);
}

TEST_F(QXSpriteTest, AnEventNamingAFrameThatCannotBeShownIsIgnored)
{
    Write(20, TimelineSet());
    Write(21, TimelineSet());
    QXSprite big(0, 100, 0, 100, 1, nullptr);
    big.SetFile(21, 1);  // frame 4 decoded in set 21 only
    QXSprite sprite(0, 100, 0, 100, 1, nullptr);
    sprite.SetFile(20, 3);
    sprite.Process();
    EXPECT_EQ(sprite.m_nCurFrm, 3);
    sprite.Process();  // frame 4: not decoded here
    EXPECT_EQ(sprite.m_nCurFrm, 3);
    sprite.SetAct(1);  // now decoded, but larger than act 3's slot
    QXSprite other(0, 100, 0, 100, 1, nullptr);
    other.SetFile(20, 3);
    other.Process();
    other.Process();
    EXPECT_EQ(other.m_nCurFrm, 3);
    other.Process();  // frame 9 out of range
    other.Process();  // slot 0 has no frames
    EXPECT_EQ(other.m_nCurSlot, 1);
    EXPECT_EQ(other.m_nCurFrm, 3);
    other.Draw();
}

TEST_F(QXSpriteTest, AFrameIsUploadedOnlyWhenItChanges)
{
    Write(20, TimelineSet());
    QXSprite sprite(0, 100, 0, 100, 1, nullptr);
    sprite.SetFile(20, 0);
    sprite.Process();
    sprite.Draw();
    sprite.Draw();
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 1u);
    const QXTexVertex* pQuad = sprite.GetQuad();
    EXPECT_FLOAT_EQ(pQuad[0].x, 1.0f);  // hot spot (1, 2), 2 x 2 frame
    EXPECT_FLOAT_EQ(pQuad[3].y, 4.0f);
    EXPECT_FLOAT_EQ(pQuad[3].u - pQuad[0].u, 2.0f / 256.0f);
    for (int p = 0; p < 5; ++p)
        sprite.Process();
    sprite.Draw();
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 2u);
}

TEST_F(QXSpriteTest, SaveRecordRoundTripsThroughTheFileTransform)
{
    Write(20, TimelineSet());
    QXSprite sprite(0, 100, 0, 100, 7, nullptr);
    sprite.SetFile(20, 0);
    for (int p = 0; p < 7; ++p)
        sprite.Process();
    sprite.SetPauseTime(3);
    sprite.SetHideTime(4);
    const std::filesystem::path path = m_Temp.Path() / "sprite.sav";
    CFILE* pOut = Cfopen(path.c_str(), "wb");
    sprite.Save(pOut);
    Cfclose(pOut);
    EXPECT_EQ(std::filesystem::file_size(path), QX_SPRITE_SAVE_SIZE);

    CFILE* pIn = Cfopen(path.c_str(), "rb");
    QXSprite loaded(pIn, nullptr);
    Cfclose(pIn);
    EXPECT_EQ(loaded.m_nFileID, 20);
    EXPECT_EQ(loaded.m_ActID, 0);
    EXPECT_EQ(loaded.GetActTime(), 7);
    EXPECT_EQ(loaded.GetPauseTime(), 3);
    EXPECT_EQ(loaded.GetHideTime(), 4);
    EXPECT_EQ(loaded.m_nCurSlot, 1);
    EXPECT_EQ(loaded.m_nCurFrm, 1);
    EXPECT_EQ(loaded.m_pObs2Obj, sprite.m_pObs2Obj);
    EXPECT_EQ(loaded.m_pObs2Obj->pAct[0].nUser, 2);
    EXPECT_NE(loaded.m_pSlot, nullptr);
}

}  // namespace

#include "QXAlpha/Engine/Sprites/QXVObsObj.h"

namespace {

TEST_F(QXSpriteTest, FlatSpriteStepsItsSpriteAndDrawsTheFrame)
{
    Write(20, TimelineSet());
    QXVObsObj obj(20, 0, nullptr, 333);
    EXPECT_EQ(obj.m_pObs2->m_ActID, 0);
    obj.Process();
    EXPECT_EQ(obj.m_nFrameCount, 1);
    EXPECT_EQ(obj.m_pObs2->m_nCurFrm, 0);
    obj.Render();
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 1u);
    obj.SetPauseTime(2);
    obj.Process();
    EXPECT_EQ(obj.m_nFrameCount, 1);
    obj.ChangeAct(1);
    EXPECT_EQ(obj.m_pObs2->m_ActID, 1);
    EXPECT_EQ(obj.m_pObs2->m_nCurFrm, 4);
}

}  // namespace
