// The demo field's boxes as a player meets them on a 640 x 480 screen, drawn by the Direct3D driver
// as the field draws its interface and read back: the treasure box's message, the strolling character's
// two lines and its gift, and the line the player says in the wall event, each made by the field
// itself as the player walks up, and the encounter's banner. What a box shows is told apart by
// drawing the same frame again with part of it hidden: its text, its portrait, the box itself; a
// portrait is held against the face pictures of the data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXModeFrame.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Pictures/CImage.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Engine/Startup/HeadlessGameTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Media/BgrWriter.h"

namespace {

std::unique_ptr<TempDir> g_pData;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The least room a box leaves round its text.
constexpr int kMargin = 4;
// The most a box may leave empty left of its text.
constexpr int kMostLeftGap = 32;

// The bounding rectangle of a set of pixels (right and bottom included) and their number.
struct Area {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    int nPixels = 0;

    void Add(int a_nX, int a_nY)
    {
        left = std::min(left, a_nX);
        top = std::min(top, a_nY);
        right = std::max(right, a_nX);
        bottom = std::max(bottom, a_nY);
        ++nPixels;
    }
    bool Contains(int a_nX, int a_nY) const { return a_nX >= left && a_nX <= right && a_nY >= top && a_nY <= bottom; }
};

std::ostream& operator<<(std::ostream& a_rOut, const Area& a_Area)
{
    return a_rOut << "(" << a_Area.left << ", " << a_Area.top << ") to (" << a_Area.right << ", " << a_Area.bottom
                  << "), " << a_Area.nPixels << " pixels";
}

// The pixels of two pictures of the same frame that differ: what the second left out.
Area Differ(const BackBufferImage& a_rWith, const BackBufferImage& a_rWithout)
{
    Area area;
    for (int y = 0; y < a_rWith.nHeight; ++y) {
        for (int x = 0; x < a_rWith.nWidth; ++x) {
            if (a_rWith.At(x, y) != a_rWithout.At(x, y))
                area.Add(x, y);
        }
    }
    return area;
}

// Along which length two rectangles meet, side by side or one on the other, touching or overlapping;
// 0 when a gap lies between them.
int MeetingLength(const Area& a_rA, const Area& a_rB)
{
    const int nAlongX = std::min(a_rA.right, a_rB.right) - std::max(a_rA.left, a_rB.left) + 1;
    const int nAlongY = std::min(a_rA.bottom, a_rB.bottom) - std::max(a_rA.top, a_rB.top) + 1;
    return nAlongX >= 0 && nAlongY >= 0 ? std::max(nAlongX, nAlongY) : 0;
}

// What a box showed: its text (UTF-8, as typed), the pixels of its text, of its portrait and of the
// rest of it; the pixels of the compass, and those of the box that lie on the compass's rectangle;
// the screen with the box drawn without its text.
struct BoxSight {
    std::string strWhat;
    std::string strText;
    Area text, portrait, box, compass;
    int nOnCompass = 0;
    BackBufferImage faceShown;  // the frame without the text: the box and its portrait
};

// A picture of the data set's "Bgr\%04d.bgr" (a rectangle count, its rectangles, the picture's type,
// twelve bytes and the picture), read through the file layer: 0xAARRGGBB from the top row down.
struct FacePicture {
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> Pixels;
    // The pixels that are opaque and of one colour with their eight neighbours: the drawn picture,
    // filtered, shows that colour there even half a pixel off.
    std::vector<std::pair<int, int>> Plains;

    uint32_t At(int a_nX, int a_nY) const { return Pixels[static_cast<size_t>(a_nY) * nWidth + a_nX]; }
    bool Plain(int a_nX, int a_nY) const
    {
        if (a_nX < 1 || a_nY < 1 || a_nX >= nWidth - 1 || a_nY >= nHeight - 1 || (At(a_nX, a_nY) >> 24) != 0xFF)
            return false;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (At(a_nX + dx, a_nY + dy) != At(a_nX, a_nY))
                    return false;
            }
        }
        return true;
    }
};

