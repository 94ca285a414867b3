// The damage numbers of the demo drawn by the Direct3D driver's renderer object and read back: each
// digit stands apart from the next, so that a number shows as many figures as it has digits.
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "tests/QXAlpha/Battle/Play/BattlePixelTestSupport.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleScreens.h"

namespace {

constexpr int kDamageKind = 38;
// Where the host was drawn: the number's top-left corner.
constexpr int kHostX = 100, kHostY = 200;

class BattleNumberPixelTest : public BattlePixelTest {
protected:
    BattleNumberPixelTest() : BattlePixelTest(640, 480, {BattleCharacter(0)}) {}
    void WriteData() override { datagen::WriteDemoNumberScreens(m_Temp.Path()); }
};

bool IsDigitColour(uint32_t a_dwPixel)
{
    return ColorNear(a_dwPixel, 0xFF000000u | datagen::DEMO_DAMAGE_COLOR, 40);
}

// The figures a row band shows in the digits' colour, as runs of columns that hold it, each run
// told from the next by a column without it.
int Figures(const BackBufferImage& a_rImage, RECT a_Band)
{
    int nFigures = 0;
    bool bInFigure = false;
    for (int x = a_Band.left; x < a_Band.right; ++x) {
        bool bLit = false;
        for (int y = a_Band.top; y < a_Band.bottom && !bLit; ++y)
            bLit = IsDigitColour(a_rImage.At(x, y));
        nFigures += bLit && !bInFigure ? 1 : 0;
        bInFigure = bLit;
    }
    return nFigures;
}

TEST_F(BattleNumberPixelTest, EachDigitOfADamageStandsApartFromTheNext)
{
    QXBChr* pHost = MakeChr(0, 1);
    pHost->GetModel()->m_nScreenX = kHostX;
    pHost->GetModel()->m_nScreenY = kHostY;
    auto* pMenu = new QXBtlMenu(m_pBattle.get(), nullptr, m_pWindowSystem.get(), QXBM_MAIN);
    m_pBattle->SetMainWnd(pMenu);
    LoadScreenView(m_pOrvel.get(), m_nClientWidth, m_nClientHeight);
    // A 1 beside another digit is where the figures ran together.
    const std::pair<int32_t, int> cases[] = {{3, 1}, {103, 3}, {109, 3}, {60, 2}, {11, 2}, {71, 2}, {1010, 4}};
    for (const auto& [nValue, nDigits] : cases) {
        m_pBattle->ShowDamagePopup(pHost, nValue);
        auto* pPopup = dynamic_cast<QXBtlDamagePopup*>(pHost->FindChild(kDamageKind));
        ASSERT_NE(pPopup, nullptr) << nValue;
        const BackBufferImage image = DrawInterfaceTree(m_pOrvel.get(), *pMenu);
        ASSERT_EQ(image.nWidth, m_nClientWidth);
        const RECT number{kHostX - 4, kHostY, kHostX + 5 * datagen::DEMO_DIGIT_WIDTH + 4,
                          kHostY + datagen::DEMO_DIGIT_HEIGHT};
        EXPECT_EQ(Figures(image, number), nDigits) << nValue;
        // Nothing of the number lies outside its digits' cells.
        const RECT below{kHostX - 20, kHostY + datagen::DEMO_DIGIT_HEIGHT, kHostX + 100, kHostY + 40};
        EXPECT_EQ(Figures(image, below), 0) << nValue;
        delete pPopup;
    }
    m_pBattle->SetMainWnd(nullptr);
}

}  // namespace
