// The ten mouse cursors: which shows after start-up, shape changes, hiding, and where the current
// one follows the mouse.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Starts the engine before each test because the cursors exist only between InitializeEngine and
// TerminateEngine. The shut-down is left to EngineTest::TearDown.
class MouseCursorTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        InitializeEngine();
    }
    // The disable countdown of every cursor, in list order.
    static std::vector<int32_t> DisableTimes()
    {
        std::vector<int32_t> times;
        for (QXVObsObj* pCursor : g_pMouseCursorList)
            times.push_back(pCursor->GetDisableTime());
        return times;
    }
    // Every cursor hidden (-1) except a_nShown (0), or none shown with -1.
    static std::vector<int32_t> OnlyShown(int a_nShown)
    {
        std::vector<int32_t> times(QX_MOUSE_CURSOR_COUNT, -1);
        // Without this check, -1 would turn into a huge index in the cast.
        if (a_nShown >= 0)
            times[static_cast<size_t>(a_nShown)] = 0;
        return times;
    }
};

TEST_F(MouseCursorTest, OnlyCursorZeroOfSet207ShowsAfterStartUp)
{
    EXPECT_EQ(g_pMouseCursor, g_pMouseCursorList[0]);
    EXPECT_EQ(GetMouseCursorIndex(), 0);
    EXPECT_EQ(IsMouseCursorShown(), 1);
    EXPECT_EQ(DisableTimes(), OnlyShown(0));
    EXPECT_EQ(g_pMouseCursor->m_pObs2->m_nFileID, 207);
    // Indexed by cursor number. The file numbers follow no order, so a cursor made from its
    // neighbour's set is noticed.
    const int32_t sets[] = {207, 196, 204, 202, 203, 205, 200, 198, 199, 201};
    for (int i = 0; i < QX_MOUSE_CURSOR_COUNT; ++i) {
        SCOPED_TRACE(i);
        QXVObsObj* pCursor = g_pMouseCursorList[i];
        ASSERT_NE(pCursor, nullptr);
        EXPECT_EQ(pCursor->m_pObs2->m_nFileID, sets[i]);
        EXPECT_EQ(pCursor->m_ID, 333);
        EXPECT_EQ(pCursor->m_pParent, m_pWindowSystem.get());
        EXPECT_EQ(pCursor->GetPosition().x, 120.0f);
        EXPECT_EQ(pCursor->GetPosition().y, 120.0f);
        EXPECT_EQ(pCursor->GetPosition().z, 0.0f);
    }
}

TEST_F(MouseCursorTest, SettingTheCurrentCursorDoesNothing)
{
    // A countdown neither hiding nor showing would leave behind.
    g_pMouseCursor->SetDisableTime(7);
    SetMouseCursor(0);
    EXPECT_EQ(g_pMouseCursor->GetDisableTime(), 7);
    EXPECT_EQ(IsMouseCursorShown(), 1);

    // The same with the cursor hidden. Both halves have a countdown of 7, yet IsMouseCursorShown
    // answers 1 above and 0 here, so the shown state is kept apart from the countdown.
    HideMouseCursor();
    g_pMouseCursor->SetDisableTime(7);
    SetMouseCursor(0);
    EXPECT_EQ(g_pMouseCursor->GetDisableTime(), 7);
    EXPECT_EQ(IsMouseCursorShown(), 0);
}

TEST_F(MouseCursorTest, ShownCursorShowsTheNewShape)
{
    // Both sides of the change are checked: cursor 5 goes to 0 and cursor 0, shown until now, goes
    // to -1.
    SetMouseCursor(5);
    EXPECT_EQ(GetMouseCursorIndex(), 5);
    EXPECT_EQ(g_pMouseCursor, g_pMouseCursorList[5]);
    EXPECT_EQ(IsMouseCursorShown(), 1);
    EXPECT_EQ(DisableTimes(), OnlyShown(5));
}

TEST_F(MouseCursorTest, HiddenCursorStaysHiddenOnShapeChange)
{
    HideMouseCursor();
    EXPECT_EQ(DisableTimes(), OnlyShown(-1));
    // A change while hidden moves the index and the current pointer but leaves all ten countdowns
    // at -1. After two such changes, to 3 and then 9, showing must bring up 9 alone.
    SetMouseCursor(3);
    EXPECT_EQ(GetMouseCursorIndex(), 3);
    EXPECT_EQ(g_pMouseCursor, g_pMouseCursorList[3]);
    EXPECT_EQ(IsMouseCursorShown(), 0);
    EXPECT_EQ(DisableTimes(), OnlyShown(-1));
    SetMouseCursor(9);
    EXPECT_EQ(DisableTimes(), OnlyShown(-1));
    ShowMouseCursor();
    EXPECT_EQ(DisableTimes(), OnlyShown(9));
}

TEST_F(MouseCursorTest, IndexOutsideTheTenIsRefused)
{
    // The two values just outside the range 0 to 9. The state checked after the loop shows that
    // the refusal comes before the index or a countdown is touched.
    for (int32_t nIndex : {-1, QX_MOUSE_CURSOR_COUNT})
        EXPECT_EQ(FailedAssertion([nIndex] { SetMouseCursor(nIndex); }),
                  "a_nIndex >= 0 && a_nIndex < QX_MOUSE_CURSOR_COUNT");
    EXPECT_EQ(GetMouseCursorIndex(), 0);
    EXPECT_EQ(DisableTimes(), OnlyShown(0));
}

TEST_F(MouseCursorTest, CurrentCursorFollowsTheMouseAtDepthMinusOneTenth)
{
    SetMouseCursor(2);
    // Differs from the expected place on all three axes, so a coordinate that UpdateMouseCursor
    // failed to set would show, the depth of 7 included.
    g_pMouseCursor->SetPosition(1.0f, 2.0f, 7.0f);
    g_CursorPos = POINT{314, 159};
    UpdateMouseCursor();
    const ORVVector3 pos = g_pMouseCursor->GetPosition();
    EXPECT_EQ(pos.x, 314.0f);
    EXPECT_EQ(pos.y, 159.0f);
    EXPECT_FLOAT_EQ(pos.z, -0.1f);
    // Its matrix was rebuilt for the new place: the translation column.
    const ORVMatrix& m = g_pMouseCursor->GetMatrix();
    EXPECT_EQ(m.m[12], 314.0f);
    EXPECT_EQ(m.m[13], 159.0f);
    EXPECT_FLOAT_EQ(m.m[14], -0.1f);
    // The others stay where they were made.
    EXPECT_EQ(g_pMouseCursorList[0]->GetPosition().x, 120.0f);
}

TEST_F(MouseCursorTest, CursorsGoWithTheShutDown)
{
    // Stops the engine within the test, which leaves g_pOM null, so TearDown does not stop it a
    // second time. Showing or moving a cursor from here on has to fail its assertion instead of
    // following a null pointer.
    TerminateEngine();
    EXPECT_EQ(g_pMouseCursor, nullptr);
    EXPECT_EQ(m_pWindowSystem->m_nChild, 0);
    EXPECT_EQ(FailedAssertion([] { ShowMouseCursor(); }), "g_pMouseCursor != NULL");
    EXPECT_EQ(FailedAssertion([] { UpdateMouseCursor(); }), "g_pMouseCursor != NULL");
}

}  // namespace
