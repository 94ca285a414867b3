// Playing the demo's modes headless, as the job loop runs them and a player's script drives them:
// a field or a battle registered as the job manager's job with the script ticking behind it, on
// the stepped clock, their frames never drawn; the members' turns a player plays; and cases played
// each in a process of its own, forked from the one that set the engine up, so that one that goes
// wrong cannot take the others with it.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Math/ORVVector.h"
#include "platform/win32/Win32Input.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"

struct QXFieldParam;
class QXFldDealer;

// The combo's beat in ticks (the demo's game value 35).
constexpr int32_t kDemoBeat = 10;

// The mode's frames without their drawing: ticks as the stepped clock gives them, the dealer's
// after-frame step and the message pump, until the dealer is done or the window closed.
void RunFrames(QXDealer* a_pDealer);

// A check run after every tick of RunFrames (a field's or a battle's), until set to nothing.
void SetEachTick(std::function<void()> a_Check);

// The next job the mode asked for, taken from the job manager.
struct NextJob {
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pParam = nullptr;
};
NextJob TakeNextJob();

// A mode registered as the job manager's job with the script ticking behind it; torn down however
// the run ends. The script's close and any key it left down stay with this mode.
template <class Mode, class Param>
void RunMode(ScriptedPlayer& a_rPlayer, int32_t a_nNumber, std::unique_ptr<Param> a_pParam)
{
    g_bWindowClosed = 0;
    Mode mode;
    const auto removeJob = [](QXJob* a_hJob) { g_JobManager.RemoveJob(a_hJob); };
    const std::unique_ptr<QXJob, decltype(removeJob)> hMode(g_JobManager.AddJob(33, &mode), removeJob);
    mode.Init(a_nNumber, std::move(a_pParam));
    {
        const std::unique_ptr<QXJob, decltype(removeJob)> hPlayer(g_JobManager.AddJob(33, &a_rPlayer), removeJob);
        try {
            RunFrames(mode.GetDealer());
        } catch (...) {
            mode.Term();
            throw;
        }
    }
    mode.Term();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
        SetScancodeState(i, false);
    g_bWindowClosed = 0;
}

// The field job that runs and its dealer, or null.
QXFldDealer* RunningField();

// The ability list's slot that holds the ability for the member whose turn it is, or -1.
int32_t AbilitySlotOf(int32_t a_nAbility);

// What a played case's script found wrong besides its steps: the first thing noted.
void NoteTrouble(const std::string& a_strTrouble);
const std::string& GetTrouble();

// The enemies at their full HP again, so that the acts of the members' turns never end the battle
// before the victory the script gives.
void HealEnemies();

// A member's turn: a_nElementKeys presses of 6 or 7 (raise or lower the member's element values,
// alternating from a_bRaiseFirst), then a combo of three presses on the beat with its first
// ability (or, with a full gauge, the gauge's keys), then Blast and Mend where the member has them,
// chosen from the lists as a player does, then a key ends the turn (D) or the battle (9).
void PlayMembersTurn(ScriptedPlayer& a_rPlayer, int a_nTurn, SDL_Scancode a_nLastKey, int a_nElementKeys = 0,
                     bool a_bRaiseFirst = true);

// The battle's script to the end after the last turn: the victory's script plays (skipped with
// space when a_bSkip) and the battle ends.
void FinishVictory(ScriptedPlayer& a_rPlayer, bool a_bSkip);

// A mode run with the script a_Script adds, to its end: what went wrong ("<a_strStage>: the step
// ... did not end"), empty when nothing did. Exceptions pass to the caller.
std::string RunField(const std::string& a_strStage, int32_t a_nField, std::unique_ptr<QXFieldParam> a_pParam,
                     const std::function<void(ScriptedPlayer&)>& a_Script);
// The demo's encounter battle started from field a_nFromField where the player stood at a_vAt
// facing a_vFacing, as the field's encounters start it. A battle that ends before the script does
// ends well only when it was won for the field or lost to the game's end; its result (0 none, 1
// victory, 2 game over) goes to a_pResult (may be null).
std::string RunBattle(const std::string& a_strStage, int32_t a_nFromField, const ORVVector3& a_vAt,
                      const ORVVector3& a_vFacing, const std::function<void(ScriptedPlayer&)>& a_Script,
                      int32_t* a_pResult = nullptr);
// The script's last step in a field: the field is left as an encounter leaves it, a_rAt and
// a_rFacing where the player then stood and faced, for the battle that follows.
void LeaveFieldForBattle(ScriptedPlayer& a_rPlayer, ORVVector3& a_rAt, ORVVector3& a_rFacing);
// The script's first step in a battle: 8, so that walking and acts cost no TP.
void FreeTP(ScriptedPlayer& a_rPlayer);

// The save the game writes on entering the demo's field for a new game, its automatic save: the
// file's bytes.
std::vector<uint8_t> NewGamesSave();

// The CRC of a save's bytes made right again.
void FixSaveCrc(std::vector<uint8_t>& a_rBytes);

// Cases played each in a process of its own, forked from this one, a few at a time. A case's
// function returns what went wrong, empty when nothing did; a case that the game ends (its critical
// error), that ends by a signal or that takes longer than its time reports that instead.
class ForkedCases {
public:
    using Play = std::function<std::string()>;

    // a_nParallel cases at once at most.
    ForkedCases(int a_nParallel, std::chrono::seconds a_CaseTime);
    ~ForkedCases();
    ForkedCases(const ForkedCases&) = delete;
    ForkedCases& operator=(const ForkedCases&) = delete;

    // Waits for a free place first; the result goes to a_Done in this process.
    void Start(std::string a_strWhat, Play a_Play, std::function<void(const std::string&)> a_Done);
    // Waits until one of the cases started has ended (its a_Done has run).
    void WaitForAny();
    // Waits for every case started.
    void WaitAll();

private:
    struct Forked {
        std::string strWhat;
        pid_t pid;
        int nFd;
        std::string strOut;
        std::chrono::steady_clock::time_point tEnd;
        std::function<void(const std::string&)> Done;
    };
    int m_nParallel;
    std::chrono::seconds m_CaseTime;
    std::vector<Forked> m_Running;
};
