/*
 * Turns runs of a field or battle into one string that says what went wrong, empty when nothing
 * did. The helpers queue steps on a ScriptedPlayer, RunField and RunBattle run a mode with that
 * player beside it, and RunFrames ticks both until the dealer is finished. The steps run later,
 * inside those ticks, so their state is kept in shared pointers or mutable captures. ForkedCases
 * runs such a play in a child process and gets its string back through a pipe as text closed by a
 * newline. Trouble notes and the tick check are globals, so a child changes only its own copies.
 */
#include "tests/QXAlpha/Battle/Demo/DemoPlay.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Battle/Demo/BattleDemoSupport.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

std::string g_strTrouble;
// Empty means no check. RunBattle wraps it for the length of one battle and then puts the former
// one back.
std::function<void()> g_EachTick;

// The pipe a forked case reports on.
int s_nReportFd = -1;

// The closing newline marks a report as whole: WaitForAny takes output without it as no report.
void Report(std::string a_strReport)
{
    // Newlines inside the text become spaces, so a report cut short cannot end in one and pass for
    // a whole one.
    for (char& c : a_strReport)
        c = c == '\n' ? ' ' : c;
    a_strReport += '\n';
    [[maybe_unused]] const ssize_t nWritten = ::write(s_nReportFd, a_strReport.data(), a_strReport.size());
}

// A forked case that the game ends (its critical error) reports the boxes it showed, the last (the
// one that ended it) first, and what its script had noted, then is gone at once: what the forked
// process would tear down at its exit is the other process's.
void ReportExit()
{
    std::string strReport = "the game ended";
    const std::vector<TRecordedBox>& rBoxes = RecordedBoxes();
    // Boxes A and then B give "the game ended: B; after: A".
    for (auto it = rBoxes.rbegin(); it != rBoxes.rend(); ++it)
        strReport += (it == rBoxes.rbegin() ? ": " : "; after: ") + it->strText;
    if (!g_strTrouble.empty())
        strReport += "; noted before: " + g_strTrouble;
    Report(strReport);
    // Leaves without the remaining exit handlers and static destructors. The status is 0 even
    // here, so the parent learns of the failure from the text alone.
    std::_Exit(0);
}

}  // namespace

void RunFrames(QXDealer* a_pDealer)
{
    while (a_pDealer->IsFinished() == 0) {
        ORVClearRender();
        g_JobManager.Update();
        // An empty std::function throws when called. The check runs after the jobs' tick and
        // before the after-frame step, so it sees what this tick's jobs left.
        if (g_EachTick)
            g_EachTick();
        a_pDealer->AfterFrame();
        // A closed window leaves the loop with the dealer unfinished; callers tell this from a
        // full run by asking the player whether its script is done.
        if (PumpMessages() == 0)
            break;
    }
}

void SetEachTick(std::function<void()> a_Check)
{
    g_EachTick = std::move(a_Check);
}

NextJob TakeNextJob()
{
    // With no job waiting, the defaults go back: job 0 and a null parameter. The parameter is a
    // raw pointer, which EditedSaveTest puts into a unique_ptr of the type that the field's job
    // takes.
    NextJob next;
    if (g_JobManager.HasNextJob())
        g_JobManager.TakeNextJob(&next.nJob, &next.nValue, &next.pParam);
    return next;
}

QXFldDealer* RunningField()
{
    QXField* pField = FindRunningJob<QXField>();
    return pField != nullptr ? pField->GetDealer() : nullptr;
}

// Needs a running battle with a current actor. The search starts at slot 1, so an ability held
// only in slot 0 gives -1.
int32_t AbilitySlotOf(int32_t a_nAbility)
{
    const QXBChr* pMember = RunningBattle()->GetCurActor();
    for (int32_t nSlot = 1; nSlot < MAX_CHAR_ABILITY_SLOT; ++nSlot) {
        if (pMember->GetAbility(nSlot) == a_nAbility)
            return nSlot;
    }
    return -1;
}