FacePicture ReadFacePicture(int32_t a_nPicture)
{
    FacePicture picture;
    char szName[64];
    std::snprintf(szName, sizeof szName, datagen::BGR_FILE, a_nPicture);
    CFilePtr pFile(Cfopen(szName, "rb"));
    int32_t nRects = 0, nType = 0;
    Cfseek(pFile.get(), 4, 0);
    Cfread(&nRects, sizeof nRects, 1, pFile.get());
    Cfseek(pFile.get(), nRects * 16, 1);
    Cfread(&nType, sizeof nType, 1, pFile.get());
    Cfseek(pFile.get(), 12, 1);
    CImage image;
    if (image.ReadFile(pFile.get(), nType) == 0) {
        ADD_FAILURE() << szName << " does not decode";
        return picture;
    }
    const CImageImpl* pImage = image.GetImplementation();
    picture.nWidth = image.GetWidth();
    picture.nHeight = image.GetHeight();
    for (int y = picture.nHeight - 1; y >= 0; --y) {
        for (int x = 0; x < picture.nWidth; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            pImage->GetPixelRGB(x, y, &r, &g, &b);
            const uint32_t dwAlpha = image.GetDepth() == 32 ? pImage->GetRow(y)[x * 4 + 3] : 0xFF;
            picture.Pixels.push_back(dwAlpha << 24 | uint32_t{r} << 16 | uint32_t{g} << 8 | b);
        }
    }
    for (int y = 0; y < picture.nHeight; ++y) {
        for (int x = 0; x < picture.nWidth; ++x) {
            if (picture.Plain(x, y))
                picture.Plains.emplace_back(x, y);
        }
    }
    return picture;
}

// A face's picture laid on the screen with its top-left corner at (a_nLeft, a_nTop): of its plain
// pixels that lie on the screen, how many the screen shows.
struct FaceMatch {
    int nPixels = 0, nMatching = 0;
};

FaceMatch MatchFace(const BackBufferImage& a_rScreen, const FacePicture& a_rFace, int a_nLeft, int a_nTop)
{
    FaceMatch match;
    for (const auto& [x, y] : a_rFace.Plains) {
        const int sx = a_nLeft + x, sy = a_nTop + y;
        if (sx < 0 || sy < 0 || sx >= a_rScreen.nWidth || sy >= a_rScreen.nHeight)
            continue;
        ++match.nPixels;
        match.nMatching += ColorNear(a_rScreen.At(sx, sy), a_rFace.At(x, y)) ? 1 : 0;
    }
    return match;
}

class DemoTalkPixelTest : public HeadlessGameTest {
protected:
    DemoTalkPixelTest() : HeadlessGameTest(kWidth, kHeight) {}

    static void SetUpTestSuite()
    {
        g_pData = std::make_unique<TempDir>();
        datagen::WriteDemoData(g_pData->Path());
    }
    static void TearDownTestSuite() { g_pData.reset(); }

    std::filesystem::path DataRoot() const override { return g_pData->Path(); }
    void SetUp() override
    {
        HeadlessGameTest::SetUp();
        if (HasFatalFailure())
            return;
        InitializeEngine();
        auto pParam = std::make_unique<QXFieldParam>();
        pParam->nKind = QXFPK_ENTER;
        m_pDealer = std::make_unique<QXFldDealer>(nullptr, nullptr, -1);
        m_pDealer->Init(datagen::DEMO_FIELD, std::move(pParam));
    }
    void TearDown() override
    {
        if (m_pDealer != nullptr) {
            m_pDealer->Term();
            m_pDealer.reset();
        }
        HeadlessGameTest::TearDown();
    }

