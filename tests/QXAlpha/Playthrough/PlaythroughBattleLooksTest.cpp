// The demo battle's looks as a player met them, on the pixels of the game's window: the combo's
// marks that say which press landed, shown for presses on the beat and not for presses off it; the
// test battle's members lit as the encounter's are; the faces showing the characters' heads; no
// line across the scene; and a game over that darkens the windows lying on the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"
#include "tools/datagen/lib/Demo/DemoBattleScreens.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoFaces.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"

namespace {

// The combo's beat in ticks (the demo's game value 35).
constexpr int kBeat = 10;
// The game over's curtain: what is left of the picture behind it.
constexpr int kGameOverDarkness = 70;

struct Rect {
    int left, top, right, bottom;  // right and bottom excluded
};

uint32_t Channel(uint32_t a_dwPixel, int a_nShift)
{
    return (a_dwPixel >> a_nShift) & 0xFF;
}

bool Near(uint32_t a_dwPixel, uint32_t a_nColor, int a_nTolerance)
{
    for (const int nShift : {16, 8, 0}) {
        if (std::abs(static_cast<int>(Channel(a_dwPixel, nShift)) - static_cast<int>(Channel(a_nColor, nShift))) >
            a_nTolerance)
            return false;
    }
    return true;
}

uint32_t Rgb(const datagen::FigureColor& a_Color)
{
    uint32_t nRgb = 0;
    for (const float f : a_Color)
        nRgb = (nRgb << 8) | static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
    return nRgb;
}

Rect Clip(const BackBufferImage& a_rImage, Rect a_Rect)
{
    return Rect{std::max(a_Rect.left, 0), std::max(a_Rect.top, 0), std::min(a_Rect.right, a_rImage.nWidth),
                std::min(a_Rect.bottom, a_rImage.nHeight)};
}

// Where a window shows: its place and its screen's size.
Rect WindowRect(const QXWindow* a_pWnd)
{
    const ORVVector3 v = a_pWnd->GetWorldPos();
    const int x = static_cast<int>(v.x), y = static_cast<int>(v.y);
    return Rect{x, y, x + a_pWnd->GetSize().sx, y + a_pWnd->GetSize().sy};
}

// The places of a rectangle's pixels near a colour, from its top-left corner.
std::set<std::pair<int, int>> PixelsNear(const BackBufferImage& a_rImage, Rect a_Rect, uint32_t a_nColor,
                                         int a_nTolerance)
{
    std::set<std::pair<int, int>> places;
    const Rect r = Clip(a_rImage, a_Rect);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (Near(a_rImage.At(x, y), a_nColor, a_nTolerance))
                places.insert({x - a_Rect.left, y - a_Rect.top});
        }
    }
    return places;
}

// The pixels of a rectangle that pass a test.
int Count(const BackBufferImage& a_rImage, Rect a_Rect, const std::function<bool(uint32_t)>& a_Test)
{
    int nCount = 0;
    const Rect r = Clip(a_rImage, a_Rect);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x)
            nCount += a_Test(a_rImage.At(x, y)) ? 1 : 0;
    }
    return nCount;
}

// The look of the party character a_nChrID.
datagen::FigureLook MemberLook(int32_t a_nChrID)
{
    const auto& ids = datagen::DEMO_PARTY_CHARACTERS;
    const auto it = std::find(ids.begin(), ids.end(), a_nChrID);
    EXPECT_NE(it, ids.end()) << "no party character " << a_nChrID;
    return datagen::DemoMemberLook(it != ids.end() ? static_cast<size_t>(it - ids.begin()) : 0);
}

// A pixel of a colour's hue that is not black, even in the shade: its channels in the colour's
// order, the brightest not dark.
bool IsLitShadeOf(uint32_t a_dwPixel, const datagen::FigureColor& a_Color)
{
    const int c[3] = {static_cast<int>(Channel(a_dwPixel, 16)), static_cast<int>(Channel(a_dwPixel, 8)),
                      static_cast<int>(Channel(a_dwPixel, 0))};
    if (std::max({c[0], c[1], c[2]}) < 32)
        return false;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (a_Color[static_cast<size_t>(i)] > a_Color[static_cast<size_t>(j)] && c[i] <= c[j])
                return false;
        }
    }
    return true;
}

