// Talk boxes: the talk states, typing and revealing, line breaks and scrolling, the markup, the
// voice's typing speed, waiting for the player, and the errors of bad texts.
#include <functional>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/UI/talk/TalkTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

// Number of the screen layout that SetUp writes to disk; the boxes in these tests open it, so
// their frame is 400 x 100 with a region of its own.
constexpr int kBoxScreen = 70;
constexpr int kSpaceKey = 0x20;
constexpr int kLeftButton = 0x01;
// TypeAll gives up after this many ticks, so a result below it proves that a box reached its wait
// instead of looping.
constexpr int kEnough = 500;  // ticks no test text needs

// Boxes made here are raw pointers whose parent is normally the window system, and
// TalkTest::TearDown deletes whatever is still under it. A test that deletes a box itself does so
// to start the next case with a clean tree or to give back what the box holds.
class TalkBoxTest : public TalkTest {
protected:
    // The base runs first because it makes the work root the screen file goes into. The 640 x 480
    // in the global create info is what the box takes as its whole-screen region, so it must be
    // set before a box is made.
    void SetUp() override
    {
        TalkTest::SetUp();
        datagen::ScreenLayout layout;
        layout.Size[0] = 400;
        layout.Size[1] = 100;
        layout.bRegion = true;
        WriteScreen(kBoxScreen, layout);
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
    }
    // The create info is global and outlives the fixture, so its size goes back to 0 for the tests
    // that follow.
    void TearDown() override
    {
        g_CreateInfo.m_nWidth = 0;
        g_CreateInfo.m_nHeight = 0;
        TalkTest::TearDown();
    }

    // The leading -1, 0, -1 stand for no voice, volume 0 and no portrait. A life of -1 keeps the
    // box waiting without end, and the default view port of 300 x 100 is roomy enough for short
    // texts to stay on one line.
    QXTalkBox* MakeBox(const std::string& a_strText, int32_t a_nSpeed = 5, int32_t a_nLife = -1,
                       int32_t a_nViewSx = 300, int32_t a_nViewSy = 100)
    {
        return new QXTalkBox(-1, 0, -1, a_strText.c_str(), a_nSpeed, a_nLife, kBoxScreen, 0, 0, a_nViewSx, a_nViewSy,
                             &m_Owner, m_pWindowSystem.get(), 61);
    }
    // Ticks until the box waits or a_nMax ticks have passed; the ticks taken.
    static int TypeAll(QXTalkBox* a_pBox, int a_nMax = kEnough)
    {
        // The state is checked before the tick, so a box that already waits costs 0 ticks and is
        // left untouched. A box that closes or never gets to its wait returns a_nMax.
        int nTicks = 0;
        while (a_pBox->GetTalkState() != QXTALK_WAITING && nTicks < a_nMax) {
            a_pBox->Process();
            ++nTicks;
        }
        return nTicks;
    }
    static std::vector<QXVFont2Obj*> Pieces(const QXTalkBox* a_pBox)
    {
        // This is a snapshot of pointers the box still owns. A line that has scrolled out leaves
        // the box's list, so the pieces must be fetched again after ticks that may scroll.
        std::vector<QXVFont2Obj*> pieces;
        POSITION at = a_pBox->GetPieces().GetHeadPosition();
        while (at != nullptr)
            pieces.push_back(static_cast<QXVFont2Obj*>(a_pBox->GetPieces().GetNext(at)));
        return pieces;
    }
    static std::string Text(const QXVFont2Obj* a_pPiece)
    {
        // The length comes from nLength and not from a terminator, and a font object without a
        // string counts as empty text.
        const QXFontObj* pObj = a_pPiece->GetFontObj();
        return pObj->pString ? std::string(pObj->pString.get(), static_cast<size_t>(pObj->nLength)) : "";
    }
    // Every piece's text, "|" between them.
    static std::string Typed(const QXTalkBox* a_pBox)
    {
        std::string strTyped;
        // The bar goes in only once some text has been collected, so pieces "ab" and "cd" give
        // "ab|cd", while an empty first piece would leave no bar.
        for (const QXVFont2Obj* pPiece : Pieces(a_pBox))
            strTyped += (strTyped.empty() ? "" : "|") + Text(pPiece);
        return strTyped;
    }
    static QXSize Measure(const std::string& a_strText)
    {
        // Expected sizes come from the same font system the box uses, so the tests follow the
        // generated fonts instead of repeating their numbers.
        return g_pOM->GetFontSystem()->GetTextSize(a_strText.c_str());
    }
    // One tick's keys and mouse through the dispatch of the box.
    void Input(int a_nKey, int a_nCount, QXTalkBox* a_pBox)
    {
        // The pointer is held at 10, 10, inside the box. The input is cleared afterwards so that a
        // later dispatch does not see the same key or click again.
        SetInput({{{a_nKey, a_nCount}}, 10, 10, 10, 10});
        a_pBox->DispatchKeys();
        a_pBox->DispatchMouse();
        SetInput({});
    }
};

