// What a player sees of the demo field, on the pictures the game shows: a new game started by a
// click as quick as a touchpad's, the box on the player's left showing on the left, a turn to the
// left that carries the view to the left, the player's figure, whole and on one shadow, in the
// picture all through a walk forward, on the spot, back toward the camera, along the walls and into
// the corners, and the character's two lines in their order each time it is talked to, asked for
// and closed with keys or clicks; and the room, never the void beyond its walls, through those
// walks, into each wall and back from a battle.
//
// A figure is found on the picture by what changes when it alone is hidden: the field is held
// still (its dealer paused, every key up) for the two pictures, and the other figures are hidden
// in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

// A pixel belongs to a figure when some channel changes by more than this as it is hidden.
constexpr int kChangeLevel = 24;
// The least share of the picture the player's figure covers.
constexpr double kLeastShare = 0.001;
constexpr int kLeftTurnTicks = 10;
// The demo play book's lines 3 and 4, the character's first and second.
const char* const kFirstLine = "이 방에 손님이 오다니 반갑습니다.";
const char* const kSecondLine = "작은 선물을 드릴게요. 상자도 열어 보세요.";

// Where a figure shows: the pixels that change, their count, box and middle.
struct FigureSight {
    int nPixels = 0;
    int nLeft = 0, nTop = 0, nRight = -1, nBottom = -1;  // inclusive
    double dMiddleX = 0;
    int nWidth = 0, nHeight = 0;
    // Runs of rows where something changes, one above another in the same columns: more than one
    // where the floor shows through the figure or its shadow. (Something apart that changes too,
    // such as a talk box's blinking arrow, starts no run.)
    int nRuns = 0;

    static FigureSight Between(const BackBufferImage& a_rShown, const BackBufferImage& a_rHidden)
    {
        FigureSight sight;
        sight.nWidth = a_rShown.nWidth;
        sight.nHeight = a_rShown.nHeight;
        sight.nLeft = a_rShown.nWidth;
        sight.nTop = a_rShown.nHeight;
        double dSumX = 0;
        // The columns each row changes in, from the leftmost to the rightmost; none where left > right.
        std::vector<std::pair<int, int>> rowSpan(static_cast<size_t>(std::max(a_rShown.nHeight, 0)),
                                                 std::pair{a_rShown.nWidth, -1});
        for (int y = 0; y < a_rShown.nHeight && a_rHidden.nHeight == a_rShown.nHeight; ++y) {
            for (int x = 0; x < a_rShown.nWidth && a_rHidden.nWidth == a_rShown.nWidth; ++x) {
                const uint32_t a = a_rShown.At(x, y), b = a_rHidden.At(x, y);
                bool bChanged = false;
                for (int nShift : {0, 8, 16})
                    bChanged = bChanged || std::abs(static_cast<int>((a >> nShift) & 0xFF) -
                                                    static_cast<int>((b >> nShift) & 0xFF)) > kChangeLevel;
                if (!bChanged)
                    continue;
                ++sight.nPixels;
                auto& rSpan = rowSpan[static_cast<size_t>(y)];
                rSpan = {std::min(rSpan.first, x), std::max(rSpan.second, x)};
                dSumX += x;
                sight.nLeft = std::min(sight.nLeft, x);
                sight.nRight = std::max(sight.nRight, x);
                sight.nTop = std::min(sight.nTop, y);
                sight.nBottom = std::max(sight.nBottom, y);
            }
        }
        sight.dMiddleX = sight.nPixels > 0 ? dSumX / sight.nPixels : 0;
        // The columns of the runs so far, and of the run the row before belongs to.
        std::pair<int, int> above{sight.nWidth, -1};
        bool bInRun = false;
        for (int y = sight.nTop; y <= sight.nBottom; ++y) {
            const auto [nFrom, nTo] = rowSpan[static_cast<size_t>(y)];
            const bool bChanged = nFrom <= nTo;
            if (bChanged && !bInRun && (sight.nRuns == 0 || (nFrom <= above.second && nTo >= above.first)))
                ++sight.nRuns;
            if (bChanged)
                above = {std::min(above.first, nFrom), std::max(above.second, nTo)};
            bInRun = bChanged;
        }
        return sight;
    }
    double Share() const { return nWidth * nHeight > 0 ? static_cast<double>(nPixels) / (nWidth * nHeight) : 0; }
    // Clear of the picture's edges: no changed pixel in the outermost row or column.
    bool Inside() const { return nPixels > 0 && nLeft > 0 && nTop > 0 && nRight < nWidth - 1 && nBottom < nHeight - 1; }
};

