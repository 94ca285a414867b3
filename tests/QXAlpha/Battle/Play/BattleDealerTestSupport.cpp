/*
 * Writes the generated data files the battle tests load, and implements the test controller and
 * its fixture. The screen writers build on one another: the menu set includes the battle set, and
 * both go through the single-screen writer. MakeBattle writes the tables, then makes the
 * controller, then the level that hangs under the controller's remote object, so AddChr and
 * RunScene can only follow it. AddChr puts a character into the level and the actor table, and
 * RunScene ticks the tree below the remote object.
 */
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

// Used twice in MakeBattle, once to write the blocks and once to open the level, so both refer to
// the same map.
constexpr int32_t kMap = 3;
constexpr int32_t kBarColors = 43;
constexpr int32_t kPlainScreens[] = {79, 80, 81, 82, 83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,
                                     96, 97, 98, 99, 139, 140, 141, 142, 262, 263, 264, 265, 266, 267, 268, 216, 245};
constexpr int32_t kBarScreens[] = {177, 178, 179, 181, 182, 183, 184, 185, 215, 217, 218, 219, 220, 221, 222, 223};

}  // namespace

void WriteBattleScreen(const std::filesystem::path& a_Root, int32_t a_nScreen, bool a_bRegion)
{
    datagen::ScreenLayout layout;
    layout.Size[0] = a_nScreen;
    layout.Size[1] = 20;
    layout.bRegion = a_bRegion;
    datagen::WriteDataFile(a_Root, datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(layout));
}

void WriteBattleScreens(const std::filesystem::path& a_Root)
{
    for (int32_t nScreen : kPlainScreens)
        WriteBattleScreen(a_Root, nScreen, false);
    for (int32_t nScreen : kBarScreens)
        WriteBattleScreen(a_Root, nScreen, true);
    // One colour triple for each corner; all four are equal, so the bar has no gradient. In hex
    // 224, 48, 16 is E0, 30, 10, which is what kBarColor in the header holds: change both
    // together.
    const std::uint8_t red[4][3] = {{224, 48, 16}, {224, 48, 16}, {224, 48, 16}, {224, 48, 16}};
    datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, kBarColors, datagen::EncodeCornerColors(red));
}

void WriteBattleMenuScreens(const std::filesystem::path& a_Root)
{
    WriteBattleScreens(a_Root);
    // Width follows the number here too, so screen 0 comes out zero pixels wide.
    constexpr int32_t kMenuScreens[] = {0,  16, 17, 20, 22, 25, 26, 27, 28, 29,  30,  33,  34,  35,  36,  37,  40,
                                        43, 44, 47, 48, 53, 54, 55, 56, 57, 100, 206, 238, 239, 258, 259, 260, 261};
    for (int32_t nScreen : kMenuScreens)
        WriteBattleScreen(a_Root, nScreen, false);
    WriteBattleScreen(a_Root, 58, true);
    const std::uint8_t green[4][3] = {{16, 200, 32}, {16, 200, 32}, {16, 200, 32}, {16, 200, 32}};
    datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, 31, datagen::EncodeCornerColors(green));
}

void WriteBattleFonts(const std::filesystem::path& a_Root)
{
    // Static, so the rasterising is done once per process; the files are still written on each
    // call, as every test may pass another root.
    static const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
    datagen::WriteFontSet(a_Root, 0, fonts);
    datagen::WriteFontSet(a_Root, 1, fonts);
    for (int n : {3, 4})
        datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
}

TestBattleDealer::TestBattleDealer() : QXBtlDealer(nullptr, nullptr, -1)
{
    // This parentless object is the root of the test's scene: MakeBattle gives it to the level as
    // parent and RunScene ticks it.
    m_pRemote = std::make_unique<QXGameObj2>(nullptr, 9);
    m_nActors = QX_BTL_MAX_ACTOR;
}