// States are read after each tick: the first tick starts the pause, the second stays in it, the
// third turns to typing and the fourth lays out the first piece. The piece is a child of the text
// object, so its position is relative to that object.
TEST_F(TalkBoxTest, StartsWithAPauseOfTwoTicksAndTheBoxAsItsOwnOwner)
{
    QXTalkBox* pBox = MakeBox("ab");
    EXPECT_EQ(pBox->GetOwner(), pBox);
    EXPECT_EQ(pBox->GetSpeed(), 5);
    EXPECT_EQ(pBox->GetTextObj()->m_ID, QXTALK_TEXT_TYPE);
    EXPECT_EQ(pBox->GetTextObj()->GetPosition(), ORVVector3(155, 9, pBox->GetDepth(-1)));
    // A disable time of -1 keeps the marker off; it becomes 0 when the box waits, as the test of
    // the marker and life shows.
    EXPECT_EQ(pBox->GetMarker()->GetDisableTime(), -1);
    EXPECT_EQ(pBox->GetMarker()->GetPosition(), ORVVector3(440, 113, pBox->GetDepth(-1)));
    EXPECT_EQ(pBox->GetPortrait(), nullptr);
    // The screen's own region, then the whole screen.
    ASSERT_EQ(pBox->GetRegions().size(), 2u);
    const QXRect& all = pBox->GetRegions()[1];
    EXPECT_EQ((std::vector<int32_t>{all.left, all.top, all.right, all.bottom}), (std::vector<int32_t>{0, 0, 640, 480}));

    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        pBox->Process();
        states.push_back(pBox->GetTalkState());
    }
    EXPECT_EQ(states, (std::vector<int>{QXTALK_PAUSE, QXTALK_PAUSE, QXTALK_TYPING, QXTALK_TYPING}));
    EXPECT_EQ(Typed(pBox), "ab") << "the first typing tick lays out a piece";
    EXPECT_EQ(Pieces(pBox)[0]->m_ID, QXTALK_PIECE_TYPE);
    EXPECT_EQ(Pieces(pBox)[0]->m_pParent, pBox->GetTextObj());
}