// The brightest channel of a rectangle's pixels.
uint32_t Brightest(const BackBufferImage& a_rImage, Rect a_Rect)
{
    uint32_t nMax = 0;
    const Rect r = Clip(a_rImage, a_Rect);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            for (const int nShift : {16, 8, 0})
                nMax = std::max(nMax, Channel(a_rImage.At(x, y), nShift));
        }
    }
    return nMax;
}

class BattleLooksTest : public PlaythroughTest {
protected:
    // The words a shown combo mark carries: the pixels of the marks' colour inside its window.
    static std::set<std::pair<int, int>> MarkWords(const BackBufferImage& a_rImage, int32_t a_nMark)
    {
        const QXBtlComboPopup* pMark = Battle()->GetComboMark(a_nMark);
        const QXWindow* pWnd = pMark != nullptr ? pMark->GetMarkWindow() : nullptr;
        if (pWnd == nullptr || pWnd->IsHidden())
            return {};
        return PixelsNear(a_rImage, WindowRect(pWnd), datagen::DEMO_COMBO_COLOR, 24);
    }
    // Space pressed at each of the ticks given after a member's turn began, and let go the tick
    // after; every mark any picture showed with its words, by its number, looked at every picture
    // from the first press until the key window has closed into the act and the marks have gone
    // (each such picture also handed to a_Look).
    std::map<int32_t, std::set<std::pair<int, int>>> MarksShownFor(
        std::vector<int> a_Presses, std::function<void(const BackBufferImage&)> a_Look = nullptr)
    {
        std::map<int32_t, std::set<std::pair<int, int>>> shown;
        auto nTick = std::make_shared<int>(0);
        auto bAsked = std::make_shared<bool>(false);
        m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
        m_Player.Then("space is pressed and the marks show until the act has gone by", 300,
                      [&, nTick, bAsked, a_Presses] {
                          const int t = (*nTick)++;
                          for (const int nPress : a_Presses) {
                              if (t == nPress)
                                  m_Player.SetKey(SDL_SCANCODE_SPACE, true);
                              if (t == nPress + 1)
                                  m_Player.SetKey(SDL_SCANCODE_SPACE, false);
                          }
                          BackBufferImage image;
                          if (*bAsked && TakeShownPicture(&image)) {
                              if (a_Look)
                                  a_Look(image);
                              for (int32_t nMark = 0; nMark < 4; ++nMark) {
                                  const std::set<std::pair<int, int>> words = MarkWords(image, nMark);
                                  if (words.size() > shown[nMark].size())
                                      shown[nMark] = words;
                              }
                          }
                          AskForNextPicture();
                          *bAsked = true;
                          const QXBtlDealer* pDealer = Battle();
                          if (t <= a_Presses.back() + 2 || pDealer->GetState() == QXBS_ACT ||
                              pDealer->IsComboActive() != 0 || pDealer->GetComboMark(0) != nullptr)
                              return false;
                          // The presses went in on the ticks they were made, the first opening the window.
                          for (int32_t nPress = 0; nPress < 3; ++nPress)
                              EXPECT_EQ(pDealer->GetComboTime(nPress), a_Presses[static_cast<size_t>(nPress)])
                                  << "press " << nPress;
                          return true;
                      });
        Play("/job:42 /file:700");
        return shown;
    }
};

// The second and third presses on their beats: each mark rises with its own words.
TEST_F(BattleLooksTest, PressesOnTheBeatShowTheFirstSecondAndThirdMarksEachWithItsWords)
{
    const auto shown = MarksShownFor({0, kBeat, 2 * kBeat});
    for (int32_t nMark = 0; nMark < 3; ++nMark) {
        ASSERT_TRUE(shown.count(nMark) == 1) << "mark " << nMark << " never showed";
        EXPECT_GT(shown.at(nMark).size(), 40u) << "mark " << nMark << " shows no words";
    }
    for (const auto& [nOne, nOther] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{0, 2}}) {
        EXPECT_TRUE(shown.at(nOne) != shown.at(nOther)) << "marks " << nOne << " and " << nOther << " say the same";
    }
}

