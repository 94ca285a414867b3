// The demo battle as a player reads it, on the pixels of the game's window: the figures apart from
// the first picture on, the rings on the floor and the mark over the enemy in reach, Tab moving the
// mark, a chosen blast's reach and the marks over every enemy in it as the steering comes back, the
// damage number rising over the struck enemy for its whole rise, the gauges filling by their values
// and naming their members, the command and ability lists inside the screen and worked with the
// keys, each ability row naming its ability, the victory's words and the stones' numbers, the game
// over's words. Each check looks for its own element's colour, which lies further from every other
// colour of its picture than the check's tolerance.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Battle/Popups/QXGetRunelInfo.h"
#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleMarks.h"
#include "tools/datagen/lib/Demo/DemoBattleScreens.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoNames.h"

namespace {

constexpr int kDamagePopupKind = 38;
// The colour tables of the gauges' bars.
constexpr int32_t kTPBarColors = 31;
constexpr int32_t kHPBarColors = 43;
// A rate-5 rise of 100 pixels takes 17 steps of the mover.
constexpr int kRiseTicks = 15;
// The likeness from which the strokes of a row or a bar show a text: the game's text and the
// demo's label pictures differ by a pixel here and there.
constexpr double kTextShown = 0.85;

struct Rect {
    int left, top, right, bottom;  // right and bottom excluded
};

bool Near(uint32_t a_dwPixel, uint32_t a_nColor, int a_nTolerance = 40)
{
    for (int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>((a_dwPixel >> shift) & 0xFF) - static_cast<int>((a_nColor >> shift) & 0xFF)) >
            a_nTolerance)
            return false;
    }
    return true;
}

bool Light(uint32_t a_dwPixel)
{
    return ((a_dwPixel >> 16) & 0xFF) > 180 && ((a_dwPixel >> 8) & 0xFF) > 180 && (a_dwPixel & 0xFF) > 180;
}

int Count(const BackBufferImage& a_rImage, Rect a_Rect, const std::function<bool(uint32_t)>& a_Test)
{
    int nCount = 0;
    for (int y = std::max(a_Rect.top, 0); y < std::min(a_Rect.bottom, a_rImage.nHeight); ++y) {
        for (int x = std::max(a_Rect.left, 0); x < std::min(a_Rect.right, a_rImage.nWidth); ++x)
            nCount += a_Test(a_rImage.At(x, y)) ? 1 : 0;
    }
    return nCount;
}

int CountNear(const BackBufferImage& a_rImage, Rect a_Rect, uint32_t a_nColor)
{
    return Count(a_rImage, a_Rect, [a_nColor](uint32_t d) { return Near(d, a_nColor); });
}

// What an ability's row says (UTF-8): the ability's name in the demo's data and, a dash between,
// what it costs in actions.
std::string AbilityRowText(int32_t a_nAbility)
{
    for (const datagen::AbilityRow& row : datagen::DemoAbilities()) {
        if (row.nID != a_nAbility)
            continue;
        for (const datagen::TargetRow& target : datagen::DemoTargetRows()) {
            if (target.nID == row.nTarget)
                return Cp949ToUtf8(row.strName) + " - " + std::to_string(target.Word[8]) + "TP";
        }
    }
    return "";
}

// Colour entry 0 of a colour table, as the game loads it.
uint32_t TableColor(int32_t a_nTable)
{
    QXWinDiData colors;
    colors.Load(a_nTable);
    const uint8_t* p = colors.GetEntry(0);
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

QXPoint HeadOf(const QXBChr* a_pChr)
{
    QXPoint point;
    a_pChr->GetModel()->GetScreenPos(&point);
    return point;
}

// The band over a character's head where its mark stands and its numbers rise.
Rect OverHead(QXPoint a_Head, int a_nHeight)
{
    return Rect{a_Head.x - 40, a_Head.y - a_nHeight, a_Head.x + 40, a_Head.y + 12};
}

// Of the points of a ring on the floor that lie on the window, how many show its colour close by.
struct RingSight {
    int nOnScreen = 0;
    int nSeen = 0;
};
RingSight LookAtRing(const BackBufferImage& a_rImage, const ORVVector3& a_rCentre, float a_fRadius, uint32_t a_nColor)
{
    RingSight sight;
    for (int i = 0; i < 36; ++i) {
        const float fAngle = 6.2831853f * static_cast<float>(i) / 36.0f;
        const ORVVector3 p(a_rCentre.x + a_fRadius * std::cos(fAngle), a_rCentre.y + a_fRadius * std::sin(fAngle),
                           1.0f);
        int x = 0, y = 0;
        if (!Project(p, &x, &y))
            continue;
        ++sight.nOnScreen;
        sight.nSeen += CountNear(a_rImage, Rect{x - 3, y - 3, x + 4, y + 4}, a_nColor) > 0 ? 1 : 0;
    }
    return sight;
}

// The box a standing figure of the demo fills, in its own space: every vertex of its model where
// the rest offsets of its bone and of the bone's parents put it.
std::array<ORVVector3, 2> StandingBox(const datagen::ModelFile& a_Model)
{
    const datagen::AniFile skeleton = datagen::DemoFigureAnimation();
    const datagen::ModelSkin& skin = a_Model.Skin;
    std::array<ORVVector3, 2> box = {ORVVector3(1e9f, 1e9f, 1e9f), ORVVector3(-1e9f, -1e9f, -1e9f)};
    for (size_t i = 0; i < skin.Vertices.size(); ++i) {
        ORVVector3 p(skin.Vertices[i].x, skin.Vertices[i].y, skin.Vertices[i].z);
        for (uint32_t nBone = skin.Bone1[i];; nBone = skeleton.Bones[nBone].nParent) {
            const std::array<float, 3>& offset = skin.BoneOffsets[nBone];
            p = p + ORVVector3(offset[0], offset[1], offset[2]);
            if (skeleton.Bones[nBone].nParent == nBone)
                break;
        }
        box[0] = ORVVector3(std::min(box[0].x, p.x), std::min(box[0].y, p.y), std::min(box[0].z, p.z));
        box[1] = ORVVector3(std::max(box[1].x, p.x), std::max(box[1].y, p.y), std::max(box[1].z, p.z));
    }
    return box;
}

// Where a battle character's standing figure lies on the window: the rectangle round its box's
// corners, turned by its heading and set at its place, as the scene was drawn. Nothing when a
// corner lies behind the eye.
std::optional<Rect> FigureOnScreen(const QXBChr* a_pChr)
{
    const int32_t nModel = a_pChr->GetModel()->m_pObs3->m_pObs3Obj->nKey;
    const int32_t nMember = nModel - datagen::DEMO_BATTLE_FIGURE_MODEL;
    const bool bMember = nMember >= 0 && nMember < static_cast<int32_t>(datagen::DEMO_PARTY_CHARACTERS.size());
    EXPECT_TRUE(bMember || nModel == datagen::DEMO_ENEMY_MODEL) << nModel;
    const std::array<ORVVector3, 2> box =
        StandingBox(bMember ? datagen::DemoBattleFigureModel(static_cast<size_t>(nMember)) : datagen::DemoEnemyModel());
    const float fHeading = a_pChr->GetAngles().z;
    const float fCos = std::cos(fHeading), fSin = std::sin(fHeading);
    Rect r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int nCorner = 0; nCorner < 8; ++nCorner) {
        const ORVVector3 c(box[nCorner & 1].x, box[(nCorner >> 1) & 1].y, box[(nCorner >> 2) & 1].z);
        const ORVVector3 p = a_pChr->GetLocation() + ORVVector3(c.x * fCos - c.y * fSin, c.x * fSin + c.y * fCos, c.z);
        // Off the window the place is still given; behind the eye it is left as it was.
        int x = INT_MIN, y = INT_MIN;
        Project(p, &x, &y);
        if (x == INT_MIN)
            return std::nullopt;
        r = Rect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1), std::max(r.bottom, y + 1)};
    }
    return r;
}

