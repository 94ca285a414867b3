#include "SystemTestWindow.h"

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32FullScreen.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Time.h"
#include "tests/support/SteppedClock.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using SystemInput = SystemWindowFixture;

struct TSample {
    int32_t nCount;
    int32_t bDown, bUp, bPressed, bReleased;
};

void ExpectSample(int32_t a_nKey, const TSample& a_Expected, int a_nSample)
{
    EXPECT_EQ(g_KeyCount[a_nKey], a_Expected.nCount) << "sample " << a_nSample;
    EXPECT_EQ(IsKeyDown(a_nKey), a_Expected.bDown) << "sample " << a_nSample;
    EXPECT_EQ(IsKeyUp(a_nKey), a_Expected.bUp) << "sample " << a_nSample;
    EXPECT_EQ(IsKeyPressed(a_nKey), a_Expected.bPressed) << "sample " << a_nSample;
    EXPECT_EQ(IsKeyReleased(a_nKey), a_Expected.bReleased) << "sample " << a_nSample;
}

// Held for three samples, released for two: 1, 2, 3, -1, 0.
const TSample kHoldAndRelease[] = {
    {1, 1, 0, 1, 0}, {2, 1, 0, 0, 0}, {3, 1, 0, 0, 0}, {-1, 0, 0, 0, 1}, {0, 0, 1, 0, 0},
};

TEST_F(SystemInput, KeyCountersFollowTheSamples)
{
    for (int nSample = 0; nSample < 5; ++nSample) {
        if (nSample == 0)
            PushKey(SDL_SCANCODE_A, true);
        if (nSample == 3)
            PushKey(SDL_SCANCODE_A, false);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
        ExpectSample('A', kHoldAndRelease[nSample], nSample);
        EXPECT_EQ(g_KeyState['A'] & 0x80, nSample < 3 ? 0x80 : 0);
        EXPECT_EQ(g_KeyCount['B'], 0);
    }
}

// Down, up, down again in consecutive samples: the second press is a press like the first.
TEST_F(SystemInput, APressInTheSampleAfterAReleaseIsAPress)
{
    const TSample expected[] = {{1, 1, 0, 1, 0}, {-1, 0, 0, 0, 1}, {1, 1, 0, 1, 0}, {2, 1, 0, 0, 0}};
    for (int nSample = 0; nSample < 4; ++nSample) {
        if (nSample != 3)
            PushKey(SDL_SCANCODE_A, nSample != 1);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
        ExpectSample('A', expected[nSample], nSample);
    }
}

TEST_F(SystemInput, MouseButtonsCountAsKeysOneAndTwo)
{
    for (int nSample = 0; nSample < 5; ++nSample) {
        if (nSample == 0)
            PushButton(SDL_BUTTON_RIGHT, true, 10, 10);
        if (nSample == 3)
            PushButton(SDL_BUTTON_RIGHT, false, 10, 10);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
        ExpectSample(VK_RBUTTON, kHoldAndRelease[nSample], nSample);
        EXPECT_EQ(g_KeyCount[VK_LBUTTON], 0);
    }
}

