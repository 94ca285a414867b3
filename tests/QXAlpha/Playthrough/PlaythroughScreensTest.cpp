// What a player reads on the game's screens, looked at on the real window's pixels as the game is
// played from its title: every button of the title, every entry of the field's system menu and every
// tab of the status screen carries its own label (the strokes of its text as the demo's label writer
// draws it); the compass stands at the top while the field runs; the battle's command list names its
// rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoCompass.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"

namespace {

// A rectangle from a frame's place.
struct Around {
    int nLeft, nTop, nWidth, nHeight;
};

// The pixels of a picture near a colour around a frame's place.
int CountNearIn(const BackBufferImage& a_rImage, const QXFrame* a_pFrame, Around a_Around, uint32_t a_nColor)
{
    if (a_pFrame == nullptr)
        return 0;
    const ORVVector3 vAt = a_pFrame->GetWorldPos();
    const int nLeft = static_cast<int>(vAt.x) + a_Around.nLeft, nTop = static_cast<int>(vAt.y) + a_Around.nTop;
    int nCount = 0;
    for (int y = std::max(nTop, 0); y < std::min(nTop + a_Around.nHeight, a_rImage.nHeight); ++y)
        for (int x = std::max(nLeft, 0); x < std::min(nLeft + a_Around.nWidth, a_rImage.nWidth); ++x)
            nCount += ColorNear(a_rImage.At(x, y), 0xFF000000u | a_nColor, 12) ? 1 : 0;
    return nCount;
}

class PlaythroughScreensTest : public PlaythroughTest {
protected:
    using Labels = std::map<int, Strokes>;
    // The text each window's label should show, by the window's key.
    using LabelTexts = std::map<int, const char*>;

    // Each window shows its own label's text, pixel for pixel: two labels swapped show the wrong
    // texts, and a label missing shows none.
    static void ExpectLabelled(const Labels& a_Labels, const LabelTexts& a_Texts, const char* a_szWhat)
    {
        ASSERT_EQ(a_Labels.size(), a_Texts.size()) << a_szWhat;
        for (const auto& [nKey, strokes] : a_Labels) {
            const char* szText = a_Texts.at(nKey);
            EXPECT_GE(TextLikeness(strokes, szText), kSameText)
                << a_szWhat << " " << nKey << " does not show \"" << szText << "\"";
        }
    }
    // The likeness from which a label shows a text: the rasteriser may differ by a pixel here and there.
    static constexpr double kSameText = 0.9;
    // A step that counts, on the next picture shown, the pixels near a colour around a frame.
    static ScriptedPlayer::Step CountNear(std::function<const QXFrame*()> a_GetFrame, Around a_Around,
                                          uint32_t a_nColor, int* a_pCount)
    {
        auto Read = WithNextPicture([a_GetFrame, a_Around, a_nColor, a_pCount](const BackBufferImage& a_rImage) {
            *a_pCount = CountNearIn(a_rImage, a_GetFrame(), a_Around, a_nColor);
        });
        return [a_GetFrame, Read] { return a_GetFrame() != nullptr && Read(); };
    }
};

TEST_F(PlaythroughScreensTest, EveryButtonEntryAndTabCarriesItsLabelAndTheCompassShowsInTheField)
{
    Labels title, system, tabs;
    int nRim = 0, nNeedle = 0;
    m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
    for (const int nButton : {QXOID_TITLE_START, QXOID_TITLE_LOAD, QXOID_TITLE_CONTINUE, QXOID_TITLE_EXIT})
        m_Player.Then("a title button is read", 3,
                      ReadLabel([nButton] { return TitleWindow(nButton); }, &title[nButton]));
    m_Player.Then("New Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_START); }));
    m_Player.Then("the field plays", 900, FieldPlays());
    // The dial (96 x 96 from its corner) with its rim, the needle about the dial's middle.
    m_Player.Then(
        "the compass's dial is read", 3,
        CountNear([] { return Dealer()->GetCompassPlane(); }, Around{0, 0, 96, 96}, datagen::DEMO_COMPASS_RIM, &nRim));
    m_Player.Then("the compass's needle is read", 3,
                  CountNear([] { return Dealer()->GetCompassNeedle(); }, Around{-32, -32, 64, 64},
                            datagen::DEMO_COMPASS_NEEDLE, &nNeedle));
    m_Player.Then("the right button opens the menu", 5, RightClick());
    for (int nKey = QXFM_KEY_STATUS; nKey <= QXFM_KEY_QUIT; ++nKey)
        m_Player.Then("a system menu entry is read", 100,
                      ReadLabel([nKey] { return SystemEntry(nKey); }, &system[nKey]));
    m_Player.Then("Status is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_STATUS); }));
    const auto tab = [](int a_nTab) -> QXWindow* {
        const QXFldMenu* pMenu = Menu();
        if (pMenu == nullptr || pMenu->GetMenuMode() != QXFMM_STATUS)
            return nullptr;
        QXGameObj2* pTabs = pMenu->m_pStatusMenu->FindChild(QXFM_STATUS_TABS);
        return pTabs != nullptr ? dynamic_cast<QXWindow*>(pTabs->FindChild(a_nTab)) : nullptr;
    };
    for (int nTab = 121; nTab <= 124; ++nTab)
        m_Player.Then("a status tab is read", 100, ReadLabel([tab, nTab] { return tab(nTab); }, &tabs[nTab]));
    Play("/job:51 /file:-1");

    ExpectLabelled(title,
                   {{QXOID_TITLE_START, datagen::DEMO_TITLE_BUTTON_LABELS[0]},
                    {QXOID_TITLE_LOAD, datagen::DEMO_TITLE_BUTTON_LABELS[1]},
                    {QXOID_TITLE_CONTINUE, datagen::DEMO_TITLE_BUTTON_LABELS[2]},
                    {QXOID_TITLE_EXIT, datagen::DEMO_TITLE_BUTTON_LABELS[3]}},
                   "title button");
    LabelTexts systemTexts, tabTexts;
    for (int nKey = QXFM_KEY_STATUS; nKey <= QXFM_KEY_QUIT; ++nKey)
        systemTexts[nKey] = datagen::DEMO_SYSTEM_MENU_LABELS[nKey - QXFM_KEY_STATUS];
    for (int nTab = 0; nTab < 4; ++nTab)
        tabTexts[QXFM_TAB_STATUS + nTab] = datagen::DEMO_STATUS_TAB_LABELS[nTab];
    ExpectLabelled(system, systemTexts, "system menu entry");
    ExpectLabelled(tabs, tabTexts, "status tab");
    EXPECT_GT(nRim, 200) << "no compass dial";
    EXPECT_GT(nNeedle, 40) << "no compass needle";
}

TEST_F(PlaythroughScreensTest, TheBattlesCommandListNamesItsRows)
{
    Labels commands;
    ReachTheBattle();
    m_Player.Then("the right button opens the command list", 5, RightClick());
    for (const int nKey : {QXBM_KEY_ATTACK, QXBM_KEY_ABILITY, QXBM_KEY_WAIT})
        m_Player.Then("a command is read", 100,
                      ReadLabel([nKey] { return BattleEntry(QXBMENU_COMMAND, nKey); }, &commands[nKey]));
    Play("/job:51 /file:-1");
    ExpectLabelled(commands,
                   {{QXBM_KEY_ATTACK, datagen::DEMO_COMMAND_LABELS[0]},
                    {QXBM_KEY_ABILITY, datagen::DEMO_COMMAND_LABELS[2]},
                    {QXBM_KEY_WAIT, datagen::DEMO_COMMAND_LABELS[3]}},
                   "command");
}

}  // namespace
