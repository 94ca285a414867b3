// The field's compass and loading frame under test: a field stage with a window system, the screens
// of the dial, needle, link marker and loading frame, the field menu's event window, and a dealer
// with a player whose compass target the tests set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"

// Screens of the compass and the loading frame.
constexpr int32_t kScreenDial = 136;
constexpr int32_t kScreenNeedle = 137;
constexpr int32_t kScreenLink = 138;
constexpr int32_t kScreenLoading = 204;

class CompassFldDealer : public TestFldDealer {
public:
    // The field menu under the window system with its event window (level -2 under the root).
    CompassFldDealer();
    ~CompassFldDealer() override;

    void SetCompassTargetPoint(const ORVVector3& a_vPoint) { m_vCompassTarget = a_vPoint; }
    float LinkScale() const { return m_fLinkScale; }
    QXFrame* EventMenu() const;
    QXGameObj2* MainWnd() const;
    void SetEventPicture(QXFrame* a_pFrame) { m_pEventPicture = a_pFrame; }
    // Deletes the menu, whose window tree these tests do not build, before the play modes, which
    // switch its menu modes; the compass keeps its places.
    void DropMenu();
};

// Writes the four screens into a_rRoot: each a 100 x 40 screen; the loading frame's with a panel of
// colour table 7 (corners (16, 200, 32)) over its whole size.
void WriteCompassScreens(const std::filesystem::path& a_rRoot);

// The screen size the compass and the loading frame read, restored afterwards.
class ScreenSizeGuard {
public:
    ScreenSizeGuard(int32_t a_nWidth, int32_t a_nHeight);
    ~ScreenSizeGuard();

private:
    int32_t m_nWidth;
    int32_t m_nHeight;
};
