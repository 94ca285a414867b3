// Frames built from screen definitions: levels and depths, anchors, decorations by kind, hit regions.
#include <string>
#include <utility>

#include <gmock/gmock.h>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/UI/QXFrameMedia.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

using FrameTest = WindowTest;
using datagen::ScreenDecoration;
using datagen::ScreenLayout;

// A 30 x 12 panel coloured by table 7. A test that builds a frame from it writes that table first
// with WriteColorTable(7).
ScreenDecoration Panel(int a_nAnchor, int a_nX, int a_nY, int a_nDepth = 0)
{
    ScreenDecoration deco;
    deco.nKind = datagen::SCREEN_PANEL;
    deco.nAnchor = a_nAnchor;
    deco.nX = a_nX;
    deco.nY = a_nY;
    deco.nColorTable = 7;
    deco.nWidth = 30;
    deco.nHeight = 12;
    deco.nDepth = a_nDepth;
    return deco;
}

// A frame's level is one below its parent frame's, with the window system counting as 0: pTop gets
// -1 and pInner -2. With no parent, or under a parent that breaks the chain, the level is 0,
// however deep the frame sits in the tree.
TEST_F(FrameTest, LevelsFallOneStepPerFrameBelowTheRoot)
{
    auto* pTop = new QXFrame(m_pWindowSystem.get(), 45);
    auto* pInner = new QXFrame(pTop, 46);
    auto* pLoose = new QXFrame(pInner, 500);  // not a frame type: the level chain stops
    QXFrame orphan(nullptr, 45);
    EXPECT_EQ(pTop->GetLevel(), -1);
    EXPECT_EQ(pInner->GetLevel(), -2);
    EXPECT_EQ(orphan.GetLevel(), 0);
    auto* pUnder = new QXFrame(pLoose, 47);
    EXPECT_EQ(pUnder->GetLevel(), 0);

    // One level is worth 40 depth steps of 0.0001, and the base is added on top: -2 * 40 + 5 =
    // -75. The argument of GetDepth is a further offset, so -3 gives -78. GetDepthAt puts the
    // given level in place of the frame's own: 2 * 40 + 5 + 1 = 86.
    pInner->SetDepthBase(5);
    EXPECT_FLOAT_EQ(pInner->GetDepth(), -75 * 0.0001f);
    EXPECT_FLOAT_EQ(pInner->GetDepth(-3), -78 * 0.0001f);
    EXPECT_FLOAT_EQ(pInner->GetDepthAt(2, 1), 86 * 0.0001f);
    // Depth reaches the container at the next placement only.
    EXPECT_FLOAT_EQ(pInner->GetVObject()->GetPosition().z, 0);
    pInner->UpdateVisualPosition();
    EXPECT_FLOAT_EQ(pInner->GetVObject()->GetPosition().z, -75 * 0.0001f);
}

// A rule object that is no frame may carry a frame's type id: a frame under it starts no chain.
TEST_F(FrameTest, ARuleObjectWithAFramesTypeIdGivesNoLevel)
{
    auto* pTop = new QXFrame(m_pWindowSystem.get(), 45);
    // The id alone must not decide the chain: this object has no frame level to read, so pUnder
    // gets 0 and not a level counted on from pTop's -1.
    auto* pRule = new QXRuleObject(0, pTop, 100);
    auto* pUnder = new QXFrame(pRule, 47);
    EXPECT_EQ(pUnder->GetLevel(), 0);
}

TEST_F(FrameTest, PositionsReachTheContainerWithTheDepthAdded)
{
    auto* pFrame = new QXFrame(m_pWindowSystem.get(), 45);
    // The frame keeps the z it was given, and the container gets that z plus the level's depth,
    // here -40 steps for level -1. A move therefore adds to the stored 1. If it started from the
    // container's z, the 0.004 would be added again at each move.
    pFrame->SetVisualPosition(10, 20, 1);
    EXPECT_EQ(pFrame->GetVisualPosition(), ORVVector3(10, 20, 1));
    EXPECT_EQ(pFrame->GetVObject()->GetPosition(), ORVVector3(10, 20, 1 - 40 * 0.0001f));
    pFrame->MoveVisualPosition(-4, 6, 0);
    EXPECT_EQ(pFrame->GetVisualPosition(), ORVVector3(6, 26, 1));
    EXPECT_EQ(pFrame->GetVObject()->GetPosition(), ORVVector3(6, 26, 1 - 40 * 0.0001f));
}