class PlaythroughSightTest : public PlaythroughTest {
protected:
    static QXFActiveObjBase* Active(int32_t a_nObjID)
    {
        return Dealer() != nullptr ? Dealer()->FindActiveObject(a_nObjID) : nullptr;
    }
    // Hides or shows the figure of a character (the player) or an active object.
    static void Hide(QXRuleObject* a_pFigure, bool a_bHidden)
    {
        if (a_pFigure != nullptr)
            a_pFigure->SetHideTimeTree(a_bHidden ? -1 : 0);
    }
    void LetGoOfTheKeys()
    {
        for (SDL_Scancode nKey :
             {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE})
            m_Player.SetKey(nKey, false);
    }
    // A step that walks toward the strolling character until its talk prompt shows, then lets go
    // of the keys.
    ScriptedPlayer::Step WalkUpToTheCharacter()
    {
        return [this, Walk = ScriptedPlayer::Step()]() mutable {
            if (Dealer()->IsNpcTalkShown() != 0) {
                LetGoOfTheKeys();
                return true;
            }
            const ORVVector3 vAt = Active(datagen::DEMO_NPC_OBJECT)->GetWorldPos();
            Walk = WalkTo(vAt.x, vAt.y, 0);
            Walk();
            return false;
        };
    }

    // A step that finds one figure on the pictures of the field held still: the player's or an
    // active object's (a_nObjID), the others hidden meanwhile.
    ScriptedPlayer::Step Sight(int32_t a_nObjID, FigureSight* a_pSight)
    {
        auto nPhase = std::make_shared<int>(0);
        auto Shown = std::make_shared<BackBufferImage>();
        return [this, a_nObjID, a_pSight, nPhase, Shown] {
            QXFldDealer* pDealer = Dealer();
            QXRuleObject* pFigure = a_nObjID < 0 ? static_cast<QXRuleObject*>(pDealer->GetPlayActor())
                                                 : static_cast<QXRuleObject*>(Active(a_nObjID));
            const auto hideOthers = [&](bool a_bHidden) {
                for (QXRuleObject* pOther : {static_cast<QXRuleObject*>(pDealer->GetPlayActor()),
                                             static_cast<QXRuleObject*>(Active(datagen::DEMO_NPC_OBJECT)),
                                             static_cast<QXRuleObject*>(Active(datagen::DEMO_BOX_OBJECT))})
                    if (pOther != pFigure)
                        Hide(pOther, a_bHidden);
            };
            switch (*nPhase) {
            case 0:
                // The keys go up first; the field stops once they have.
                LetGoOfTheKeys();
                ++*nPhase;
                return false;
            case 1:
                pDealer->SetPauseTime(-1);
                hideOthers(true);
                AskForNextPicture();
                ++*nPhase;
                return false;
            case 2: {
                if (!TakeShownPicture(Shown.get()))
                    return false;
                Hide(pFigure, true);
                AskForNextPicture();
                ++*nPhase;
                return false;
            }
            default: {
                BackBufferImage hidden;
                if (!TakeShownPicture(&hidden))
                    return false;
                *a_pSight = FigureSight::Between(*Shown, hidden);
                Hide(pFigure, false);
                hideOthers(false);
                pDealer->SetPauseTime(0);
                *nPhase = 0;
                return true;
            }
            }
        };
    }

    // A step that holds keys for a number of ticks, then lets go.
    ScriptedPlayer::Step HoldKeys(std::vector<SDL_Scancode> a_Keys, int a_nTicks)
    {
        auto nTick = std::make_shared<int>(0);
        return [this, a_Keys, a_nTicks, nTick] {
            for (SDL_Scancode nKey : a_Keys)
                m_Player.SetKey(nKey, *nTick < a_nTicks);
            if (++*nTick <= a_nTicks)
                return false;
            *nTick = 0;
            return true;
        };
    }
    // A step that steers toward a point for a number of ticks as a player does with the arrows
    // (ending there or pressed against a wall on the way).
    ScriptedPlayer::Step SteerToward(float a_fX, float a_fY, int a_nTicks)
    {
        auto nTick = std::make_shared<int>(0);
        return [this, a_fX, a_fY, a_nTicks, nTick] {
            if (++*nTick > a_nTicks) {
                LetGoOfTheKeys();
                *nTick = 0;
                return true;
            }
            WalkTo(a_fX, a_fY, 4)();
            return false;
        };
    }