bool Overlap(const Rect& a_One, const Rect& a_Other)
{
    return a_One.left < a_Other.right && a_Other.left < a_One.right && a_One.top < a_Other.bottom &&
           a_Other.top < a_One.bottom;
}

// A window's rectangle on the screen: its place and its size, or its first region's.
Rect WindowRect(const QXWindow* a_pWnd, bool a_bRegion = false)
{
    const ORVVector3 v = a_pWnd->GetWorldPos();
    int nW = a_pWnd->GetSize().sx, nH = a_pWnd->GetSize().sy;
    if (a_bRegion) {
        const QXRect& r = a_pWnd->GetRegions().front();
        nW = r.right - r.left;
        nH = r.bottom - r.top;
    }
    const int x = static_cast<int>(v.x), y = static_cast<int>(v.y);
    return Rect{x, y, x + nW, y + nH};
}

// How far a gauge's bar reaches along its last row, in pixels from its left edge.
int FillOf(const BackBufferImage& a_rImage, const QXWGraph* a_pGraph, uint32_t a_nColor)
{
    const Rect r = WindowRect(a_pGraph, true);
    const int y = r.bottom - 1;
    int x = r.left;
    // The rasteriser may leave the edge's first pixel to what lies behind.
    if (!Near(a_rImage.At(x, y), a_nColor))
        ++x;
    const int nStart = x;
    while (x < r.right && Near(a_rImage.At(x, y), a_nColor))
        ++x;
    return x == nStart ? 0 : x - r.left;
}

// Each colour that a check below looks for lies further than the checks' tolerance, in some channel,
// from every other colour that its picture may hold: no check can pass on another element.
TEST(BattleSightColours, EachCheckedColourLiesApartFromTheOthersOfItsPicture)
{
    using namespace datagen;
    // What a member's turn and a fight show: the rings, the marks, the numbers, the combo's and the
    // gauge's marks that rise over the characters, the health bars (the third element's colour
    // table) and the gauge.
    const std::vector<uint32_t> turn = {DEMO_MOVE_RING_COLOR,  DEMO_REACH_COLOR,       DEMO_FRIEND_REACH_COLOR,
                                        DEMO_TURN_MARK_COLOR,  DEMO_FRIEND_MARK_COLOR, DEMO_ENEMY_MARK_COLOR,
                                        DEMO_DAMAGE_COLOR,     DEMO_RECOVER_COLOR,     DEMO_COMBO_COLOR,
                                        DEMO_APOCALYPSE_COLOR, DEMO_ELEMENT_COLORS[2], DEMO_APOCALYPSE_GAUGE_COLOR};
    // An ending shows the same, the words, and after a victory the stones' window: its element marks
    // and its white numbers.
    std::vector<uint32_t> won = turn;
    won.insert(won.end(), std::begin(DEMO_ELEMENT_COLORS), std::end(DEMO_ELEMENT_COLORS));
    won.push_back(0xFFFFFF);
    const struct {
        const char* szWhat;
        uint32_t nColor;
        const std::vector<uint32_t>& Others;
    } cases[] = {
        {"the move range's ring", DEMO_MOVE_RING_COLOR, turn}, {"the reach's ring", DEMO_REACH_COLOR, turn},
        {"the enemy mark", DEMO_ENEMY_MARK_COLOR, turn},       {"the damage number", DEMO_DAMAGE_COLOR, turn},
        {"the victory's words", DEMO_VICTORY_COLOR, won},      {"the game over's words", DEMO_GAME_OVER_COLOR, turn},
    };
    for (const auto& c : cases) {
        for (const uint32_t nOther : c.Others) {
            if (nOther != c.nColor) {
                EXPECT_FALSE(Near(nOther, c.nColor)) << c.szWhat << " " << std::hex << c.nColor << " and " << nOther;
            }
        }
    }
}