// A box measures what it opens over where it draws: a row nested in a window moved nearer stands at
// the window's move, its level's depth and its own (-0.05 - 0.004 - 0.008); the box then stands one
// layer (40 steps) nearer still, and a box already nearer stays where it is.
TEST_F(FrameTest, ABoxStandsALayerInFrontOfAllTheWindowBeneathShowsAndNeverMovesBack)
{
    auto* pWindow = new QXFrame(m_pWindowSystem.get(), 45);
    pWindow->MoveVisualPosition(0, 0, -0.05f);
    auto* pRow = new QXFrame(pWindow, 46);
    pRow->UpdateVisualPosition();
    auto* pBox = new QXFrame(m_pWindowSystem.get(), 47);
    pBox->UpdateVisualPosition();
    auto* pNearBox = new QXFrame(m_pWindowSystem.get(), 48);
    pNearBox->MoveVisualPosition(0, 0, -1.0f);
    // StandInFrontOf compares places in the world, which take in the parents' moves, so the tree
    // has to be transformed before the calls.
    m_pWindowSystem->TransformTree();

    pBox->StandInFrontOf(pRow);
    // Smaller z is nearer. The row draws at -0.062, so a box in front of it needs -0.066. This box
    // already stands at -1.004 and is left there, while pBox has to come forward from -0.004.
    pNearBox->StandInFrontOf(pRow);
    EXPECT_NEAR(pBox->GetVObject()->GetPosition().z, -0.05f - 0.004f - 0.008f - 0.004f, 1e-6f);
    EXPECT_NEAR(pNearBox->GetVObject()->GetPosition().z, -1.0f - 0.004f, 1e-6f);
}

// Anchors 1 to 4 are the corners (top left, top right, bottom left, bottom right), 5 and 6 the
// middles of the top and bottom edges, 7 and 8 those of the left and right edges, and 9 the
// centre. The entry's own offset, here (2, -1), is added to the anchor point.
TEST_F(FrameTest, DecorationsArePlacedFromTheirAnchorsWithClampedDepths)
{
    WriteColorTable(7);
    ScreenLayout layout;
    layout.Pos[0] = 3;
    layout.Pos[1] = 4;
    // Odd sizes show how the middle is taken: 101 / 2 gives 50 and 51 / 2 gives 25, so the centre
    // anchor with offset (2, -1) lands on (52, 24).
    layout.Size[0] = 101;
    layout.Size[1] = 51;
    for (int nAnchor = 1; nAnchor <= 9; ++nAnchor)
        layout.Decorations.push_back(Panel(nAnchor, 2, -1));
    // An anchor outside 1 to 9 acts as the top left corner. A depth beyond 20 either way becomes
    // 0, not the nearest limit: 21 and -21 both end at 0, while 20 and -20 below are kept.
    layout.Decorations.push_back(Panel(0, 2, -1, 21));    // 9: anchor below the range
    layout.Decorations.push_back(Panel(10, 2, -1, -21));  // 10: above it
    layout.Decorations.push_back(Panel(9, 0, 0, 20));
    layout.Decorations.push_back(Panel(9, 0, 0, -20));
    WriteScreen(30, layout);
    auto* pWindow = new QXWindow(m_pWindowSystem.get(), 45);  // level -1 to see depths move
    auto* pFrame = new QXFrame(100, 200, 30, pWindow, 46);

    struct Expect {
        float x, y;
        int nDepth;
    };
    // One row per entry in layout order: the nine anchors, the two entries out of range, then the
    // two at the depth limits. nDepth is what remains of the entry's depth. The loop adds it to
    // -80, the depth of the frame's level -2.
    const Expect expects[] = {
        {2, -1, 0},   {103, -1, 0}, {2, 50, 0}, {103, 50, 0}, {52, -1, 0},  {52, 50, 0},   {2, 24, 0},
        {103, 24, 0}, {52, 24, 0},  {2, -1, 0}, {2, -1, 0},   {50, 25, 20}, {50, 25, -20},
    };
    for (int i = 0; i < 13; ++i) {
        QXVObject* pDeco = pFrame->GetDecoration(i);
        ASSERT_NE(pDeco, nullptr) << i;
        EXPECT_EQ(pDeco->m_ID, QX_FRAME_PANEL_TYPE);
        EXPECT_EQ(pDeco->GetPosition(), ORVVector3(expects[i].x, expects[i].y, (-80 + expects[i].nDepth) * 0.0001f))
            << "entry " << i;
    }
    EXPECT_EQ(pFrame->GetDecoration(13), nullptr);
    // The frame stands at the constructor's place plus the screen's offset: 100 + 3 and 200 + 4.
    // Its z stays 0 because the level's depth goes to the container.
    EXPECT_EQ(pFrame->GetVisualPosition(), ORVVector3(103, 204, 0));
    EXPECT_EQ(pFrame->GetSize().sx, 101);
    EXPECT_EQ(pFrame->GetSize().sy, 51);
    // The panel's corners take entries 0 to 3 of the colour table.
    const auto* pPanel = static_cast<QXVBoxObj*>(pFrame->GetDecoration(0));
    // The corner is measured from the panel's own position, so it equals the panel's width and
    // height.
    EXPECT_EQ(pPanel->m_vCorner1, ORVVector3(30, 12, 0));
}

