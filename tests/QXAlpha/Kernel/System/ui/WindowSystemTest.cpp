// The root UI object: focus, exclusive windows, capture, the pixel modelview of the 2-D pass, and
// the screen layout helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/RecordingOrvel.h"

namespace {

// One log for all windows, so a comparison also checks the order in which different windows were
// told. Tests clear it between steps to see only what the next call sends.
std::vector<std::string> g_Received;

// A window that logs what it receives: "<name> <code>", "<name> msg <message>", "<name> render".
class LoggedWindow : public QXGameObj2 {
public:
    LoggedWindow(QXGameObj2* a_pParent, const char* a_szName) : QXGameObj2(a_pParent, 100), m_strName(a_szName) {}
    // A sender other than m_pSystem adds a suffix to the entry, so each plain "A 73" expected
    // below also proves that the window system itself sent the code.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg, QXMsgArg) override
    {
        g_Received.push_back(m_strName + " " + std::to_string(a_nCode) +
                             (a_pFrom == m_pSystem ? "" : " (other sender)"));
        return 0;
    }
    int OnMessage(int a_nMessage, int, int) override
    {
        g_Received.push_back(m_strName + " msg " + std::to_string(a_nMessage));
        return 0;
    }
    void Render() override
    {
        g_Received.push_back(m_strName + " render");
        // The matrix has to be copied during the call, because RenderTree pops it again before it
        // returns.
        if (m_pOrvel != nullptr)
            m_ModelView = m_pOrvel->Top(GL_MODELVIEW);
    }

    std::string m_strName;
    // To be set before codes arrive, or those from the window system are logged as coming from
    // another sender.
    QXGameObj2* m_pSystem = nullptr;
    RecordingOrvel* m_pOrvel = nullptr;
    TestMatrix m_ModelView{};
};

class WindowSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Received.clear();
        for (LoggedWindow* p : {&A, &B, &C})
            p->m_pSystem = &m_System;
    }

    QXWindowSystem m_System;
    // Without a parent they stay outside the window system's tree: the fixture owns them, and tree
    // messages do not reach them. Declared after m_System, they are destroyed before it.
    LoggedWindow A{nullptr, "A"}, B{nullptr, "B"}, C{nullptr, "C"};
};

TEST_F(WindowSystem, IsTheRootOfKindTwo)
{
    EXPECT_EQ(m_System.m_ID, 2);
    EXPECT_EQ(m_System.m_pParent, nullptr);
    EXPECT_EQ(m_System.m_pCapture, nullptr);
    EXPECT_EQ(m_System.HasExclusive(), 0);
}

TEST_F(WindowSystem, FocusMovesFromWindowToWindow)
{
    // Code 73 tells a window that it has gained the focus, 74 that it has lost it.
    m_System.SetFocus(&A);
    EXPECT_EQ(g_Received, std::vector<std::string>{"A 73"});
    g_Received.clear();
    m_System.SetFocus(&B);
    // The old holder is told before the new one, and its entry leaves the list, which keeps a
    // single window.
    EXPECT_EQ(g_Received, (std::vector<std::string>{"A 74", "B 73"}));
    EXPECT_EQ(m_System.m_FocusList.GetCount(), 1);
    EXPECT_EQ(m_System.m_FocusList.GetTail(), &B);

    g_Received.clear();
    // Asking for a focus already held is not skipped: the window loses it and gains it again, and
    // the list does not grow.
    m_System.SetFocus(&B);
    EXPECT_EQ(g_Received, (std::vector<std::string>{"B 74", "B 73"})) << "asking again";
    EXPECT_EQ(m_System.m_FocusList.GetCount(), 1);

    g_Received.clear();
    m_System.KillFocus(&C);
    EXPECT_TRUE(g_Received.empty()) << "a window without the focus is ignored";
    m_System.KillFocus(&B);
    EXPECT_EQ(g_Received, std::vector<std::string>{"B 74"});
    EXPECT_EQ(m_System.m_FocusList.GetCount(), 0);
}

TEST_F(WindowSystem, ExclusiveWindowsStack)
{
    m_System.AddExclusive(&A);
    m_System.AddExclusive(&B);
    // Code 75 goes to each window as it is added, even to B, which does not take the input while
    // the older A is there.
    EXPECT_EQ(g_Received, (std::vector<std::string>{"A 75", "B 75"}));
    EXPECT_EQ(m_System.HasExclusive(), 1);
    EXPECT_EQ(m_System.IsExclusive(&A), 1) << "the oldest takes the input";
    EXPECT_EQ(m_System.IsExclusive(&B), 0);

    g_Received.clear();
    m_System.RemoveExclusive(&C);
    EXPECT_TRUE(g_Received.empty());
    m_System.RemoveExclusive(&B);
    // The window that leaves gets 76, then the one remaining gets 75 again, although A was already
    // the one taking the input.
    EXPECT_EQ(g_Received, (std::vector<std::string>{"B 76", "A 75"}));
    g_Received.clear();
    m_System.RemoveExclusive(&A);
    // With the list now empty, no second window is told.
    EXPECT_EQ(g_Received, std::vector<std::string>{"A 76"});
    EXPECT_EQ(m_System.HasExclusive(), 0);
    EXPECT_EQ(m_System.IsExclusive(&A), 0);
}