class BattleSightTest : public PlaythroughTest {
protected:
    // The status panel's bar of a character, or null.
    static QXWGraph* BarOf(const QXBChr* a_pChr)
    {
        const QXBtlStatusPanel* pPanel = Battle()->GetMenu()->m_pStrategyInfo;
        for (int32_t i = 0; i < pPanel->GetEntryCount(); ++i) {
            if (pPanel->GetEntry(i).pChr == a_pChr)
                return pPanel->GetEntry(i).pWin;
        }
        return nullptr;
    }
    // Each member's bar reaches as far as its HP share and carries its name.
    static void ExpectBarsByValue(const BackBufferImage& a_rImage, const char* a_szWhen)
    {
        const uint32_t nHP = TableColor(kHPBarColors);
        QXBtlDealer* pDealer = Battle();
        for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
            const QXBChr* pChr = pDealer->FindActor(i);
            if (pChr == nullptr || !pChr->IsPlayer() || !pChr->IsAlive())
                continue;
            const QXWGraph* pBar = BarOf(pChr);
            ASSERT_NE(pBar, nullptr) << a_szWhen << ": member " << pChr->GetChrID() << " has no bar";
            const Rect r = WindowRect(pBar, true);
            const int nShare = (r.right - r.left) * pChr->GetHP() / pChr->GetMaxHP();
            EXPECT_NEAR(FillOf(a_rImage, pBar, nHP), nShare, 3) << a_szWhen << ": member " << pChr->GetChrID();
            const char* szName = datagen::DemoPartyName(pChr->GetChrID());
            ASSERT_NE(szName, nullptr) << a_szWhen << ": member " << pChr->GetChrID();
            // A gauge's hit region is not where it shows: its rectangle is.
            EXPECT_GE(TextLikeness(LightPixels(a_rImage, r.left, r.top, r.right, r.bottom), szName), kTextShown)
                << a_szWhen << ": member " << pChr->GetChrID() << "'s bar does not name it " << szName;
        }
    }
    // The members only wait until none stands; then the game over's words show over the scene and
    // the title comes.
    void WaitUntilTheGameOverAndTheTitle();
    // 폭발 (Blast) chosen from the ability list, and what the pictures show from the choice on.
    void ChooseTheBlastAndSeeItsReach(size_t a_nEnemiesInReach);
    static void ExpectTheBlastsReachAndMarks(const BackBufferImage& a_rImage, const ORVVector3& a_rChoseAt,
                                             size_t a_nInReach);
};

// From the battle's first picture until the first member's turn waits for the player, no figure
// stands in or against another on the window: the turn's arrow and the numbers over one figure
// stand clear of the others. By the turn, all four stand on the window. Standing apart, each member
// still has an enemy within its strike's reach at its first turn.
TEST_F(BattleSightTest, TheFiguresStandApartOnTheWindowFromTheFirstPictureAndEachMemberReachesAnEnemy)
{
    int nPictures = 0;
    m_Player.Then(
        "every picture until the first turn shows the figures apart", 900, EachPicture([&](const BackBufferImage&) {
            QXBtlDealer* pDealer = Battle();
            if (pDealer == nullptr)
                return false;
            ++nPictures;
            std::vector<std::pair<const QXBChr*, Rect>> shown;
            for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
                const QXBChr* pChr = pDealer->FindActor(i);
                if (pChr == nullptr)
                    continue;
                if (const std::optional<Rect> r = FigureOnScreen(pChr))
                    shown.emplace_back(pChr, *r);
            }
            for (size_t a = 0; a < shown.size(); ++a) {
                for (size_t b = a + 1; b < shown.size(); ++b) {
                    const Rect &one = shown[a].second, &other = shown[b].second;
                    EXPECT_FALSE(Overlap(one, other))
                        << "picture " << nPictures << ": actors " << shown[a].first->GetSerial() << " at (" << one.left
                        << ", " << one.top << ") - (" << one.right << ", " << one.bottom << ") and "
                        << shown[b].first->GetSerial() << " at (" << other.left << ", " << other.top << ") - ("
                        << other.right << ", " << other.bottom << ")";
                }
            }
            if (!MemberAwaitsInput())
                return false;
            int nOnWindow = 0;
            for (const auto& [pChr, r] : shown)
                nOnWindow +=
                    r.left >= 0 && r.top >= 0 && r.right <= g_CreateInfo.m_nWidth && r.bottom <= g_CreateInfo.m_nHeight
                        ? 1
                        : 0;
            EXPECT_EQ(nOnWindow, 4) << "the figures whole on the window at the first turn";
            return true;
        }));
    std::set<const QXBChr*> members;
    m_Player.Then("each member's first turn finds an enemy in reach", 900,
                  PlayTurns(
                      [&] {
                          const QXBtlDealer* pDealer = Battle();
                          members.insert(pDealer->GetCurActor());
                          EXPECT_GE(pDealer->GetTargetingList().size(), 1u)
                              << "member " << pDealer->GetCurActor()->GetChrID() << " reaches no enemy";
                          return SDL_SCANCODE_D;
                      },
                      [&] { return members.size() == 2; }));
    Play("/job:42 /file:700");
    EXPECT_GE(nPictures, 1);
}