void NoteTrouble(const std::string& a_strTrouble)
{
    // Later notes are dropped, since they may only follow from the first.
    if (g_strTrouble.empty())
        g_strTrouble = a_strTrouble;
}

const std::string& GetTrouble()
{
    return g_strTrouble;
}

// Empty actor places are passed over and the dead stay dead; only living actors off the party's
// side are filled up.
void HealEnemies()
{
    QXBtlDealer* pDealer = RunningBattle();
    for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
        QXBChr* pChr = pDealer->FindActor(i);
        if (pChr != nullptr && !pChr->IsPartySide() && pChr->IsAlive())
            pChr->SetHP(pChr->GetMaxHP());
    }
}

// Only queues the steps of the turn; nothing is played during the call. The steps hold a_rPlayer
// by reference, so the player must outlive them.
void PlayMembersTurn(ScriptedPlayer& a_rPlayer, int a_nTurn, SDL_Scancode a_nLastKey, int a_nElementKeys,
                     bool a_bRaiseFirst)
{
    const std::string strTurn = "turn " + std::to_string(a_nTurn) + ": ";
    a_rPlayer.Then(strTurn + "a member's turn waits for the player", 1500, [] { return MemberAwaitsInput(); });
    // Each press of 6 or 7 down one tick, up the next, and the member waiting again.
    for (int i = 0; i < a_nElementKeys; ++i) {
        // With a_bRaiseFirst the presses go 6, 7, 6; without it 7, 6, 7.
        const bool bRaise = (i % 2 == 0) == a_bRaiseFirst;
        a_rPlayer.Then(strTurn + (bRaise ? "6 raises" : "7 lowers") + " the element values", 2,
                       a_rPlayer.Tap(bRaise ? SDL_SCANCODE_6 : SDL_SCANCODE_7));
        a_rPlayer.Then(strTurn + "the member waits again", 60, [] { return MemberAwaitsInput(); });
    }
    // -1 means the combo has not begun. The counter is shared because the step outlives this call
    // and copies of it must count together.
    auto nTick = std::make_shared<int>(-1);
    auto bGauge = std::make_shared<bool>(false);
    a_rPlayer.Then(strTurn + "a combo", 600, [&a_rPlayer, nTick, bGauge] {
        QXBtlDealer* pDealer = RunningBattle();
        if (*nTick == -1 && pDealer->GetCurActor()->GetFirstAbility() == -1)
            return true;  // a member without an ability has nothing to carry out
        if (*nTick == -1) {
            HealEnemies();
            // With a full gauge the first ability opens the gauge's keys instead of a combo.
            *bGauge = pDealer->IsTargetingReady() != 0 && pDealer->IsApocalypseReady();
        }
        // The first tick gives t = 0, and the choice between gauge and combo made just before
        // holds for the whole step.
        const int t = ++*nTick;
        if (*bGauge) {
            // The keys a press every four ticks while the gauge's window is open (a retry opens it
            // again).
            if (t % 4 == 0 && (t == 0 || pDealer->IsApocalypseActive() != 0))
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, true);
            if (t % 4 == 1)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, false);
            // The first ticks are not judged, because a member still waiting before the act begins
            // would look like one waiting after it.
            return t > 2 && pDealer->GetState() != QXBS_ACT && MemberAwaitsInput();
        }
        // With a beat of 10, space goes down at ticks 0, 10 and 20 and up at 1, 11 and 21.
        for (const int nPress : {0, kDemoBeat, 2 * kDemoBeat}) {
            if (t == nPress)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, true);
            if (t == nPress + 1)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, false);
        }
        if (t <= 2 * kDemoBeat + 1)
            return false;
        // Looked at once, at tick 22: the third press, index 2, must be recorded at time 20. A
        // miss is noted and the turn goes on, so the case still fails through GetTrouble's text
        // while later steps are played too.
        if (t == 2 * kDemoBeat + 2 && pDealer->GetComboTime(2) != 2 * kDemoBeat)
            NoteTrouble("the combo's third press did not land");
        return pDealer->GetState() != QXBS_ACT && MemberAwaitsInput();
    });
    for (const int32_t nAbility : {datagen::DEMO_ABILITY_BLAST, datagen::DEMO_ABILITY_MEND}) {
        const std::string strAbility = strTurn + (nAbility == datagen::DEMO_ABILITY_BLAST ? "Blast" : "Mend");
        // These four outlive the call with the step. nStep is also read by the step after it, to
        // learn whether the ability was used at all.
        auto nSlot = std::make_shared<int32_t>(-1);
        auto nStep = std::make_shared<int>(0);
        auto nKey = std::make_shared<SDL_Scancode>(SDL_SCANCODE_UNKNOWN);
        auto nWait = std::make_shared<int>(0);
        // The command list, its abilities entry, the ability's row, its marks ready, the act: each
        // key down one tick and up the next, and looked at again two ticks later.
        a_rPlayer.Then(strAbility + " is chosen", 300, [&a_rPlayer, nAbility, nSlot, nStep, nKey, nWait] {
            // A key pressed on tick 0 is released on tick 1, ticks 2 and 3 only count nWait down,
            // and the menu is read again on tick 4.
            const auto press = [&](SDL_Scancode a_nKey) {
                a_rPlayer.SetKey(a_nKey, true);
                *nKey = a_nKey;
                *nWait = 3;
            };
            if (*nKey != SDL_SCANCODE_UNKNOWN) {
                a_rPlayer.SetKey(*nKey, false);
                *nKey = SDL_SCANCODE_UNKNOWN;
                // The step ends on the release of the last press, not on the press itself, so
                // space is up when the next step begins.
                return *nStep == 4;
            }
            if (*nWait > 0 && --*nWait > 0)
                return false;
            // Each state reads the menu before it presses, so a list that opens late delays the
            // script instead of getting a wrong key. State 4 never comes here: its release has
            // already ended the step.
            switch (*nStep) {
            case 0:
                *nSlot = AbilitySlotOf(nAbility);
                // The member does not have it, or its row is dimmed: the member cannot pay for it.
                if (*nSlot == -1 || !RunningBattle()->CanAfford(nAbility))
                    return true;
                // Done before each ability too, as the combo or the ability before it may have
                // worn the enemies down.
                HealEnemies();
                press(SDL_SCANCODE_LCTRL);
                *nStep = 1;
                return false;
            case 1:
                if (MenuMode() != QXBMENU_COMMAND)
                    return false;
                // Moves down one row per press until the abilities entry is selected, then takes
                // it; which key was pressed tells whether to go on to the next state.
                press(SelectedRow(QXBMENU_COMMAND) != QXBM_KEY_ABILITY ? SDL_SCANCODE_DOWN : SDL_SCANCODE_SPACE);
                if (*nKey == SDL_SCANCODE_SPACE)
                    *nStep = 2;
                return false;
            case 2:
                if (MenuMode() != QXBMENU_ABILITY)
                    return false;
                // The ability's row is the list's first row number plus the slot found in state 0.
                press(SelectedRow(QXBMENU_ABILITY) != QXBM_ABILITY_ROW + *nSlot ? SDL_SCANCODE_DOWN
                                                                                : SDL_SCANCODE_SPACE);
                if (*nKey == SDL_SCANCODE_SPACE)
                    *nStep = 3;
                return false;
            default: {
                QXBtlDealer* pDealer = RunningBattle();
                // Space is pressed only when the command taken is this ability and its targeting
                // is ready; until then the step looks again each tick.
                if (!MemberAwaitsInput() || pDealer->GetCommand().Key != nAbility || pDealer->IsTargetingReady() == 0)
                    return false;
                press(SDL_SCANCODE_SPACE);
                *nStep = 4;
                return false;
            }
            }
        });
        // Remembers that the act was seen to begin. Without it, the member still waiting just
        // after the key press would count as the act's end.
        auto bActing = std::make_shared<bool>(false);
        a_rPlayer.Then(strAbility + " is carried out", 600, [nStep, bActing] {
            // The ability was missing or could not be paid for, so there is no act to wait for.
            if (*nStep != 4)
                return true;
            *bActing = *bActing || RunningBattle()->GetState() == QXBS_ACT;
            return *bActing && MemberAwaitsInput();
        });
    }
    a_rPlayer.Then(strTurn + "the turn ends", 2, a_rPlayer.Tap(a_nLastKey));
}