// A perfect combo: in every picture each mark that shows stands wholly on the screen and clear of
// the others, so that the player reads every one of them, the perfect combo's last.
TEST_F(BattleLooksTest, EachMarkOfAPerfectComboShowsOnTheScreenClearOfTheOthers)
{
    int nPictures = 0, nTogether = 0;
    std::set<int32_t> seen;
    const auto shown = MarksShownFor({0, kBeat, 2 * kBeat}, [&](const BackBufferImage& a_rImage) {
        ++nPictures;
        std::vector<std::pair<int32_t, Rect>> marks;
        for (int32_t nMark = 0; nMark < 4; ++nMark) {
            const QXBtlComboPopup* pMark = Battle()->GetComboMark(nMark);
            const QXWindow* pWnd = pMark != nullptr ? pMark->GetMarkWindow() : nullptr;
            if (pWnd != nullptr && pWnd->IsHidden() == 0 && pWnd->GetState() != QXWND_DISABLED)
                marks.emplace_back(nMark, WindowRect(pWnd));
        }
        nTogether += marks.size() > 1 ? 1 : 0;
        for (size_t i = 0; i < marks.size(); ++i) {
            const auto& [nMark, r] = marks[i];
            seen.insert(nMark);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= a_rImage.nWidth && r.bottom <= a_rImage.nHeight)
                << "picture " << nPictures << ": mark " << nMark << " at (" << r.left << ", " << r.top << ")";
            for (size_t j = i + 1; j < marks.size(); ++j) {
                const Rect& o = marks[j].second;
                EXPECT_FALSE(r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
                    << "picture " << nPictures << ": marks " << nMark << " and " << marks[j].first
                    << " drawn over each other at (" << r.left << ", " << r.top << ") and (" << o.left << ", " << o.top
                    << ")";
            }
        }
    });
    EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_GT(nTogether, 0) << "no picture showed two marks at once";
    for (int32_t nMark = 0; nMark < 4; ++nMark) {
        EXPECT_TRUE(shown.count(nMark) == 1 && shown.at(nMark).size() > 40u) << "mark " << nMark << " shows no words";
    }
}

// The second and third presses each before its beat: the first press's mark, and no other.
TEST_F(BattleLooksTest, PressesOffTheBeatShowTheFirstMarkAndNoOther)
{
    const auto shown = MarksShownFor({0, kBeat - 4, 2 * kBeat - 3});
    ASSERT_TRUE(shown.count(0) == 1);
    EXPECT_GT(shown.at(0).size(), 40u) << "the first mark shows no words";
    for (int32_t nMark = 1; nMark < 4; ++nMark) {
        EXPECT_TRUE(shown.count(nMark) == 0 || shown.at(nMark).empty()) << "mark " << nMark << " showed";
    }
}

// The combo window's late edge, as the README gives it in seconds: a press counts for the 8 ticks
// from its beat (a second press 0.33 to 0.6 s after the first, a third 0.66 to 0.92 s), so one on
// the last of them lands and one a tick later does not.
struct LatePresses {
    const char* pName;
    std::vector<int> Presses;
    int32_t nLanded;  // the marks that rise, from the first
};

void PrintTo(const LatePresses& a_Case, std::ostream* a_pOut)
{
    *a_pOut << a_Case.pName;
}

class ComboWindowTest : public BattleLooksTest, public testing::WithParamInterface<LatePresses> {};

TEST_P(ComboWindowTest, APressOnTheLastTickOfItsWindowLandsAndOneATickLaterDoesNot)
{
    const auto shown = MarksShownFor(GetParam().Presses);
    for (int32_t nMark = 0; nMark < 4; ++nMark) {
        const bool bShown = shown.count(nMark) == 1 && shown.at(nMark).size() > 40u;
        EXPECT_EQ(bShown, nMark < GetParam().nLanded) << "mark " << nMark;
    }
}

INSTANTIATE_TEST_SUITE_P(LateEdge, ComboWindowTest,
                         testing::Values(LatePresses{"LastTickOfEachWindow", {0, kBeat + 7, 2 * kBeat + 7}, 3},
                                         // The third press falls in its window, but the chain broke at the second.
                                         LatePresses{"SecondATickPastItsWindow", {0, kBeat + 8, 2 * kBeat + 7}, 1}),
                         [](const testing::TestParamInfo<LatePresses>& a_Info) {
                             return std::string(a_Info.param.pName);
                         });