TEST_F(BattleSightTest, TheMarksRingsGaugesAndTheDamageOfAStrikeShowWhereTheyBelong)
{
    QXBChr* pMarked = nullptr;
    QXBChr* pMember = nullptr;
    int nTPBefore = 0, nHPBefore = 0;
    m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
    m_Player.Then(
        "the rings lie on the floor and the enemy in reach carries the mark", 10,
        EachPicture([&](const BackBufferImage& a_rImage) {
            QXBtlDealer* pDealer = Battle();
            pMember = pDealer->GetCurActor();
            const QXBLevel* pLevel = pDealer->GetLevel();
            for (int32_t i = 0; i < pLevel->GetRangeCount(); ++i) {
                const QXBRangeInfo& range = pLevel->GetRange(i);
                const bool bMove = range.nKey == QXBRK_MOVE;
                // The move range's ring at its edge, the reach's ring round the member.
                const ORVVector3 vCentre = bMove ? range.vCenter : pMember->GetLocation();
                const float fRadius = QX_BTL_TILE * static_cast<float>(range.nTiles) * (bMove ? 0.85f : 0.97f);
                const RingSight sight = LookAtRing(a_rImage, vCentre, fRadius,
                                                   bMove ? datagen::DEMO_MOVE_RING_COLOR : datagen::DEMO_REACH_COLOR);
                EXPECT_GE(sight.nOnScreen, 3) << "range " << range.nKey;
                EXPECT_GE(sight.nSeen * 10, sight.nOnScreen * 6) << "range " << range.nKey;
            }
            EXPECT_EQ(pLevel->GetRangeCount(), 2);
            pMarked = pDealer->GetCurTargetActor();
            EXPECT_NE(pMarked, nullptr);
            if (pMarked != nullptr) {
                EXPECT_GT(CountNear(a_rImage, OverHead(HeadOf(pMarked), 150), datagen::DEMO_ENEMY_MARK_COLOR), 30);
            }
            EXPECT_GE(pDealer->GetTargetingList().size(), 2u) << "Tab needs two enemies in reach";
            ExpectBarsByValue(a_rImage, "the first turn");
            nTPBefore = FillOf(a_rImage, pDealer->GetMenu()->m_pTPGraph, TableColor(kTPBarColors));
            nHPBefore = pMember->GetHP();
            return true;
        }));
    // Tab moves the mark to the other enemy and back.
    for (int nPress = 0; nPress < 2; ++nPress) {
        m_Player.Then("Tab", 2, m_Player.Tap(SDL_SCANCODE_TAB));
        m_Player.Then("the mark moved", 10, EachPicture([&, nPress](const BackBufferImage& a_rImage) {
                          QXBChr* pNow = Battle()->GetCurTargetActor();
                          EXPECT_NE(pNow, pMarked) << "press " << nPress;
                          if (pNow == nullptr || pMarked == nullptr)
                              return true;
                          const auto markOver = [&](const QXBChr* a_pChr) {
                              return CountNear(a_rImage, OverHead(HeadOf(a_pChr), 150), datagen::DEMO_ENEMY_MARK_COLOR);
                          };
                          // An enemy off the window shows nothing either way; the one on it tells.
                          if (HeadOf(pMarked).x != -1) {
                              EXPECT_LT(markOver(pMarked), 10) << "press " << nPress;
                          }
                          if (HeadOf(pNow).x != -1) {
                              EXPECT_GT(markOver(pNow), 30) << "press " << nPress;
                          }
                          pMarked = pNow;
                          return true;
                      }));
    }
    // The strike: its number rises over the struck enemy for the whole rise.
    int nTicksShown = 0, nTicksAbove = 0, nTicksInTheCorner = 0;
    bool bSeen = false;
    m_Player.Then("space strikes", 2, m_Player.Tap(SDL_SCANCODE_SPACE));
    m_Player.Then(
        "the number rises over the struck enemy and goes", 300, EachPicture([&](const BackBufferImage& a_rImage) {
            auto* pPopup = dynamic_cast<QXBtlDamagePopup*>(pMarked->FindChild(kDamagePopupKind));
            if (pPopup == nullptr)
                return bSeen;
            bSeen = true;
            ++nTicksShown;
            const QXPoint head = HeadOf(pMarked);
            nTicksAbove += CountNear(a_rImage, OverHead(head, 120), datagen::DEMO_DAMAGE_COLOR) > 15 ? 1 : 0;
            nTicksInTheCorner += CountNear(a_rImage, Rect{0, 0, 60, 40}, datagen::DEMO_DAMAGE_COLOR) > 0 ? 1 : 0;
            return false;
        }));
    m_Player.Then("the TP gauge shows the strike's cost", 300, EachPicture([&](const BackBufferImage& a_rImage) {
                      if (!MemberAwaitsInput())
                          return false;
                      EXPECT_LT(FillOf(a_rImage, Battle()->GetMenu()->m_pTPGraph, TableColor(kTPBarColors)), nTPBefore);
                      return true;
                  }));
    // Once an enemy has struck back, the member's bar has shrunk to its HP.
    m_Player.Then(
        "the turns go on until the member is hurt", 3000,
        PlayTurns([] { return SDL_SCANCODE_D; }, [&] { return pMember->GetHP() < nHPBefore && MemberAwaitsInput(); }));
    m_Player.Then("the bars show the HP left", 10, EachPicture([&](const BackBufferImage& a_rImage) {
                      ExpectBarsByValue(a_rImage, "after the enemy's strike");
                      return true;
                  }));
    Play("/job:42 /file:700");
    EXPECT_GE(nTicksShown, kRiseTicks) << "the number went before its rise ended";
    EXPECT_EQ(nTicksAbove, nTicksShown) << "the number was not over the struck enemy";
    EXPECT_EQ(nTicksInTheCorner, 0);
}

// The lists a member's commands come from: their rows inside the screen, one under another, the
// ability rows each holding its own text; down, space and D work them.
TEST_F(BattleSightTest, TheCommandAndAbilityListsShowTheirRowsAndTheKeysWorkThem)
{
    const auto rowsOf = [](const QXWList* a_pList) {
        std::vector<Rect> rows;
        for (const auto& pInfo : a_pList->GetItems())
            rows.push_back(WindowRect(pInfo->pWindow));
        return rows;
    };
    const auto expectLaidOut = [](const std::vector<Rect>& a_Rows, const char* a_szList) {
        for (size_t i = 0; i < a_Rows.size(); ++i) {
            const Rect& r = a_Rows[i];
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= g_CreateInfo.m_nWidth &&
                        r.bottom <= g_CreateInfo.m_nHeight)
                << a_szList << " row " << i << " leaves the screen";
            if (i > 0) {
                EXPECT_GE(r.top, a_Rows[i - 1].bottom) << a_szList << " row " << i << " lies on the one before";
            }
        }
    };
    const auto selected = [](const QXWList* a_pList) { return a_pList != nullptr ? a_pList->GetSelectedId() : -1; };
    m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
    m_Player.Then("ctrl opens the command list", 2, m_Player.Tap(SDL_SCANCODE_LCTRL));
    m_Player.Then("the command list shows, its first row chosen", 60, EachPicture([&](const BackBufferImage&) {
                      const QXBtlMenu* pMenu = Battle()->GetMenu();
                      if (pMenu->GetMode() != QXBMENU_COMMAND)
                          return false;
                      expectLaidOut(rowsOf(pMenu->m_pMenuCommand), "command");
                      EXPECT_EQ(rowsOf(pMenu->m_pMenuCommand).size(), 3u);
                      EXPECT_EQ(selected(pMenu->m_pMenuCommand), QXBM_KEY_ATTACK);
                      return true;
                  }));
    m_Player.Then("down", 2, m_Player.Tap(SDL_SCANCODE_DOWN));
    m_Player.Then("the abilities are chosen", 5,
                  [&] { return selected(Battle()->GetMenu()->m_pMenuCommand) == QXBM_KEY_ABILITY; });
    m_Player.Then("space opens them", 2, m_Player.Tap(SDL_SCANCODE_SPACE));
    m_Player.Then(
        "the ability rows show their texts inside them", 60, EachPicture([&](const BackBufferImage& a_rImage) {
            const QXBtlMenu* pMenu = Battle()->GetMenu();
            if (pMenu->GetMode() != QXBMENU_ABILITY)
                return false;
            const std::vector<Rect> rows = rowsOf(pMenu->m_pAbilityMenuCommand);
            // The rows' texts come with the picture after the list opens.
            for (const Rect& r : rows) {
                if (Count(a_rImage, Rect{r.left, r.top + 4, r.right, r.bottom - 4}, Light) < 30)
                    return false;
            }
            EXPECT_EQ(rows.size(), 2u);
            expectLaidOut(rows, "ability");
            for (size_t i = 0; i < rows.size(); ++i) {
                const Rect& r = rows[i];
                // Nothing of the text at the row's edges: it is neither cut nor over the next.
                EXPECT_EQ(Count(a_rImage, Rect{r.left, r.top, r.right, r.top + 3}, Light), 0) << "row " << i;
                EXPECT_EQ(Count(a_rImage, Rect{r.left, r.bottom - 3, r.right, r.bottom}, Light), 0) << "row " << i;
            }
            EXPECT_EQ(selected(pMenu->m_pAbilityMenuCommand), QXBM_ABILITY_ROW + datagen::DEMO_ABILITY_BLAST);
            // Each row names the ability of its slot (its key less the first row's) and its cost.
            const QXBChr* pMember = Battle()->GetCurActor();
            for (const auto& pInfo : pMenu->m_pAbilityMenuCommand->GetItems()) {
                const std::string strRow = AbilityRowText(pMember->GetAbility(pInfo->pWindow->m_ID - QXBM_ABILITY_ROW));
                EXPECT_GE(TextLikeness(LightPixels(a_rImage, pInfo->pWindow), strRow), kTextShown)
                    << "the row does not say \"" << strRow << "\"";
            }
            return true;
        }));
    m_Player.Then("D goes back to the commands", 2, m_Player.Tap(SDL_SCANCODE_D));
    m_Player.Then("the command list shows again", 30, [] { return Battle()->GetMenu()->GetMode() == QXBMENU_COMMAND; });
    m_Player.Then("D goes back to steering", 2, m_Player.Tap(SDL_SCANCODE_D));
    m_Player.Then("the member steers again", 30, [] { return MemberAwaitsInput(); });
    Play("/job:42 /file:700");
}