// At 5 pixels a tick the right clip edge runs 5, 10, 15, 20, and the next step to 25 is cut to 22,
// the last of the columns 0 to 22 in a 23-pixel piece. The full height is open from the start, so
// only the x edge moves.
TEST_F(TalkBoxTest, APieceIsRevealedSpeedPixelsATickUpToOneShortOfItsWidth)
{
    // The numbers below rest on this width, so the test stops here if the generated letters
    // change.
    ASSERT_EQ(Measure("eed").sx, 23);
    QXTalkBox* pBox = MakeBox("eed");
    for (int i = 0; i < 4; ++i)  // start, two ticks of pause, the piece laid out
        pBox->Process();
    ASSERT_EQ(Pieces(pBox).size(), 1u);
    QXVFont2Obj* pPiece = Pieces(pBox)[0];
    EXPECT_EQ(pPiece->GetClipMax().x, 0) << "hidden when made";
    EXPECT_EQ(pPiece->GetClipMax().y, Measure("eed").sy);
    std::vector<int> edges;
    for (int i = 0; i < 5; ++i) {
        pBox->Process();
        edges.push_back(pPiece->GetClipMax().x);
    }
    EXPECT_EQ(edges, (std::vector<int>{5, 10, 15, 20, 22}));
    EXPECT_EQ(pBox->GetTalkState(), QXTALK_TYPING);
    // Showing the last column does not end the typing. One more tick is needed to find that no
    // text is left and to start the wait.
    pBox->Process();
    EXPECT_EQ(pBox->GetTalkState(), QXTALK_WAITING);
}

// The new line goes down by the text height of a piece and back to x 0. Both positions are
// relative to the text object, which is why the first piece sits at 0, 0 and not at 155, 9.
TEST_F(TalkBoxTest, ANewLineMarkStartsTheNextPieceOneLineLower)
{
    QXTalkBox* pBox = MakeBox("ab$Ncd");
    TypeAll(pBox);
    const std::vector<QXVFont2Obj*> pieces = Pieces(pBox);
    ASSERT_EQ(pieces.size(), 2u);
    const int h = pieces[0]->GetFontObj()->nTextHeight;
    ASSERT_GT(h, 0);
    EXPECT_EQ(Text(pieces[0]), "ab");
    EXPECT_EQ(Text(pieces[1]), "cd");
    EXPECT_EQ(pieces[0]->GetPosition(), ORVVector3(0, 0, pBox->GetDepth(-1)));
    EXPECT_EQ(pieces[1]->GetPosition(), ORVVector3(0, static_cast<float>(h), pBox->GetDepth(-1)));
}

// An escape also ends the run of text before it, which is why the parts come out as separate
// pieces even when nothing visible stands between them. The letter after "$" works in either case,
// and the delay read by "$D" is still there after typing.
TEST_F(TalkBoxTest, MarkupDropsWhatItShouldAndKeepsTheRest)
{
    struct Case {
        const char* szText;
        const char* szTyped;
        int nDelay;
    };
    // "$D" takes two characters whatever they are: "05" gives 5, while "7x" gives 7 and the x is
    // dropped with it. An unknown letter as in "$X" loses just the "$", so "Xb" is typed as text.
    const Case cases[] = {
        {"a$Xb", "a|Xb", 0},                            // only the "$" goes
        {"a$C12b", "a|b", 0},                           // "$C" with its two characters
        {"a$c12b", "a|b", 0}, {"a$Eb$wc", "a|b|c", 0},  // "$E" and "$W" drop themselves
        {"a$D05b", "a|b", 5}, {"a$d7xb", "a|b", 7},     // leading digits only
        {"ab$", "ab", 0},                               // a closing "$" ends the text after what came before
        {"ab$C1", "ab", 0},                             // as does an escape cut off by the end
        {"ab$D", "ab", 0},
    };
    for (const Case& c : cases) {
        QXTalkBox* pBox = MakeBox(c.szText);
        // The escapes cut off by the end of the text matter most here: the box must still reach
        // its wait and not stay on the same place.
        EXPECT_LT(TypeAll(pBox), kEnough) << c.szText;
        EXPECT_EQ(Typed(pBox), c.szTyped) << c.szText;
        EXPECT_EQ(pBox->GetDelay(), c.nDelay) << c.szText;
        delete pBox;
    }
}