// The test battle's first turn: the members lit by the room's light, the acting member's face and
// its targets' faces showing their heads, each in its own colours, and no row of the picture one
// colour across it.
TEST_F(BattleLooksTest, TheTestBattleLightsItsMembersShowsTheirHeadsAndNoLineCrossesTheScene)
{
    m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
    m_Player.Then(
        "the picture shows it", 10, EachPicture([](const BackBufferImage& a_rImage) {
            QXBtlDealer* pDealer = Battle();
            // Each member's back, turned from the room's lamp and lit by the room's ambient colour
            // alone: its top's colour shows, as in the encounter's battle, where the renderer's own
            // ambient left it black.
            int nMembers = 0;
            for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
                const QXBChr* pChr = pDealer->FindActor(i);
                int x = 0, y = 0;
                if (pChr == nullptr || !pChr->IsPlayer() ||
                    !Project(pChr->GetLocation() + ORVVector3(0, 0, 21), &x, &y))
                    continue;
                ++nMembers;
                const datagen::FigureColor top = MemberLook(pChr->GetChrID()).Top;
                EXPECT_GT(Count(a_rImage, Rect{x - 6, y - 6, x + 7, y + 7},
                                [&top](uint32_t a_dwPixel) { return IsLitShadeOf(a_dwPixel, top); }),
                          40)
                    << "member " << pChr->GetChrID() << " is dark";
            }
            EXPECT_GE(nMembers, 1);
            // The faces: the member's beside the scene, the enemies' in the list of targets.
            const QXBtlMenu* pMenu = pDealer->GetMenu();
            EXPECT_NE(pMenu->m_pTurnFace, nullptr);
            if (pMenu->m_pTurnFace == nullptr)
                return true;
            const Rect face = WindowRect(pMenu->m_pTurnFace);
            EXPECT_GT(PixelsNear(a_rImage, face, Rgb(MemberLook(pDealer->GetCurActor()->GetChrID()).Skin), 16).size(),
                      200u);
            EXPECT_GT(PixelsNear(a_rImage, face, datagen::DEMO_FACE_GROUND, 16).size(), 200u);
            const auto& targets = pMenu->m_pTargetingSeqList->GetItems();
            EXPECT_FALSE(targets.empty());
            for (const auto& pInfo : targets) {
                EXPECT_GT(
                    PixelsNear(a_rImage, WindowRect(pInfo->pWindow), Rgb(datagen::DemoEnemyLook().Skin), 16).size(),
                    200u);
            }
            // A line: a row nine tenths of one colour that is not the dark of the void.
            for (int y = 0; y < a_rImage.nHeight; ++y) {
                const uint32_t dwMiddle = a_rImage.At(a_rImage.nWidth / 2, y);
                const auto nSame = PixelsNear(a_rImage, Rect{0, y, a_rImage.nWidth, y + 1}, dwMiddle, 4).size();
                EXPECT_FALSE(nSame * 10 >= static_cast<size_t>(a_rImage.nWidth) * 9 &&
                             Brightest(a_rImage, Rect{0, y, a_rImage.nWidth, y + 1}) > 40)
                    << "row " << y << " is a line of " << std::hex << dwMiddle;
            }
            return true;
        }));
    Play("/job:42 /file:700");
}