    void Tick(int a_nTicks)
    {
        for (int i = 0; i < a_nTicks; ++i)
            m_pDealer->ProcessTree();
    }
    // The interface over the field as the field draws it, over the cleared screen, read back. (The
    // scene itself is left out: while an event runs, its figures blend their acts by the time at
    // which they are drawn.)
    BackBufferImage Shown()
    {
        ClearScreen();
        ORVClearRender();
        QXDrawInterfacePass();
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(gOrvel, &image));
        ORVClearRender();
        return image;
    }
    // The box over the field, null while none is open.
    QXTalkBox* OpenBox() const
    {
        for (QXGameObj2* pChild = m_pDealer->GetMainWnd()->m_pEventMenu->m_pChildHead; pChild != nullptr;
             pChild = pChild->m_pNext) {
            if (auto* pBox = dynamic_cast<QXTalkBox*>(pChild))
                return pBox;
        }
        return nullptr;
    }
    // Ticks until a box has typed its text, at most a_nTicks; the box, or null.
    QXTalkBox* WaitForTypedBox(int a_nTicks)
    {
        for (int i = 0; i < a_nTicks; ++i) {
            if (QXTalkBox* pBox = OpenBox(); pBox != nullptr && pBox->IsWaiting() != 0)
                return pBox;
            Tick(1);
        }
        ADD_FAILURE() << "no box typed its text in " << a_nTicks << " ticks";
        return nullptr;
    }
    void WaitUntilNoBox(int a_nTicks)
    {
        for (int i = 0; i < a_nTicks && OpenBox() != nullptr; ++i)
            Tick(1);
        EXPECT_EQ(OpenBox(), nullptr);
    }
    // The box drawn whole, without its text, without its portrait and not at all; then the compass
    // not either.
    BoxSight Look(const char* a_szWhat, QXTalkBox& a_rBox)
    {
        BoxSight sight;
        sight.strWhat = a_szWhat;
        for (POSITION pos = a_rBox.GetPieces().GetHeadPosition(); pos != nullptr;) {
            const auto* pPiece = static_cast<const QXVFont2Obj*>(a_rBox.GetPieces().GetNext(pos));
            const QXFontObj* pFont = pPiece->GetFontObj();
            sight.strText += Cp949ToUtf8(std::string(pFont->pString.get(), static_cast<size_t>(pFont->nLength)));
        }
        const BackBufferImage whole = Shown();
        a_rBox.GetTextObj()->SetHideTimeTree(-1);
        const BackBufferImage untyped = Shown();
        if (a_rBox.GetPortrait() != nullptr)
            a_rBox.GetPortrait()->SetHideTime(-1);
        const BackBufferImage faceless = Shown();
        a_rBox.SetHideTime(-1);
        const BackBufferImage boxless = Shown();
        // The compass alone, the box not over it.
        if (m_pDealer->GetCompassPlane()->IsHidden() == 0) {
            m_pDealer->HideCompass();
            sight.compass = Differ(boxless, Shown());
            m_pDealer->ShowCompass();
        }
        a_rBox.SetHideTime(0);
        if (a_rBox.GetPortrait() != nullptr)
            a_rBox.GetPortrait()->SetHideTime(0);
        a_rBox.GetTextObj()->SetHideTimeTree(0);
        sight.text = Differ(whole, untyped);
        sight.faceShown = untyped;
        sight.portrait = Differ(untyped, faceless);
        sight.box = Differ(faceless, boxless);
        for (int y = 0; y < whole.nHeight; ++y) {
            for (int x = 0; x < whole.nWidth; ++x) {
                if (whole.At(x, y) != boxless.At(x, y) && sight.compass.Contains(x, y))
                    ++sight.nOnCompass;
            }
        }
        return sight;
    }

    // Every box a player meets in the demo field, in the order met, each looked at once it has
    // typed its text: the treasure box's message, the character's lines (each asked for with
    // space held by it, closed with space let go) and its gift, and the wall event's line.
    std::vector<BoxSight> MeetEveryBox()
    {
        std::vector<BoxSight> sights;
        QXFChr* pPlayer = m_pDealer->GetPlayActor();
        if (pPlayer == nullptr) {
            ADD_FAILURE() << "no player";
            return sights;
        }
        // The character's strolls are drawn at random: the same ones every run.
        SeedRand(7);
        Tick(2);
        pPlayer->SetLocation(35, -70, 0);
        if (QXTalkBox* pBox = WaitForTypedBox(400))
            sights.push_back(Look("the treasure box's message", *pBox));
        WaitUntilNoBox(400);

        // Over to the character in steps, each one clear of it (a step into it is held back).
        for (float x = pPlayer->GetLocation().x; x > -60; x -= 4) {
            pPlayer->SetLocation(x, -50, 0);
            Tick(1);
        }
        for (const char* szLine : {"the character's first line", "the character's second line"}) {
            for (int i = 0; i < 20 && OpenBox() == nullptr; ++i) {
                m_pDealer->OnReceive(m_pDealer->GetMainWnd(), QXKEY_SPACE + QXKS_HELD, 0, 0);
                Tick(1);
            }
            QXTalkBox* pBox = WaitForTypedBox(400);
            if (pBox == nullptr)
                return sights;
            sights.push_back(Look(szLine, *pBox));
            pBox->OnReceive(pBox, QXKEY_SPACE + QXKS_RELEASED, 0, 0);
            WaitUntilNoBox(20);
        }
        if (QXTalkBox* pBox = WaitForTypedBox(100))
            sights.push_back(Look("the character's gift", *pBox));
        WaitUntilNoBox(400);

        // Into the region by the +x wall: the event turns the player and lets it say its line.
        pPlayer->SetLocation(150, 0, pPlayer->GetLocation().z);
        if (QXTalkBox* pBox = WaitForTypedBox(400))
            sights.push_back(Look("the wall event's line", *pBox));
        return sights;
    }

    std::unique_ptr<QXFldDealer> m_pDealer;
};