// A press and a release taken by one pump, as a fast click or tap delivers them: the sample after
// sees the press, the next one the release.
TEST_F(SystemInput, AClickOrTapWithinOnePumpIsSeenAsAPressThenARelease)
{
    struct TCase {
        const char* szWhat;
        int32_t nKey;
        int nButton;  // 0 for the key
    };
    const TCase cases[] = {
        {"left button", VK_LBUTTON, SDL_BUTTON_LEFT},
        {"right button", VK_RBUTTON, SDL_BUTTON_RIGHT},
        {"up arrow", VK_UP, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        for (const bool bDown : {true, false}) {
            if (c.nButton != 0)
                PushButton(c.nButton, bDown, 20, 20);
            else
                PushKey(SDL_SCANCODE_UP, bDown);
        }
        ASSERT_EQ(PumpMessages(), 1);
        EXPECT_EQ(IsAsyncKeyDown(c.nKey), 0) << "the pump's own table is up again";
        UpdateInput();
        ExpectSample(c.nKey, {1, 1, 0, 1, 0}, 0);
        UpdateInput();
        ExpectSample(c.nKey, {-1, 0, 0, 0, 1}, 1);
        UpdateInput();
        ExpectSample(c.nKey, {0, 0, 1, 0, 0}, 2);
    }
}

// Mouse buttons and the pointer taken by one pump, as a quick hand gives them: each sample that sees
// a button go down or up has the cursor where that happened, however far the pointer went after it
// in the same pump; a sample without one has the cursor where the pointer is.
TEST_F(SystemInput, ASampleSeesTheCursorWhereItsButtonWentDownOrUp)
{
    enum TKind { MOVE, DOWN, UP, KEY_TAP };
    struct TEvent {
        TKind nKind;
        int nButton;  // SDL's, for DOWN and UP
        int nX, nY;
    };
    struct TExpected {
        int32_t nLeft, nRight;  // the buttons' counters
        int nX, nY;
    };
    struct TCase {
        const char* szWhat;
        std::vector<TEvent> Events;
        std::vector<TExpected> Samples;
    };
    constexpr int L = SDL_BUTTON_LEFT;
    constexpr int R = SDL_BUTTON_RIGHT;
    const TCase cases[] = {
        {"clicked at a, then moved to b",
         {{MOVE, 0, 30, 40}, {DOWN, L, 30, 40}, {UP, L, 30, 40}, {MOVE, 0, 200, 150}},
         {{1, 0, 30, 40}, {-1, 0, 30, 40}, {0, 0, 200, 150}}},
        {"clicked where it stood, then moved twice",
         {{DOWN, L, 30, 40}, {UP, L, 30, 40}, {MOVE, 0, 90, 90}, {MOVE, 0, 5, 300}},
         {{1, 0, 30, 40}, {-1, 0, 30, 40}, {0, 0, 5, 300}}},
        {"pressed at a, moved to b and let go there",
         {{MOVE, 0, 30, 40}, {DOWN, L, 30, 40}, {MOVE, 0, 200, 150}, {UP, L, 200, 150}},
         {{1, 0, 30, 40}, {-1, 0, 200, 150}, {0, 0, 200, 150}}},
        {"pressed at a and dragged to b, still held",
         {{MOVE, 0, 30, 40}, {DOWN, L, 30, 40}, {MOVE, 0, 200, 150}},
         {{1, 0, 30, 40}, {2, 0, 200, 150}, {3, 0, 200, 150}}},
        {"clicked at a without a move",
         {{MOVE, 0, 30, 40}, {DOWN, L, 30, 40}, {UP, L, 30, 40}},
         {{1, 0, 30, 40}, {-1, 0, 30, 40}, {0, 0, 30, 40}}},
        {"right-clicked at a, then moved to b",
         {{MOVE, 0, 30, 40}, {DOWN, R, 30, 40}, {UP, R, 30, 40}, {MOVE, 0, 200, 150}},
         {{0, 1, 30, 40}, {0, -1, 30, 40}, {0, 0, 200, 150}}},
        {"left pressed at a, right at b, then moved to c: the last change's place",
         {{DOWN, L, 30, 40}, {MOVE, 0, 60, 70}, {DOWN, R, 60, 70}, {MOVE, 0, 200, 150}},
         {{1, 1, 60, 70}, {2, 2, 200, 150}, {3, 3, 200, 150}}},
        {"a key tapped at a, then moved to b",
         {{MOVE, 0, 30, 40}, {KEY_TAP, 0, 0, 0}, {MOVE, 0, 200, 150}},
         {{0, 0, 200, 150}, {0, 0, 200, 150}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        for (const TEvent& event : c.Events) {
            switch (event.nKind) {
            case MOVE:
                PushMotion(event.nX, event.nY);
                break;
            case DOWN:
            case UP:
                PushButton(event.nButton, event.nKind == DOWN, event.nX, event.nY);
                break;
            case KEY_TAP:
                PushKey(SDL_SCANCODE_SPACE, true);
                PushKey(SDL_SCANCODE_SPACE, false);
                break;
            }
        }
        ASSERT_EQ(PumpMessages(), 1);
        for (size_t i = 0; i < c.Samples.size(); ++i) {
            const TExpected& expected = c.Samples[i];
            UpdateInput();
            EXPECT_EQ(g_KeyCount[VK_LBUTTON], expected.nLeft) << "sample " << i;
            EXPECT_EQ(g_KeyCount[VK_RBUTTON], expected.nRight) << "sample " << i;
            EXPECT_EQ(GetCursorPosition().x, expected.nX) << "sample " << i;
            EXPECT_EQ(GetCursorPosition().y, expected.nY) << "sample " << i;
        }
        // Everything up and forgotten before the next case.
        for (const int nButton : {L, R})
            PushButton(nButton, false, 0, 0);
        PushKey(SDL_SCANCODE_SPACE, false);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
        UpdateInput();
    }
}

// Whatever the hand does between samples, moves and both buttons in any order: a sample in which a
// button is seen to go down or up has the cursor where a change of that button to that state came
// (the last one the sample took, of either button), and any other sample has it where the pointer
// is. Each event comes at a place of its own, so the cursor names the event it was taken from.
TEST_F(SystemInput, EverySampleSeesTheCursorWhereItsLastButtonChangeCame)
{
    struct TEvent {
        int nButton;  // 0 for a move
        bool bDown;
    };
    const auto place = [](size_t a_nEvent) {
        return POINT{static_cast<LONG>(10 + a_nEvent % 60 * 10), static_cast<LONG>(10 + a_nEvent / 60 % 45 * 10)};
    };
    for (const uint32_t nSeed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        std::mt19937 random(nSeed);
        std::vector<TEvent> events;
        std::vector<POINT> points;
        bool bDown[2] = {false, false};  // left, right, as the hand holds them
        // The event of a place, -1 for none.
        const auto eventAt = [&](POINT a_Point) {
            for (size_t i = 0; i < points.size(); ++i)
                if (points[i].x == a_Point.x && points[i].y == a_Point.y)
                    return static_cast<int>(i);
            return -1;
        };
        const auto push = [&](const TEvent& a_Event) {
            const POINT point = place(events.size());
            if (a_Event.nButton == 0)
                PushMotion(point.x, point.y);
            else
                PushButton(a_Event.nButton, a_Event.bDown, point.x, point.y);
            events.push_back(a_Event);
            points.push_back(point);
        };
        const auto check = [&](int a_nRound) {
            UpdateInput();
            const int32_t nCount[2] = {g_KeyCount[VK_LBUTTON], g_KeyCount[VK_RBUTTON]};
            const bool bChanged = nCount[0] == 1 || nCount[0] == -1 || nCount[1] == 1 || nCount[1] == -1;
            const int nEvent = eventAt(GetCursorPosition());
            ASSERT_NE(nEvent, -1) << "round " << a_nRound;
            if (!bChanged) {
                EXPECT_EQ(nEvent, static_cast<int>(events.size()) - 1) << "round " << a_nRound;
                return;
            }
            const TEvent& event = events[static_cast<size_t>(nEvent)];
            ASSERT_NE(event.nButton, 0) << "round " << a_nRound << ": the cursor of a move, event " << nEvent;
            const int32_t nSeen = nCount[event.nButton == SDL_BUTTON_LEFT ? 0 : 1];
            EXPECT_EQ(nSeen, event.bDown ? 1 : -1) << "round " << a_nRound << ", event " << nEvent;
        };
        for (int nRound = 0; nRound < 60; ++nRound) {
            const int nEvents = std::uniform_int_distribution<int>(1, 5)(random);
            for (int i = 0; i < nEvents; ++i) {
                const int nKind = std::uniform_int_distribution<int>(0, 2)(random);
                if (nKind == 0) {
                    push({0, false});
                } else {
                    bDown[nKind - 1] = !bDown[nKind - 1];
                    push({nKind == 1 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, bDown[nKind - 1]});
                }
            }
            ASSERT_EQ(PumpMessages(), 1);
            const int nSamples = std::uniform_int_distribution<int>(1, 2)(random);
            for (int i = 0; i < nSamples; ++i)
                check(nRound);
        }
        // Both let go, and everything taken, before the next seed.
        for (int i = 0; i < 2; ++i) {
            if (bDown[i])
                push({i == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, false});
        }
        ASSERT_EQ(PumpMessages(), 1);
        for (int i = 0; i < 4; ++i)
            UpdateInput();
    }
}

// The game's clock, set by the test; starts far from the real clock's reading, so that whatever
// earlier tests left queued is long past.
struct TInputClock {
    static inline uint32_t s_dwNow = 0;
    static uint64_t Read() { return s_dwNow; }
};

// A job that samples the input each tick, as the modes do, and notes one key (the up arrow unless
// told): down or not, and pressed in that sample.
class SamplingJob : public QXJob {
public:
    explicit SamplingJob(int32_t a_nKey = VK_UP) : m_nKey(a_nKey) {}
    void Tick() override
    {
        UpdateInput();
        m_Down.push_back(IsKeyDown(m_nKey));
        m_Pressed.push_back(IsKeyPressed(m_nKey));
    }
    int32_t m_nKey;
    std::vector<int32_t> m_Down;
    std::vector<int32_t> m_Pressed;
};

// Keeps a job registered with the game's manager while it lives, so that an assertion leaving the
// test early leaves no job behind to be ticked after it is gone.
class TRegisteredJob {
public:
    explicit TRegisteredJob(QXJob* a_pJob) : m_hJob(g_JobManager.AddJob(33, a_pJob)) {}
    ~TRegisteredJob() { g_JobManager.RemoveJob(m_hJob); }
    TRegisteredJob(const TRegisteredJob&) = delete;
    TRegisteredJob& operator=(const TRegisteredJob&) = delete;

private:
    QXJob* m_hJob;
};

// A frame that runs five catch-up ticks: each sees the keys as they were at the moment its
// interval was complete, not as the frame found them.
TEST_F(SystemInput, CatchUpTicksSeeTheKeysOfTheMomentTheyStandFor)
{
    struct TCase {
        const char* szWhat;
        uint32_t dwDown, dwUp;  // after the last update; 0 = not at all
        uint32_t dwFrame;       // the frame's length
        std::vector<int32_t> Down;
    };
    // Ticks of a 165 ms frame stand for 33, 66, 99, 132 and 165 ms; of a 400 ms frame, for the last
    // five intervals: 268, 301, 334, 367, 400 ms.
    const TCase cases[] = {
        {"held from 70", 70, 0, 165, {0, 0, 1, 1, 1}},
        {"tapped from 70 to 90", 70, 90, 165, {0, 0, 1, 0, 0}},
        {"held from 40 to 120", 40, 120, 165, {0, 1, 1, 0, 0}},
        {"tapped within one instant at 100", 100, 100, 165, {0, 0, 0, 1, 0}},
        {"held from 320 in a frame of dropped backlog", 320, 0, 400, {0, 0, 1, 1, 1}},
    };
    const int32_t bFreeRun = g_bFreeRun;
    g_bFreeRun = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        const uint32_t dwStart = timeGetTime() + 1000000;
        TInputClock::s_dwNow = dwStart;
        SetClockSource(&TInputClock::Read);
        UpdateInput();
        SamplingJob job;
        QXJob* const hJob = g_JobManager.AddJob(33, &job);
        SetScancodeState(SDL_SCANCODE_UP, true, dwStart + c.dwDown);
        if (c.dwUp != 0)
            SetScancodeState(SDL_SCANCODE_UP, false, dwStart + c.dwUp);
        TInputClock::s_dwNow = dwStart + c.dwFrame;
        g_JobManager.Update();
        g_JobManager.RemoveJob(hJob);
        EXPECT_EQ(job.m_Down, c.Down);
        SetScancodeState(SDL_SCANCODE_UP, false, dwStart + c.dwFrame);
        UpdateInput();
        SetClockSource(nullptr);
    }
    g_bFreeRun = bFreeRun;
}

// A frame that stalled: the game's clock has gone on by the stall when the pump takes the events
// that came meanwhile, each stamped when it came; one update then runs the catch-up ticks.
class StalledFrameInput : public SystemWindowFixture {
protected:
    void SetUp() override
    {
        SystemWindowFixture::SetUp();
        m_bFreeRun = g_bFreeRun;
        g_bFreeRun = 1;
        m_dwStart = timeGetTime() + 1000000;
        TInputClock::s_dwNow = m_dwStart;
        SetClockSource(&TInputClock::Read);
        UpdateInput();
    }
    void TearDown() override
    {
        // Every key and button up, taken by the samples, before the real clock comes back.
        for (const SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_SPACE})
            SetScancodeState(nKey, false, TInputClock::s_dwNow);
        SetMouseButtonState(SDL_BUTTON_LEFT, false, TInputClock::s_dwNow);
        UpdateInput();
        UpdateInput();
        SetClockSource(nullptr);
        g_bFreeRun = m_bFreeRun;
        SystemWindowFixture::TearDown();
    }
    // Runs one update a_dwStall after the last, the pump having taken what a_Push queued.
    void RunStalledFrame(SamplingJob* a_pJob, uint32_t a_dwStall, const std::function<void()>& a_Push)
    {
        QXJob* const hJob = g_JobManager.AddJob(33, a_pJob);
        TInputClock::s_dwNow = m_dwStart + a_dwStall;
        a_Push();
        ASSERT_EQ(PumpMessages(), 1);
        g_JobManager.Update();
        g_JobManager.RemoveJob(hJob);
    }
    int32_t m_bFreeRun = 0;
    uint32_t m_dwStart = 0;
};

// A frame stalls 800 ms; its five catch-up ticks stand for 668 to 800 ms. A tap made early in the
// stall is more than half a second old at the first of them: it is over, taken whole, and no tick
// sees it. One made late in the stall is played to the ticks as a press, then a release.
TEST_F(StalledFrameInput, ATapOlderThanHalfASecondWhenFirstSampledIsTakenWhole)
{
    struct TCase {
        const char* szWhat;
        int nButton;                  // 0 for the up arrow
        uint32_t dwDownAge, dwUpAge;  // before the pump
        std::vector<int32_t> Down;
    };
    const TCase cases[] = {
        {"a key tapped 780 ms before the pump", 0, 780, 760, {0, 0, 0, 0, 0}},
        {"a click 780 ms before the pump", SDL_BUTTON_LEFT, 780, 760, {0, 0, 0, 0, 0}},
        {"a key tapped 250 ms before the pump", 0, 250, 230, {1, 0, 0, 0, 0}},
        {"a click 250 ms before the pump", SDL_BUTTON_LEFT, 250, 230, {1, 0, 0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SamplingJob job(c.nButton != 0 ? VK_LBUTTON : VK_UP);
        RunStalledFrame(&job, 800, [&] {
            for (const bool bDown : {true, false}) {
                const uint32_t dwAge = bDown ? c.dwDownAge : c.dwUpAge;
                if (c.nButton != 0)
                    PushButton(c.nButton, bDown, 20, 20, 1, dwAge);
                else
                    PushKey(SDL_SCANCODE_UP, bDown, dwAge);
            }
        });
        EXPECT_EQ(job.m_Down, c.Down);
        EXPECT_EQ(job.m_Pressed, c.Down);
        m_dwStart = TInputClock::s_dwNow;
    }
}

// A frame of 400 ms runs ticks that stand for 268, 301, 334, 367 and 400 ms. A key that went down
// 300 ms before the pump took it was down for all of them, pressed at the first; one that went
// down one interval before, at 367 ms, only for the last two.
TEST_F(StalledFrameInput, AnEventCountsFromItsStampBeforeThePump)
{
    struct TCase {
        const char* szWhat;
        int nButton;  // 0 for space
        uint32_t dwAge;
        std::vector<int32_t> Down, Pressed;
    };
    const TCase cases[] = {
        {"a key 300 ms before", 0, 300, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0}},
        {"a button 300 ms before", SDL_BUTTON_LEFT, 300, {1, 1, 1, 1, 1}, {1, 0, 0, 0, 0}},
        {"a key 33 ms before", 0, 33, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 0}},
        {"a button 33 ms before", SDL_BUTTON_LEFT, 33, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SamplingJob job(c.nButton != 0 ? VK_LBUTTON : VK_SPACE);
        RunStalledFrame(&job, 400, [&] {
            if (c.nButton != 0)
                PushButton(c.nButton, true, 20, 20, 1, c.dwAge);
            else
                PushKey(SDL_SCANCODE_SPACE, true, c.dwAge);
        });
        EXPECT_EQ(job.m_Down, c.Down);
        EXPECT_EQ(job.m_Pressed, c.Pressed);
        // Up again before the next case.
        SetScancodeState(SDL_SCANCODE_SPACE, false, TInputClock::s_dwNow);
        SetMouseButtonState(SDL_BUTTON_LEFT, false, TInputClock::s_dwNow);
        UpdateInput();
        m_dwStart = TInputClock::s_dwNow;
    }
}

// A stepped clock ticks each job once a frame, however long the frame took, and each tick sees all
// that came before it.
TEST_F(SystemInput, ASteppedClockTicksOnceAFrameAndTheTickSeesAllThatCame)
{
    const uint32_t dwStart = timeGetTime() + 1000000;
    TInputClock::s_dwNow = dwStart;
    SetClockSource(&TInputClock::Read);
    UpdateInput();
    SamplingJob job;
    QXJob* const hJob = g_JobManager.AddJob(33, &job);
    {
        const SteppedClock stepped;
        const int32_t bFreeRun = g_bFreeRun;
        g_bFreeRun = 0;  // a paced clock would wait here for ever: the test clock stands still
        g_JobManager.Update();
        SetScancodeState(SDL_SCANCODE_UP, true, dwStart);
        TInputClock::s_dwNow = dwStart + 500;
        g_JobManager.Update();
        g_JobManager.Update();
        g_bFreeRun = bFreeRun;
    }
    g_JobManager.RemoveJob(hJob);
    EXPECT_EQ(job.m_Down, (std::vector<int32_t>{0, 1, 1}));
    SetScancodeState(SDL_SCANCODE_UP, false, timeGetTime());
    UpdateInput();
    SetClockSource(nullptr);
}

// Under the stepped clock the game's time goes on only by ticks: whatever the pump took came since
// the last tick, however long it waited in the queue, so a tap that waited out a stalled frame is
// still a tap, not one more than half a second old and taken whole.
TEST_F(SystemInput, UnderASteppedClockWhatThePumpTookCameSinceTheLastTick)
{
    SamplingJob job;
    const TRegisteredJob registered(&job);
    const SteppedClock stepped;
    g_JobManager.Update();
    PushKey(SDL_SCANCODE_UP, true, 800);
    PushKey(SDL_SCANCODE_UP, false, 780);
    ASSERT_EQ(PumpMessages(), 1);
    g_JobManager.Update();
    g_JobManager.Update();
    EXPECT_EQ(job.m_Down, (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(job.m_Pressed, (std::vector<int32_t>{0, 1, 0}));
}

TEST_F(SystemInput, AsyncStateIsTheStateNowNotTheSample)
{
    PushKey(SDL_SCANCODE_SPACE, true);
    ASSERT_EQ(PumpMessages(), 1);
    EXPECT_EQ(IsAsyncKeyDown(VK_SPACE), 1);
    EXPECT_EQ(IsAsyncKeyUp(VK_SPACE), 0);
    EXPECT_EQ(IsKeyDown(VK_SPACE), 0) << "not sampled yet";
    PushKey(SDL_SCANCODE_SPACE, false);
    ASSERT_EQ(PumpMessages(), 1);
    EXPECT_EQ(IsAsyncKeyDown(VK_SPACE), 0);
    EXPECT_EQ(IsAsyncKeyUp(VK_SPACE), 1);
}

TEST_F(SystemInput, KeysOutsideTheTableAreRefused)
{
    EXPECT_THROW(IsKeyDown(256), AssertionFailedException);
    EXPECT_THROW(IsKeyPressed(-1), AssertionFailedException);
}

TEST_F(SystemInput, CursorIsSampledInClientPixels)
{
    PushMotion(100, 50);
    ASSERT_EQ(PumpMessages(), 1);
    UpdateInput();
    PushMotion(130, 70);
    ASSERT_EQ(PumpMessages(), 1);
    UpdateInput();
    EXPECT_EQ(GetCursorPosition().x, 130);
    EXPECT_EQ(GetCursorPosition().y, 70);
    EXPECT_EQ(GetPrevCursorPosition().x, 100);
    EXPECT_EQ(GetPrevCursorPosition().y, 50);
    EXPECT_EQ(IsCursorMoved(), 1);
    UpdateInput();
    EXPECT_EQ(IsCursorMoved(), 0);
    POINT point{};
    GetCursorPosition(&point);
    EXPECT_EQ(point.x, 130);
}

TEST_F(SystemInput, FullScreenCursorIsNotConverted)
{
    g_CreateInfo.m_nScreenMode = 1;
    PushMotion(100, 50);
    ASSERT_EQ(PumpMessages(), 1);
    UpdateInput();
    const POINT origin = WindowOrigin();
    EXPECT_EQ(GetCursorPosition().x, origin.x + 100);
    EXPECT_EQ(GetCursorPosition().y, origin.y + 50);
}

TEST_F(SystemInput, ResetInputCentresTheCursorInTheWindowEvenWithoutFreeRun)
{
    const POINT origin = WindowOrigin();
    ASSERT_TRUE(origin.x != 0 || origin.y != 0) << "the window must not sit at the screen's corner";
    const int32_t bFreeRun = g_bFreeRun;
    for (const int32_t bRun : {0, 1}) {
        g_bFreeRun = bRun;
        PushKey(SDL_SCANCODE_A, true);
        PushMotion(5, 6);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
        ASSERT_EQ(IsKeyDown('A'), 1);
        ResetInput();
        EXPECT_EQ(GetCursorPosition().x, 320);
        EXPECT_EQ(GetCursorPosition().y, 240);
        EXPECT_EQ(LayerClientCursor().x, 320) << "free-run " << bRun;
        EXPECT_EQ(LayerClientCursor().y, 240) << "free-run " << bRun;
        EXPECT_EQ(g_KeyCount['A'], 0);
        EXPECT_EQ(g_KeyState['A'], 0);
        PushKey(SDL_SCANCODE_A, false);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();  // else the next press would come as a release first
    }
    g_bFreeRun = bFreeRun;
}

TEST_F(SystemInput, SetCursorPositionMovesTheCursorToTheClientPoint)
{
    UpdateInput();
    const POINT before = GetCursorPosition();
    SetCursorPosition(40, 30);
    EXPECT_EQ(GetCursorPosition().x, 40);
    EXPECT_EQ(GetCursorPosition().y, 30);
    EXPECT_EQ(GetPrevCursorPosition().x, before.x) << "the previous position stays";
    EXPECT_EQ(LayerClientCursor().x, 40);
    EXPECT_EQ(LayerClientCursor().y, 30);
}

// A root UI object that keeps the point of every mouse move it is offered.
class MoveRecorder : public QXWindowSystem {
public:
    int DispatchMessage(int a_nMessage, int a_nA, int a_nB) override
    {
        if (a_nMessage == WM_MOUSEMOVE)
            m_Points.push_back(a_nB);
        (void)a_nA;
        return 0;
    }
    std::vector<int> m_Points;
};

// The game starts in full screen: the renderer makes the window cover the desktop and shows the
// 640 x 480 picture in it scaled between bars. Everything the game reads and sets is in the
// picture's pixels.
class SystemFullScreenInput : public SystemWindowFixture {
protected:
    void SetUp() override
    {
        SystemWindowFixture::SetUp();
        g_CreateInfo.m_nScreenMode = 1;
        SDL_Rect bounds{};
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        ASSERT_EQ(bounds.w, 1024) << "SDL's offscreen desktop";
        ASSERT_EQ(bounds.h, 768);
        SDL_SetWindowPosition(GetMainWindow(), bounds.x, bounds.y);
        ShowDesktop(bounds.w, bounds.h);
    }
    // A desktop of that size (the window covers it), as the renderer leaves it.
    void ShowDesktop(int a_nWidth, int a_nHeight)
    {
        SDL_SetWindowSize(GetMainWindow(), a_nWidth, a_nHeight);
        SetFullScreenPicture(GetMainWindow(), 640, 480);
        PumpMessages();
    }
    static POINT PointerInWindow()
    {
        POINT point{-1, -1};
        SDL_GetMouseState(&point.x, &point.y);
        return point;
    }
};

TEST_F(SystemFullScreenInput, PointerReadsInTheGamesPixels)
{
    struct TCase {
        int nDesktopWidth, nDesktopHeight;
        POINT window, game;
    };
    const TCase cases[] = {
        {1024, 768, {512, 384}, {320, 240}},
        {1024, 768, {0, 0}, {0, 0}},
        {1024, 768, {1023, 767}, {639, 479}},
        {1024, 768, {800, 100}, {500, 62}},
        // Bars left and right (128 pixels each), then above and below (96 each).
        {1280, 768, {640, 384}, {320, 240}},
        {1280, 768, {128, 0}, {0, 0}},
        {1280, 768, {1151, 767}, {639, 479}},
        {1280, 768, {20, 767}, {0, 479}},
        {1024, 960, {512, 480}, {320, 240}},
        {1024, 960, {0, 96}, {0, 0}},
        {1024, 960, {1023, 863}, {639, 479}},
        {1024, 960, {1023, 959}, {639, 479}},
    };
    MoveRecorder root;
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nDesktopWidth) + "x" + std::to_string(c.nDesktopHeight) + " at " +
                     std::to_string(c.window.x) + "," + std::to_string(c.window.y));
        ShowDesktop(c.nDesktopWidth, c.nDesktopHeight);
        g_pWindowSystem = &root;
        root.m_Points.clear();
        PushMotion(c.window.x, c.window.y);
        ASSERT_EQ(PumpMessages(), 1);
        g_pWindowSystem = nullptr;
        UpdateInput();
        EXPECT_EQ(GetCursorPosition().x, c.game.x);
        EXPECT_EQ(GetCursorPosition().y, c.game.y);
        EXPECT_EQ(root.m_Points, std::vector<int>{MakeLParam(c.game.x, c.game.y)}) << "what the interface is offered";
    }
}

TEST_F(SystemFullScreenInput, ResetAndSetPutThePointerOverThePicture)
{
    struct TCase {
        int nDesktopWidth, nDesktopHeight;
        POINT centre;        // where ResetInput parks the pointer in the window
        POINT game, window;  // a SetCursorPosition and where it lands
    };
    const TCase cases[] = {
        {1024, 768, {512, 384}, {639, 479}, {1023, 767}},
        {1280, 768, {640, 384}, {0, 0}, {128, 0}},
        {1024, 960, {512, 480}, {100, 470}, {160, 848}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.nDesktopWidth) + "x" + std::to_string(c.nDesktopHeight));
        ShowDesktop(c.nDesktopWidth, c.nDesktopHeight);
        ResetInput();
        EXPECT_EQ(GetCursorPosition().x, 320);
        EXPECT_EQ(GetCursorPosition().y, 240);
        EXPECT_EQ(PointerInWindow().x, c.centre.x);
        EXPECT_EQ(PointerInWindow().y, c.centre.y);
        SetCursorPosition(c.game.x, c.game.y);
        EXPECT_EQ(PointerInWindow().x, c.window.x);
        EXPECT_EQ(PointerInWindow().y, c.window.y);
        // The next sample reads back the point that was set.
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
        EXPECT_EQ(GetCursorPosition().x, c.game.x);
        EXPECT_EQ(GetCursorPosition().y, c.game.y);
    }
}