    // The player's figure, seen now: a clear share of the picture and clear of its edges; and the
    // room, not the void beyond it, fills the view.
    void Look(const std::string& a_strMoment)
    {
        m_Player.Then("the view keeps to the room " + a_strMoment, 4, KeepsToTheRoom(a_strMoment, 2, [](int) {}));
        auto pSight = std::make_shared<FigureSight>();
        m_Player.Then("the player is seen " + a_strMoment, 12, Sight(-1, pSight.get()));
        m_Player.Then("noted " + a_strMoment, 1, [pSight, a_strMoment, this] {
            EXPECT_GE(pSight->Share(), kLeastShare) << a_strMoment << ": " << pSight->nPixels << " pixels";
            EXPECT_TRUE(pSight->Inside())
                << a_strMoment << ": the figure spans (" << pSight->nLeft << ", " << pSight->nTop << ") to ("
                << pSight->nRight << ", " << pSight->nBottom << ")";
            // The shadow under the feet is one dark patch, not stripes of it over the floor.
            EXPECT_LE(pSight->nRuns, 1) << a_strMoment << ": rows of the floor show through the figure";
            ++m_nLooks;
            return true;
        });
    }
    int m_nLooks = 0;

    // What the talk box of the character shows once typed, as UTF-8; empty while none is open.
    static std::string LineShown()
    {
        const QXFldObjInfo* pObj = Dealer()->FindObjectData(datagen::DEMO_NPC_OBJECT);
        const auto* pBox = pObj->Temp3.GetObject<QXTalkBox>();
        if (pBox == nullptr || pBox->GetTalkState() != QXTALK_WAITING)
            return "";
        std::string strText;
        POSITION at = pBox->GetPieces().GetHeadPosition();
        while (at != nullptr) {
            const auto* pPiece = static_cast<const QXVFont2Obj*>(pBox->GetPieces().GetNext(at));
            const QXFontObj* pFont = pPiece->GetFontObj();
            if (pFont->pString != nullptr)
                strText += std::string(pFont->pString.get(), static_cast<size_t>(pFont->nLength));
        }
        return Cp949ToUtf8(strText);
    }
};