// A picture's rectangles are moved by the screen's offset plus the decoration's place, here (105,
// 55). So (-2, 1, 3, 4) becomes (103, 56, 108, 59). They come first in the list, and the screen's
// own region follows them.
TEST_F(FrameTest, PictureRectanglesBecomeRegionsOnlyWithTheRegionsByte)
{
    WritePicture(8, {{0, 0, 10, 10}, {-2, 1, 3, 4}});
    ScreenLayout layout;
    layout.Pos[0] = 100;
    layout.Pos[1] = 50;
    layout.Size[0] = 40;
    layout.Size[1] = 30;
    ScreenDecoration picture;
    picture.nKind = datagen::SCREEN_PICTURE;
    picture.nResource = 8;
    picture.nX = 5;
    picture.nY = 5;
    layout.Decorations = {picture};
    WriteScreen(31, layout);
    picture.byRegions = 1;
    // The layout holds a copy of the decoration, so the changed regions byte counts only after the
    // list is assigned again.
    layout.Decorations = {picture};
    layout.bRegion = true;
    WriteScreen(32, layout);

    QXFrame without(0, 0, 31, nullptr, 45);
    EXPECT_NE(without.GetDecoration(0), nullptr);
    EXPECT_EQ(without.GetDecoration(0)->m_ID, QX_FRAME_PICTURE_TYPE);
    EXPECT_TRUE(without.GetRegions().empty());

    QXFrame with(0, 0, 32, nullptr, 45);
    const std::vector<QXRect>& regions = with.GetRegions();
    ASSERT_EQ(regions.size(), 3u);
    auto text = [](const QXRect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    EXPECT_EQ(text(regions[0]), "105,55,115,65");
    EXPECT_EQ(text(regions[1]), "103,56,108,59");
    // The screen's own region: left and top the offset, right and bottom the size.
    EXPECT_EQ(text(regions[2]), "100,50,40,30");
}

TEST_F(FrameTest, RegionsFollowTheWorldPositionWithAllEdgesInside)
{
    QXFrame frame(nullptr, 45);
    EXPECT_EQ(frame.IsInRegion(0, 0), 0);
    const QXRect rect(0, 0, 10, 20);
    frame.AddRegion(&rect);
    // The fraction of the position is dropped: the region covers 100..110 by 50..70. Rounding
    // would put the left edge at 101 and lose the point (100, 50). TransformTree has to run before
    // the region is tested at the new place.
    frame.SetVisualPosition(100.7f, 50.2f, 0);
    frame.TransformTree();
    struct Case {
        int x, y, nIn;
    };
    const Case cases[] = {{100, 50, 1}, {110, 70, 1}, {111, 70, 0}, {110, 71, 0}, {99, 60, 0}, {100, 49, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(frame.IsInRegion(c.x, c.y), c.nIn) << c.x << "," << c.y;
    frame.ClearRegions();
    EXPECT_EQ(frame.IsInRegion(105, 60), 0);
}

// A frame that hears the whole screen does so wherever it stands or moves, edges included, on a
// screen of any size, beside its own regions; without the flag only the regions count.
TEST_F(FrameTest, AWholeScreenFrameHearsEveryPointOfTheScreenWhereverItStands)
{
    // The screen size is global state that other tests may read, so it is put back at the end.
    const ORVCreateInfo saved = g_CreateInfo;
    QXFrame frame(nullptr, 45);
    const QXRect rect(0, 0, 10, 10);
    frame.AddRegion(&rect);
    EXPECT_FALSE(frame.IsWholeScreen());
    frame.SetWholeScreen(true);
    EXPECT_TRUE(frame.IsWholeScreen());
    struct Case {
        int x, y, nIn;
    };
    // The flag was set before these sizes, so the frame has to look up the size when asked and not
    // remember it from SetWholeScreen.
    for (const auto& [nW, nH] : {std::pair{640, 480}, std::pair{800, 600}}) {
        g_CreateInfo.m_nWidth = nW;
        g_CreateInfo.m_nHeight = nH;
        for (const auto& [fX, fY] : {std::pair{0.0f, 0.0f}, std::pair{300.0f, 40.0f}, std::pair{24.0f, 120.0f}}) {
            frame.SetVisualPosition(fX, fY, 0);
            frame.TransformTree();
            // Both far edges count as inside: on a 640 wide screen x = 640 is heard and 641 is
            // not. The outside points also miss the frame's own 10 x 10 region at each of the
            // three places, so a hit there could only come from wrong screen bounds.
            const Case cases[] = {{0, 0, 1},  {nW, 0, 1}, {0, nH, 1},     {nW, nH, 1},    {nW / 2, nH / 2, 1},
                                  {-1, 0, 0}, {0, -1, 0}, {nW + 1, 0, 0}, {0, nH + 1, 0}, {nW + 1, nH + 1, 0}};
            for (const Case& c : cases) {
                EXPECT_EQ(frame.IsInRegion(c.x, c.y), c.nIn)
                    << nW << " x " << nH << ", frame at " << fX << "," << fY << ": " << c.x << "," << c.y;
            }
        }
    }
    // The frame's own region off the screen still hears.
    frame.SetVisualPosition(-20, -20, 0);
    frame.TransformTree();
    EXPECT_EQ(frame.IsInRegion(-15, -15), 1);
    // Clearing the flag takes away the screen but leaves the frame's own region.
    frame.SetWholeScreen(false);
    EXPECT_EQ(frame.IsInRegion(320, 240), 0);
    EXPECT_EQ(frame.IsInRegion(-15, -15), 1);
    g_CreateInfo = saved;
}

// With -1 there is no definition to take a size, decorations or regions from. The place given to
// the constructor is not applied either: the frame stays at (0, 0), not (10, 20).
TEST_F(FrameTest, ScreenMinusOneBuildsNothing)
{
    QXFrame frame(10, 20, -1, nullptr, 45);
    EXPECT_EQ(frame.GetSize().sx, 0);
    EXPECT_EQ(frame.GetSize().sy, 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(frame.GetDecoration(i), nullptr);
    EXPECT_TRUE(frame.GetRegions().empty());
    EXPECT_EQ(frame.GetVisualPosition(), ORVVector3(0, 0, 0));
    EXPECT_EQ(frame.IsInRegion(0, 0), 0);
}

TEST_F(FrameTest, UnknownKindsWarnAndAbsentEntriesAreSkipped)
{
    WriteColorTable(7);
    ScreenLayout layout;
    layout.Size[0] = 10;
    layout.Size[1] = 10;
    ScreenDecoration odd = Panel(1, 0, 0);
    odd.nKind = 6;
    ScreenDecoration negative = Panel(1, 0, 0);
    negative.nKind = -1;
    ScreenDecoration absent = Panel(1, 0, 0);
    // The value 2 is not zero, yet the entry still counts as absent. It is skipped without a
    // warning.
    absent.byPresent = 2;
    layout.Decorations = {odd, absent, negative, Panel(1, 0, 0)};
    WriteScreen(33, layout);
    QXFrame frame(0, 0, 33, nullptr, 45);
    EXPECT_EQ(frame.GetDecoration(0), nullptr);
    EXPECT_EQ(frame.GetDecoration(1), nullptr);
    EXPECT_EQ(frame.GetDecoration(2), nullptr);
    // A decoration keeps the index of its entry, so the three that build nothing leave gaps and
    // the good panel is still found at 3. An unknown kind does not stop the build.
    EXPECT_NE(frame.GetDecoration(3), nullptr);
    // One box each for kinds 6 and -1, and none for the absent entry. The count is asserted
    // because the next lines index into the list.
    ASSERT_EQ(RecordedBoxes().size(), 2u);
    EXPECT_THAT(RecordedBoxes()[0].strText, ::testing::EndsWith("Unknow Frame Decoration Format"));
    EXPECT_THAT(RecordedBoxes()[0].strCaption, ::testing::EndsWith("Warning"));
}

TEST_F(FrameTest, ForbiddenKindAndEmptyScreenRegionAreAssertions)
{
    ScreenLayout layout;
    layout.Size[0] = 10;
    layout.Size[1] = 10;
    ScreenDecoration forbidden;
    forbidden.nKind = datagen::SCREEN_FORBIDDEN;
    layout.Decorations = {forbidden};
    WriteScreen(34, layout);
    // The expected text is the failed expression itself, so "0" means an assertion that fails
    // whenever this kind is reached.
    EXPECT_EQ(FailedAssertion([] { QXFrame frame(0, 0, 34, nullptr, 45); }), "0");

    ScreenLayout empty;
    empty.bRegion = true;
    // Only the width is given. A screen that offers itself as a region needs both sizes above
    // zero, so the missing height is enough to fail.
    empty.Size[0] = 10;
    WriteScreen(35, empty);
    EXPECT_EQ(FailedAssertion([] { QXFrame frame(0, 0, 35, nullptr, 45); }), "pScr->Size.sx > 0 && pScr->Size.sy > 0");
    EXPECT_EQ(FailedAssertion([] {
                  QXFrame frame(nullptr, 45);
                  frame.AddRegion(nullptr);
              }),
              "a_pRect != NULL");
}

// Sprites and sounds come from the kinds registered for them.
struct MediaLog {
    // The media table takes plain functions with no object behind them, so the log has to be
    // static. It outlives a test and must be cleared before use.
    static std::vector<std::string> s_Calls;
    static QXVObject* Sprite(int32_t a_nSet, int16_t a_nAct, QXGameObj2* a_pParent)
    {
        s_Calls.push_back("sprite " + std::to_string(a_nSet) + " " + std::to_string(a_nAct));
        return new QXVObject(a_pParent, QX_FRAME_SPRITE_TYPE);
    }
    static QXVObject* Sound(int32_t a_nSound, int32_t a_nLoops, QXGameObj2* a_pParent)
    {
        s_Calls.push_back("sound " + std::to_string(a_nSound) + " " + std::to_string(a_nLoops));
        return new QXVObject(a_pParent, QX_FRAME_SOUND_TYPE);
    }
    static void Play(QXVObject*) { s_Calls.push_back("play"); }
    static void Stop(QXVObject*) { s_Calls.push_back("stop"); }
};
std::vector<std::string> MediaLog::s_Calls;

TEST_F(FrameTest, SpritesAndSoundsComeFromTheRegisteredKindsOrStayEmpty)
{
    ScreenLayout layout;
    layout.Size[0] = 10;
    layout.Size[1] = 10;
    ScreenDecoration sprite;
    sprite.nKind = datagen::SCREEN_SPRITE;
    sprite.nResource = 12;
    sprite.nSecond = 0x10003;  // the act is 16-bit
    // The same set and act under the second sprite kind, so both kinds should lead to the same
    // maker call.
    ScreenDecoration sprite2 = sprite;
    sprite2.nKind = datagen::SCREEN_SPRITE2;
    ScreenDecoration sound;
    sound.nKind = datagen::SCREEN_SOUND;
    sound.nResource = 40;
    sound.nSecond = 2;
    layout.Decorations = {sprite, sprite2, sound};
    WriteScreen(36, layout);

    QXFrameMedia& media = GetFrameMedia();
    // With no makers registered the entries are left null, and the window must still open and
    // close without calling through a null function.
    media = {nullptr, nullptr, nullptr, nullptr};
    auto* pBare = new QXWindow(36, 0, 0, nullptr, m_pWindowSystem.get(), 45);
    EXPECT_EQ(pBare->GetDecoration(0), nullptr);
    EXPECT_EQ(pBare->GetDecoration(2), nullptr);
    pBare->Close();
    pBare->Open();  // nothing to play

    MediaLog::s_Calls.clear();
    media = {MediaLog::Sprite, MediaLog::Sound, MediaLog::Play, MediaLog::Stop};
    // Built from the same screen as pBare, now with makers in place: they are looked up when the
    // frame is built, and pBare's empty entries are not filled later.
    auto* pWindow = new QXWindow(36, 0, 0, nullptr, m_pWindowSystem.get(), 45);
    // Building does not play the sound. The first Close stops it, the second finds the window
    // closed and does nothing, and Open plays it, which gives one "stop" and one "play" in the
    // log.
    pWindow->Close();
    pWindow->Close();
    pWindow->Open();
    // The table is shared, so it goes back to its default before the checks. Whatever happens to
    // these windows afterwards no longer reaches MediaLog.
    media = {};
    EXPECT_EQ(MediaLog::s_Calls,
              (std::vector<std::string>{"sprite 12 3", "sprite 12 3", "sound 40 2", "stop", "play"}));
    EXPECT_EQ(pWindow->GetDecoration(0)->m_ID, QX_FRAME_SPRITE_TYPE);
    EXPECT_EQ(pWindow->GetDecoration(2)->m_ID, QX_FRAME_SOUND_TYPE);
}

}  // namespace