void TestBattleDealer::SetMainWnd(QXBtlMenu* a_pMenu)
{
    m_pMainWnd = a_pMenu;
    SetCommandMenu(a_pMenu);
    // The curtains live on the menu, so their pointers must go when it goes. Setting another menu
    // leaves them as they are until CreateCurtains is called for it.
    if (a_pMenu == nullptr) {
        m_pFadeIn = m_pFadeInCurtain = nullptr;
        m_pFadeOut = m_pFadeOutCurtain = nullptr;
    }
}

void TestBattleDealer::CreateCurtains()
{
    ASSERT(m_pMainWnd != NULL);
    const QXEventCurtains curtains = QXCreateEventCurtains(m_pMainWnd);
    m_pFadeIn = curtains.pFadeIn;
    m_pFadeOut = curtains.pFadeOut;
    m_pFadeInCurtain = curtains.pFadeInCurtain;
    m_pFadeOutCurtain = curtains.pFadeOutCurtain;
}

int32_t TestBattleDealer::GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax)
{
    (void)a_ppChr;
    (void)a_nMax;
    // No target is ever written to the table: the kind for nobody gives a count of 0, any other
    // kind gives -1.
    return a_nKind == QXBAT_NONE ? 0 : -1;
}

void TestBattleDealer::RemoveAffect(QXBtlAffect* a_pAffect)
{
    const auto it = std::find(Affects.begin(), Affects.end(), a_pAffect);
    // A failed ASSERT_NE returns from the method, so erase is never reached with the end iterator.
    ASSERT_NE(it, Affects.end()) << "removing a player that is not listed";
    Affects.erase(it);
}

int32_t TestBattleDealer::IsAffectDone(QXBtlAffect* a_pAffect)
{
    // Done simply means not listed, so a script counts as done from its RemoveAffect on, and so
    // does one that was never added.
    return std::find(Affects.begin(), Affects.end(), a_pAffect) == Affects.end() ? 1 : 0;
}

void TestBattleDealer::Place(QXBChr* a_pChr, int32_t a_nSerial)
{
    // The index and the character's own serial are kept equal here. A null character empties the
    // slot.
    m_pActors[a_nSerial] = a_pChr;
    if (a_pChr != nullptr)
        a_pChr->SetSerial(a_nSerial);
}

void BattleDealerTest::TearDown()
{
    // The controller goes while everything the base fixture set up still exists.
    m_pBattle.reset();
    BattleChrTest::TearDown();
}

void BattleDealerTest::MakeBattle(const std::vector<datagen::Character>& a_Characters,
                                  const std::vector<datagen::SolidBlock>& a_Blocks)
{
    MakeTables(a_Characters);
    if (!a_Blocks.empty())
        WriteLevel(kMap, a_Blocks);
    // On a second call the new controller is built before the assignment releases the old one; a
    // caller that needs the old one gone first resets m_pBattle itself, as the ending tests do.
    m_pBattle = std::make_unique<TestBattleDealer>();
    // Without blocks no map file is written, so the level is opened with -1 instead of a map
    // number.
    m_pBLevel = new CountingBLevel(a_Blocks.empty() ? -1 : kMap, m_pBattle.get(), m_pBattle->GetRemote(), QXOID_FLEVEL);
    m_pBattle->SetLevel(m_pBLevel);
}

TestBChr& BattleDealerTest::AddChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt)
{
    auto* pChr = new TestBChr(a_nTeam, a_nSerial, a_nChrID, m_pBattle.get(), m_pBLevel);
    pChr->SetLocation(a_vAt.x, a_vAt.y, a_vAt.z);
    // Run at once so that the location takes effect in the tree before the first tick.
    pChr->TransformTree();
    m_pBattle->Place(pChr, a_nSerial);
    return *pChr;
}

void BattleDealerTest::RunScene(int a_nTicks)
{
    // Only the scene tree advances; the controller's state machine needs its own UpdateState
    // calls.
    for (int i = 0; i < a_nTicks; ++i)
        m_pBattle->GetRemote()->ProcessTree();
}