// Each text lies on its box, a margin in from every edge and no further from its left edge than a
// margin; a portrait meets its box along a side.
TEST_F(DemoTalkPixelTest, EveryDemoBoxShowsItsWholeTextOnItsBox)
{
    const std::vector<BoxSight> sights = MeetEveryBox();
    ASSERT_EQ(sights.size(), 5u);
    // The boxes are those of the demo's lines and items.
    const QXFldObjInfo* pNpc = m_pDealer->FindObjectData(datagen::DEMO_NPC_OBJECT);
    ASSERT_NE(pNpc, nullptr);
    const auto Line = [this](int32_t a_nID) { return Cp949ToUtf8(m_pDealer->GetText(a_nID)); };
    const auto ItemName = [](int32_t a_nItem) { return Cp949ToUtf8(g_pDM->FindItem(a_nItem)->szName); };
    EXPECT_NE(sights[0].strText.find(ItemName(datagen::DEMO_BOX_ITEM)), std::string::npos);
    EXPECT_EQ(sights[1].strText, Line(pNpc->Block[2]));
    EXPECT_EQ(sights[2].strText, Line(pNpc->Block[3]));
    EXPECT_NE(sights[3].strText.find(ItemName(datagen::DEMO_GIFT_ITEM)), std::string::npos);
    EXPECT_EQ(sights[4].strText, Line(datagen::DEMO_EVENT_LINE));
    int nPortraits = 0;
    for (const BoxSight& sight : sights) {
        SCOPED_TRACE(sight.strWhat + ": \"" + sight.strText + "\"");
        ASSERT_GT(sight.text.nPixels, 100) << "no text shows";
        ASSERT_GT(sight.box.nPixels, 1000) << "no box shows";
        const Area& box = sight.box;
        const Area& text = sight.text;
        EXPECT_GE(text.left - box.left, kMargin) << "text " << text << ", box " << box;
        EXPECT_GE(box.right - text.right, kMargin) << "text " << text << ", box " << box;
        EXPECT_GE(text.top - box.top, kMargin) << "text " << text << ", box " << box;
        EXPECT_GE(box.bottom - text.bottom, kMargin) << "text " << text << ", box " << box;
        EXPECT_LE(text.left - box.left, kMostLeftGap) << "text " << text << ", box " << box;
        if (sight.portrait.nPixels > 0) {
            ++nPortraits;
            const int nShorter = std::min(std::min(sight.portrait.right - sight.portrait.left + 1,
                                                   sight.portrait.bottom - sight.portrait.top + 1),
                                          std::min(box.right - box.left + 1, box.bottom - box.top + 1));
            EXPECT_GE(MeetingLength(sight.portrait, box), nShorter / 2)
                << "portrait " << sight.portrait << ", box " << box;
        }
    }
    EXPECT_GT(sights.back().portrait.nPixels, 1000) << "the player's line shows no portrait";
    // The lines of the character and of the player; the messages have none.
    EXPECT_EQ(nPortraits, 3);
}