// The two calls answer different questions: GetEscapeLength gives the length from the letter
// alone, ParseEscape how many characters to skip. For the unknown "$Q" these are 2 and 1, so the Q
// stays as text.
TEST_F(TalkBoxTest, EscapeLengthsAndRuns)
{
    QXTalkBox* pBox = MakeBox("xy$Nz");
    for (const auto& [szText, nLength] :
         std::vector<std::pair<const char*, int>>{{"x", 0}, {"$C", 4}, {"$d", 4}, {"$N", 2}, {"$e", 2}, {"$Q", 2}}) {
        EXPECT_EQ(pBox->GetEscapeLength(szText), nLength) << szText;
    }
    EXPECT_EQ(pBox->ParseEscape("x"), 0);
    EXPECT_EQ(pBox->ParseEscape("$Q"), 1);
    // A run reaches from the current place to the next escape, here "xy" before "$N". The caller
    // gets a string it must hand back through FreeRun, which refuses a null pointer.
    char* pRun = pBox->GetRun();
    ASSERT_NE(pRun, nullptr);
    EXPECT_STREQ(pRun, "xy");
    pBox->FreeRun(pRun);
    EXPECT_EQ(FailedAssertion([&] { pBox->FreeRun(nullptr); }), "a_pString != NULL");
}

TEST_F(TalkBoxTest, LinesWrapAtTheViewPortWithoutSplittingADoubleByteCharacter)
{
    // Korean glyphs are 12 pixels wide here: a 40-pixel line holds three of them, and after an
    // English letter the third one no longer fits.
    const std::string strKorean = Cp949("가나다라마바");
    ASSERT_EQ(strKorean.size(), 12u);
    ASSERT_EQ(Measure(Cp949("가")).sx, 12);
    // Three glyphs take 36 of the 40 pixels, and the "b" uses up more than the 4 left over, so the
    // first line ends after two. The second line takes three, since a fourth would need 48, and
    // the last glyph stands alone.
    QXTalkBox* pBox = MakeBox("b" + strKorean, 5, -1, 40, 100);
    TypeAll(pBox);
    EXPECT_EQ(Typed(pBox), "b" + Cp949("가나") + "|" + Cp949("다라마") + "|" + Cp949("바"));
    const std::vector<QXVFont2Obj*> pieces = Pieces(pBox);
    ASSERT_EQ(pieces.size(), 3u);
    const float h = static_cast<float>(Measure("b").sy);
    EXPECT_EQ(pieces[1]->GetPosition().x, 0);
    EXPECT_EQ(pieces[1]->GetPosition().y, h);
    EXPECT_EQ(pieces[2]->GetPosition().y, 2 * h);
    // The pen stands after the one glyph of the last line, so its x is that line's width and not a
    // running total.
    EXPECT_EQ(pBox->GetCurPoint().x, 12);
}

// Symbols of the first rows (lead bytes 0xA1 to 0xA3) and the extended syllables (lead bytes from
// 0x81, the second byte possibly a letter) are whole characters too, drawn as blanks of the
// English cell: no line or piece holds half of one.
TEST_F(TalkBoxTest, LinesWrapWithoutSplittingSymbolsOrExtendedSyllables)
{
    const std::string strText = Cp949("※＃똠똡※");
    ASSERT_EQ(strText.size(), 10u);
    // These checks secure the point of the test: the first byte lies below the range of the common
    // syllables and the second is the plain letter "c", so code that looks at single bytes would
    // take it for an English letter.
    ASSERT_LT(static_cast<uint8_t>(Cp949("똠")[0]), 0xA4);
    ASSERT_EQ(Cp949("똠")[1], 'c');
    const int32_t nCell = Measure(Cp949("※")).sx;
    ASSERT_GT(nCell, 0);
    EXPECT_EQ(Measure(Cp949("똠")).sx, nCell);
    // Two and a half cells hold two characters but never a third, so five characters fall into
    // lines of two, two and one.
    QXTalkBox* pBox = MakeBox(strText, 5, -1, 2 * nCell + nCell / 2, 100);
    TypeAll(pBox);
    EXPECT_EQ(Typed(pBox), Cp949("※＃") + "|" + Cp949("똠똡") + "|" + Cp949("※"));
}

