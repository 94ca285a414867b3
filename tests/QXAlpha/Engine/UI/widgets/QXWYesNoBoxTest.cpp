// Yes/no boxes: a click on either button sets the answer the owner polls, nothing else does, and
// the window system's focus and exclusive codes reach the box like any window.
#include <algorithm>
#include <vector>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"

namespace {

using datagen::ScreenLayout;

constexpr int kLeftButton = 0x01;

class QXWYesNoBoxTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The box (200 x 100) and its buttons' normal and highlighted looks; the normal looks
        // are hit regions of different widths, so the two buttons can be told apart.
        WriteScreen(60, Screen(200, 100, true));
        WriteScreen(116, Screen(60, 20, false));
        WriteScreen(117, Screen(60, 20, true));
        WriteScreen(118, Screen(70, 20, false));
        WriteScreen(119, Screen(70, 20, true));
    }

    static ScreenLayout Screen(int a_nWidth, int a_nHeight, bool a_bRegion)
    {
        ScreenLayout layout;
        layout.Size[0] = a_nWidth;
        layout.Size[1] = a_nHeight;
        layout.bRegion = a_bRegion;
        return layout;
    }

    // The box at (100, 100) under the root: the yes button covers (122..182, 150..170), the no
    // button (200..270, 150..170).
    QXWYesNoBox* MakeBox() { return new QXWYesNoBox(60, 100, 100, &m_Owner, m_pWindowSystem.get(), 90); }

    // Presses and releases the left button at (x, y) over two ticks.
    static void Click(QXWindow* a_pRoot, int a_nX, int a_nY)
    {
        SetInput({{{kLeftButton, 1}}, a_nX, a_nY, a_nX, a_nY});
        a_pRoot->DispatchMouse();
        SetInput({{{kLeftButton, -1}}, a_nX, a_nY, a_nX, a_nY});
        a_pRoot->DispatchMouse();
    }
};

TEST_F(QXWYesNoBoxTest, TheButtonsStandInTheBoxWithTheirOwnScreens)
{
    QXWYesNoBox* pBox = MakeBox();
    EXPECT_EQ(pBox->IsAnswered(), 0);
    QXButton* pYes = pBox->GetYesButton();
    QXButton* pNo = pBox->GetNoButton();
    ASSERT_NE(pYes, nullptr);
    ASSERT_NE(pNo, nullptr);
    EXPECT_EQ(pYes->m_ID, 64);
    EXPECT_EQ(pNo->m_ID, 65);
    EXPECT_EQ(pYes->m_pParent, pBox);
    EXPECT_EQ(pNo->GetOwner(), pBox);
    EXPECT_EQ(pYes->GetVisualPosition(), ORVVector3(22, 50, 0));
    EXPECT_EQ(pNo->GetVisualPosition(), ORVVector3(100, 50, 0));
    EXPECT_EQ(pYes->GetSize().sx, 60);
    EXPECT_EQ(pNo->GetSize().sx, 70);
}

TEST_F(QXWYesNoBoxTest, YesThenNoLeavesTheAnswerNo)
{
    QXWYesNoBox* pBox = MakeBox();
    // Pressing alone answers nothing: the release does.
    SetInput({{{kLeftButton, 1}}, 130, 160, 0, 0});
    EXPECT_EQ(pBox->DispatchMouse(), 1);
    EXPECT_EQ(pBox->IsAnswered(), 0);
    SetInput({{{kLeftButton, -1}}, 130, 160, 130, 160});
    pBox->DispatchMouse();
    EXPECT_EQ(pBox->IsAnswered(), 1);
    EXPECT_EQ(pBox->GetAnswer(), 1);

    Click(pBox, 260, 160);
    EXPECT_EQ(pBox->IsAnswered(), 1);
    EXPECT_EQ(pBox->GetAnswer(), 0);
    // The box keeps its codes: its owner hears nothing of the clicks.
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(QXWYesNoBoxTest, OtherCodesAndOtherSendersChangeNothingAndAreAnswered)
{
    QXWYesNoBox* pBox = MakeBox();
    QXWindow stranger(-1, 0, 0, nullptr, nullptr, 66);
    struct Message {
        QXGameObj2* pFrom;
        int nCode;
    };
    const Message messages[] = {
        {pBox->GetYesButton(), 59},
        {pBox->GetYesButton(), 64},
        {pBox->GetNoButton(), 57},
        {&stranger, 60},
        {&stranger, 15},
        {nullptr, 60},
    };
    for (const Message& m : messages) {
        EXPECT_EQ(pBox->OnReceive(m.pFrom, m.nCode, 0, 0), 1) << m.nCode;
        EXPECT_EQ(pBox->IsAnswered(), 0) << m.nCode;
    }
    EXPECT_EQ(pBox->OnReceive(pBox->GetNoButton(), 60, 0, 0), 1);
    EXPECT_EQ(pBox->IsAnswered(), 1);
    EXPECT_EQ(pBox->GetAnswer(), 0);
    EXPECT_EQ(pBox->OnReceive(&stranger, 60, 0, 0), 1);
    EXPECT_EQ(pBox->GetAnswer(), 0);
}

TEST_F(QXWYesNoBoxTest, ABoxGivenTheFocusTakesTheKeysAndLeavesTheRootCleanWhenDeleted)
{
    auto* pBefore = new QXWindow(-1, 0, 0, nullptr, m_pWindowSystem.get(), 50);
    pBefore->SetFocus();
    QXWYesNoBox* pBox = MakeBox();
    pBox->SetFocus();
    EXPECT_EQ(pBox->GetState(), QXWND_FOCUSED);
    EXPECT_EQ(pBox->IsInFocusList(), 1);
    EXPECT_EQ(pBefore->GetState(), QXWND_NORMAL);
    // A second request does not register the box twice.
    pBox->SetFocus();
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 1);
    SetInput({});
    EXPECT_EQ(pBox->DispatchKeys(), 1);
    EXPECT_FALSE(m_Owner.Take().empty());

    delete pBox;
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);
    EXPECT_EQ(m_pWindowSystem->m_ExclusiveList.GetCount(), 0);
    // The window focused next is the only one the root knows.
    pBefore->SetFocus();
    EXPECT_EQ(pBefore->GetState(), QXWND_FOCUSED);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 1);
}

TEST_F(QXWYesNoBoxTest, AnExclusiveBoxLeavesTheExclusiveListWhenDeleted)
{
    QXWYesNoBox* pBox = MakeBox();
    pBox->BeginExclusive();
    pBox->BeginExclusive();
    EXPECT_EQ(pBox->IsInExclusiveList(), 1);
    EXPECT_EQ(m_pWindowSystem->m_ExclusiveList.GetCount(), 1);
    auto* pNext = new QXWindow(-1, 0, 0, nullptr, m_pWindowSystem.get(), 50);
    pNext->BeginExclusive();
    EXPECT_EQ(m_pWindowSystem->IsExclusive(pBox), 1);
    // The exclusive window itself takes the mouse, not its buttons: its owner hears the click.
    Click(pBox, 130, 160);
    EXPECT_EQ(pBox->IsAnswered(), 0);
    const std::vector<int> codes = m_Owner.Take();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 60), codes.end());

    delete pBox;
    EXPECT_EQ(m_pWindowSystem->m_ExclusiveList.GetCount(), 1);
    EXPECT_EQ(m_pWindowSystem->IsExclusive(pNext), 1);
    EXPECT_EQ(pNext->GetState(), QXWND_EXCLUSIVE);
}

}  // namespace