void FinishVictory(ScriptedPlayer& a_rPlayer, bool a_bSkip)
{
    a_rPlayer.Then("the victory's script plays and the battle ends", 3000, [&a_rPlayer, a_bSkip, n = 0]() mutable {
        QXBtlDealer* pDealer = RunningBattle();
        // n counts only once the result is 1, so space is never pressed before the victory. When
        // skipping, it is up on odd counts and down on even ones, a fresh press every second tick.
        // A key left down at the end is released by RunMode.
        a_rPlayer.SetKey(SDL_SCANCODE_SPACE, a_bSkip && pDealer->GetBattleResult() == 1 && ++n % 2 == 0);
        return pDealer->IsFinished() != 0;
    });
}

std::string RunField(const std::string& a_strStage, int32_t a_nField, std::unique_ptr<QXFieldParam> a_pParam,
                     const std::function<void(ScriptedPlayer&)>& a_Script)
{
    ScriptedPlayer player;
    // The script only fills the player, so it must run before the mode starts ticking.
    a_Script(player);
    RunMode<QXField>(player, a_nField, std::move(a_pParam));
    // Stricter than RunBattle: a field that ends before its script is done counts as trouble,
    // whatever ended it.
    return player.IsDone() ? std::string() : a_strStage + ": the step \"" + player.GetFailedStep() + "\" did not end";
}

