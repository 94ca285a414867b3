// The text, cylinder, picture, box, cube, band and holder visual objects on the recording renderer:
// their vertices and what they queue.
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Visual/QXVBandObj.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Engine/Visual/QXVCubeObj.h"
#include "QXAlpha/Engine/Visual/QXVCylinderObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Engine/Visual/QXVHolderObj.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

#include <cmath>

namespace {

// The channels differ from one colour to the next, so a test that compares even a single channel
// can tell which colour a vertex took.
constexpr std::uint8_t kRed[3] = {200, 10, 20};
constexpr std::uint8_t kGreen[3] = {30, 210, 40};
constexpr std::uint8_t kBlue[3] = {50, 60, 220};
constexpr std::uint8_t kGrey[3] = {70, 80, 90};

// Each test builds its object after SetUp has written the fonts, then passes it to QueuedDraws,
// which renders it into the queue and replays the queue on m_Orvel. The recorded calls stay there,
// so a test can go on to check blend, texture or vertex calls of that same replay.
class VisualKindTest : public TextObjectTest {
protected:
    void SetUp() override
    {
        TextObjectTest::SetUp();
        // Every English letter becomes 12 wide in place of the uneven default widths, so a text of
        // n letters is 12 * n wide. The piece widths and cuts in the tests below all rest on this,
        // as does the text height of 16.
        TestFonts fonts(12, 16, 16);
        for (int g = 0; g < 128; ++g)
            fonts.Eng.Widths[g] = 12;
        UseFonts(fonts);
    }