TEST_F(PlaythroughSightTest, FromAQuickClickTheWalkKeepsThePlayerInSightAndALeftTurnLeadsLeft)
{
    m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
    // Moved onto the button, pressed and let go within one look at the input, as `xdotool click`
    // gives it.
    m_Player.Then("New Game is clicked at once", 10, [this] {
        const QXWindow* pButton = TitleWindow(QXOID_TITLE_START);
        long nSumX = 0, nSumY = 0, nCount = 0;
        for (int y = 0; pButton != nullptr && y < g_CreateInfo.m_nHeight; y += 2) {
            for (int x = 0; x < g_CreateInfo.m_nWidth; x += 2) {
                if (pButton->IsInRegion(x, y) != 0) {
                    nSumX += x;
                    nSumY += y;
                    ++nCount;
                }
            }
        }
        if (nCount == 0)
            return false;
        m_Player.ClickNow(static_cast<int>(nSumX / nCount), static_cast<int>(nSumY / nCount));
        return true;
    });
    m_Player.Then("the field plays", 900, FieldPlays());

    // The box stands ahead on the player's left (+x, where a left turn leads from facing -y).
    FigureSight boxBefore, playerBefore, boxAfter, playerAfter;
    m_Player.Then("the box is seen", 12, Sight(datagen::DEMO_BOX_OBJECT, &boxBefore));
    m_Player.Then("the player is seen before the turn", 12, Sight(-1, &playerBefore));
    m_Player.Then("the player turns left", kLeftTurnTicks + 2, HoldKeys({SDL_SCANCODE_LEFT}, kLeftTurnTicks));
    m_Player.Then("and walks on", 22, HoldKeys({SDL_SCANCODE_UP}, 20));
    m_Player.Then("the box is seen again", 12, Sight(datagen::DEMO_BOX_OBJECT, &boxAfter));
    m_Player.Then("the player is seen after the turn", 12, Sight(-1, &playerAfter));

    // Twenty looks over a walk: forward, turning on the spot, turned about back toward the
    // camera, along the wall behind into its corner, along the wall on the left into the next.
    Look("after the turn");
    m_Player.Then("walks on to the left", 14, HoldKeys({SDL_SCANCODE_UP}, 12));
    Look("walking to the left");
    m_Player.Then("steers back to the middle", 120, SteerToward(0, 0, 100));
    m_Player.Then("faces ahead", 60, [this] {
        const ORVVector3 vFacing = Dealer()->GetPlayActor()->GetDirection();
        const bool bAhead = vFacing.y < -0.97f;
        m_Player.SetKey(SDL_SCANCODE_RIGHT, !bAhead);
        return bAhead;
    });
    Look("in the middle, facing ahead");
    for (const char* szMoment : {"walking forward", "walking on", "at the wall ahead"}) {
        m_Player.Then(std::string("walks: ") + szMoment, 30, HoldKeys({SDL_SCANCODE_UP}, 25));
        Look(szMoment);
    }
    // On the spot: a left turn, another, and right again to face ahead once more.
    for (const auto& turn : {std::tuple{SDL_SCANCODE_LEFT, 6, "turned left on the spot"},
                             std::tuple{SDL_SCANCODE_LEFT, 6, "turned further left"},
                             std::tuple{SDL_SCANCODE_RIGHT, 12, "turned back right"}}) {
        m_Player.Then(std::get<2>(turn), 16, HoldKeys({std::get<0>(turn)}, std::get<1>(turn)));
        Look(std::get<2>(turn));
    }
    // Turned about, the player walks back toward the camera, from the wall ahead to the wall
    // behind.
    m_Player.Then("turns about", 4, HoldKeys({SDL_SCANCODE_DOWN}, 1));
    m_Player.Then("steps off the wall", 8, HoldKeys({SDL_SCANCODE_UP}, 5));
    Look("turned about");
    for (const char* szMoment :
         {"walking back toward the camera", "walking back on", "still walking back", "at the wall behind"}) {
        m_Player.Then(std::string("walks: ") + szMoment, 30, HoldKeys({SDL_SCANCODE_UP}, 25));
        Look(szMoment);
    }
    const float r = datagen::DEMO_ROOM_HALF;
    m_Player.Then("walks along the wall behind", 40, SteerToward(r, r, 30));
    Look("along the wall behind");
    m_Player.Then("walks into its corner", 40, SteerToward(r, r, 30));
    // The body keeps off the walls: its middle stays clear of both wall planes.
    m_Player.Then("stands clear of the walls", 1, [r] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LT(std::max(std::fabs(vAt.x), std::fabs(vAt.y)), r - 5) << "at (" << vAt.x << ", " << vAt.y << ")";
        return true;
    });
    Look("in the corner behind");
    m_Player.Then("walks along the wall on the left", 60, SteerToward(r, -r, 50));
    Look("along the wall on the left");
    m_Player.Then("walks into the corner ahead", 60, SteerToward(r, -r, 50));
    Look("in the corner ahead on the left");
    m_Player.Then("turns about in the corner", 4, HoldKeys({SDL_SCANCODE_DOWN}, 1));
    Look("turned about in the corner");
    m_Player.Then("walks out of the corner", 14, HoldKeys({SDL_SCANCODE_UP}, 12));
    Look("out of the corner");
    Play("/job:51 /file:-1");

    // A player's left shows on the left: the box in the left half, the player in the middle.
    ASSERT_GT(boxBefore.nPixels, 0);
    EXPECT_LT(boxBefore.dMiddleX, boxBefore.nWidth / 2.0) << "the box, on the player's left, shows on the right";
    // Turned left and walking, the player goes toward the left of the picture, and the view swings
    // after it, so that the scene (the box) moves to the right.
    ASSERT_GT(playerBefore.nPixels, 0);
    ASSERT_GT(playerAfter.nPixels, 0);
    ASSERT_GT(boxAfter.nPixels, 0);
    EXPECT_LT(playerAfter.dMiddleX - boxAfter.dMiddleX, playerBefore.dMiddleX - boxBefore.dMiddleX - 10)
        << "the player went right of the scene";
    EXPECT_GT(boxAfter.dMiddleX, boxBefore.dMiddleX + 10) << "the scene moved left";
    EXPECT_EQ(m_nLooks, 20);
}

