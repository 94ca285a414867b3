// Number displays: one digit item per decimal digit, from the digit's own screen definition, in
// the order of the number's text, rebuilt by every SetNumber.
#include <utility>
#include <vector>

#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWNumber.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

using datagen::ScreenLayout;

// Digit d has screen 200 + d, 11 + d pixels wide, so an item's width tells its digit.
constexpr int kFirstDigitScreen = 200;
const int32_t kDigitScreens[10] = {200, 201, 202, 203, 204, 205, 206, 207, 208, 209};

class QXWNumberTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        for (int d = 0; d < 10; ++d)
            WriteScreen(kFirstDigitScreen + d, Screen(11 + d, 20));
        WriteScreen(70, Screen(300, 40));
    }

    static ScreenLayout Screen(int a_nWidth, int a_nHeight)
    {
        ScreenLayout layout;
        layout.Size[0] = a_nWidth;
        layout.Size[1] = a_nHeight;
        return layout;
    }

    QXWNumber* MakeNumber() { return new QXWNumber(kDigitScreens, 70, 10, 10, &m_Owner, m_pWindowSystem.get(), 90); }
};

// The digits the items show in layout order, told by their widths; checks that each stands right
// of the one before.
std::vector<int> ShownDigits(const QXWNumber* a_pNumber)
{
    std::vector<int> digits;
    float fX = 0;
    for (const auto& pInfo : a_pNumber->GetItems()) {
        const QXWListItem* pItem = pInfo->pWindow;
        EXPECT_EQ(pItem->m_ID, 46);
        EXPECT_EQ(pItem->m_pParent, a_pNumber);
        EXPECT_FLOAT_EQ(pItem->GetVisualPosition().x, fX);
        const int nDigit = pItem->GetSize().sx - 11;
        fX += static_cast<float>(11 + nDigit);
        digits.push_back(nDigit);
    }
    return digits;
}

TEST_F(QXWNumberTest, EachDigitBecomesAnItemFromItsOwnScreenInTextOrder)
{
    QXWNumber* pNumber = MakeNumber();
    EXPECT_EQ(pNumber->GetCount(), 0);
    EXPECT_EQ(pNumber->GetDigitScreen(7), 207);
    struct Case {
        int32_t nNumber;
        std::vector<int> Digits;
    };
    const Case cases[] = {
        {0, {0}},
        {105, {1, 0, 5}},
        {7, {7}},
        {2147483647, {2, 1, 4, 7, 4, 8, 3, 6, 4, 7}},
        {9876543, {9, 8, 7, 6, 5, 4, 3}},
    };
    for (const Case& c : cases) {
        pNumber->SetNumber(c.nNumber);
        EXPECT_EQ(pNumber->GetNumber(), c.nNumber);
        EXPECT_EQ(pNumber->GetCount(), static_cast<int>(c.Digits.size())) << c.nNumber;
        EXPECT_EQ(ShownDigits(pNumber), c.Digits) << c.nNumber;
    }
}

TEST_F(QXWNumberTest, ASecondNumberReplacesAllDigitsOfTheFirst)
{
    QXWNumber* pNumber = MakeNumber();
    pNumber->SetNumber(105);
    ASSERT_EQ(pNumber->GetCount(), 3);
    pNumber->SetNumber(7);
    EXPECT_EQ(pNumber->GetCount(), 1);
    EXPECT_EQ(ShownDigits(pNumber), std::vector<int>{7});
    pNumber->ClearNumber();
    EXPECT_EQ(pNumber->GetCount(), 0);
    EXPECT_TRUE(ShownDigits(pNumber).empty());
}

TEST_F(QXWNumberTest, ANegativeNumberIsAnAssertion)
{
    QXWNumber* pNumber = MakeNumber();
    pNumber->SetNumber(42);
    for (int32_t n : {-1, -2147483647 - 1}) {
        EXPECT_EQ(FailedAssertion([pNumber, n] { pNumber->SetNumber(n); }), "a_nNumber >= 0 && a_nNumber < 10000000000")
            << n;
        // The old digits went before the check.
        EXPECT_EQ(pNumber->GetCount(), 0);
    }
}

TEST_F(QXWNumberTest, DigitsWiderThanTheListWrapIntoRows)
{
    WriteScreen(71, Screen(40, 40));
    auto* pNumber = new QXWNumber(kDigitScreens, 71, 0, 0, &m_Owner, m_pWindowSystem.get(), 90);
    pNumber->SetNumber(111);   // 12 wide each: two fit in a row of 40 (24 + 12 = 36), the third too
    pNumber->SetNumber(1111);  // the fourth would end at 48: a new row
    std::vector<std::pair<float, float>> places;
    for (const auto& pInfo : pNumber->GetItems())
        places.emplace_back(pInfo->pWindow->GetVisualPosition().x, pInfo->pWindow->GetVisualPosition().y);
    const std::vector<std::pair<float, float>> expected = {{0, 0}, {12, 0}, {24, 0}, {0, 20}};
    EXPECT_EQ(places, expected);
}

}  // namespace