    // The draws an object queues in one Render, drawn through the recording renderer: how many.
    int QueuedDraws(QXVObject& a_rObject)
    {
        // Draws left in the queue by an earlier Render would be counted again, so the queue is
        // emptied first.
        ORVClearRender();
        a_rObject.Render();
        // Calls made while the object rendered are dropped here, so the count covers the replayed
        // queue alone. An object that draws directly inside Render therefore counts as 0, which
        // the cube test relies on.
        m_Orvel.ClearCalls();
        ORVRender(&m_Orvel);
        return static_cast<int>(m_Orvel.CountOf("orvBegin"));
    }
};

// With the fixture's fonts, 8 letters are 96 wide, 25 are 300 and 43 are 516.
std::string Text(int a_nLetters)
{
    return std::string(static_cast<size_t>(a_nLetters), 'A');
}

void ExpectVertex(const QXTexVertex& a_rV, float a_fX, float a_fY, float a_fU, float a_fV)
{
    EXPECT_FLOAT_EQ(a_rV.x, a_fX);
    EXPECT_FLOAT_EQ(a_rV.y, a_fY);
    EXPECT_FLOAT_EQ(a_rV.z, 0.0f);
    EXPECT_FLOAT_EQ(a_rV.u, a_fU);
    EXPECT_FLOAT_EQ(a_rV.v, a_fV);
}

// 25 letters are 300 wide and split into pieces of 256 and 44, hence two words and two draws. The
// visible rectangle starts as the whole text, 300 by 16, and each piece sets its own blend
// function.
TEST_F(VisualKindTest, ATextStartsFullyVisibleWithItsQueueValues)
{
    QXVFont2Obj text(Text(25).c_str(), nullptr, 340);
    EXPECT_EQ(text.GetFontObj()->nWord, 2);
    EXPECT_EQ(text.GetClipMin().x, 0);
    EXPECT_EQ(text.GetClipMin().y, 0);
    EXPECT_EQ(text.GetClipMax().x, 300);
    EXPECT_EQ(text.GetClipMax().y, 16);
    EXPECT_EQ(text.GetUserWord(), 0);
    EXPECT_EQ(QueuedDraws(text), 2);
    // Blend 2: source alpha over the scene.
    EXPECT_EQ(m_Orvel.CountOf("orvBlendFunc"), 2u);
    EXPECT_EQ(m_Orvel.CallsOf("orvBlendFunc")[0], RecordingOrvel::Line("orvBlendFunc", 770, 771));
}

TEST_F(VisualKindTest, EveryPieceThatMeetsTheVisibleRectangleIsDrawn)
{
    // Three pieces (256, 256 and 4 wide): the middle one lies between the clip edges.
    QXVFont2Obj text(Text(43).c_str(), nullptr, 340);
    ASSERT_EQ(text.GetFontObj()->nWord, 3);
    EXPECT_EQ(QueuedDraws(text), 3);
    // The two corners are set independently: the later SetClipMin(300, 0) keeps the right edge at
    // 500. The first piece then ends at 256, left of the edge, and the last starts at 512, so only
    // the middle one is left.
    text.SetClipMin(10, 0);
    text.SetClipMax(500, 16);
    EXPECT_EQ(QueuedDraws(text), 2);  // the last piece (512 to 516) lies right of the edge
    text.SetClipMin(300, 0);
    EXPECT_EQ(QueuedDraws(text), 1);
}

// A cut must move position and texture coordinate together, or the glyphs would be stretched.
// Positions carry an offset of 0.25, and texture coordinates start at the slot's u and v and
// advance by the cut pixels divided by the size of the atlas buffer. The vertices are read after
// QueuedDraws, once the object has rendered with the new rectangle.
TEST_F(VisualKindTest, PiecesAreCutToTheVisibleRectangle)
{
    QXVFont2Obj text(Text(25).c_str(), nullptr, 340);
    const QXFontObj* pObj = text.GetFontObj();
    const QXTSlot* pSlot0 = pObj->pWord[0].pSlot;
    const QXTSlot* pSlot1 = pObj->pWord[1].pSlot;
    const float fW0 = static_cast<float>(pSlot0->pBuffer->GetWidth());
    const float fH0 = static_cast<float>(pSlot0->pBuffer->GetHeight());
    const float fW1 = static_cast<float>(pSlot1->pBuffer->GetWidth());

    // Cut at x = 200: only the first piece, 200 wide.
    text.SetClipMax(200, 16);
    EXPECT_EQ(QueuedDraws(text), 1);
    // The order is top left, bottom left, top right, bottom right. The second piece starts at 256,
    // beyond the cut at 200, and is not drawn at all.
    const QXTexVertex* pV = text.GetVertices(0);
    ExpectVertex(pV[0], 0.25f, 0.25f, pSlot0->u, pSlot0->v);
    ExpectVertex(pV[1], 0.25f, 16.25f, pSlot0->u, pSlot0->v + 16 / fH0);
    ExpectVertex(pV[2], 200.25f, 0.25f, pSlot0->u + 200 / fW0, pSlot0->v);
    ExpectVertex(pV[3], 200.25f, 16.25f, pSlot0->u + 200 / fW0, pSlot0->v + 16 / fH0);

    // The top row hidden in both pieces; the second piece from its own slot.
    text.SetClipMin(0, 1);
    text.SetClipMax(300, 16);
    EXPECT_EQ(QueuedDraws(text), 2);
    ExpectVertex(text.GetVertices(0)[0], 0.25f, 1.25f, pSlot0->u, pSlot0->v + 1 / fH0);
    // The second piece begins at x = 256 and shows 300 - 256 = 44 pixels, measured from its own
    // slot's u and not from the start of the text.
    pV = text.GetVertices(1);
    ExpectVertex(pV[0], 256.25f, 1.25f, pSlot1->u, pSlot1->v + 1 / fH0);
    ExpectVertex(pV[3], 300.25f, 16.25f, pSlot1->u + 44 / fW1, pSlot1->v + 16 / fH0);

    // Cut on both sides inside the first piece.
    text.SetClipMin(10, 0);
    text.SetClipMax(20, 16);
    EXPECT_EQ(QueuedDraws(text), 1);
    // The left edge skips 10 pixels of the slot and the right edge stops at 20, so the quad is 10
    // wide and keeps its texels at their original size.
    ExpectVertex(text.GetVertices(0)[0], 10.25f, 0.25f, pSlot0->u + 10 / fW0, pSlot0->v);
    ExpectVertex(text.GetVertices(0)[3], 20.25f, 16.25f, pSlot0->u + 20 / fW0, pSlot0->v + 16 / fH0);

    // A rectangle larger than the text shows it uncut.
    text.SetClipMin(-50, -5);
    text.SetClipMax(1000, 100);
    EXPECT_EQ(QueuedDraws(text), 2);
    // The rectangle only limits the text: the last vertex is the same as with the rectangle set to
    // the exact text size.
    ExpectVertex(text.GetVertices(1)[3], 300.25f, 16.25f, pSlot1->u + 44 / fW1, pSlot1->v + 16 / fH0);
}

// A rectangle without width and one without height are tried in turn, since either alone must keep
// the piece out of the queue.
TEST_F(VisualKindTest, AnEmptyVisibleRectangleDrawsNothing)
{
    QXVFont2Obj text(Text(8).c_str(), nullptr, 340);  // one piece of 96
    const QXTSlot* pSlot = text.GetFontObj()->pWord[0].pSlot;
    text.SetClipMax(0, 16);
    EXPECT_EQ(QueuedDraws(text), 0);
    text.SetClipMax(96, 0);
    EXPECT_EQ(QueuedDraws(text), 0);
    text.SetClipMax(48, 16);  // the left half, its right texture coordinate halfway
    EXPECT_EQ(QueuedDraws(text), 1);
    EXPECT_FLOAT_EQ(text.GetVertices(0)[2].u, pSlot->u + 48.0f / pSlot->pBuffer->GetWidth());
    // The clip still shows half the text here, so the missing draw comes from the hide time alone.
    text.SetHideTime(-1);
    EXPECT_EQ(QueuedDraws(text), 0);
}

// The inner block ends the text's life before the second pair of checks. Its destructor has to
// return both the two atlas slots and the one font object; a leak of either would leave a count
// above 0.
TEST_F(VisualKindTest, ATextGivesItsSlotsBackWithItself)
{
    {
        QXVFont2Obj text(Text(25).c_str(), nullptr, 340);
        EXPECT_EQ(UsedSlots(), 2);
        EXPECT_EQ(g_pOM->ObjSlotFont()->GetUsedCount(), 1u);
    }
    EXPECT_EQ(UsedSlots(), 0);
    EXPECT_EQ(g_pOM->ObjSlotFont()->GetUsedCount(), 0u);
}

// Each ring point gives two vertices, the even one at height 0 in the first colour and the odd one
// at height 5 in the second, so 64 points make 128. Point i lies at angle 0.1 * i with x = 10 *
// sin and y = 20 * cos.
TEST_F(VisualKindTest, TheCylinderWallIsARingOf64PointsClosingAtAngleZero)
{
    QXVCylinderObj cylinder(10, 20, 5, kRed, kGreen, kBlue, nullptr, 330);
    ASSERT_EQ(cylinder.GetVertexCount(), 128);
    const QXColorVertex* pV = cylinder.GetVertices();
    // x and y come from sine and cosine and get a tolerance; z and the colours are compared
    // without one.
    auto expectAt = [](const QXColorVertex& a_rV, float a_fX, float a_fY, float a_fZ, const std::uint8_t* a_pColor) {
        EXPECT_NEAR(a_rV.x, a_fX, 1e-4);
        EXPECT_NEAR(a_rV.y, a_fY, 1e-4);
        EXPECT_FLOAT_EQ(a_rV.z, a_fZ);
        EXPECT_EQ(a_rV.Color[0], a_pColor[0]);
        EXPECT_EQ(a_rV.Color[1], a_pColor[1]);
        EXPECT_EQ(a_rV.Color[2], a_pColor[2]);
        EXPECT_EQ(a_rV.Color[3], 255);
    };
    expectAt(pV[0], 0, 20, 0, kRed);
    expectAt(pV[1], 0, 20, 5, kGreen);
    expectAt(pV[2], 10 * std::sin(0.1f), 20 * std::cos(0.1f), 0, kRed);
    expectAt(pV[124], 10 * std::sin(6.2f), 20 * std::cos(6.2f), 0, kRed);  // point 62, angle 6.2
    // Point 63 would lie at angle 6.3, slightly past a full turn of about 6.283. It is placed at
    // angle 0 instead, so the strip meets its start without overlap.
    expectAt(pV[126], 0, 20, 0, kRed);                                     // the last point closes the ring
    expectAt(pV[127], 0, 20, 5, kGreen);

    // One centre vertex and the 64 ring points. The centre is expected at 0.001 on each axis, not
    // at 0.
    ASSERT_EQ(cylinder.GetBottomVertexCount(), 65);
    expectAt(cylinder.GetBottomVertices()[0], 0.001f, 0.001f, 0.001f, kBlue);
    expectAt(cylinder.GetBottomVertices()[1], 0, 20, 0, kBlue);

    EXPECT_EQ(QueuedDraws(cylinder), 1);  // the wall only
    // 128 vertices are the wall's count; the 65 of the bottom would raise it if they were queued
    // too.
    EXPECT_EQ(m_Orvel.CountOf("orvVertex3fv"), 128u);
    EXPECT_EQ(m_Orvel.CallsOf("orvBegin")[0], RecordingOrvel::Line("orvBegin", GL_TRIANGLE_STRIP));
}

TEST_F(VisualKindTest, ThePictureIsARectangleWithItsTopRowAtTheTop)
{
    // The file has to exist before the picture object is built, because the constructor is given
    // only its number, 4.
    Write(datagen::BGR_FILE, 4,
          datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, datagen::WriteBmp(datagen::PatternPicture(256, 128, 24))));
    QXVBgrObj picture(4, nullptr, 331);
    const QXTexVertex* pV = picture.GetVertices();
    // Half a unit up and left, so that texel centres fall on pixel centres.
    ExpectVertex(pV[0], -0.5f, -0.5f, 0, 1);
    ExpectVertex(pV[1], -0.5f, 127.5f, 0, 0);
    ExpectVertex(pV[2], 255.5f, -0.5f, 1, 1);
    ExpectVertex(pV[3], 255.5f, 127.5f, 1, 0);
    EXPECT_EQ(QueuedDraws(picture), 1);
    EXPECT_EQ(m_Orvel.CallsOf("orvBindTexture").back(),
              RecordingOrvel::Line("orvBindTexture", GL_TEXTURE_2D, picture.GetBgrObj()->nTexture));
}

