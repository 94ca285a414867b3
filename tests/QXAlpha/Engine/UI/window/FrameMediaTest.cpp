// A screen's flat sprites and sound effects made by the game's own kinds, with no start-up step:
// the sprite plays the act the screen names, the sound keeps its loop count and starts at the
// player's effect volume when its window opens.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/UI/QXFrameMedia.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

// Serves both as the number SetUp writes the sprite set under and as the resource the sprite
// decoration names, so the two must stay the same.
constexpr int kSpriteSet = 20;
constexpr int kSound = 2;  // written by the sound kinds' fixture

// Adds sprite slots and a window root to the sound fixture. The global g_pWindowSystem borrows the
// root that m_pWindowSystem owns.
class FrameMediaTest : public SoundKindsTest {
protected:
    void SetUp() override
    {
        SoundKindsTest::SetUp();
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
        g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
        datagen::WriteDataFile(Work(), datagen::OBS_FILE, kSpriteSet, datagen::EncodeObs(TestSet()));
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
    }
    void TearDown() override
    {
        // The windows go first, while the object slots and the sound layer that their decorations
        // use still stand. The global is cleared before the root is destroyed, so it never points
        // at a dead object.
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_pOM->DestroyObjSlotObs2();
        SoundKindsTest::TearDown();
    }

    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
};

TEST_F(FrameMediaTest, TheGameKindsMakeTheDecorationsAndTheWindowPlaysAndStopsTheSound)
{
    datagen::ScreenLayout layout;
    layout.Size[0] = 20;
    layout.Size[1] = 20;
    datagen::ScreenDecoration sprite;
    sprite.nKind = datagen::SCREEN_SPRITE2;
    sprite.nResource = kSpriteSet;
    sprite.nSecond = 0x70002;  // the act is the low 16 bits: 2
    datagen::ScreenDecoration sound;
    sound.nKind = datagen::SCREEN_SOUND;
    sound.nResource = kSound;
    // For a sound the second value is the loop count, where for a sprite it is the act.
    sound.nSecond = 3;
    layout.Decorations = {sprite, sound};
    datagen::WriteDataFile(Work(), datagen::FRAME_DATA_FILE, 9, datagen::EncodeScreen(layout));
    // The two volumes differ so that the check for 60 after Open tells which of them was used.
    m_pSystem->SetEffectCurrent(70);
    m_pSystem->SetEffectVolume(60);

    auto* pWindow = new QXWindow(9, 0, 0, nullptr, m_pWindowSystem.get(), 45);
    // Decorations are indexed by their order in the layout: the sprite is 0, the sound 1.
    auto* pSprite = dynamic_cast<QXVObsObj*>(pWindow->GetDecoration(0));
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->m_ID, 333);
    EXPECT_EQ(pSprite->m_pParent, pWindow->GetVObject());
    EXPECT_EQ(pSprite->m_pObs2->m_ActID, 2);
    EXPECT_NE(pSprite->m_pObs2->m_pObs2Obj, nullptr);
    auto* pSound = dynamic_cast<QXVSndObj*>(pWindow->GetDecoration(1));
    ASSERT_NE(pSound, nullptr);
    EXPECT_EQ(pSound->m_ID, 344);
    EXPECT_EQ(pSound->GetLoopCount(), 3);
    EXPECT_EQ(pSound->IsIdle(), 1) << "built silent";

    pWindow->Close();
    pWindow->Open();
    EXPECT_EQ(pSound->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(pSound->GetVolume(), 60) << "the player's effect volume, not the current one";
    EXPECT_EQ(LastValue("AIL_set_3D_sample_loop_count"), 3);
    EXPECT_EQ(LastValue("AIL_set_3D_sample_volume"), QXSoundVolume(60));
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 1u);

    // The sound was idle at the first Close, so the single stop call counted here belongs to this
    // one. Stopping also gives up the channel, which then reads -1.
    pWindow->Close();
    EXPECT_EQ(pSound->IsIdle(), 1);
    EXPECT_EQ(pSound->GetChannel(), -1);
    EXPECT_EQ(CountCalls("AIL_stop_3D_sample"), 1u);
}

TEST_F(FrameMediaTest, ThePlayAndStopMakersLeaveOtherObjectsAlone)
{
    // Carries the id 344 of a sound object without being a QXVSndObj. Going by the id alone would
    // treat it as a type it is not.
    QXVObject plain(nullptr, 344);
    PlayFrameSound(&plain);
    StopFrameSound(&plain);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 0u);
}

}  // namespace