// With the mouse alone: a click while the prompt shows asks for the next line, a click on the typed
// line closes it; both lines come, and then the gift.
TEST_F(PlaythroughSightTest, ClicksAskForTheCharactersLinesAndCloseThemAndTheGiftComes)
{
    std::vector<std::string> lines;
    EnterTheField();
    m_Player.Then("walks over to the character", 900, WalkUpToTheCharacter());
    const auto ClickMiddle = [this] {
        m_Player.ClickNow(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2);
        return true;
    };
    for (int nLine = 0; nLine < 2; ++nLine) {
        m_Player.Then("the prompt shows", 300, [] { return Dealer()->IsNpcTalkShown() != 0; });
        m_Player.Then("a click asks for the line", 1, ClickMiddle);
        m_Player.Then("reads the line", 600, [&lines] {
            const std::string strLine = LineShown();
            if (strLine.empty())
                return false;
            lines.push_back(strLine);
            return true;
        });
        m_Player.Then("a click closes the line", 1, ClickMiddle);
        m_Player.Then("the line closes", 10, [] { return LineShown().empty(); });
    }
    m_Player.Then("the gift comes", 600, [] {
        return Dealer()->GetParty().HasItem(datagen::DEMO_GIFT_ITEM) != 0 && Dealer()->GetInteractTarget() == -1;
    });
    Play("/job:51 /file:-1");
    const std::vector<std::string> expected = {kFirstLine, kSecondLine};
    EXPECT_EQ(lines, expected);
}

// Turned about and walking into a wall, the player draws the camera after it or toward it; it stays
// where the room is seen, all the way and standing at the wall, at each of the four walls.
TEST_F(PlaythroughSightTest, TurnedAboutIntoEachWallTheViewKeepsToTheRoom)
{
    EnterTheField();
    // The walk into the strip by the -x wall would bring a battle.
    m_Player.Then("encounters are off", 1, [] {
        g_pDM->m_nEncounterStep = -1;
        return true;
    });
    // Each wall by its direction from the room, with where the walk starts: off the middle for the
    // side walls, clear of the corner event by the +x wall.
    struct TWall {
        const char* pName;
        float fDX, fDY;
        float fFromX, fFromY;
    };
    const float r = datagen::DEMO_ROOM_HALF;
    for (const TWall& wall :
         {TWall{"the wall ahead", 0, -1, 0, 0}, TWall{"the wall behind", 0, 1, 0, 0},
          TWall{"the wall on the left", 1, 0, 0, r / 2}, TWall{"the wall on the right", -1, 0, 0, r / 2}}) {
        const std::string strWall = wall.pName;
        m_Player.Then("walks to the start for " + strWall, 200, SteerToward(wall.fFromX, wall.fFromY, 150));
        m_Player.Then("faces away from " + strWall, 60, [this, wall] {
            const ORVVector3 vFacing = Dealer()->GetPlayActor()->GetDirection();
            const bool bAway = vFacing.x * -wall.fDX + vFacing.y * -wall.fDY > 0.97f;
            m_Player.SetKey(SDL_SCANCODE_RIGHT, !bAway);
            return bAway;
        });
        m_Player.Then("turns about toward " + strWall, 4, HoldKeys({SDL_SCANCODE_DOWN}, 1));
        m_Player.Then("walks into " + strWall, 100, KeepsToTheRoom("walking into " + strWall, 90, [this](int) {
                          m_Player.SetKey(SDL_SCANCODE_UP, true);
                      }));
        m_Player.Then("stands at " + strWall, 40, KeepsToTheRoom("standing at " + strWall, 30, [this](int) {
                          m_Player.SetKey(SDL_SCANCODE_UP, false);
                      }));
        m_Player.Then("is at " + strWall, 1, [wall, r, strWall] {
            const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
            EXPECT_GT(vAt.x * wall.fDX + vAt.y * wall.fDY, r - 30) << strWall;
            return true;
        });
    }
    Play("/job:51 /file:-1");
}