TEST_F(SystemInput, WaitKeyPressTakesMessagesWhileItWaits)
{
    // Released and pressed again by another thread, each step only after the wait took the last.
    PushKey(SDL_SCANCODE_RETURN, true);
    ASSERT_EQ(PumpMessages(), 1);
    auto queueEmpty = [] { return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP) == 0; };
    std::atomic<bool> bStop{false};
    std::thread feeder([&] {
        PushKey(SDL_SCANCODE_RETURN, false);
        while (!queueEmpty() && !bStop)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PushKey(SDL_SCANCODE_RETURN, true);
    });
    EXPECT_EQ(WaitKeyPress(VK_RETURN), 1);
    bStop = true;
    feeder.join();
    EXPECT_EQ(IsAsyncKeyDown(VK_RETURN), 1);
}

TEST_F(SystemInput, WaitKeyPressEndsWhenTheWindowIsClosed)
{
    PushClose();
    EXPECT_EQ(WaitKeyPress(VK_ESCAPE), 0);
    EXPECT_EQ(g_bWindowClosed, 1);
}

}  // namespace

// A key or a button held while the window that takes the input changes (a mode's window comes up,
// a screen opens or closes) reads up from the next sample on and its release is not seen: it acts
// again only when pressed again. One pressed after the change is a press; a change that leaves the
// same window taking the input holds nothing back.
TEST_F(SystemInput, KeysHeldOverAChangeOfTheInputWindowWaitForTheirNextPress)
{
    using Step = std::function<void(QXWindowSystem&, QXGameObj2*, QXGameObj2*)>;
    struct TCase {
        const char* szChange;
        Step Before, Change;
        bool bHeldBack;
    };
    const Step none = [](QXWindowSystem&, QXGameObj2*, QXGameObj2*) {};
    const TCase cases[] = {
        {"the first focus", none, [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.SetFocus(a); }, true},
        {"the focus moved", [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.SetFocus(a); },
         [](QXWindowSystem& s, QXGameObj2*, QXGameObj2* b) { s.SetFocus(b); }, true},
        {"the focus given up", [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.SetFocus(a); },
         [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.KillFocus(a); }, true},
        {"an exclusive window opened", [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.SetFocus(a); },
         [](QXWindowSystem& s, QXGameObj2*, QXGameObj2* b) { s.AddExclusive(b); }, true},
        {"the exclusive window closed",
         [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2* b) {
             s.SetFocus(a);
             s.AddExclusive(b);
         },
         [](QXWindowSystem& s, QXGameObj2*, QXGameObj2* b) { s.RemoveExclusive(b); }, true},
        {"the focus set again", [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.SetFocus(a); },
         [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.SetFocus(a); }, false},
        {"a second exclusive window", [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2*) { s.AddExclusive(a); },
         [](QXWindowSystem& s, QXGameObj2*, QXGameObj2* b) { s.AddExclusive(b); }, false},
        {"the focus moved under an exclusive window",
         [](QXWindowSystem& s, QXGameObj2* a, QXGameObj2* b) {
             s.AddExclusive(b);
             s.SetFocus(a);
         },
         [](QXWindowSystem& s, QXGameObj2*, QXGameObj2* b) { s.SetFocus(b); }, false},
    };
    const auto sample = [this](std::initializer_list<std::pair<SDL_Scancode, bool>> a_Keys, int a_nButton = -1) {
        for (const auto& [nKey, bDown] : a_Keys)
            PushKey(nKey, bDown);
        if (a_nButton != -1)
            PushButton(SDL_BUTTON_LEFT, a_nButton != 0, 10, 10);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szChange);
        QXWindowSystem system;
        QXGameObj2 a(nullptr, 100), b(nullptr, 101);
        c.Before(system, &a, &b);
        sample({{SDL_SCANCODE_UP, true}}, 1);
        sample({});
        c.Change(system, &a, &b);
        // Down after the change, before the next sample: a press like any other.
        sample({{SDL_SCANCODE_SPACE, true}});
        ExpectSample(VK_SPACE, {1, 1, 0, 1, 0}, 0);
        for (const int32_t nKey : {VK_UP, VK_LBUTTON}) {
            if (c.bHeldBack)
                ExpectSample(nKey, {0, 0, 1, 0, 0}, 1);
            else
                ExpectSample(nKey, {3, 1, 0, 0, 0}, 1);
        }
        sample({{SDL_SCANCODE_UP, false}, {SDL_SCANCODE_SPACE, false}}, 0);
        for (const int32_t nKey : {VK_UP, VK_LBUTTON}) {
            if (c.bHeldBack)
                ExpectSample(nKey, {0, 0, 1, 0, 0}, 2);
            else
                ExpectSample(nKey, {-1, 0, 0, 0, 1}, 2);
        }
        sample({{SDL_SCANCODE_UP, true}}, 1);
        for (const int32_t nKey : {VK_UP, VK_LBUTTON})
            ExpectSample(nKey, {1, 1, 0, 1, 0}, 3);
        sample({{SDL_SCANCODE_UP, false}}, 0);
        sample({});
    }
}