// SetBox takes new corners but no colours, so the four given to the constructor must survive the
// move. The vertices run (x0, y0), (x0, y1), (x1, y0), (x1, y1) and take the colours in
// constructor order.
TEST_F(VisualKindTest, TheBoxKeepsItsCornerColoursWhenMoved)
{
    QXVBoxObj box(1, 2, 3, 4, 5, 6, kRed, kGreen, kBlue, kGrey, nullptr, 332);
    EXPECT_EQ(box.m_nBlend, 3u);
    EXPECT_EQ(box.m_nAlphaPercent, 100u);
    box.SetBox(0, 0, 5, 100, 50, 9);
    const float positions[4][2] = {{0, 0}, {0, 50}, {100, 0}, {100, 50}};
    const std::uint8_t* colors[4] = {kRed, kGreen, kBlue, kGrey};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(box.GetVertices()[i].x, positions[i][0]);
        EXPECT_FLOAT_EQ(box.GetVertices()[i].y, positions[i][1]);
        EXPECT_FLOAT_EQ(box.GetVertices()[i].z, 0);
        EXPECT_EQ(box.GetVertices()[i].Color[0], colors[i][0]);
        EXPECT_EQ(box.GetVertices()[i].Color[2], colors[i][2]);
    }
    // The corners keep their depths of 5 and 9 although the vertices above are flat at z = 0.
    EXPECT_FLOAT_EQ(box.m_vCorner0.z, 5);
    EXPECT_FLOAT_EQ(box.m_vCorner1.z, 9);
    box.m_nAlphaPercent = 0;  // blend 3 scales the vertex alpha: fully transparent
    // Full transparency does not remove the draw: it is still queued, with alpha 0 in its colour
    // calls.
    EXPECT_EQ(QueuedDraws(box), 1);
    EXPECT_EQ(m_Orvel.CallsOf("orvColor4ub")[0], RecordingOrvel::Line("orvColor4ub", 200, 10, 20, 0));
}