// On each member's turn the face beside the scene is that member's: the head of its figure in its
// skin's, hair's and top's colours, and no other member's.
TEST_F(BattleLooksTest, EachMembersTurnShowsItsOwnFace)
{
    std::map<int32_t, std::vector<uint32_t>> faces;  // by character, the face's pixels row by row
    auto bAsked = std::make_shared<bool>(false);
    auto bDown = std::make_shared<bool>(false);
    m_Player.Then("each member's turn, its face looked at and the turn waited away", 3000, [&, bAsked, bDown] {
        if (*bDown) {
            m_Player.SetKey(SDL_SCANCODE_D, false);
            *bDown = false;
            return false;
        }
        if (faces.size() >= static_cast<size_t>(datagen::DEMO_BATTLE_MEMBERS))
            return true;
        if (!MemberAwaitsInput())
            return false;
        const QXBtlDealer* pDealer = Battle();
        const int32_t nChr = pDealer->GetCurActor()->GetChrID();
        if (faces.count(nChr) != 0) {
            m_Player.SetKey(SDL_SCANCODE_D, true);
            *bDown = true;
            return false;
        }
        BackBufferImage image;
        if (!*bAsked || !TakeShownPicture(&image)) {
            AskForNextPicture();
            *bAsked = true;
            return false;
        }
        *bAsked = false;
        const QXWindow* pFace = pDealer->GetMenu()->m_pTurnFace;
        EXPECT_NE(pFace, nullptr) << "member " << nChr;
        if (pFace == nullptr)
            return false;
        const Rect face = Clip(image, WindowRect(pFace));
        const datagen::FigureLook look = MemberLook(nChr);
        EXPECT_GT(PixelsNear(image, face, Rgb(look.Skin), 16).size(), 200u) << "member " << nChr;
        EXPECT_GT(PixelsNear(image, face, Rgb(look.Hair), 16).size(), 60u) << "member " << nChr;
        EXPECT_GT(PixelsNear(image, face, Rgb(look.Top), 16).size(), 100u) << "member " << nChr;
        std::vector<uint32_t>& pixels = faces[nChr];
        for (int y = face.top; y < face.bottom; ++y) {
            for (int x = face.left; x < face.right; ++x)
                pixels.push_back(image.At(x, y));
        }
        return false;
    });
    Play("/job:42 /file:700");
    ASSERT_EQ(faces.size(), static_cast<size_t>(datagen::DEMO_BATTLE_MEMBERS));
    const std::vector<uint32_t>& first = faces.begin()->second;
    const std::vector<uint32_t>& second = std::next(faces.begin())->second;
    ASSERT_EQ(first.size(), second.size());
    size_t nDiffer = 0;
    for (size_t i = 0; i < first.size(); ++i)
        nDiffer += first[i] != second[i] ? 1 : 0;
    EXPECT_GT(nDiffer, 300u) << "the members' faces look alike";
}

// When no member stands, the game over darkens the scene and what lies on it: the faces, the
// gauge and the bars go as dark as the scene behind them.
TEST_F(BattleLooksTest, AGameOverDarkensTheWindowsLyingOnTheScene)
{
    int nWindows = 0;
    // The drawn pointer stays bright over the darkened scene: it rests away from the windows.
    m_Player.Then("the pointer rests over the middle of the scene", 1,
                  m_Player.MoveTo(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2));
    m_Player.Then("the members only wait until none stands", 3000,
                  PlayTurns([] { return SDL_SCANCODE_D; },
                            [] { return Battle() != nullptr && Battle()->GetBattleResult() == 2; }));
    m_Player.Then("the scene is dark", 300, EachPicture([&](const BackBufferImage& a_rImage) {
                      QXBtlDealer* pDealer = Battle();
                      const QXFadeCurtain* pCurtain = pDealer != nullptr ? pDealer->GetFadeOutCurtain() : nullptr;
                      if (pCurtain == nullptr || pCurtain->GetPanel() == nullptr || pCurtain->IsDone() == 0)
                          return false;
                      EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, static_cast<uint32_t>(kGameOverDarkness));
                      // The acting character's face, the TP gauge with its label left of it, and the
                      // bars of the members still listed.
                      const QXBtlMenu* pMenu = pDealer->GetMenu();
                      std::vector<Rect> windows;
                      if (pMenu->m_pTurnFace != nullptr && pMenu->m_pTurnFace->IsHidden() == 0)
                          windows.push_back(WindowRect(pMenu->m_pTurnFace));
                      if (pMenu->m_pTPGraph->IsHidden() == 0) {
                          windows.push_back(Rect{datagen::DEMO_TP_GAUGE_X - 40, datagen::DEMO_TP_GAUGE_Y - 4,
                                                 datagen::DEMO_TP_GAUGE_X + datagen::DEMO_TP_GAUGE_W,
                                                 datagen::DEMO_TP_GAUGE_Y + datagen::DEMO_TP_GAUGE_H + 4});
                      }
                      for (int32_t i = 0; i < pMenu->m_pStrategyInfo->GetEntryCount(); ++i)
                          windows.push_back(WindowRect(pMenu->m_pStrategyInfo->GetEntry(i).pWin));
                      // What is left of a window's brightest pixel, with a little for the rounding.
                      const uint32_t nLeft = 255 * (100 - kGameOverDarkness) / 100 + 12;
                      for (const Rect& r : windows) {
                          ++nWindows;
                          EXPECT_LE(Brightest(a_rImage, r), nLeft) << "the window at " << r.left << ", " << r.top;
                      }
                      return true;
                  }));
    Play("/job:42 /file:700");
    EXPECT_GE(nWindows, 2) << "no window to look at";
}

}  // namespace