// On a picture of the member steering with 폭발 (Blast) chosen where it stood at a_rChoseAt: the
// blast's reach lies round the member as a ring of its own colour, the cyan move ring at its own
// place beside it; every live enemy within the reach (its circle and the margin a target is measured
// with) carries the enemy mark, and no other enemy does.
void BattleSightTest::ExpectTheBlastsReachAndMarks(const BackBufferImage& a_rImage, const ORVVector3& a_rChoseAt,
                                                   size_t a_nInReach)
{
    QXBtlDealer* pDealer = Battle();
    const QXBChr* pMember = pDealer->GetCurActor();
    EXPECT_EQ(pDealer->GetCommandWorkInfo().Key, datagen::DEMO_ABILITY_BLAST);
    const ORVVector3 vMoved = pMember->GetLocation() - a_rChoseAt;
    EXPECT_LT(std::hypot(vMoved.x, vMoved.y), 0.01f) << "the member took a step";
    const QXBLevel* pLevel = pDealer->GetLevel();
    int nMove = 0, nReach = 0;
    for (int32_t i = 0; i < pLevel->GetRangeCount(); ++i) {
        const QXBRangeInfo& range = pLevel->GetRange(i);
        const bool bMove = range.nKey == QXBRK_MOVE;
        (bMove ? nMove : nReach) += 1;
        if (!bMove) {
            EXPECT_EQ(range.nKey, QXBRK_ABILITY);
            EXPECT_EQ(range.nTiles, datagen::DEMO_ABILITY_REACH);
        }
        const ORVVector3 vCentre = bMove ? range.vCenter : pMember->GetLocation();
        const float fRadius = QX_BTL_TILE * static_cast<float>(range.nTiles) * (bMove ? 0.85f : 0.97f);
        const RingSight sight =
            LookAtRing(a_rImage, vCentre, fRadius, bMove ? datagen::DEMO_MOVE_RING_COLOR : datagen::DEMO_REACH_COLOR);
        EXPECT_GE(sight.nOnScreen, 3) << "range " << range.nKey;
        EXPECT_GE(sight.nSeen * 10, sight.nOnScreen * 6) << "range " << range.nKey << " does not show in its colour";
    }
    EXPECT_EQ(nMove, 1);
    EXPECT_EQ(nReach, 1) << "the blast's reach is not on the floor";
    const float fReach = static_cast<float>(datagen::DEMO_ABILITY_REACH + 1) * QX_BTL_TILE;
    size_t nInReach = 0;
    for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
        const QXBChr* pChr = pDealer->FindActor(i);
        if (pChr == nullptr || pChr->IsPartySide() || !pChr->IsAlive())
            continue;
        const ORVVector3 v = pChr->GetLocation() - pMember->GetLocation();
        const bool bInReach = std::hypot(v.x, v.y) < fReach;
        nInReach += bInReach ? 1 : 0;
        const QXPoint head = HeadOf(pChr);
        EXPECT_NE(head.x, -1) << "enemy " << i << " is off the window";
        const int nMark = CountNear(a_rImage, OverHead(head, 150), datagen::DEMO_ENEMY_MARK_COLOR);
        if (bInReach) {
            EXPECT_GT(nMark, 30) << "enemy " << i << " in reach carries no mark";
        } else {
            EXPECT_LT(nMark, 10) << "enemy " << i << " out of reach carries a mark";
        }
    }
    EXPECT_EQ(nInReach, a_nInReach);
}

