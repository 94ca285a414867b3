// The field menu's tests: a field stage with a window system, a sound system and a save folder of
// the test's own, the menu's screen definitions (each with its own size, so a window tells which
// screen it was built from) and the talk box's marker, a screen size of the test's choice, and the
// kernel's input sample set directly per tick.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Renderer/ORVELTypes.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/TempDir.h"

// The size every menu screen is written with: it names the screen.
std::pair<int, int> ScreenSize(int32_t a_nScreen);

// Virtual-key codes of the sampled input.
constexpr int kVkLeft = 0x25;
constexpr int kVkUp = 0x26;
constexpr int kVkDown = 0x28;
constexpr int kVkLeftButton = 0x01;
constexpr int kVkRightButton = 0x02;

// A dealer of the tests that owns a menu window made through it, as the field's set-up makes it.
class MenuFldDealer : public TestFldDealer {
public:
    explicit MenuFldDealer(int32_t a_nMapID = -1) : TestFldDealer(a_nMapID) {}
    QXFldMenu* MakeMenu();
    // A menu made by the test (for example a recording subclass) taken as the field's window.
    void UseMenu(QXFldMenu* a_pMenu) { m_pMainWnd = a_pMenu; }
};

class FieldMenuTest : public FieldStageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The screen is a_nW x a_nH from now on.
    static void SetScreen(int32_t a_nW, int32_t a_nH);
    // A screen definition of that size.
    void WriteScreen(int32_t a_nScreen, int32_t a_nW, int32_t a_nH);
    // One input sample: the keys given with their kernel counters (1 and up held, -1 just
    // released), every other key up; the pointer at (x, y) after (px, py).
    struct Sample {
        std::vector<std::pair<int, int>> Keys;
        int nX = 0, nY = 0, nPrevX = 0, nPrevY = 0;
    };
    static void SetInput(const Sample& a_Sample);
    QXWindowSystem* WindowSystem() const { return m_pWindowSystem.get(); }
    // The sound system the menu's sliders read and set; never opened.
    QXSoundSystem& Sound() const { return *m_pSound; }
    // From now on the sound system plays on the sound library's recording stand-in, and the
    // refusal sound's resource is there, so that a refusal sounds as in the game.
    void HearRefusals();
    // The refusals sounded since the last look: the sounds stay under the window system while no
    // tick runs.
    int Refusals();

private:
    bool m_bHearing = false;
    int m_nRefusals = 0;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<QXSoundSystem> m_pSound;
    TempDir m_Store;  // XDG_CONFIG_HOME: where the saves go
    ORVCreateInfo m_SavedInfo{};
};