std::string RunBattle(const std::string& a_strStage, int32_t a_nFromField, const ORVVector3& a_vAt,
                      const ORVVector3& a_vFacing, const std::function<void(ScriptedPlayer&)>& a_Script,
                      int32_t* a_pResult)
{
    ScriptedPlayer player;
    a_Script(player);
    auto pParam = std::make_unique<QXBattleParam>();
    pParam->nType = QXBPT_FIELD;
    pParam->MapID = datagen::DEMO_ROOM_MAP;
    pParam->nMonsterGroup = datagen::DEMO_MONSTER_GROUP;
    pParam->nFromField = a_nFromField;
    pParam->vPosition = a_vAt;
    pParam->vDirection = a_vFacing;
    // The battle's result as it last stood, seen after each tick beside the check already set.
    int32_t nResult = 0;
    // The former check is copied, as the wrapper calls it and it must be set again afterwards.
    const std::function<void()> eachTick = g_EachTick;
    g_EachTick = [&nResult, eachTick] {
        // The battle lives inside RunMode and is gone when that returns, so its result is sampled
        // each tick while it can still be asked.
        if (const QXBtlDealer* pDealer = RunningBattle())
            nResult = pDealer->GetBattleResult();
        if (eachTick)
            eachTick();
    };
    try {
        RunMode<QXBattle>(player, datagen::DEMO_BATTLE_STAGE, std::move(pParam));
    } catch (...) {
        // The wrapper refers to the local nResult, so it must not stay set once this function is
        // left, by an exception either.
        g_EachTick = eachTick;
        throw;
    }
    g_EachTick = eachTick;
    if (a_pResult != nullptr)
        *a_pResult = nResult;
    // A step that failed by itself is named here. An unfinished script without a failed step means
    // that the battle ended first, which is judged below.
    if (player.IsDone() || !player.GetFailedStep().empty())
        return player.IsDone() ? std::string()
                               : a_strStage + ": the step \"" + player.GetFailedStep() + "\" did not end";
    // Ended before the script's end: members strong enough win before its last turn and the battle
    // ends for the field, or the party was beaten and the game is over. Anything else is no end.
    const int32_t nNext = g_JobManager.HasNextJob() ? g_JobManager.GetNextJobID() : -1;
    // Job 31 is the field. The next job is only looked at, not taken, so the caller can still
    // fetch it with TakeNextJob.
    if ((nResult == 1 && nNext == 31) || (nResult == 2 && nNext != 31 && nNext != -1))
        return {};
    return a_strStage + ": the battle ended before the script's end, its result " + std::to_string(nResult) +
           ", the next job " + std::to_string(nNext);
}

