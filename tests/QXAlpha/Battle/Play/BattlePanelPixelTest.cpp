// The battle's status panel drawn by the Direct3D driver's renderer object and read back: each bar
// fills its character's share of HP, and only the acting character's bar carries its HP text.
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "tests/QXAlpha/Battle/Play/BattlePixelTestSupport.h"

namespace {

// Character 3 has 120 HP.
constexpr int32_t kWounded = 3;
constexpr int32_t kActing = 0;

datagen::Character Wounded()
{
    datagen::Character wounded = BattleCharacter(kWounded);
    wounded.nHPBase = 24;
    return wounded;
}

class BattlePanelPixelTest : public BattlePixelTest {
protected:
    BattlePanelPixelTest() : BattlePixelTest(640, 480, {BattleCharacter(kActing), Wounded()}) {}
};

TEST_F(BattlePanelPixelTest, EachBarFillsItsShareAndTheActingOneShowsItsHP)
{
    QXBChr* pWounded = MakeChr(kWounded, 1);
    QXBChr* pActing = MakeChr(kActing, 2);
    pWounded->SetHP(37);
    auto* pMenu = new QXWindow(-1, 0, 0, nullptr, m_pWindowSystem.get(), 246);
    auto* pPanel = new QXBtlStatusPanel(216, 0, 0, pMenu, pMenu, 42);
    pPanel->AddEntry(0, pWounded);
    pPanel->AddEntry(1, pActing);
    LoadScreenView(m_pOrvel.get(), m_nClientWidth, m_nClientHeight);
    const BackBufferImage image = DrawInterfaceTree(m_pOrvel.get(), *pMenu);
    ASSERT_EQ(image.nWidth, m_nClientWidth);

    // The wounded one's bar (screen 178, 178 wide, 20 high) fills 30 % of its width: 53 pixels.
    EXPECT_EQ(image.CountOther(kBarColor, RECT{1, 1, 52, 19}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{55, 1, 115, 19}), 0);
    // The acting one's bar (screen 215) is full from x 116 on.
    EXPECT_EQ(image.CountOther(kBarColor, RECT{117, 1, 330, 19}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{332, 1, 400, 19}), 0);
    // Its "%4d / %4d" stands at (28, 20) of the bar; the other bar has no text.
    EXPECT_GT(image.CountOther(kBackground, RECT{116 + 28, 20, 116 + 140, 40}), 20);
    EXPECT_EQ(image.CountOther(kBackground, RECT{28, 20, 110, 40}), 0);
}

}  // namespace