TEST_F(WindowSystem, NullEntriesAreCaught)
{
    m_System.m_FocusList.AddTail(&A);
    m_System.m_ExclusiveList.AddHead(&A);
    // The list refuses null elements, so plant one through a node.
    m_System.m_FocusList.GetHeadPosition()->pData = nullptr;
    m_System.m_ExclusiveList.GetHeadPosition()->pData = nullptr;
    // Each call walks its own list and names what it found there.
    struct TCase {
        const char* szCall;
        // Lambdas without captures convert to plain function pointers, so the three calls fit in
        // one table.
        void (*pCall)(QXWindowSystem&, QXGameObj2*);
        const char* szExpression;
    };
    const TCase cases[] = {
        {"KillFocus", [](QXWindowSystem& s, QXGameObj2* w) { s.KillFocus(w); }, "pFocus != NULL"},
        {"RemoveExclusive", [](QXWindowSystem& s, QXGameObj2* w) { s.RemoveExclusive(w); }, "pExclusive != NULL"},
        {"IsExclusive", [](QXWindowSystem& s, QXGameObj2* w) { s.IsExclusive(w); }, "pExclusive != NULL"},
    };
    for (const TCase& c : cases) {
        try {
            // B is in neither list, and the null entry is the only one the walk can meet. The
            // entries stay in place from case to case: RemoveExclusive must throw before it takes
            // anything out, or IsExclusive would find an empty list.
            c.pCall(m_System, &B);
            ADD_FAILURE() << c.szCall << ": no assertion";
        } catch (const AssertionFailedException& e) {
            // The expression text tells the focus list from the exclusive list. The two exclusive
            // calls share one text, so the call's name is printed with it.
            EXPECT_EQ(e.GetExpression(), c.szExpression) << c.szCall;
        }
    }
}

TEST_F(WindowSystem, CaptureTakesEveryMessage)
{
    auto* pChild = new LoggedWindow(&m_System, "child");  // owned by the window system
    pChild->m_pSystem = &m_System;
    // The log writes codes in decimal: 0x0201 appears as 513, and 0x0100 further down as 256.
    m_System.DispatchMessage(0x0201, 0, 0);
    EXPECT_EQ(g_Received, std::vector<std::string>{"child msg 513"});

    g_Received.clear();
    // A is not in the tree, so the capture is the only way for this message to reach it.
    m_System.SetCapture(&A);
    m_System.DispatchMessage(0x0201, 0, 0);
    EXPECT_EQ(g_Received, std::vector<std::string>{"A msg 513"}) << "no window of the tree sees it";
    m_System.ReleaseCapture();
    g_Received.clear();
    // After the release, messages go through the tree again and A gets none.
    m_System.DispatchMessage(0x0100, 0, 0);
    EXPECT_EQ(g_Received, std::vector<std::string>{"child msg 256"});
}

