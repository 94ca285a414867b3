// The game's main window, from which the kernel takes its input samples, with helpers that put SDL
// events in its queue: for the tests of every area that take the keys and the mouse as the game does.
#pragma once

#include "tests/support/SdlEventPusher.h"

class GameWindowInput : public SdlEventPusher {
protected:
    // A 640 x 480 window with nothing down.
    void OpenGameWindow();
    // The window gone, and every key and button up and forgotten.
    void CloseGameWindow();
    // What was pushed taken by the pump, then one sample.
    static void TakeSample();
};