// a_rAt and a_rFacing are written while the script runs, so they must outlive it and hold the
// place only after RunField has returned.
void LeaveFieldForBattle(ScriptedPlayer& a_rPlayer, ORVVector3& a_rAt, ORVVector3& a_rFacing)
{
    a_rPlayer.Then("the field is left for a battle", 120, [&a_rAt, &a_rFacing] {
        QXFldDealer* pDealer = RunningField();
        // Mode 7 is the field's way out, once it has been asked to end.
        if (pDealer->GetMode() != 7) {
            // Read before Exit is called, and no longer touched once mode 7 is reached, so the
            // place is that of the player before the field closes.
            a_rAt = pDealer->GetPlayActor()->GetLocation();
            a_rFacing = pDealer->GetPlayActor()->GetDirection();
            pDealer->Exit();
        }
        return pDealer->IsFinished() != 0;
    });
}

void FreeTP(ScriptedPlayer& a_rPlayer)
{
    // 8 down one tick and up the next, once: each release turns the key's toggle over.
    a_rPlayer.Then("a member's turn waits for 8", 1500, [] { return MemberAwaitsInput(); });
    a_rPlayer.Then("8 is pressed", 2, a_rPlayer.Tap(SDL_SCANCODE_8));
    a_rPlayer.Then("8: acts cost no TP", 10, [] { return RunningBattle()->IsFreeTP() != 0; });
}

// The field runs for ten ticks with a default parameter, then slot 0 is read. The checks are
// EXPECTs, so after a failure the bytes still come back and the caller must check them, as
// EditedSaveTest does with the size.
std::vector<uint8_t> NewGamesSave()
{
    const std::string strTrouble =
        RunField("a new game", datagen::DEMO_FIELD, std::make_unique<QXFieldParam>(), [](ScriptedPlayer& a_rPlayer) {
            a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
        });
    EXPECT_EQ(strTrouble, "");
    EXPECT_EQ(QXSaveFile::Check(0, nullptr), QXSAVE_GOOD);
    return ReadFileBytes(QXSaveFile::GetPath(0));
}

// The last four bytes hold the CRC of all bytes before them, so call this after the last edit. The
// buffer must hold at least four bytes, or the length wraps round.
void FixSaveCrc(std::vector<uint8_t>& a_rBytes)
{
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, a_rBytes.data(), a_rBytes.size() - 4);
    std::memcpy(a_rBytes.data() + a_rBytes.size() - 4, &uCrc, 4);
}

// At least one place is kept: with none, Start would wait forever for a place among no running
// cases.
ForkedCases::ForkedCases(int a_nParallel, std::chrono::seconds a_CaseTime)
    : m_nParallel(std::max(a_nParallel, 1)), m_CaseTime(a_CaseTime)
{}

// Cases still running are killed and reaped without their a_Done being called; a caller that wants
// every result calls WaitAll first.
ForkedCases::~ForkedCases()
{
    for (Forked& forked : m_Running) {
        ::kill(forked.pid, SIGKILL);
        ::close(forked.nFd);
        ::waitpid(forked.pid, nullptr, 0);
    }
}