// The corners (1, 2, 3) and (4, 5, 6) give four upright sides. Each of the five points has a
// vertex at z = 6 in the first colour and one at z = 3 in the second; the fifth point repeats the
// first to close the band, which makes 10 vertices.
TEST_F(VisualKindTest, TheBandRunsOnceAroundBetweenItsHeights)
{
    QXVBandObj band(1, 2, 3, 4, 5, 6, kRed, kGreen, nullptr, 333);
    const float expected[10][3] = {{1, 5, 6}, {1, 5, 3}, {4, 5, 6}, {4, 5, 3}, {4, 2, 6},
                                   {4, 2, 3}, {1, 2, 6}, {1, 2, 3}, {1, 5, 6}, {1, 5, 3}};
    for (int i = 0; i < 10; ++i) {
        const QXColorVertex& v = band.GetVertices()[i];
        EXPECT_FLOAT_EQ(v.x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v.y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v.z, expected[i][2]) << i;
        EXPECT_EQ(v.Color[1], (i % 2 == 0 ? kRed : kGreen)[1]) << i;
    }
    EXPECT_EQ(band.m_nAlphaPercent, 50u);
    EXPECT_EQ(QueuedDraws(band), 1);
    EXPECT_EQ(m_Orvel.CountOf("orvVertex3fv"), 10u);
}