// If a line could stay empty because nothing fits, the box would go on starting new lines without
// using up text. So a line takes its first character even at width 0, at a negative width, or when
// a 12-pixel glyph meets a 5-pixel line.
TEST_F(TalkBoxTest, ALineAlwaysTakesACharacterHoweverNarrowTheViewPort)
{
    struct Case {
        int32_t nViewSx;
        std::string strText;
        std::string strTyped;
    };
    const Case cases[] = {
        {0, "abc", "a|b|c"},
        {-5, "ab", "a|b"},
        {5, Cp949("가나"), Cp949("가") + "|" + Cp949("나")},  // wider than the line
    };
    for (const Case& c : cases) {
        // The height of 1000 keeps the lines from scrolling out, so Typed still finds all of them
        // at the end.
        QXTalkBox* pBox = MakeBox(c.strText, 5, -1, c.nViewSx, 1000);
        EXPECT_LT(TypeAll(pBox), kEnough) << c.nViewSx;
        EXPECT_EQ(pBox->GetTalkState(), QXTALK_WAITING) << c.nViewSx;
        EXPECT_EQ(Typed(pBox), c.strTyped) << c.nViewSx;
        delete pBox;
    }
}

// The heights tried are 0 and exactly one line. The typed text is not compared, because lines that
// have scrolled out are no longer in the list; what counts is that the box comes to its wait.
TEST_F(TalkBoxTest, AViewPortNoTallerThanALineStillTypesToTheEnd)
{
    // Each wrapped piece scrolls out with its own line, before it is revealed.
    for (int32_t nViewSy : {0, Measure("a").sy}) {
        QXTalkBox* pBox = MakeBox("abcdefghijkl", 5, -1, 20, nViewSy);
        EXPECT_LT(TypeAll(pBox), kEnough) << nViewSy;
        EXPECT_EQ(pBox->IsWaiting(), 1) << nViewSy;
        delete pBox;
    }
}

// The "$E" splits the text, so the second "ab" begins when the line has no pixel left. It must
// move down as a whole, to x 0 and one line lower.
TEST_F(TalkBoxTest, ALineFilledExactlyGoesOnOnTheNextLine)
{
    const int32_t nLine = Measure("ab").sx;
    QXTalkBox* pBox = MakeBox("ab$Eab", 5, -1, nLine, 1000);
    EXPECT_LT(TypeAll(pBox), kEnough);
    // Only the last piece is looked at, so the test leaves open how many pieces come before it.
    const std::vector<QXVFont2Obj*> pieces = Pieces(pBox);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(Text(pieces.back()), "ab");
    EXPECT_EQ(pieces.back()->GetPosition().x, 0);
    EXPECT_EQ(pieces.back()->GetPosition().y, static_cast<float>(Measure("ab").sy));
}

// The view port holds two lines, so the third one starts the scrolling. The speed of 100 is more
// than any of these short pieces is wide, which keeps the revealing out of the way.
TEST_F(TalkBoxTest, AFullViewPortScrollsTheFirstLineOutAPixelATick)
{
    const int h = Measure("a").sy;
    QXTalkBox* pBox = MakeBox("ab$Ncd$Nef", 100, -1, 300, 2 * h);
    // Until the third line is laid out.
    while (pBox->GetTalkState() != QXTALK_SCROLLING) {
        pBox->Process();
        // Coming to the wait without scrolling ends the test here; otherwise the loop would never
        // finish.
        ASSERT_NE(pBox->GetTalkState(), QXTALK_WAITING);
    }
    EXPECT_EQ(Typed(pBox), "ab|cd|ef");
    const std::vector<QXVFont2Obj*> pieces = Pieces(pBox);
    const int nFixed = pieces[0]->GetFontObj()->nFixedHeight;
    // The text object goes up one pixel a tick while the first piece loses one row at its top, so
    // the cut stays at the upper edge of the view port. After three ticks, for example, y is 6 and
    // the clip starts at row 3.
    for (int i = 1; i <= nFixed; ++i) {
        pBox->Process();
        EXPECT_EQ(pBox->GetTextObj()->GetPosition().y, 9.0f - static_cast<float>(i));
        EXPECT_EQ(pieces[0]->GetClipMin().y, i);
        EXPECT_EQ(pieces[1]->GetClipMin().y, 0) << "only the first line is cut";
    }
    // The tick after the last pixel takes the first piece off the list and goes back to typing, as
    // "ef" has been laid out but not yet revealed.
    pBox->Process();
    EXPECT_EQ(Typed(pBox), "cd|ef");
    EXPECT_EQ(pBox->GetTalkState(), QXTALK_TYPING);
    EXPECT_LT(TypeAll(pBox), kEnough);
}

