// Bar graphs: the bar fills its share of the screen's first region from the region's top-left
// corner, inside the visual container, and changes only when the owner asks for it.
#include <array>
#include <cstdint>
#include <vector>

#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

using datagen::ScreenDecoration;
using datagen::ScreenLayout;

class QXWGraphTest : public WindowTest {
protected:
    // A screen with offset (30, 40) whose only region comes from a picture rectangle
    // (0, 0, w, h) placed at (5, 6): the region is (35, 46, 35 + w, 46 + h) and the bar's corner
    // in the container (5, 6).
    void WriteGraphScreen(int a_nScreen, int a_nWidth, int a_nHeight)
    {
        WritePicture(a_nScreen, {{0, 0, a_nWidth, a_nHeight}});
        ScreenLayout layout;
        layout.Pos[0] = 30;
        layout.Pos[1] = 40;
        layout.Size[0] = 300;
        layout.Size[1] = 50;
        ScreenDecoration picture;
        picture.nResource = a_nScreen;
        picture.byRegions = 1;
        picture.nX = 5;
        picture.nY = 6;
        layout.Decorations = {picture};
        WriteScreen(a_nScreen, layout);
    }

    QXWGraph* MakeGraph(int a_nScreen, int a_nLayer = 0)
    {
        WriteColorTable(7);
        return new QXWGraph(a_nScreen, 7, a_nLayer, 100, 200, &m_Owner, m_pWindowSystem.get(), 90);
    }
};

// The bar's corners in the visual container, as x0, y0, x1, y1.
std::array<float, 4> Corners(const QXWGraph* a_pGraph)
{
    const QXVBoxObj* pBar = a_pGraph->GetBarObj();
    return {pBar->m_vCorner0.x, pBar->m_vCorner0.y, pBar->m_vCorner1.x, pBar->m_vCorner1.y};
}

TEST_F(QXWGraphTest, ANewGraphShowsAFullBarOverTheFirstRegionInTheTableColours)
{
    WriteGraphScreen(40, 200, 16);
    QXWGraph* pGraph = MakeGraph(40);
    EXPECT_EQ(pGraph->GetFillX(), 100);
    EXPECT_EQ(pGraph->GetFillY(), 100);
    ASSERT_EQ(pGraph->GetRegions().size(), 1u);
    EXPECT_EQ(pGraph->GetRegions()[0].left, 35);
    const QXVBoxObj* pBar = pGraph->GetBarObj();
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->m_ID, 326);
    EXPECT_EQ(pBar->m_pParent, pGraph->GetVObject());
    EXPECT_EQ(Corners(pGraph), (std::array<float, 4>{5, 6, 205, 22}));
    // The container stands at the placement plus the offset, so the bar covers the picture's
    // rectangle on screen.
    EXPECT_FLOAT_EQ(pGraph->GetVObject()->GetPosition().x, 130);
    EXPECT_FLOAT_EQ(pGraph->GetVObject()->GetPosition().y, 240);
    // Corner colours by entry: (x0, y0) 0, (x0, y1) 1, (x1, y0) 2, (x1, y1) 3.
    const QXColorVertex* pVertex = pBar->GetVertices();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pVertex[i].Color[0], 10 * (i + 1)) << i;
        EXPECT_EQ(pVertex[i].Color[2], 30 * (i + 1)) << i;
    }
    EXPECT_FLOAT_EQ(pVertex[1].x, 5);
    EXPECT_FLOAT_EQ(pVertex[1].y, 22);
    EXPECT_FLOAT_EQ(pVertex[2].x, 205);
    EXPECT_FLOAT_EQ(pVertex[2].y, 6);
}

TEST_F(QXWGraphTest, TheLayerFlagPutsTheBarJustBelowOrJustAboveTheWindow)
{
    WriteGraphScreen(40, 200, 16);
    QXWGraph* pBelow = MakeGraph(40, 1);
    QXWGraph* pAbove = MakeGraph(40, 0);
    QXWGraph* pOther = MakeGraph(40, 2);
    EXPECT_EQ(pBelow->GetLevel(), -1);
    EXPECT_FLOAT_EQ(pBelow->GetBarObj()->GetPosition().z, -41 * 0.0001f);
    EXPECT_FLOAT_EQ(pAbove->GetBarObj()->GetPosition().z, -39 * 0.0001f);
    EXPECT_FLOAT_EQ(pOther->GetBarObj()->GetPosition().z, -39 * 0.0001f);
    EXPECT_FLOAT_EQ(pBelow->GetBarObj()->GetPosition().x, 0);
}