TEST_F(VisualKindTest, TheCubeDrawsAtOnceAndLeavesBlendingOff)
{
    QXVCubeObj cube(0, 0, 0, 1, 2, 3, 10, 20, 30, nullptr, 334);
    EXPECT_FLOAT_EQ(cube.GetPosition().x, 10);
    // Blending is switched on beforehand so that it shows whether Render touched it: a hidden cube
    // leaves it on, a drawn one turns it off.
    m_Orvel.orvEnable(GL_BLEND);
    cube.SetHideTime(-1);
    m_Orvel.ClearCalls();
    cube.Render();
    EXPECT_EQ(m_Orvel.CountOf("orvBegin"), 0u);
    EXPECT_TRUE(m_Orvel.IsOn(GL_BLEND));

    cube.SetHideTime(0);
    ORVClearRender();
    cube.Render();
    EXPECT_FALSE(m_Orvel.IsOn(GL_BLEND));
    // Six faces of four vertices, 24 in all, go out in a single begin, with one colour call for
    // each face.
    EXPECT_EQ(m_Orvel.CallsOf("orvBegin"), (std::vector<std::string>{RecordingOrvel::Line("orvBegin", GL_QUADS)}));
    EXPECT_EQ(m_Orvel.CountOf("orvVertex3f"), 24u);
    const std::vector<std::string> colors = m_Orvel.CallsOf("orvColor3f");
    ASSERT_EQ(colors.size(), 6u);
    EXPECT_EQ(colors[1], RecordingOrvel::Line("orvColor3f", 15.0f, 0.5f, 0.0f));
    EXPECT_EQ(colors[5], RecordingOrvel::Line("orvColor3f", 15.0f, 0.0f, 15.0f));
    // Index 4 is the first vertex of the second face. It is given in the cube's own coordinates,
    // without the position (10, 20, 30) added.
    EXPECT_EQ(m_Orvel.CallsOf("orvVertex3f")[4], RecordingOrvel::Line("orvVertex3f", 1.0f, 0.0f, 3.0f));
    ORVClearRender();
    EXPECT_EQ(QueuedDraws(cube), 0);  // nothing went through the queue
}

TEST_F(VisualKindTest, TheHolderKeepsTenValuesAndDrawsNothing)
{
    QXVHolderObj holder(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, nullptr, 335);
    EXPECT_EQ(holder.m_Value[0], 1);
    EXPECT_EQ(holder.m_Value[9], 10);
    // Calls recorded during set-up are dropped, so the empty list speaks for Render alone.
    m_Orvel.ClearCalls();
    holder.Render();
    EXPECT_TRUE(m_Orvel.Calls().empty());
}

}  // namespace
