// The game's engine started over a data set on the offscreen renderer driver, as the game starts it
// (settings, sound system, root interface object, then the engine), for benchmarks that run a mode's
// frames; the destructor shuts it down and clears what it published.
#pragma once

#include <filesystem>
#include <memory>

#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"

class OffscreenDriver;
class QXWindowSystem;

class OffscreenEngine {
public:
    // a_Root holds the data set; the window is a_nWidth x a_nHeight.
    OffscreenEngine(const OffscreenDriver& a_rDriver, int a_nWidth, int a_nHeight, const std::filesystem::path& a_Root);
    ~OffscreenEngine();
    OffscreenEngine(const OffscreenEngine&) = delete;
    OffscreenEngine& operator=(const OffscreenEngine&) = delete;

private:
    QXSoundSystem m_Sound;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
};
