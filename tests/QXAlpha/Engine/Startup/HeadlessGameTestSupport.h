// The game's systems as the program sets them up, headless: the real Direct3D driver's renderer
// object on an offscreen game window that the game's window layer takes input from, the settings,
// the sound and movie systems and the window system, message boxes answered and recorded, the data roots on
// a folder of game data and the saves in a folder of the test's own. The engine layer itself is
// the deriving fixture's to start, as the program or the job under test starts it. The jobs tick
// once a frame (a stepped clock).
#pragma once

#include <filesystem>
#include <memory>

#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SdlEventPusher.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TempDir.h"

class HeadlessGameTest : public D3DOrvelTest, public SdlEventPusher {
protected:
    // The game's screen as large as the window, 320 x 240 unless a fixture asks for another size.
    explicit HeadlessGameTest(int a_nClientWidth = kClientWidth, int a_nClientHeight = kClientHeight)
        : D3DOrvelTest(a_nClientWidth, a_nClientHeight)
    {}
    // Every system over the data in DataRoot().
    void SetUp() override;
    // Stops the engine layer when the test left it running, then everything SetUp made; no key
    // or mouse button stays down for the next test.
    void TearDown() override;

    // The folder the game reads its data from.
    virtual std::filesystem::path DataRoot() const = 0;

    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
    QXSoundSystem m_Sound;
    std::unique_ptr<QXMovieSystem> m_pMovies;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    TempDir m_Store;  // XDG_CONFIG_HOME: where the settings and saves go
    SteppedClock m_Clock;
};