// Back from a battle the field's first second shows the room, not the void around it: the battle
// comes in the far corner of the encounter strip, away from where the view starts.
TEST_F(PlaythroughSightTest, BackFromABattleInTheFarCornerTheViewKeepsToTheRoom)
{
    EnterTheField();
    m_Player.Then("encounters are off on the way", 1, [] {
        g_pDM->m_nEncounterStep = -1;
        return true;
    });
    // Round the character, which would stop a straight walk.
    const float fCorner = 25 - datagen::DEMO_ROOM_HALF;
    m_Player.Then("walks round the character", 120, SteerToward(-100, 60, 100));
    m_Player.Then("walks into the far corner of the strip", 200, SteerToward(fCorner, fCorner, 150));
    m_Player.Then("stands in the corner", 1, [fCorner] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LT(std::hypot(vAt.x - fCorner, vAt.y - fCorner), 15.0f) << "at (" << vAt.x << ", " << vAt.y << ")";
        return true;
    });
    m_Player.Then("encounters are on again", 1, [] {
        g_pDM->m_nEncounterStep = 0;
        g_pDM->m_nEncounterCnt = 0;
        return true;
    });
    m_Player.Then("the encounter leads to the battle", 900, [] { return MemberAwaitsInput(); });
    // Key 9 ends the enemies: the battle is won.
    m_Player.Then("the battle is won", 900,
                  PlayTurns([] { return SDL_SCANCODE_9; },
                            [] { return Battle() != nullptr && Battle()->GetBattleResult() == 1; }));
    m_Player.Then("space skips the victory", 300, [this, nTick = 0]() mutable {
        if (Dealer() != nullptr)
            return true;
        m_Player.SetKey(SDL_SCANCODE_SPACE, (++nTick % 6) < 2);
        return false;
    });
    m_Player.Then("the field's first second", 40, KeepsToTheRoom("back from the battle", 30, [this](int) {
                      m_Player.SetKey(SDL_SCANCODE_SPACE, false);
                  }));
    m_Player.Then("the field plays", 300, FieldPlays());
    Play("/job:51 /file:-1");
}

TEST_F(PlaythroughSightTest, TheCharacterSaysItsTwoLinesInOrderAndTalkedToAgainWalksOff)
{
    std::vector<std::string> lines;
    EnterTheField();
    for (const char* szTalk : {"first", "second"}) {
        const std::string strTalk = szTalk;
        m_Player.Then("walks over to the character for the " + strTalk + " talk", 900, WalkUpToTheCharacter());
        // Each line asked for with a tap of space while the prompt shows and closed with one once
        // typed, as a player taps.
        for (int nLine = 0; nLine < 2; ++nLine) {
            m_Player.Then("asks for a line in the " + strTalk + " talk", 300, [this] {
                if (Dealer()->IsNpcTalkShown() == 0)
                    return false;
                m_Player.TapNow(SDL_SCANCODE_SPACE);
                return true;
            });
            m_Player.Then("reads the line", 600, [&lines] {
                const std::string strLine = LineShown();
                if (strLine.empty())
                    return false;
                lines.push_back(strLine);
                return true;
            });
            m_Player.Then("closes the line", 2, [this] {
                m_Player.TapNow(SDL_SCANCODE_SPACE);
                return true;
            });
        }
        if (strTalk == "first") {
            m_Player.Then("the gift comes", 600, [] {
                return Dealer()->GetParty().HasItem(datagen::DEMO_GIFT_ITEM) != 0 &&
                       Dealer()->GetInteractTarget() == -1;
            });
        }
    }
    // The second talk gives no gift: the character walks off though the player stands near and
    // taps space now and then.
    float fNear = 0;
    m_Player.Then("the last line closes", 10, [] { return LineShown().empty(); });
    m_Player.Then("the distance is noted", 1, [&fNear] {
        fNear = Active(datagen::DEMO_NPC_OBJECT)->m_fPlayerDist;
        return true;
    });
    m_Player.Then("the character walks off", 60, [this, &fNear, nTick = 0]() mutable {
        if (++nTick % 5 == 0)
            m_Player.TapNow(SDL_SCANCODE_SPACE);
        const QXFldObjInfo* pObj = Dealer()->FindObjectData(datagen::DEMO_NPC_OBJECT);
        EXPECT_EQ(pObj->Temp3.GetObject<QXTalkBox>(), nullptr) << "a line again, tick " << nTick;
        return Active(datagen::DEMO_NPC_OBJECT)->m_fPlayerDist > fNear + 15;
    });
    Play("/job:51 /file:-1");
    const std::vector<std::string> expected = {kFirstLine, kSecondLine, kFirstLine, kSecondLine};
    EXPECT_EQ(lines, expected);
}

}  // namespace
