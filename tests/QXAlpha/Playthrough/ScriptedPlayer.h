// A player's script, run as a job beside the game's modes so that it acts between the game's ticks:
// steps in order, each called once a tick until it says it is done. A step that takes longer than
// the ticks it was given fails the run; after the last step, or a failed one, the window closes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/System/QXJob.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/support/SdlEventPusher.h"

class QXWindow;

class ScriptedPlayer : public QXJob, public SdlEventPusher {
public:
    using Step = std::function<bool()>;

    // a_nTicks: how many ticks the step may take.
    void Then(std::string a_strName, int32_t a_nTicks, Step a_Step);
    void Tick() override;

    bool IsDone() const { return m_nStep >= m_Steps.size(); }
    // The step that ran out of ticks, empty when none did.
    const std::string& GetFailedStep() const { return m_strFailed; }

    // Steps that act as the player does: a key down one tick and up the next (or held for ticks);
    // the pointer moved to a picture pixel and the left button clicked there.
    Step Tap(SDL_Scancode a_nScancode);
    Step Hold(SDL_Scancode a_nScancode, int32_t a_nTicks);
    Step ClickAt(int a_nX, int a_nY, int a_nButton = SDL_BUTTON_LEFT);
    // The pointer moved to a picture pixel, no button: the game's drawn pointer stays where the
    // last test of the program left it until then.
    Step MoveTo(int a_nX, int a_nY);
    // The pointer moved to a picture pixel and a button held there for a_nTicks.
    Step PressAt(int a_nX, int a_nY, int32_t a_nTicks, int a_nButton = SDL_BUTTON_LEFT);
    // A click on the middle of where the window answers the pointer, searched on the screen; it
    // waits while there is no window or it answers nowhere.
    Step Click(const std::function<QXWindow*()>& a_GetWindow);
    // The middle of the points the window answers on the screen; false where it answers nowhere.
    static bool FindMiddle(const QXWindow* a_pWindow, int* a_pX, int* a_pY);

    // A key put down or up within a step of the script's own; nothing is pushed when the key
    // already is so.
    void SetKey(SDL_Scancode a_nScancode, bool a_bDown);
    // A tap or a click as a fast hand or a touchpad gives it: down and up pushed together, so that
    // the game takes both in one look at its input (the pointer first moved to the picture pixel).
    void TapNow(SDL_Scancode a_nScancode);
    void ClickNow(int a_nX, int a_nY, int a_nButton = SDL_BUTTON_LEFT);

private:
    struct Entry {
        std::string strName;
        int32_t nTicks;
        Step Run;
    };
    std::vector<Entry> m_Steps;
    size_t m_nStep = 0;
    int32_t m_nStepTick = 0;
    std::string m_strFailed;
    bool m_bClosed = false;
    std::vector<SDL_Scancode> m_HeldKeys;
};

// The registered job of type T, or null: how a script sees which mode runs.
template <class T>
T* FindRunningJob()
{
    for (int32_t i = 0; i < g_JobManager.GetJobCount(); ++i) {
        if (T* pJob = dynamic_cast<T*>(g_JobManager.GetJobAt(i)))
            return pJob;
    }
    return nullptr;
}