// Ctrl, the abilities and 폭발 (Blast), their first row, chosen with space. From the choosing press
// on, every picture is looked at as it is shown: until the member steers again each still shows the
// ability list, at most one of them after the choice was made, and the first that shows the
// steering shows the blast's reach and its marks, the member where it chose.
void BattleSightTest::ChooseTheBlastAndSeeItsReach(size_t a_nEnemiesInReach)
{
    const auto selected = [](const QXWList* a_pList) { return a_pList != nullptr ? a_pList->GetSelectedId() : -1; };
    struct TChoice {
        ORVVector3 vAt;
        int nTick = 0, nListPictures = 0, nChosenPictures = 0;
        bool bWaiting = false, bSteers = false;
    };
    auto choice = std::make_shared<TChoice>();
    m_Player.Then("ctrl opens the command list", 2, m_Player.Tap(SDL_SCANCODE_LCTRL));
    m_Player.Then("the commands show", 60, [] { return Battle()->GetMenu()->GetMode() == QXBMENU_COMMAND; });
    m_Player.Then("down", 2, m_Player.Tap(SDL_SCANCODE_DOWN));
    m_Player.Then("the abilities are chosen", 5,
                  [selected] { return selected(Battle()->GetMenu()->m_pMenuCommand) == QXBM_KEY_ABILITY; });
    m_Player.Then("space opens them", 2, m_Player.Tap(SDL_SCANCODE_SPACE));
    m_Player.Then("폭발 is the chosen row", 60, [choice, selected] {
        const QXBtlMenu* pMenu = Battle()->GetMenu();
        if (pMenu->GetMode() != QXBMENU_ABILITY ||
            selected(pMenu->m_pAbilityMenuCommand) != QXBM_ABILITY_ROW + datagen::DEMO_ABILITY_BLAST)
            return false;
        choice->vAt = Battle()->GetCurActor()->GetLocation();
        return true;
    });
    m_Player.Then("space chooses 폭발, and the pictures from then on", 10, [this, choice, a_nEnemiesInReach] {
        m_Player.SetKey(SDL_SCANCODE_SPACE, choice->nTick++ == 0);
        if (choice->bSteers)
            return !choice->bWaiting;
        if (!choice->bWaiting) {
            choice->bWaiting = true;
            AskForNextPicture([choice, a_nEnemiesInReach](const BackBufferImage& a_rImage) {
                choice->bWaiting = false;
                ASSERT_GT(a_rImage.nWidth, 0);
                if (Battle()->GetMenu()->GetMode() == QXBMENU_ABILITY) {
                    ++choice->nListPictures;
                    choice->nChosenPictures +=
                        Battle()->GetCommandWorkInfo().Key == datagen::DEMO_ABILITY_BLAST ? 1 : 0;
                    const QXBChr* pMember = Battle()->GetCurActor();
                    for (const auto& pInfo : Battle()->GetMenu()->m_pAbilityMenuCommand->GetItems()) {
                        const std::string strRow =
                            AbilityRowText(pMember->GetAbility(pInfo->pWindow->m_ID - QXBM_ABILITY_ROW));
                        EXPECT_GE(TextLikeness(LightPixels(a_rImage, pInfo->pWindow), strRow), kTextShown)
                            << "picture " << choice->nListPictures << " after the press shows neither the list nor "
                            << "the reach";
                    }
                    return;
                }
                choice->bSteers = true;
                // The choice's own tick still draws the list; the next one enters the member's
                // input, which shows the reach.
                EXPECT_LE(choice->nChosenPictures, 1) << "the list stayed after the choice";
                EXPECT_TRUE(MemberAwaitsInput()) << "a picture of menu mode " << Battle()->GetMenu()->GetMode()
                                                 << " between the choice and the steering";
                ExpectTheBlastsReachAndMarks(a_rImage, choice->vAt, a_nEnemiesInReach);
            });
        }
        return false;
    });
}

// 폭발 (Blast) chosen at the member's place where its turn began: the very picture that shows the
// member steering again shows the blast's reach round it beside the move ring, and the marks over
// both enemies, which stand within it.
TEST_F(BattleSightTest, TheChosenBlastShowsItsReachAndMarksEveryEnemyInItAtOnce)
{
    m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
    ChooseTheBlastAndSeeItsReach(2);
    Play("/job:42 /file:700");
}

// With no enemy within its reach the chosen blast still shows its reach, and no mark. The member
// walks to the edge of its move range first, away from the enemies; 8 makes walking free, so that
// the blast stays within the member's TP.
TEST_F(BattleSightTest, TheChosenBlastShowsItsReachWithoutAMarkWhenNoEnemyIsInIt)
{
    constexpr int32_t kWalk = 120;  // longer than the walk to the range's edge takes
    m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
    m_Player.Then("8 makes walking and acts free", 3, m_Player.Tap(SDL_SCANCODE_8));
    m_Player.Then("walking is free", 3, [] { return Battle()->IsFreeTP() == 1; });
    m_Player.Then("the down arrow turns the member round", 3, m_Player.Tap(SDL_SCANCODE_DOWN));
    m_Player.Then("the up arrow walks it away", kWalk + 2, m_Player.Hold(SDL_SCANCODE_UP, kWalk));
    ChooseTheBlastAndSeeItsReach(0);
    Play("/job:42 /file:700");
}

