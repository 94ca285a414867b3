// The field's fade to black, run by its event command and drawn by the Direct3D driver's renderer
// object over the demo room: darker frame by frame, black on the frame its fade ends, and black
// still once the command has ended.
#include <memory>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Field/Actors/FieldRoomPixelSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;

class FadeFldDealer : public TestFldDealer {
public:
    FadeFldDealer() : TestFldDealer(datagen::DEMO_ROOM_MAP) {}
    // The field's own fade-out curtain as its set-up leaves it: in the interface tree, hidden.
    void MakeFadeOut()
    {
        m_pFadeOut = new QXFadeOutCurtain(g_pWindowSystem, QXOID_FADE_CURTAIN);
        m_pFadeOut->SetDepthBase(-19);
        m_pFadeOut->UpdateVisualPosition();
        m_pFadeOut->SetHideTime(-1);
    }
};

class FadePixelTest : public FieldRoomPixelTest {
protected:
    void SetUp() override
    {
        FieldRoomPixelTest::SetUp();
        // The fades' colour table: black in every corner.
        datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, 8, datagen::EncodeWinDiData({}));
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = kClientWidth;
        g_CreateInfo.m_nHeight = kClientHeight;
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        // A field of one empty plan, for the command's action to belong to.
        datagen::FieldDesc field;
        field.Plans = datagen::AssemblePlans("plan 0\n");
        datagen::WriteDataFile(m_Temp.Path(), datagen::FIELD_FILE, 41, datagen::EncodeField(field));
        datagen::WriteDataFile(m_Temp.Path(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        auto pDealer = std::make_unique<FadeFldDealer>();
        pDealer->MakeFadeOut();
        m_pEvent = pDealer->MakeEvent();
        pDealer->LoadField(41);
        m_pDealer = std::move(pDealer);
    }
    void TearDown() override
    {
        m_pDealer.reset();
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_CreateInfo = m_SavedInfo;
        FieldRoomPixelTest::TearDown();
    }

    int NotBlack(const BackBufferImage& a_rImage) const
    {
        return a_rImage.CountOther(kBlack, RECT{0, 0, kClientWidth, kClientHeight});
    }

    ORVCreateInfo m_SavedInfo{};
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    QXFldEvent* m_pEvent = nullptr;
    QXEventCommand m_Command{};
};

TEST_F(FadePixelTest, AFadeToBlackDarkensFrameByFrameAndIsBlackOnItsLastFrame)
{
    const BackBufferImage before = DrawSceneAndInterface();
    EXPECT_EQ(NotBlack(before), kClientWidth * kClientHeight);

    m_Command.nKind = 516;
    const int nSlot = m_pEvent->AllocObject(516, 0, m_Command.nParam);
    m_pEvent->RunObject(nSlot);
    const uint32_t dwMiddle = before.At(kClientWidth / 2, kClientHeight / 2);
    int nTicks = 0;
    BackBufferImage halfway, late, last;
    while (m_pEvent->GetObject(nSlot)->nKind != -1 && nTicks < 100) {
        g_pWindowSystem->ProcessTree();
        m_pEvent->RunObject(nSlot);
        ++nTicks;
        if (nTicks == 30)
            halfway = DrawSceneAndInterface();
        else if (nTicks == 50)
            late = DrawSceneAndInterface();
        else if (nTicks == 60)
            last = DrawSceneAndInterface();
    }
    EXPECT_GE(nTicks, 60);
    EXPECT_LE(nTicks, 62);
    // Halfway the room shows through at about half its brightness; late it is darker still.
    const uint32_t dwHalfway = halfway.At(kClientWidth / 2, kClientHeight / 2);
    EXPECT_TRUE(ColorNear(dwHalfway, 0xFF000000u | ((dwMiddle & 0xFEFEFEu) >> 1), 24))
        << std::hex << dwHalfway << " of " << dwMiddle;
    EXPECT_GT(NotBlack(late), 0);
    const uint32_t dwLate = late.At(kClientWidth / 2, kClientHeight / 2);
    EXPECT_LT(dwLate & 0xFFu, dwHalfway & 0xFFu) << std::hex << dwLate;
    // The sixtieth step is the last: all black, and so it stays once the command has ended.
    EXPECT_EQ(NotBlack(last), 0);
    g_pWindowSystem->ProcessTree();
    EXPECT_EQ(NotBlack(DrawSceneAndInterface()), 0) << "the curtain stays drawn";
}

}  // namespace