// A life of n closes the box on waiting tick n + 1: life 0 lasts one tick and life 3 lasts four.
// TypeAll stops as soon as the state is waiting, so the first tick counted here is also the one
// that shows the marker.
TEST_F(TalkBoxTest, WaitingShowsTheMarkerAndLifeClosesTheBox)
{
    for (int32_t nLife : {0, 1, 3}) {
        QXTalkBox* pBox = MakeBox("a", 5, nLife);
        TypeAll(pBox);
        int nWaitingTicks = 0;
        while (pBox->GetTalkState() == QXTALK_WAITING && nWaitingTicks < kEnough) {
            pBox->Process();
            ++nWaitingTicks;
            EXPECT_EQ(pBox->GetMarker()->GetDisableTime(), 0) << nLife;
        }
        EXPECT_EQ(nWaitingTicks, nLife + 1) << nLife;
        EXPECT_EQ(pBox->IsFinished(), 1);
        delete pBox;
    }
    // With life -1 the box still waits after 100 ticks. This box is also ticked while waiting with
    // its marker disabled, so the -1 at the end shows that waiting does not turn it back on.
    QXTalkBox* pForever = MakeBox("a", 5, -1);
    pForever->DisableMarker();
    TypeAll(pForever);
    for (int i = 0; i < 100; ++i)
        pForever->Process();
    EXPECT_EQ(pForever->IsWaiting(), 1);
    EXPECT_EQ(pForever->GetMarker()->GetDisableTime(), -1) << "the marker was turned off";
}

TEST_F(TalkBoxTest, SpaceOrTheLeftButtonEndsTheWaitButNotTheTyping)
{
    for (int nKey : {kSpaceKey, kLeftButton}) {
        // Speed 1 makes sure the text is still being revealed after four ticks, when the first
        // press arrives.
        QXTalkBox* pBox = MakeBox("abcdef", 1);
        pBox->BeginExclusive();
        for (int i = 0; i < 4; ++i)
            pBox->Process();
        ASSERT_EQ(pBox->GetTalkState(), QXTALK_TYPING);
        Input(nKey, nKey == kSpaceKey ? -1 : 1, pBox);
        EXPECT_EQ(pBox->GetTalkState(), QXTALK_TYPING) << nKey;
        // The same input is sent twice, once while typing and once while waiting, so the state of
        // the box is the only thing that decides whether it ends.
        TypeAll(pBox);
        Input(nKey, nKey == kSpaceKey ? -1 : 1, pBox);
        EXPECT_EQ(pBox->GetTalkState(), QXTALK_FINISHED) << nKey;
        delete pBox;
    }
    // Only its own codes count: another sender's code 20 is left to the window.
    QXTalkBox* pBox = MakeBox("a");
    TypeAll(pBox);
    m_Owner.SendTo(pBox, 20, 0, 0);
    EXPECT_EQ(pBox->IsWaiting(), 1);
}