// The right button goes back from wherever the pointer stands, as it opens the command list from
// anywhere: from the command list to steering, from the ability list to the command list. Each
// list is seen on the picture as it opens and seen gone as it closes.
TEST_F(BattleSightTest, TheRightButtonClosesEachListWhereverThePointerStands)
{
    using datagen::DEMO_LIST_X;
    using datagen::DEMO_LIST_Y;
    const struct {
        const char* szWhere;
        int nX, nY;
    } points[] = {
        {"the list itself", DEMO_LIST_X + 60, DEMO_LIST_Y + 13},
        {"the floor", 320, 400},
        // Where a 1024 x 768 window shows (800, 157) of the picture.
        {"the far wall", 500, 98},
        {"the top left corner", 1, 1},
        {"the top right corner", 638, 1},
        {"the bottom left corner", 1, 478},
        {"the bottom right corner", 638, 478},
        {"the first member's bar", 55, datagen::DEMO_BAR_BOTTOM - 16},
        {"the TP gauge", datagen::DEMO_TP_GAUGE_X + datagen::DEMO_TP_GAUGE_W / 2,
         datagen::DEMO_TP_GAUGE_Y + datagen::DEMO_TP_GAUGE_H / 2},
        {"the acting member's face", 610, 330},
    };
    // Where the open list's rows stand, and whether a picture shows their labels there.
    auto rows = std::make_shared<Rect>();
    const auto listShows = [rows](const BackBufferImage& a_rImage) { return Count(a_rImage, *rows, Light) > 30; };
    const auto opens = [&](int32_t a_nMode, const std::string& a_strWhat) {
        m_Player.Then(
            a_strWhat + " shows", 30, EachPicture([rows, listShows, a_nMode](const BackBufferImage& a_rImage) {
                const QXBtlMenu* pMenu = Battle()->GetMenu();
                if (pMenu->GetMode() != a_nMode)
                    return false;
                const QXWList* pList = a_nMode == QXBMENU_COMMAND ? static_cast<const QXWList*>(pMenu->m_pMenuCommand)
                                                                  : pMenu->m_pAbilityMenuCommand;
                *rows = Rect{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
                for (const auto& pInfo : pList->GetItems()) {
                    const Rect r = WindowRect(pInfo->pWindow);
                    *rows = Rect{std::min(rows->left, r.left), std::min(rows->top, r.top),
                                 std::max(rows->right, r.right), std::max(rows->bottom, r.bottom)};
                }
                return listShows(a_rImage);
            }));
    };
    const auto closes = [&](const std::function<bool()>& a_Back, const std::string& a_strWhat) {
        m_Player.Then(a_strWhat, 30, [a_Back] { return a_Back(); });
        m_Player.Then(a_strWhat + ", seen", 10,
                      EachPicture([listShows](const BackBufferImage& a_rImage) { return !listShows(a_rImage); }));
    };
    const auto commandsShow = [] { return Battle()->GetMenu()->GetMode() == QXBMENU_COMMAND; };
    for (const auto& point : points) {
        const std::string strAt = std::string(" with the pointer over ") + point.szWhere;
        m_Player.Then("a member's turn", 900, [] { return MemberAwaitsInput(); });
        m_Player.Then("the right button" + strAt, 5, m_Player.ClickAt(point.nX, point.nY, SDL_BUTTON_RIGHT));
        opens(QXBMENU_COMMAND, "the command list" + strAt);
        m_Player.Then("the right button again" + strAt, 5, m_Player.ClickAt(point.nX, point.nY, SDL_BUTTON_RIGHT));
        closes([] { return MemberAwaitsInput(); }, "the command list closes" + strAt);
        m_Player.Then("the right button opens the commands" + strAt, 5,
                      m_Player.ClickAt(point.nX, point.nY, SDL_BUTTON_RIGHT));
        m_Player.Then("the commands show" + strAt, 30, commandsShow);
        m_Player.Then("the abilities are clicked" + strAt, 30,
                      m_Player.Click([] { return BattleEntry(QXBMENU_COMMAND, QXBM_KEY_ABILITY); }));
        opens(QXBMENU_ABILITY, "the ability list" + strAt);
        m_Player.Then("the right button in the abilities" + strAt, 5,
                      m_Player.ClickAt(point.nX, point.nY, SDL_BUTTON_RIGHT));
        m_Player.Then("the ability list closes into the commands" + strAt, 30, commandsShow);
        m_Player.Then("the right button in the commands" + strAt, 5,
                      m_Player.ClickAt(point.nX, point.nY, SDL_BUTTON_RIGHT));
        closes([] { return MemberAwaitsInput(); }, "the command list closes after the abilities" + strAt);
    }
    Play("/job:42 /file:700");
}

// A won battle says so over the scene and shows the stones won; the player sees it before the
// battle ends.
TEST_F(BattleSightTest, AWonBattleSaysSo)
{
    bool bSaid = false;
    m_Player.Then("the members strike until no enemy stands", 3000,
                  PlayTurns([] { return Battle()->IsTargetingReady() != 0 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_D; },
                            [] { return Battle() != nullptr && Battle()->GetBattleResult() == 1; }));
    m_Player.Then("the victory's words and the stones show", 300, EachPicture([&](const BackBufferImage& a_rImage) {
                      const QXGetRunelInfo* pStones = Battle() != nullptr ? Battle()->GetRunelInfo() : nullptr;
                      if (pStones == nullptr)
                          return false;
                      const Rect words{0, 0, g_CreateInfo.m_nWidth, 120};
                      const int nWords = CountNear(a_rImage, words, datagen::DEMO_VICTORY_COLOR);
                      // The numbers' column, right of the elements' marks (one of them white).
                      Rect numbers = WindowRect(pStones);
                      numbers.left = static_cast<int>(pStones->GetLastNumber()->GetWorldPosition().x);
                      const int nStones = Count(a_rImage, numbers, Light);
                      bSaid = nWords > 300 && nStones > 60;
                      return bSaid;
                  }));
    Play("/job:42 /file:700");
    EXPECT_TRUE(bSaid);
}

// A victory skipped with space ends the battle as it stands: from the skip until the field, no
// picture shows anything of the turns that stood beside the victory's words, neither the bars, the
// TP gauge nor the acting member's face, nor the arrow over a member; and the closing darkens the
// scene to black: its last picture shows nothing of what was light beside the victory.
TEST_F(BattleSightTest, ASkippedVictoryShowsNothingOfTheTurnsUntilTheField)
{
    struct Shown {
        Rect rect;
        uint32_t nColor;
        const char* szWhat;
    };
    std::vector<Shown> windows;
    Rect face{};
    BackBufferImage victory;
    std::vector<const QXBChr*> members;
    int nPictures = 0;
    // Of the face's light pixels in the victory's picture (the darkening leaves none), how many a
    // picture shows there as they were: all of them with the face, in the victory's picture itself.
    const auto faceShown = [&](const BackBufferImage& a_rImage, int* a_pLight) {
        int nSame = 0;
        *a_pLight = 0;
        for (int y = std::max(face.top, 0); y < std::min(face.bottom, a_rImage.nHeight); ++y) {
            for (int x = std::max(face.left, 0); x < std::min(face.right, a_rImage.nWidth); ++x) {
                const uint32_t dwFace = victory.At(x, y);
                if (((dwFace >> 16) & 0xFF) < 100 && ((dwFace >> 8) & 0xFF) < 100 && (dwFace & 0xFF) < 100)
                    continue;
                ++*a_pLight;
                nSame += Near(a_rImage.At(x, y), dwFace, 12) ? 1 : 0;
            }
        }
        return nSame;
    };
    // The drawn pointer stays bright over the dark: it rests in a corner, which the darkening's
    // check leaves out.
    const Rect pointer{0, 0, 48, 48};
    const auto inPointer = [&](int a_nX, int a_nY) {
        return a_nX >= pointer.left && a_nX < pointer.right && a_nY >= pointer.top && a_nY < pointer.bottom;
    };
    BackBufferImage last;
    m_Player.Then("the battle is won", 900,
                  PlayTurns([] { return SDL_SCANCODE_9; },
                            [] { return Battle() != nullptr && Battle()->GetBattleResult() == 1; }));
    m_Player.Then("the pointer rests in the corner", 1, m_Player.MoveTo(4, 4));
    m_Player.Then(
        "the victory shows beside the turns' windows", 300, EachPicture([&](const BackBufferImage& a_rImage) {
            QXBtlDealer* pDealer = Battle();
            if (pDealer->GetRunelInfo() == nullptr)
                return false;
            const QXBtlMenu* pMenu = pDealer->GetMenu();
            for (int32_t i = 0; i < pMenu->m_pStrategyInfo->GetEntryCount(); ++i)
                windows.push_back({WindowRect(pMenu->m_pStrategyInfo->GetEntry(i).pWin, true), TableColor(kHPBarColors),
                                   "a member's bar"});
            windows.push_back({WindowRect(pMenu->m_pTPGraph, true), TableColor(kTPBarColors), "the TP gauge"});
            for (const Shown& w : windows) {
                EXPECT_GT(CountNear(a_rImage, w.rect, w.nColor), 100)
                    << w.szWhat << " does not show beside the victory";
            }
            EXPECT_NE(pMenu->m_pTurnFace, nullptr);
            if (pMenu->m_pTurnFace != nullptr)
                face = WindowRect(pMenu->m_pTurnFace);
            for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
                const QXBChr* pChr = pDealer->FindActor(i);
                if (pChr != nullptr && pChr->IsPlayer())
                    members.push_back(pChr);
            }
            victory = a_rImage;
            int nLight = 0;
            EXPECT_EQ(faceShown(a_rImage, &nLight), nLight);
            EXPECT_GT(nLight, 100) << "the face does not show beside the victory";
            return true;
        }));
    m_Player.Then("space skips the victory", 2, m_Player.Tap(SDL_SCANCODE_SPACE));
    m_Player.Then("every picture until the field", 300, EachPicture([&](const BackBufferImage& a_rImage) {
                      if (Battle() == nullptr)
                          return true;
                      if (Battle()->GetRunelInfo() != nullptr)
                          return false;
                      ++nPictures;
                      last = a_rImage;
                      for (const Shown& w : windows) {
                          EXPECT_EQ(CountNear(a_rImage, w.rect, w.nColor), 0) << w.szWhat << ", picture " << nPictures;
                      }
                      int nLight = 0;
                      EXPECT_LT(faceShown(a_rImage, &nLight) * 4, nLight) << "the face, picture " << nPictures;
                      for (const QXBChr* pChr : members) {
                          EXPECT_LT(CountNear(a_rImage, OverHead(HeadOf(pChr), 150), datagen::DEMO_TURN_MARK_COLOR), 10)
                              << "the arrow over member " << pChr->GetChrID() << ", picture " << nPictures;
                      }
                      return false;
                  }));
    Play("/job:42 /file:700");
    EXPECT_GE(nPictures, 3) << "the battle ended at once";
    ASSERT_EQ(last.nWidth, victory.nWidth);
    ASSERT_EQ(last.nHeight, victory.nHeight);
    // What was light beside the victory (a tenth of 255 and more in some channel) is black at the
    // end: at most a trace of it, where darkening to a share would leave it plain.
    int nLight = 0, nStill = 0;
    for (int y = 0; y < victory.nHeight; ++y) {
        for (int x = 0; x < victory.nWidth; ++x) {
            if (inPointer(x, y) || Near(victory.At(x, y), 0, 25))
                continue;
            ++nLight;
            nStill += Near(last.At(x, y), 0, 6) ? 0 : 1;
        }
    }
    EXPECT_GT(nLight, victory.nWidth * victory.nHeight / 4);
    EXPECT_LE(nStill * 100, nLight) << nStill << " of " << nLight << " light pixels still show at the end";
}