// May run the a_Done of earlier cases before it returns, since it waits here for a free place.
void ForkedCases::Start(std::string a_strWhat, Play a_Play, std::function<void(const std::string&)> a_Done)
{
    while (static_cast<int>(m_Running.size()) >= m_nParallel)
        WaitForAny();
    int fds[2];
    if (::pipe(fds) != 0) {
        a_Done("no pipe");
        return;
    }
    // Output still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        s_nReportFd = fds[1];
        // Registered in the child only, so that an exit called by the game still sends a report
        // while the parent's own exit stays as it was.
        std::atexit(ReportExit);
        const std::string strResult = a_Play();
        // What the play returns goes before a noted trouble. With both empty, the report is a lone
        // newline, which the parent reads as success.
        Report(strResult.empty() ? g_strTrouble : strResult);
        std::fflush(nullptr);
        // Passes over ReportExit, which would otherwise add a second report, and the teardown that
        // belongs to the parent.
        std::_Exit(0);
    }
    ::close(fds[1]);
    // The parent has closed its write end by now, so its read meets the pipe's end once the child
    // is gone. The case's time runs from here.
    m_Running.push_back(
        {std::move(a_strWhat), pid, fds[0], {}, std::chrono::steady_clock::now() + m_CaseTime, std::move(a_Done)});
}

void ForkedCases::WaitAll()
{
    while (!m_Running.empty())
        WaitForAny();
}

void ForkedCases::WaitForAny()
{
    // Without a case there is no end to wait for, and front() below needs one.
    if (m_Running.empty())
        return;
    for (;;) {
        std::vector<pollfd> fds;
        // Sleeps no longer than to the nearest deadline: with cases due in 30 and 90 seconds, 30.
        // A deadline already past is clamped to 0, as a negative timeout would make poll wait
        // without limit.
        auto tFirstEnd = m_Running.front().tEnd;
        for (const Forked& forked : m_Running) {
            fds.push_back({forked.nFd, POLLIN, 0});
            tFirstEnd = std::min(tFirstEnd, forked.tEnd);
        }
        const auto nWait =
            std::chrono::duration_cast<std::chrono::milliseconds>(tFirstEnd - std::chrono::steady_clock::now()).count();
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(nWait, 0)));
        // fds[i] belongs to m_Running[i] only while nothing is erased, which is why the function
        // returns after the first case it ends.
        for (size_t i = 0; i < m_Running.size(); ++i) {
            Forked& forked = m_Running[i];
            bool bEnded = false;
            bool bHung = false;
            // Also set when the child has closed its end; the read then gives 0. Longer output
            // comes in pieces of up to 512 bytes, one per round.
            if (fds[i].revents != 0) {
                char buffer[512];
                const ssize_t n = ::read(forked.nFd, buffer, sizeof(buffer));
                if (n > 0)
                    forked.strOut.append(buffer, static_cast<size_t>(n));
                else
                    bEnded = true;
            } else if (std::chrono::steady_clock::now() >= forked.tEnd) {
                ::kill(forked.pid, SIGKILL);
                // The child has just been killed, so the waitpid below does not block on a hung
                // case.
                bEnded = bHung = true;
            }
            if (!bEnded)
                continue;
            // Moved out first, because the reference points into the vector that the erase shifts.
            Forked ended = std::move(forked);
            m_Running.erase(m_Running.begin() + static_cast<std::ptrdiff_t>(i));
            ::close(ended.nFd);
            int nStatus = 0;
            ::waitpid(ended.pid, &nStatus, 0);
            std::string strResult;
            // Asked before the signal, as a hung case was ended by our own SIGKILL and would
            // otherwise be reported as that.
            if (bHung)
                strResult = "no end within " + std::to_string(m_CaseTime.count()) + " s";
            else if (WIFSIGNALED(nStatus))
                strResult = "ended by signal " + std::to_string(WTERMSIG(nStatus));
            else if (ended.strOut.empty() || ended.strOut.back() != '\n')
                strResult = "ended with status " + std::to_string(WEXITSTATUS(nStatus)) + " and no report";
            else
                strResult = ended.strOut.substr(0, ended.strOut.size() - 1);
            // Called after the case has left the list and its process is reaped, so a_Done can
            // hand its save slot to the next case.
            ended.Done(strResult);
            return;
        }
    }
}