// Life 0 finishes the box on its first waiting tick; the other three ticks would show up as
// further start calls if the sound were played again.
TEST_F(TalkBoxTest, TheCloseSoundPlaysOnceUnderTheRootUnlessTurnedOff)
{
    for (bool bSound : {true, false}) {
        // CountCalls counts over the whole log, so the calls of the round before must be gone.
        g_Fake.Log.clear();
        QXTalkBox* pBox = MakeBox("a", 5, 0);
        if (!bSound)
            pBox->DisableCloseSound();
        TypeAll(pBox);
        for (int i = 0; i < 4; ++i)
            pBox->Process();
        EXPECT_EQ(pBox->IsFinished(), 1);
        const QXGameObj2* pSound = m_pWindowSystem->FindChild(QXOID_SND_ONCE);
        EXPECT_EQ(pSound != nullptr, bSound);
        EXPECT_EQ(CountCalls("AIL_start_3D_sample"), bSound ? 1u : 0u);
        // The sound is a child of the window system and outlives the box, so it must be cleared or
        // the silent round would find it. The box goes first, because DeleteChildren would delete
        // it too and leave pBox dangling.
        delete pBox;
        m_pWindowSystem->DeleteChildren();
    }
}

// The speed is the fixed width of the text divided by the voice's length in frames, 30 to the
// second, in whole numbers. A width of 400 pixels over 30 frames, for example, would give 13.
TEST_F(TalkBoxTest, AVoiceSetsTheSpeedFromItsLength)
{
    g_Fake.nStreamLength = 1000;  // 30 frames
    const std::string strText(40, 'a');
    const int32_t nFixed = g_pOM->GetFontSystem()->GetTextSizeFixed(strText.c_str()).sx;
    // A result of at least 2 cannot be mistaken for the lowest speed of 1.
    ASSERT_GE(nFixed / 30, 2);
    auto* pBox = new QXTalkBox(TALK_VOICE, 70, -1, strText.c_str(), -1, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner,
                               m_pWindowSystem.get(), 61);
    EXPECT_EQ(pBox->GetSpeed(), nFixed / 30);
    auto* pVoice = dynamic_cast<QXVVocObj*>(pBox->GetVObject()->FindChild(QXOID_VOC));
    ASSERT_NE(pVoice, nullptr);
    EXPECT_EQ(pVoice->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(pVoice->GetVolume(), 70);
    // A given speed stays; a long voice on a short text still types a pixel a tick.
    auto* pGiven =
        new QXTalkBox(TALK_VOICE, 70, -1, "ab", 3, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, m_pWindowSystem.get(), 61);
    EXPECT_EQ(pGiven->GetSpeed(), 3);
    // The next test shows that two voices use up the streams, so these boxes must go before pSlow
    // asks for one.
    delete pBox;
    delete pGiven;
    // 100 seconds are 3000 frames, far more than "ab" has pixels, so the division gives 0 and the
    // speed is raised to 1.
    g_Fake.nStreamLength = 100000;
    QXTalkBox* pSlow = new QXTalkBox(TALK_VOICE, 70, -1, "ab", -1, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner,
                                     m_pWindowSystem.get(), 61);
    EXPECT_EQ(pSlow->GetSpeed(), 1);
    EXPECT_LT(TypeAll(pSlow), kEnough);
}

// The two voices on the stack hold the streams for the length of the test. The box then has no
// voice child, and its speed of -1 becomes the usual 5 instead of one worked out from a length.
TEST_F(TalkBoxTest, AVoiceWithoutAFreeStreamTypesAsWithoutOne)
{
    QXVVocObj first(TALK_VOICE, 1, m_pWindowSystem.get(), QXOID_VOC);
    QXVVocObj second(TALK_VOICE, 1, m_pWindowSystem.get(), QXOID_VOC);
    auto* pBox = new QXTalkBox(TALK_VOICE, 70, -1, "ab", -1, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner,
                               m_pWindowSystem.get(), 61);
    EXPECT_EQ(pBox->GetSpeed(), 5);
    EXPECT_EQ(pBox->GetVObject()->FindChild(QXOID_VOC), nullptr);
    delete pBox;
}

TEST_F(TalkBoxTest, BadTextsAndArgumentsRaiseClearErrors)
{
    struct Case {
        const char* szName;
        std::function<void()> Call;
        const char* szAssertion;
    };
    // The third field is the text of the condition expected to fail, or empty where the call must
    // pass. A delay must lie between 1 and 99, and a new line needs a piece before it. The voice
    // cases lie on both sides of one frame: 33 ms times 30 over 1000 comes to 0 in whole numbers,
    // 34 ms to 1.
    const Case cases[] = {
        {"empty text", [&] { TypeAll(MakeBox("")); }, ""},
        {"null text",
         [&] { QXTalkBox box(-1, 0, -1, nullptr, 5, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, nullptr, 61); },
         "a_pString != NULL"},
        {"speed 0", [&] { QXTalkBox box(-1, 0, -1, "a", 0, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, nullptr, 61); },
         "m_nSpeed > 0"},
        {"new line first", [&] { TypeAll(MakeBox("$Nab")); }, "m_StringList.GetCount() > 0"},
        {"delay of letters", [&] { TypeAll(MakeBox("a$Dxyb")); }, "m_nDelay > 0 && m_nDelay < 100"},
        {"delay 0", [&] { TypeAll(MakeBox("a$D00b")); }, "m_nDelay > 0 && m_nDelay < 100"},
        {"voice of 33 ms",
         [&] {
             g_Fake.nStreamLength = 33;
             QXTalkBox box(TALK_VOICE, 0, -1, "a", -1, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, nullptr, 61);
         },
         "nFrame > 0"},
        {"voice of 34 ms",
         [&] {
             g_Fake.nStreamLength = 34;
             QXTalkBox box(TALK_VOICE, 0, -1, "a", -1, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, nullptr, 61);
         },
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FailedAssertion(c.Call), c.szAssertion) << c.szName;
}

TEST_F(TalkBoxTest, TheSecondFormHasNoRegionsNoMarkerAndItsTextNearTheCorner)
{
    auto* pBox = new QXTalkBox2("ab", -1, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, m_pWindowSystem.get(), 62);
    EXPECT_TRUE(pBox->GetRegions().empty());
    EXPECT_EQ(pBox->GetSpeed(), 5);
    EXPECT_EQ(pBox->GetTextObj()->GetPosition(), ORVVector3(8, 20, pBox->GetDepth(-1)));
    EXPECT_EQ(pBox->GetOwner(), pBox);
    TypeAll(pBox);
    // The first form turns its marker on during a waiting tick, so one such tick must pass before
    // its absence here means anything.
    pBox->Process();
    EXPECT_EQ(pBox->GetMarker()->GetDisableTime(), -1);
    // Not exclusive: the pointer over it reaches nothing.
    SetInput({{{kLeftButton, 1}}, 10, 10, 10, 10});
    EXPECT_EQ(pBox->DispatchMouse(), 0);
    // The input is still the same click, so the change from 0 to 1 comes from the box being
    // exclusive. That one click then ends the wait.
    pBox->BeginExclusive();
    EXPECT_EQ(pBox->DispatchMouse(), 1);
    EXPECT_EQ(pBox->IsFinished(), 1);
}

TEST_F(TalkBoxTest, APortraitSitsAboveTheBox)
{
    // The picture file must exist before the box is made, since the third argument names it. The
    // negative y puts the portrait over the top edge of the box, in the box's own coordinates.
    WritePicture(5, {});
    auto* pBox = new QXTalkBox(-1, 0, 5, "a", 5, -1, kBoxScreen, 0, 0, 300, 100, &m_Owner, m_pWindowSystem.get(), 61);
    ASSERT_NE(pBox->GetPortrait(), nullptr);
    EXPECT_EQ(pBox->GetPortrait()->m_ID, QXTALK_PORTRAIT_TYPE);
    EXPECT_EQ(pBox->GetPortrait()->GetPosition(), ORVVector3(0, -143, pBox->GetDepth(-1)));
}

}  // namespace
