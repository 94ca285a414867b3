// The playthrough's fixture: GameMain as the launcher calls it, the scripted player beside it, and
// the steps the playthroughs share (title, field, menu and battle lookups, walking, looking at the
// picture shown).
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/QXAlphaEntry.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Title/QXTitle.h"
#include "QXAlpha/Title/QXTitleMenu.h"
#include "QXAlpha/Title/QXTitleScene.h"
#include "tests/QXAlpha/Playthrough/ScreenPicture.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/LabelStrokes.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Field/SaveWriter.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Time.h"

constexpr int32_t kFieldPlayMode = 2;

// Where a world point lies on the window, as the scene was drawn: the camera's view, then the
// projection; false when it lies behind the eye or off the window.
inline bool Project(const ORVVector3& a_rPoint, int* a_pX, int* a_pY)
{
    ORVMatrix4 projection;
    gOrvel->orvGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    const ORVVector4 clip = (projection * g_pCamera->GetViewMatrix()) * a_rPoint;
    if (!(clip.w > 0.0f))
        return false;
    const float fX = (clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(g_CreateInfo.m_nWidth);
    const float fY = (1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(g_CreateInfo.m_nHeight);
    *a_pX = static_cast<int>(fX);
    *a_pY = static_cast<int>(fY);
    return *a_pX >= 3 && *a_pY >= 3 && *a_pX < g_CreateInfo.m_nWidth - 3 && *a_pY < g_CreateInfo.m_nHeight - 3;
}

class PlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings and the saves of a run of its own.
        setenv("XDG_CONFIG_HOME", m_Store.Path().c_str(), 1);
        RecordedBoxes().clear();
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // GameMain as the launcher calls it, with the script ticking beside the game's jobs: a tick a
    // frame, or on the game's own clock as a player meets it (catch-up ticks on a slow machine).
    enum class Clock { Stepped, Real };
    void Play(const char* a_szCommandLine, Clock a_Clock = Clock::Stepped)
    {
        QXJob* const hPlayer = g_JobManager.AddJob(33, &m_Player);
        {
            std::optional<SteppedClock> stepped;
            if (a_Clock == Clock::Stepped)
                stepped.emplace();
            EXPECT_EQ(GameMain(0, nullptr, a_szCommandLine, 0), 0);
        }
        g_JobManager.RemoveJob(hPlayer);
        EXPECT_TRUE(m_Player.IsDone()) << "stopped at \"" << m_Player.GetFailedStep() << "\"";
        for (const TRecordedBox& box : RecordedBoxes())
            ADD_FAILURE() << "a message box: " << box.strText;
    }

    // A step that waits for the title to reach a_nState.
    ScriptedPlayer::Step TitleIn(int32_t a_nState)
    {
        return [a_nState] {
            const QXTitle* pTitle = FindRunningJob<QXTitle>();
            return pTitle != nullptr && pTitle->GetScene() != nullptr && pTitle->GetScene()->GetState() == a_nState;
        };
    }
    // A step that waits until the field has played for a few ticks.
    static ScriptedPlayer::Step FieldPlays()
    {
        return [] {
            const QXFldDealer* pDealer = Dealer();
            return pDealer != nullptr && pDealer->GetMode() == kFieldPlayMode && pDealer->GetModeTick() > 10;
        };
    }
    static QXFldMenu* Menu() { return Dealer() != nullptr ? Dealer()->GetMainWnd() : nullptr; }
    // An entry of the field's system menu, while it shows.
    static QXWindow* SystemEntry(int a_nKey)
    {
        const QXFldMenu* pMenu = Menu();
        if (pMenu == nullptr || pMenu->GetMenuMode() != QXFMM_SYSTEM)
            return nullptr;
        const QXWListInfo* pInfo = pMenu->m_pSystemMenu->FindInfoByType(a_nKey);
        return pInfo != nullptr ? pInfo->pWindow : nullptr;
    }
    static QXTitleMenu* TitleMenu()
    {
        const QXTitle* pTitle = FindRunningJob<QXTitle>();
        return pTitle != nullptr && pTitle->GetScene() != nullptr ? pTitle->GetScene()->GetMenu() : nullptr;
    }
    static QXWindow* TitleWindow(int a_ID)
    {
        const QXTitleMenu* pMenu = TitleMenu();
        return pMenu != nullptr ? static_cast<QXWindow*>(pMenu->GetButton(a_ID)) : nullptr;
    }
    // A step that waits for the next picture shown and hands it to a_Look.
    static ScriptedPlayer::Step WithNextPicture(std::function<void(const BackBufferImage&)> a_Look)
    {
        auto bAsked = std::make_shared<bool>(false);
        return [a_Look, bAsked] {
            if (!*bAsked) {
                AskForNextPicture();
                *bAsked = true;
                return false;
            }
            BackBufferImage image;
            if (!TakeShownPicture(&image))
                return false;
            *bAsked = false;
            a_Look(image);
            return true;
        };
    }
    // A step that shows a_Look every picture the game presents, one a tick, until it answers true.
    static ScriptedPlayer::Step EachPicture(std::function<bool(const BackBufferImage&)> a_Look)
    {
        auto bAsked = std::make_shared<bool>(false);
        return [a_Look, bAsked] {
            if (*bAsked) {
                BackBufferImage image;
                if (!TakeShownPicture(&image))
                    return false;
                if (a_Look(image)) {
                    *bAsked = false;
                    return true;
                }
            }
            AskForNextPicture();
            *bAsked = true;
            return false;
        };
    }
    // The light pixels (a text's strokes) of a picture inside a window's hit region, as places
    // from the window's own, so that two texts can be told apart.
    static Strokes LightPixels(const BackBufferImage& a_rImage, const QXWindow* a_pWindow)
    {
        Strokes strokes;
        if (a_pWindow == nullptr)
            return strokes;
        const ORVVector3 vAt = a_pWindow->GetWorldPos();
        for (int y = 0; y < a_rImage.nHeight; ++y) {
            for (int x = 0; x < a_rImage.nWidth; ++x) {
                if (IsStroke(a_rImage.At(x, y)) && a_pWindow->IsInRegion(x, y) != 0)
                    strokes.insert({x - static_cast<int>(vAt.x), y - static_cast<int>(vAt.y)});
            }
        }
        return strokes;
    }
    // The same inside a rectangle (right and bottom excluded), as places from its corner.
    static Strokes LightPixels(const BackBufferImage& a_rImage, int a_nLeft, int a_nTop, int a_nRight, int a_nBottom)
    {
        Strokes strokes;
        for (int y = std::max(a_nTop, 0); y < std::min(a_nBottom, a_rImage.nHeight); ++y) {
            for (int x = std::max(a_nLeft, 0); x < std::min(a_nRight, a_rImage.nWidth); ++x) {
                if (IsStroke(a_rImage.At(x, y)))
                    strokes.insert({x - a_nLeft, y - a_nTop});
            }
        }
        return strokes;
    }
    // A step that notes a window's light pixels on the next picture shown, once the window is there.
    static ScriptedPlayer::Step ReadLabel(std::function<QXWindow*()> a_GetWindow, Strokes* a_pStrokes)
    {
        auto Read = WithNextPicture([a_GetWindow, a_pStrokes](const BackBufferImage& a_rImage) {
            *a_pStrokes = LightPixels(a_rImage, a_GetWindow());
        });
        return [a_GetWindow, Read] { return a_GetWindow() != nullptr && Read(); };
    }
    // A step that counts the light pixels inside a window's hit region on the next picture shown.
    static ScriptedPlayer::Step CountLightPixels(std::function<QXWindow*()> a_GetWindow, int* a_pCount)
    {
        return WithNextPicture([a_GetWindow, a_pCount](const BackBufferImage& a_rImage) {
            *a_pCount = static_cast<int>(LightPixels(a_rImage, a_GetWindow()).size());
        });
    }
    // What the curtains over the field do to a picture: each pixel shows the room's colour times
    // dThrough, plus Void, the colour they give the pure black beyond the room.
    struct CurtainCover {
        double dThrough = 1.0;
        std::array<double, 3> Void{0.0, 0.0, 0.0};
    };
    // The cover of the field's curtains as they show now (none outside the field): each blends its
    // panel's colour over the whole screen at its alpha, the farthest first.
    static CurtainCover FieldCurtains()
    {
        CurtainCover cover;
        const QXFldDealer* pDealer = Dealer();
        if (pDealer == nullptr)
            return cover;
        std::vector<const QXFadeCurtain*> shown;
        for (const QXFadeCurtain* pCurtain : {static_cast<const QXFadeCurtain*>(pDealer->GetFadeInCurtain()),
                                              static_cast<const QXFadeCurtain*>(pDealer->GetFadeOutCurtain()),
                                              static_cast<const QXFadeCurtain*>(pDealer->GetFadeIn()),
                                              static_cast<const QXFadeCurtain*>(pDealer->GetFadeOut())}) {
            if (pCurtain->IsHidden() == 0 && pCurtain->GetPanel() != nullptr)
                shown.push_back(pCurtain);
        }
        std::sort(shown.begin(), shown.end(),
                  [](const QXFadeCurtain* a, const QXFadeCurtain* b) { return a->GetDepth() > b->GetDepth(); });
        for (const QXFadeCurtain* pCurtain : shown) {
            const QXVBoxObj* pPanel = pCurtain->GetPanel();
            EXPECT_EQ(pPanel->m_nBlend, 3u) << "a curtain that does not blend over";
            const double dAlpha = std::clamp(static_cast<double>(pPanel->m_nAlphaPercent) / 100.0, 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                double dColor = 0;
                for (int i = 0; i < 4; ++i)
                    dColor += pPanel->GetVertices()[i].Color[c] / 4.0;
                cover.Void[c] = (1.0 - dAlpha) * cover.Void[c] + dAlpha * dColor;
            }
            cover.dThrough *= 1.0 - dAlpha;
        }
        return cover;
    }
    // Places of a picture left out of the void check: left, top, right, bottom (exclusive).
    using Aside = std::vector<std::array<int, 4>>;
    // The compass's dial and any talk box over the field.
    static Aside FieldAside()
    {
        Aside aside;
        const auto SetAside = [&aside](const QXFrame* a_pFrame, const ORVVector3& a_vAt) {
            if (a_pFrame != nullptr && a_pFrame->IsHidden() == 0)
                aside.push_back({static_cast<int>(a_vAt.x), static_cast<int>(a_vAt.y),
                                 static_cast<int>(a_vAt.x) + a_pFrame->GetSize().sx,
                                 static_cast<int>(a_vAt.y) + a_pFrame->GetSize().sy});
        };
        if (const QXFldDealer* pDealer = Dealer()) {
            if (const QXFrame* pDial = pDealer->GetCompassPlane())
                SetAside(pDial, pDial->GetVisualPosition());
            const QXFldMenu* pMenu = pDealer->GetMainWnd();
            QXGameObj2* pChild = pMenu != nullptr ? pMenu->m_pEventMenu->m_pChildHead : nullptr;
            for (; pChild != nullptr; pChild = pChild->m_pNext) {
                if (const auto* pBox = dynamic_cast<const QXTalkBox*>(pChild))
                    SetAside(pBox, pBox->GetWorldPos());
            }
        }
        return aside;
    }
    // The game draws in 16 bits a pixel, 5 of red and blue and 6 of green: a colour shows to within
    // a step of 5 bits, black as black.
    static constexpr double kLevelStep = 255.0 / 31.0;
    // The level (the brightest channel of a pixel, of 255) that the room's walls and floor keep in
    // its dimmest corner, but for a fortieth of the picture at most.
    static constexpr double kRoomDim = 20;
    // The share of a picture that shows the void beyond the room: the pixels of the void's colour
    // under the cover (black under none or black curtains; another colour to within a step), those
    // set aside left out. Under a curtain the void is told from the room as long as the room's dim
    // walls still show apart from it, a step above it: a half dark curtain leaves the room plain.
    // Only where the curtains darken the room as far as the void's colour is the black theirs, and
    // no void is counted.
    static double VoidShare(const BackBufferImage& a_rImage, const CurtainCover& a_rCover, const Aside& a_rAside)
    {
        const bool bBlack = a_rCover.Void[0] < 0.5 && a_rCover.Void[1] < 0.5 && a_rCover.Void[2] < 0.5;
        const double dTolerance = bBlack ? 0.0 : kLevelStep;
        if (a_rCover.dThrough * kRoomDim < dTolerance + kLevelStep / 2)
            return 0.0;
        const auto IsVoid = [&a_rCover, bBlack, dTolerance](uint32_t a_dwPixel) {
            if (bBlack)
                return (a_dwPixel & 0xFFFFFFu) == 0;
            for (int c = 0; c < 3; ++c) {
                const double dLevel = static_cast<double>((a_dwPixel >> (16 - 8 * c)) & 0xFF);
                if (std::fabs(dLevel - a_rCover.Void[c]) > dTolerance)
                    return false;
            }
            return true;
        };
        int nVoid = 0;
        for (int y = 0; y < a_rImage.nHeight; ++y) {
            for (int x = 0; x < a_rImage.nWidth; ++x) {
                if (!IsVoid(a_rImage.At(x, y)))
                    continue;
                bool bAside = false;
                for (const std::array<int, 4>& r : a_rAside)
                    bAside = bAside || (x >= r[0] && y >= r[1] && x < r[2] && y < r[3]);
                nVoid += bAside ? 0 : 1;
            }
        }
        const int nAll = a_rImage.nWidth * a_rImage.nHeight;
        return nAll > 0 ? static_cast<double>(nVoid) / nAll : 0.0;
    }
    // The same for a picture the field shows now.
    static double VoidShare(const BackBufferImage& a_rImage)
    {
        return VoidShare(a_rImage, FieldCurtains(), FieldAside());
    }
    // The most of a picture that may show the void beyond the room.
    static constexpr double kMostVoid = 0.05;
    // Where a step's pictures come from: whether the field stands, and a request that the next
    // picture shown be handed to a function as it is shown (empty when it could not be read).
    struct PictureFeed {
        std::function<bool()> FieldStands;
        std::function<void(std::function<void(const BackBufferImage&)>)> Ask;
    };
    static PictureFeed TheGamesPictures()
    {
        return {[] { return Dealer() != nullptr; },
                [](std::function<void(const BackBufferImage&)> a_OnShown) { AskForNextPicture(std::move(a_OnShown)); }};
    }
    // A step that looks at every picture the field draws, from the step's first tick on, while
    // a_Act plays (called each tick with the tick's number; it answers true when the step is over):
    // none shows more than kMostVoid of the void, and every one asked for is seen. Each is looked
    // at as it is shown, while the field that drew it stands; the pictures of other modes are not
    // looked at. Ticks that run before the picture asked for is shown (a slow frame catching up)
    // ask for no other: the next one shown is theirs as well. The step ends once the last picture
    // asked for has been looked at.
    static ScriptedPlayer::Step KeepsToTheRoom(const std::string& a_strMoment, std::function<bool(int)> a_Act,
                                               PictureFeed a_Feed = TheGamesPictures())
    {
        struct TCount {
            int nTick = 0, nAsked = 0, nSeen = 0;
            bool bWaiting = false, bOver = false;
        };
        auto count = std::make_shared<TCount>();
        return [a_strMoment, a_Act, a_Feed, count] {
            if (!count->bOver)
                count->bOver = a_Act(count->nTick++);
            if (count->bOver) {
                if (count->bWaiting)
                    return false;
                EXPECT_EQ(count->nSeen, count->nAsked)
                    << a_strMoment << ": " << count->nAsked - count->nSeen << " of the " << count->nAsked
                    << " pictures asked for were not seen";
                *count = TCount();
                return true;
            }
            if (!count->bWaiting && a_Feed.FieldStands()) {
                ++count->nAsked;
                count->bWaiting = true;
                a_Feed.Ask([a_strMoment, count, nTick = count->nTick - 1](const BackBufferImage& a_rImage) {
                    count->bWaiting = false;
                    if (a_rImage.nWidth == 0)
                        return;
                    ++count->nSeen;
                    EXPECT_LE(VoidShare(a_rImage), kMostVoid) << a_strMoment << ", the picture of tick " << nTick;
                });
            }
            return false;
        };
    }
    // The same over a_nTicks ticks while a_Act plays.
    static ScriptedPlayer::Step KeepsToTheRoom(const std::string& a_strMoment, int a_nTicks,
                                               std::function<void(int)> a_Act)
    {
        return KeepsToTheRoom(a_strMoment, [a_nTicks, a_Act](int a_nTick) {
            if (a_nTick == a_nTicks)
                return true;
            a_Act(a_nTick);
            return false;
        });
    }
    // A right click in the middle of the screen, as big as the screen is once the game runs.
    ScriptedPlayer::Step RightClick()
    {
        auto Clicking = std::make_shared<ScriptedPlayer::Step>();
        return [this, Clicking] {
            if (!*Clicking)
                *Clicking = m_Player.ClickAt(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2, SDL_BUTTON_RIGHT);
            if (!(*Clicking)())
                return false;
            *Clicking = nullptr;
            return true;
        };
    }
    static QXFldDealer* Dealer()
    {
        const QXField* pField = FindRunningJob<QXField>();
        return pField != nullptr ? pField->GetDealer() : nullptr;
    }
    // A step that compares the next picture shown with a reference picture.
    static ScriptedPlayer::Step LooksLike(const char* a_szName)
    {
        return WithNextPicture([a_szName](const BackBufferImage& a_rImage) {
            EXPECT_TRUE(MatchesReference(ScreenPicture::Reduce(a_rImage), a_szName));
        });
    }

    // A step that walks the player to within a_fReach of a point with the arrow keys, as a player
    // steers: it turns while the point lies more than 20 degrees off its heading, and walks while it
    // lies ahead.
    ScriptedPlayer::Step WalkTo(float a_fX, float a_fY, float a_fReach)
    {
        return [this, a_fX, a_fY, a_fReach] {
            const QXFChr* pPlayer = Dealer()->GetPlayActor();
            const ORVVector3 vAt = pPlayer->GetLocation();
            const ORVVector3 vFacing = pPlayer->GetDirection();
            const float fDX = a_fX - vAt.x, fDY = a_fY - vAt.y;
            if (std::hypot(fDX, fDY) <= a_fReach) {
                for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                    m_Player.SetKey(nKey, false);
                return true;
            }
            const float fOff = std::atan2(vFacing.x * fDY - vFacing.y * fDX, vFacing.x * fDX + vFacing.y * fDY);
            const bool bTurn = std::fabs(fOff) > 20.0f * 3.14159265f / 180.0f;
            m_Player.SetKey(SDL_SCANCODE_LEFT, bTurn && fOff > 0);
            m_Player.SetKey(SDL_SCANCODE_RIGHT, bTurn && fOff < 0);
            m_Player.SetKey(SDL_SCANCODE_UP, !bTurn || std::fabs(fOff) < 1.2f);
            return false;
        };
    }

    // On the field menu's save screen: slot 1 clicked and the overwrite answered yes.
    void SaveIntoSlotOne()
    {
        m_Player.Then("slot 1 is clicked", 100, m_Player.Click([] {
            const QXFldMenu* pMenu = Menu();
            return pMenu != nullptr && pMenu->GetMenuMode() == QXFMM_SAVE
                       ? dynamic_cast<QXWindow*>(pMenu->m_pSaveMenu->FindChild(QXFM_SAVE_ROW + 1))
                       : nullptr;
        }));
        m_Player.Then("yes is clicked", 100, m_Player.Click([] {
            const QXFldMenu* pMenu = Menu();
            return pMenu != nullptr && pMenu->m_pConfirmBox != nullptr
                       ? dynamic_cast<QXWindow*>(pMenu->m_pConfirmBox->FindChild(QXFM_SAVE_YES))
                       : nullptr;
        }));
    }
    // On the title's load list: slot 1 chosen and the load confirmed.
    void LoadSlotOne()
    {
        m_Player.Then("slot 1 is chosen", 300, m_Player.Click([] {
            const QXTitleMenu* pMenu = TitleMenu();
            return pMenu != nullptr && pMenu->GetSlotList() != nullptr
                       ? dynamic_cast<QXWindow*>(pMenu->GetSlotList()->FindChild(QXOID_TITLE_SLOT_ITEM + 1))
                       : nullptr;
        }));
        m_Player.Then("the load is confirmed", 300, m_Player.Click([] {
            const QXTitleMenu* pMenu = TitleMenu();
            return pMenu != nullptr && pMenu->GetConfirm() != nullptr
                       ? dynamic_cast<QXWindow*>(pMenu->GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK))
                       : nullptr;
        }));
    }
    // The running battle's controller, or null outside a battle.
    static QXBtlDealer* Battle()
    {
        const QXBattle* pBattle = FindRunningJob<QXBattle>();
        return pBattle != nullptr ? pBattle->GetDealer() : nullptr;
    }
    // A party member's turn waits for the player: the member steers, no key window is open and no
    // other state is asked for.
    static bool MemberAwaitsInput()
    {
        const QXBtlDealer* pDealer = Battle();
        return pDealer != nullptr && pDealer->GetState() == QXBS_PLAYER && pDealer->GetMenu() != nullptr &&
               pDealer->GetMenu()->GetMode() == QXBMENU_STEER && pDealer->IsRangeShown() != 0 &&
               !pDealer->HasPendingState() && pDealer->GetCurActor() != nullptr && pDealer->GetCurActor()->IsPlayer() &&
               pDealer->IsComboActive() == 0 && pDealer->IsApocalypseActive() == 0;
    }
    // An entry of the battle menu's list, while the menu shows it in a_nMode.
    static QXWindow* BattleEntry(int32_t a_nMode, int32_t a_nKey)
    {
        const QXBtlDealer* pDealer = Battle();
        const QXBtlMenu* pMenu = pDealer != nullptr ? pDealer->GetMenu() : nullptr;
        if (pMenu == nullptr || pMenu->GetMode() != a_nMode)
            return nullptr;
        const QXWList* pList = a_nMode == QXBMENU_COMMAND ? static_cast<const QXWList*>(pMenu->m_pMenuCommand)
                                                          : pMenu->m_pAbilityMenuCommand;
        const QXWListInfo* pInfo = pList != nullptr ? pList->FindInfoByType(a_nKey) : nullptr;
        return pInfo != nullptr ? pInfo->pWindow : nullptr;
    }
    // A step that taps space every sixth tick while a won battle's script plays, until the battle
    // has ended; the last tap may still be down.
    ScriptedPlayer::Step SkipTheVictory()
    {
        return [this, nTick = 0]() mutable {
            if (Battle() == nullptr || Battle()->GetBattleResult() == 0)
                return true;
            m_Player.SetKey(SDL_SCANCODE_SPACE, (++nTick % 6) < 2);
            return false;
        };
    }
    // A step that taps a_nKey whenever a member's turn waits for the player, as long as a_Act says
    // which key (or none), until a_Done holds.
    ScriptedPlayer::Step PlayTurns(std::function<SDL_Scancode()> a_Act, std::function<bool()> a_Done)
    {
        auto nDown = std::make_shared<SDL_Scancode>(SDL_SCANCODE_UNKNOWN);
        return [this, a_Act, a_Done, nDown] {
            if (*nDown != SDL_SCANCODE_UNKNOWN) {
                m_Player.SetKey(*nDown, false);
                *nDown = SDL_SCANCODE_UNKNOWN;
                return false;
            }
            if (a_Done())
                return true;
            if (MemberAwaitsInput()) {
                *nDown = a_Act();
                if (*nDown != SDL_SCANCODE_UNKNOWN)
                    m_Player.SetKey(*nDown, true);
            }
            return false;
        };
    }
    // The title's menu, New Game clicked, and the field playing.
    void EnterTheField()
    {
        m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
        m_Player.Then("New Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_START); }));
        m_Player.Then("the field plays", 900, FieldPlays());
    }
    // Title, new game, and a walk into the encounter strip until the battle's first member's turn
    // waits for the player.
    void ReachTheBattle()
    {
        EnterTheField();
        WalkIntoTheBattle();
    }
    // From the field playing, a walk into the encounter strip until the battle's first member's
    // turn waits for the player.
    void WalkIntoTheBattle()
    {
        m_Player.Then("walks into the encounter strip", 900, [this, Walk = WalkIntoTheStrip()] {
            if (Dealer() != nullptr && Dealer()->GetMode() == kFieldPlayMode)
                m_nPlayTimeBefore = Dealer()->GetParty().m_PlayTime;
            return Walk();
        });
        m_Player.Then("the encounter leads to the battle", 900, [] { return MemberAwaitsInput(); });
    }
    // A step that walks the player from where it stands into the encounter strip. The encounter may
    // come before the walk's end: the field then stops playing, and the step ends with the arrows
    // let go.
    ScriptedPlayer::Step WalkIntoTheStrip()
    {
        return [this, Walk = WalkTo(datagen::DEMO_ENCOUNTER_EDGE_X - 30, 0, 6)] {
            if (Dealer() == nullptr || Dealer()->GetMode() != kFieldPlayMode) {
                for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                    m_Player.SetKey(nKey, false);
                return true;
            }
            return Walk();
        };
    }
    int32_t m_nPlayTimeBefore = 0;

    // Continue clicked on the title's menu, in a process of its own that ends as the launcher ends:
    // with what GameMain returns, unless the game ended it before. The title's music still plays
    // then, and whatever owns it must not outlive the sound system on the way out.
    void ExpectContinueExitsWith(int a_nStatus)
    {
        m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
        m_Player.Then("Continue is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_CONTINUE); }));
        // The window stays open for the game to end on its own.
        m_Player.Then("the game ends", 900, [] { return false; });
        // The game's threads run by then: the dying child starts afresh, with the environment
        // given here. A sanitiser that finds a fault on the way out ends a process with status 1
        // as well; in the child it ends it with 66 (leaks of a game ended at once are not looked
        // for).
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const SavedEnvironment asan("ASAN_OPTIONS", ":exitcode=66:detect_leaks=0");
        const SavedEnvironment ubsan("UBSAN_OPTIONS", ":exitcode=66");
        EXPECT_EXIT(
            {
                g_JobManager.AddJob(33, &m_Player);
                const SteppedClock stepped;
                std::exit(GameMain(0, nullptr, "/job:51 /file:-1", 0));
            },
            testing::ExitedWithCode(a_nStatus), "");
    }
    // Appends to an environment variable while it lives.
    class SavedEnvironment {
    public:
        SavedEnvironment(const char* a_szName, const char* a_szAppend) : m_szName(a_szName)
        {
            const char* szOld = std::getenv(a_szName);
            m_bHad = szOld != nullptr;
            m_strOld = m_bHad ? szOld : "";
            setenv(a_szName, (m_strOld + a_szAppend).c_str(), 1);
        }
        ~SavedEnvironment()
        {
            if (m_bHad)
                setenv(m_szName, m_strOld.c_str(), 1);
            else
                unsetenv(m_szName);
        }
        SavedEnvironment(const SavedEnvironment&) = delete;
        SavedEnvironment& operator=(const SavedEnvironment&) = delete;

    private:
        const char* m_szName;
        bool m_bHad = false;
        std::string m_strOld;
    };

    TempDir m_Store;
    MessageBoxRecorder m_Boxes;
    ScriptedPlayer m_Player;
};