// The strolling character's lines show its own portrait beside them, as the wall event's line shows
// the player's: its head in its colours, not an empty gap and not the player's face.
TEST_F(DemoTalkPixelTest, TheCharactersLinesShowItsOwnPortrait)
{
    const std::vector<BoxSight> sights = MeetEveryBox();
    ASSERT_EQ(sights.size(), 5u);
    const BoxSight& player = sights[4];
    ASSERT_GT(player.portrait.nPixels, 1000) << "the player's line shows no portrait";
    const auto HairPixels = [](const BackBufferImage& a_rImage, const Area& a_rArea) {
        const datagen::FigureColor hair = datagen::DemoNpcLook().Hair;
        int nCount = 0;
        for (int y = a_rArea.top; y <= a_rArea.bottom; ++y) {
            for (int x = a_rArea.left; x <= a_rArea.right; ++x) {
                const uint32_t dw = a_rImage.At(x, y);
                bool bNear = true;
                for (int c = 0; c < 3; ++c) {
                    const int nChannel = static_cast<int>((dw >> (16 - 8 * c)) & 0xFF);
                    bNear = bNear && std::abs(nChannel - static_cast<int>(hair[static_cast<size_t>(c)] * 255)) <= 12;
                }
                nCount += bNear ? 1 : 0;
            }
        }
        return nCount;
    };
    for (const BoxSight* pLine : {&sights[1], &sights[2]}) {
        SCOPED_TRACE(pLine->strWhat);
        ASSERT_GT(pLine->portrait.nPixels, 1000) << "no portrait beside the line";
        // Where the player's portrait stands, and unlike it.
        EXPECT_EQ(pLine->portrait.left, player.portrait.left);
        EXPECT_EQ(pLine->portrait.bottom, player.portrait.bottom);
        int nDiffer = 0;
        for (int y = pLine->portrait.top; y <= pLine->portrait.bottom; ++y) {
            for (int x = pLine->portrait.left; x <= pLine->portrait.right; ++x)
                nDiffer += pLine->faceShown.At(x, y) != player.faceShown.At(x, y) ? 1 : 0;
        }
        EXPECT_GT(nDiffer, 1000) << "the character shows the player's face";
        // Its white hair, which the player's face lacks.
        EXPECT_GT(HairPixels(pLine->faceShown, pLine->portrait), 300);
        EXPECT_LT(HairPixels(player.faceShown, player.portrait), 30);
    }
}

// The player's own line shows the player's talk face as the data set draws it, whatever that face
// is: the drawn portrait is that picture, pixel for pixel (but where its colours meet, which the
// drawing filters), and where the enemy's face differs from it the portrait shows the player's.
TEST_F(DemoTalkPixelTest, ThePlayersLineShowsThePlayersOwnFaceNotTheEnemys)
{
    const std::vector<BoxSight> sights = MeetEveryBox();
    ASSERT_EQ(sights.size(), 5u);
    const BoxSight& line = sights.back();
    ASSERT_GT(line.portrait.nPixels, 1000) << "the player's line shows no portrait";
    const QXChrParam* pSpeaker = g_pDM->FindCharacter(m_pDealer->GetPlayActor()->GetChrID());
    const QXChrParam* pEnemy = g_pDM->FindCharacter(datagen::DEMO_ENEMY_ID);
    ASSERT_NE(pSpeaker, nullptr);
    ASSERT_NE(pEnemy, nullptr);
    const FacePicture own = ReadFacePicture(pSpeaker->m_TalkFace);
    const FacePicture enemy = ReadFacePicture(pEnemy->m_TalkFace);
    ASSERT_GT(own.nWidth, 0);
    ASSERT_GT(enemy.nWidth, 0);
    // The picture's corner: by that of the pixels the portrait drew (whose edge the filter may
    // widen by a pixel), where either face matches best.
    constexpr int kReach = 2;
    int nLeft = 0, nTop = 0, nBest = -1;
    for (int dy = -kReach; dy <= kReach; ++dy) {
        for (int dx = -kReach; dx <= kReach; ++dx) {
            const int x = line.portrait.left + dx, y = line.portrait.top + dy;
            const int n = std::max(MatchFace(line.faceShown, own, x, y).nMatching,
                                   MatchFace(line.faceShown, enemy, x, y).nMatching);
            if (n > nBest) {
                nBest = n;
                nLeft = x;
                nTop = y;
            }
        }
    }
    // As large as the face's opaque part, a pixel more or less where the filter blends its edge.
    Area opaque;
    for (int y = 0; y < own.nHeight; ++y) {
        for (int x = 0; x < own.nWidth; ++x) {
            if ((own.At(x, y) >> 24) == 0xFF)
                opaque.Add(nLeft + x, nTop + y);
        }
    }
    for (const auto& [nDrawn, nFace] :
         {std::pair(line.portrait.left, opaque.left), std::pair(line.portrait.top, opaque.top),
          std::pair(line.portrait.right, opaque.right),
          std::pair(line.portrait.bottom, std::min(opaque.bottom, kHeight - 1))})
        EXPECT_NEAR(nDrawn, nFace, 1) << "portrait " << line.portrait << ", face " << opaque;
    const FaceMatch whole = MatchFace(line.faceShown, own, nLeft, nTop);
    ASSERT_GT(whole.nPixels, 1000);
    EXPECT_GE(whole.nMatching, whole.nPixels * 99 / 100)
        << whole.nMatching << " of the face's " << whole.nPixels << " plain pixels drawn at (" << nLeft << ", " << nTop
        << "), portrait " << line.portrait;
    // Where the two faces differ, which of them the portrait shows.
    int nApart = 0, nOwn = 0, nEnemys = 0;
    for (const auto& [x, y] : own.Plains) {
        const int sx = nLeft + x, sy = nTop + y;
        if (x >= enemy.nWidth || y >= enemy.nHeight || !enemy.Plain(x, y) ||
            ColorNear(own.At(x, y), enemy.At(x, y), 32) || sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight)
            continue;
        ++nApart;
        nOwn += ColorNear(line.faceShown.At(sx, sy), own.At(x, y)) ? 1 : 0;
        nEnemys += ColorNear(line.faceShown.At(sx, sy), enemy.At(x, y)) ? 1 : 0;
    }
    ASSERT_GT(nApart, 200) << "the player's face and the enemy's look alike";
    EXPECT_GE(nOwn, nApart * 99 / 100) << "of " << nApart << " pixels where the faces differ";
    EXPECT_EQ(nEnemys, 0) << "of " << nApart << " pixels where the faces differ";
}