void BattleSightTest::WaitUntilTheGameOverAndTheTitle()
{
    m_Player.Then("the members only wait until none stands", 3000,
                  PlayTurns([] { return SDL_SCANCODE_D; },
                            [] { return Battle() != nullptr && Battle()->GetBattleResult() == 2; }));
    m_Player.Then(
        "the game over's words show", 300, EachPicture([](const BackBufferImage& a_rImage) {
            EXPECT_NE(Battle(), nullptr) << "the battle ended before the game over showed";
            const Rect middle{0, g_CreateInfo.m_nHeight / 3, g_CreateInfo.m_nWidth, g_CreateInfo.m_nHeight * 2 / 3};
            return Battle() == nullptr || CountNear(a_rImage, middle, datagen::DEMO_GAME_OVER_COLOR) > 300;
        }));
    m_Player.Then("the title comes", 900, [] { return FindRunningJob<QXTitle>() != nullptr; });
}

// A lost battle shows the game over, and only then the title comes.
TEST_F(BattleSightTest, ALostBattleShowsTheGameOverBeforeTheTitle)
{
    WaitUntilTheGameOverAndTheTitle();
    Play("/job:42 /file:700");
}

// The first member turns round and walks to the edge of its move range, out of every enemy's strike,
// and from then on the members only wait: the enemies come for it, and the battle is lost all the same.
TEST_F(BattleSightTest, AMemberWhoWalkedAwayIsFollowedAndTheWaitingEndsInTheGameOver)
{
    constexpr int32_t kWalk = 120;  // longer than the walk to the range's edge takes
    m_Player.Then("the first member's turn waits for the player", 600, [] { return MemberAwaitsInput(); });
    m_Player.Then("the down arrow turns it round", 3, m_Player.Tap(SDL_SCANCODE_DOWN));
    m_Player.Then("the up arrow walks it away", kWalk + 2, m_Player.Hold(SDL_SCANCODE_UP, kWalk));
    m_Player.Then("it stands out of every enemy's strike", 1, [] {
        QXBtlDealer* pDealer = Battle();
        const QXBChr* pWalker = pDealer->GetCurActor();
        // The strike's circle and the margin a target is measured with.
        const float fStrike = static_cast<float>(datagen::DEMO_ABILITY_REACH + 1) * QX_BTL_TILE;
        for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
            const QXBChr* pChr = pDealer->FindActor(i);
            if (pChr == nullptr || pChr->IsPartySide())
                continue;
            const ORVVector3 v = pChr->GetLocation() - pWalker->GetLocation();
            EXPECT_GT(std::hypot(v.x, v.y), fStrike) << "enemy " << i;
        }
        return true;
    });
    WaitUntilTheGameOverAndTheTitle();
    Play("/job:42 /file:700");
}

}  // namespace