// Screen pixels go through the modelview and a 45 degree horizontal perspective to the same pixels.
TEST_F(WindowSystem, RenderTreeDrawsInScreenPixels)
{
    RecordingOrvel orvel;
    gOrvel = &orvel;
    for (auto [nWidth, nHeight] : {std::pair{640, 480}, std::pair{1024, 768}}) {
        SCOPED_TRACE(nWidth);
        g_CreateInfo.m_nWidth = nWidth;
        g_CreateInfo.m_nHeight = nHeight;
        // Made after the size is set, with a new tree for each screen size.
        QXWindowSystem system;
        // Children are drawn in the order they were made, so the later one covers the earlier.
        auto* pOld = new LoggedWindow(&system, "old");  // owned by the window system
        auto* pNew = new LoggedWindow(&system, "new");
        pOld->m_pOrvel = &orvel;
        orvel.ClearCalls();
        g_Received.clear();
        system.RenderTree();
        EXPECT_EQ(g_Received, (std::vector<std::string>{"old render", "new render"})) << "the newest on top";
        // A depth of 1 means the push made for the 2-D pass was matched by its pop.
        EXPECT_EQ(orvel.Depth(GL_MODELVIEW), 1u) << "popped again";
        ASSERT_GE(orvel.Calls().size(), 4u);
        EXPECT_EQ(orvel.Calls()[0], RecordingOrvel::Line("orvClear", 0x100)) << "depth only";
        EXPECT_EQ(orvel.Calls()[1], "orvPushMatrix()");
        EXPECT_EQ(orvel.Calls()[2], "orvLoadIdentity()");
        EXPECT_EQ(orvel.Calls().back(), "orvPopMatrix()");

        // The vertical angle that belongs to 45 degrees across on a 4:3 screen: tan(22.5°) * 0.75
        // = 0.311, which gives about 34.5 degrees. Both sizes tested are 4:3, so 0.75 holds for
        // both.
        const double dVertFov = 2.0 * std::atan(std::tan(M_PI / 8.0) * 0.75) * 180.0 / M_PI;
        const TestMatrix clip =
            MatMultiply(MatPerspective(dVertFov, double(nWidth) / nHeight, 1.0, 10000.0), pOld->m_ModelView);
        for (auto [fX, fY] :
             {std::pair{0.0f, 0.0f}, std::pair{float(nWidth), float(nHeight)}, std::pair{100.0f, 50.0f}}) {
            const auto p = MatTransform(clip, fX, fY, 0.0f);
            // Dividing by w gives -1 to 1, which is mapped to 0 to nWidth. The tolerance is one
            // percent of the screen, 6.4 pixels at a width of 640.
            EXPECT_NEAR((p[0] / p[3] + 1.0f) / 2.0f * nWidth, fX, 0.01f * nWidth);
            // The top edge is +1 after the division, so y is subtracted from 1: +1 gives row 0 and
            // -1 gives nHeight.
            EXPECT_NEAR((1.0f - p[1] / p[3]) / 2.0f * nHeight, fY, 0.01f * nHeight) << "y runs downward";
        }
        // One unit is one pixel at the plane: a unit step moves one pixel.
        const auto p0 = MatTransform(pOld->m_ModelView, 10.0f, 10.0f, 0.0f);
        const auto p1 = MatTransform(pOld->m_ModelView, 11.0f, 11.0f, 0.0f);
        EXPECT_NEAR(p1[0] - p0[0], 1.0f, 1e-3f);
        // The modelview turns y over: a step down the screen is a step of -1 in eye space, where y
        // points up.
        EXPECT_NEAR(p1[1] - p0[1], -1.0f, 1e-3f);
        (void)pNew;
    }
    // The recorder is local to this test, so the global must not outlive it.
    gOrvel = nullptr;
}

TEST(ScreenLayout, OffsetsAndAnchors)
{
    g_CreateInfo.m_nWidth = 1024;
    g_CreateInfo.m_nHeight = 768;
    auto xy = [](QXPoint p) { return std::pair{p.x, p.y}; };
    // Offsets are what the screen has beyond 640x480: 1024 - 640 = 384 across and 768 - 480 = 288
    // down. Anchoring adds them to the point, so y 20 becomes 308 at the bottom and x 10 becomes
    // 394 at the right.
    EXPECT_EQ(xy(GetBottomLeftOffset()), (std::pair{0, 288}));
    EXPECT_EQ(xy(GetTopRightOffset()), (std::pair{384, 0}));
    EXPECT_EQ(xy(GetBottomRightOffset()), (std::pair{384, 288}));
    EXPECT_EQ(xy(AnchorBottomLeft(QXPoint(10, 20))), (std::pair{10, 308}));
    EXPECT_EQ(xy(AnchorTopRight(QXPoint(10, 20))), (std::pair{394, 20}));
    EXPECT_EQ(xy(AnchorBottomRight(QXPoint(10, 20))), (std::pair{394, 308}));
    // Coordinates are 16-bit: wider values wrap as QXPoint takes them.
    int32_t nWide = 40000;
    int32_t nNegative = -70000;
    // 40000 becomes -25536 and -70000 becomes -4464.
    EXPECT_EQ(xy(QXPoint(nWide, nNegative)), (std::pair{40000 - 65536, -70000 + 65536})) << "16-bit coordinates wrap";
    EXPECT_EQ(xy(QXPoint(-5, 32767)), (std::pair{-5, 32767}));
}

TEST(ScreenLayout, ClampStep)
{
    // A step of more than 20 either way becomes 0 and is not cut to 20; both limits themselves
    // pass unchanged.
    const std::pair<int32_t, int32_t> cases[] = {{20, 20}, {21, 0}, {-20, -20}, {-21, 0}, {0, 0}, {7, 7}};
    for (auto [nValue, nResult] : cases)
        EXPECT_EQ(ClampStep(nValue), nResult) << nValue;
}

}  // namespace