// The encounter's banner shows over the compass's field and keeps off the compass, as the messages
// do: the band crosses the middle of the screen.
TEST_F(DemoTalkPixelTest, TheEncounterBannerKeepsOffTheCompass)
{
    QXFChr* pPlayer = m_pDealer->GetPlayActor();
    ASSERT_NE(pPlayer, nullptr);
    Tick(2);
    pPlayer->SetLocation(datagen::DEMO_ENCOUNTER_EDGE_X - 40, 60, pPlayer->GetLocation().z);
    g_pDM->m_nEncounterStep = 0;
    g_pDM->m_nEncounterCnt = 1;
    // The kind is drawn from the generator on the encounter's first tick: an even draw is the banner.
    for (uint32_t nSeed = 1;; ++nSeed) {
        SeedRand(nSeed);
        if (Rand() % 2 == 0) {
            SeedRand(nSeed);
            break;
        }
    }
    for (int i = 0; i < 10 && m_pDealer->GetEventPicture() == nullptr; ++i)
        Tick(1);
    QXFrame* pBanner = m_pDealer->GetEventPicture();
    ASSERT_NE(pBanner, nullptr) << "no banner";
    const BackBufferImage whole = Shown();
    pBanner->SetHideTimeTree(-1);
    const BackBufferImage bannerless = Shown();
    m_pDealer->HideCompass();
    const Area compass = Differ(bannerless, Shown());
    m_pDealer->ShowCompass();
    pBanner->SetHideTimeTree(0);
    const Area banner = Differ(whole, bannerless);
    ASSERT_GT(compass.nPixels, 1000) << "no compass shows";
    ASSERT_GT(banner.nPixels, 1000) << "no banner shows";
    int nOnCompass = 0;
    for (int y = 0; y < whole.nHeight; ++y) {
        for (int x = 0; x < whole.nWidth; ++x) {
            if (whole.At(x, y) != bannerless.At(x, y) && compass.Contains(x, y))
                ++nOnCompass;
        }
    }
    EXPECT_EQ(nOnCompass, 0) << "banner " << banner << ", compass " << compass;
    // Across the screen's middle.
    EXPECT_LT(banner.top, kHeight / 2);
    EXPECT_GT(banner.bottom, kHeight / 2);
}

// The messages of the treasure box and of the gift come while the compass shows, and keep off it.
TEST_F(DemoTalkPixelTest, TheMessagesOfTheBoxAndTheGiftKeepOffTheCompass)
{
    const std::vector<BoxSight> sights = MeetEveryBox();
    ASSERT_EQ(sights.size(), 5u);
    for (const BoxSight& sight : {sights[0], sights[3]}) {
        SCOPED_TRACE(sight.strWhat);
        ASSERT_GT(sight.compass.nPixels, 1000) << "no compass shows";
        EXPECT_EQ(sight.nOnCompass, 0) << "box " << sight.box << ", compass " << sight.compass;
    }
}

}  // namespace