TEST_F(QXWGraphTest, TheFillIsTruncatedShareOfTheRegionFromItsTopLeftCorner)
{
    struct Case {
        int nWidth, nHeight, nFillX, nFillY;
        float fBarWidth, fBarHeight;
    };
    const Case cases[] = {
        {200, 16, 50, 100, 100, 16}, {200, 16, 0, 100, 0, 16},  {10, 16, 33, 100, 3, 16},
        {200, 16, 100, 50, 200, 8},  {200, 16, 75, 33, 150, 5},  // 5.28 high
        {10, 10, 99, 1, 9, 0},
    };
    int nScreen = 50;
    for (const Case& c : cases) {
        WriteGraphScreen(nScreen, c.nWidth, c.nHeight);
        QXWGraph* pGraph = MakeGraph(nScreen++);
        pGraph->SetFill(c.nFillX, c.nFillY);
        pGraph->Update();
        EXPECT_EQ(Corners(pGraph), (std::array<float, 4>{5, 6, 5 + c.fBarWidth, 6 + c.fBarHeight}))
            << c.nWidth << " x " << c.nHeight << " at " << c.nFillX << ", " << c.nFillY;
    }
}

TEST_F(QXWGraphTest, SetFillWithoutUpdateLeavesTheBarAsItWas)
{
    WriteGraphScreen(40, 200, 16);
    QXWGraph* pGraph = MakeGraph(40);
    pGraph->SetFill(50, 100);
    EXPECT_EQ(pGraph->GetFillX(), 50);
    EXPECT_EQ(Corners(pGraph), (std::array<float, 4>{5, 6, 205, 22}));
    pGraph->Update();
    EXPECT_EQ(Corners(pGraph), (std::array<float, 4>{5, 6, 105, 22}));
    pGraph->SetFill(10, 50);
    EXPECT_EQ(Corners(pGraph), (std::array<float, 4>{5, 6, 105, 22}));
}

TEST_F(QXWGraphTest, AScreenWithoutRegionsAndASecondBarAreAssertions)
{
    WriteColorTable(7);
    ScreenLayout bare;
    bare.Size[0] = 50;
    bare.Size[1] = 10;
    WriteScreen(41, bare);
    EXPECT_EQ(FailedAssertion([this] { new QXWGraph(41, 7, 0, 0, 0, &m_Owner, m_pWindowSystem.get(), 90); }),
              "pRect != NULL");
    // The half-built window left the tree.
    EXPECT_EQ(m_pWindowSystem->m_pChildHead, nullptr);

    WriteGraphScreen(40, 200, 16);
    QXWGraph* pGraph = MakeGraph(40);
    const QXVBoxObj* pBar = pGraph->GetBarObj();
    EXPECT_EQ(FailedAssertion([pGraph] { pGraph->CreateBar(7, 0); }), "m_pBarObj == NULL");
    EXPECT_EQ(pGraph->GetBarObj(), pBar);
}

TEST_F(QXWGraphTest, TheScreensOwnRectangleServesAsTheRegionToo)
{
    // Stored screens give their own region as (Pos, Size) edges: 10..110 by 20..36.
    WriteColorTable(7);
    ScreenLayout layout;
    layout.Pos[0] = 10;
    layout.Pos[1] = 20;
    layout.Size[0] = 110;
    layout.Size[1] = 36;
    layout.bRegion = true;
    WriteScreen(42, layout);
    QXWGraph graph(42, 7, 0, 0, 0, &m_Owner, nullptr, 90);
    graph.SetFill(50, 50);
    graph.Update();
    EXPECT_EQ(Corners(&graph), (std::array<float, 4>{0, 0, 50, 8}));
}

}  // namespace