// The sample in which the window taking the input changes: a key that went down in it is held back
// only when a window was given that press (it may be what made the change); else it is the new
// window's, held, and its release is seen, even when a window took an earlier press of it. A key
// released in that sample holds nothing back: a press in the next is a press.
TEST_F(SystemInput, InTheSampleOfAChangeOnlyAPressAWindowTookIsHeldBack)
{
    enum TPush { NONE, DOWN, UP };
    struct TCase {
        const char* szWhat;
        int32_t nKey;
        bool bDown;        // in the change's sample it went down, else up
        bool bTaken;       // a window took its press before the change
        bool bTakenEarly;  // a window took an earlier press of it, let go before the change
        std::vector<TSample> After;
    };
    // After a press in the change's sample: held, let go, pressed again.
    const std::vector<TPush> kAfterPress = {NONE, UP, DOWN};
    const std::vector<TSample> kKept = {{2, 1, 0, 0, 0}, {-1, 0, 0, 0, 1}, {1, 1, 0, 1, 0}};
    const std::vector<TSample> kHeldBack = {{0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, {1, 1, 0, 1, 0}};
    // After a release in the change's sample: pressed again at once, held, let go.
    const std::vector<TPush> kAfterRelease = {DOWN, NONE, UP};
    const std::vector<TSample> kPressedAgain = {{1, 1, 0, 1, 0}, {2, 1, 0, 0, 0}, {-1, 0, 0, 0, 1}};
    const TCase cases[] = {
        {"a key no window took", VK_SPACE, true, false, false, kKept},
        {"a key a window took", VK_SPACE, true, true, false, kHeldBack},
        {"a button no window took", VK_LBUTTON, true, false, false, kKept},
        {"a button a window took", VK_LBUTTON, true, true, false, kHeldBack},
        {"a key released", VK_SPACE, false, false, false, kPressedAgain},
        {"a button released", VK_LBUTTON, false, false, false, kPressedAgain},
        {"a key pressed again that no window took", VK_SPACE, true, false, true, kKept},
        {"a button pressed again that no window took", VK_LBUTTON, true, false, true, kKept},
    };
    const auto sample = [this](int32_t a_nKey, TPush a_nPush) {
        if (a_nPush != NONE && a_nKey == VK_LBUTTON)
            PushButton(SDL_BUTTON_LEFT, a_nPush == DOWN, 10, 10);
        else if (a_nPush != NONE)
            PushKey(SDL_SCANCODE_SPACE, a_nPush == DOWN);
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        QXWindowSystem system;
        QXGameObj2 a(nullptr, 100), b(nullptr, 101);
        system.SetFocus(&a);
        if (c.bTakenEarly) {
            sample(c.nKey, DOWN);
            NoteKeyTaken(c.nKey);
            sample(c.nKey, UP);
        }
        if (!c.bDown)
            sample(c.nKey, DOWN);
        sample(c.nKey, c.bDown ? DOWN : UP);
        ASSERT_EQ(g_KeyCount[c.nKey], c.bDown ? 1 : -1);
        if (c.bTaken)
            NoteKeyTaken(c.nKey);
        system.SetFocus(&b);
        const std::vector<TPush>& pushes = c.bDown ? kAfterPress : kAfterRelease;
        for (size_t i = 0; i < pushes.size(); ++i) {
            sample(c.nKey, pushes[i]);
            ExpectSample(c.nKey, c.After[i], static_cast<int>(i));
        }
        sample(c.nKey, UP);
        sample(c.nKey, NONE);
    }
}
