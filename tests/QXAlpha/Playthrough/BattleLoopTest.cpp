// The loops a player goes round most: battles of the encounter strip won, skipped and lost, many in
// a row, with the game over's way back to the title and Continue into the strip again. Each round
// is drawn from a seeded sequence (what the player does in the battle, how long the hand waits
// before each key), and the game's own dice are seeded from it too, so that a run that goes wrong
// can be played again from its seed. The whole
// game runs as the launcher starts it, on the real driver, its memory and threads watched by the
// sanitizers of the build.
//
// KR_BATTLE_LOOP_SEED and KR_BATTLE_LOOP_ROUNDS replay or lengthen a run; KR_BATTLE_LOOP_CLOCK=real
// plays it on the game's own clock, as a player meets it, and KR_BATTLE_LOOP_CLOCK=slow the same on
// a machine whose frames now and then take a few ticks' time (so that several ticks run between
// two pictures).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"

namespace {

// What the player does in one battle.
enum class Round {
    WinSkipped,       // 9 at the first turn, space through the victory
    WinWatched,       // 9 at the first turn, the victory played out
    NineAndSpace,     // 9 and space in one look at the input, space on through the victory
    LoseWalkingAway,  // the first member turned round and walked away, then only D
    LoseFastD,        // D at once at every turn, and between turns too
    FreeTPThenD,      // 8, then only D
    StrikeOrWait,     // space while a mark shows, else D
    kCount
};

const char* RoundName(Round a_Round)
{
    switch (a_Round) {
    case Round::WinSkipped:
        return "won, skipped";
    case Round::WinWatched:
        return "won, watched";
    case Round::NineAndSpace:
        return "9 and space at once";
    case Round::LoseWalkingAway:
        return "walked away, lost waiting";
    case Round::LoseFastD:
        return "lost, D pressed fast";
    case Round::FreeTPThenD:
        return "8, then only D";
    case Round::StrikeOrWait:
        return "struck or waited";
    case Round::kCount:
        break;
    }
    return "?";
}

// How long a round may take at most: a lost battle takes about 1500 ticks of the enemies' turns
// and the game over, the title's way back a few hundred more.
constexpr int32_t kRoundTicks = 6000;
// A second of the game's ticks, and a hand's longest pause before a key (D every two seconds).
constexpr int32_t kSecond = 30;
constexpr int32_t kHandPause = 2 * kSecond;
// The walk away from the enemies: about four seconds of the up arrow.
constexpr int32_t kWalkAway = 4 * kSecond;

int EnvInt(const char* a_szName, int a_nDefault)
{
    const char* sz = std::getenv(a_szName);
    return sz != nullptr && *sz != '\0' ? std::atoi(sz) : a_nDefault;
}

class BattleLoopTest : public PlaythroughTest {
protected:
    // The whole run as one step: it finds where the game stands each tick (the title, the field,
    // a battle) and acts there as the round asks, until every round has been played and the field
    // or the title waits again.
    // How a round's battle ended: its result once decided (1 won, 2 lost), whether the closing
    // followed a skipped victory, and the ticks it took.
    struct RoundEnd {
        int32_t nResult = 0;
        bool bSkipped = false;
        int32_t nTicks = 0;
    };
    struct LoopState;
    ScriptedPlayer::Step Rounds(const std::shared_ptr<LoopState>& a_pState)
    {
        return [this, a_pState] { return Act(*a_pState); };
    }

    struct LoopState {
        LoopState(std::vector<Round> a_Rounds, uint32_t a_nSeed) : Rounds(std::move(a_Rounds)), Random(a_nSeed) {}
        std::vector<Round> Rounds;
        std::mt19937 Random;
        size_t nRound = 0;       // the round being played or next
        bool bInBattle = false;  // the round's battle has begun
        int32_t nPause = -1;     // ticks the hand still waits before its next key, -1 when not waiting
        SDL_Scancode nDown = SDL_SCANCODE_UNKNOWN;  // a key put down last tick, let go this one
        bool bQuitAfter = false;                    // the field's menu leads to the title after it
        ScriptedPlayer::Step Sub;                   // a step of its own the loop waits for
        RoundEnd End;                               // the round being played
        std::vector<RoundEnd> Ends;                 // each round's, once played
        int32_t nTitles = 0;                        // the times the title was met and Continue clicked
        bool bSlowFrames = false;                   // a frame now and then stalls for up to five ticks' time
    };

    int32_t Draw(LoopState& a_rState, int32_t a_nBelow) { return static_cast<int32_t>(a_rState.Random() % a_nBelow); }

    void ReleaseKeys()
    {
        for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT,
                                  SDL_SCANCODE_SPACE, SDL_SCANCODE_D, SDL_SCANCODE_ESCAPE})
            m_Player.SetKey(nKey, false);
    }

    // At each member's turn the hand waits a drawn pause, then taps the key a_Key names (none:
    // nothing this turn).
    void TapAtTurns(LoopState& a_rState, int32_t a_nMostPause, const std::function<SDL_Scancode()>& a_Key)
    {
        if (!MemberAwaitsInput()) {
            a_rState.nPause = -1;
            return;
        }
        if (a_rState.nPause < 0)
            a_rState.nPause = a_nMostPause > 0 ? Draw(a_rState, a_nMostPause) : 0;
        if (a_rState.nPause-- > 0)
            return;
        a_rState.nPause = -1;
        const SDL_Scancode nKey = a_Key();
        if (nKey != SDL_SCANCODE_UNKNOWN) {
            m_Player.SetKey(nKey, true);
            a_rState.nDown = nKey;
        }
    }

    bool Act(LoopState& a_rState)
    {
        if (a_rState.bSlowFrames && Draw(a_rState, 10) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(Draw(a_rState, 150)));
        if (a_rState.nDown != SDL_SCANCODE_UNKNOWN) {
            m_Player.SetKey(a_rState.nDown, false);
            a_rState.nDown = SDL_SCANCODE_UNKNOWN;
            return false;
        }
        if (a_rState.Sub) {
            if (a_rState.Sub())
                a_rState.Sub = nullptr;
            return false;
        }
        if (a_rState.bInBattle) {
            if (Battle() != nullptr) {
                PlayBattle(a_rState);
                return false;
            }
            // The battle has ended: into the field after a victory, else to the title.
            ReleaseKeys();
            a_rState.bInBattle = false;
            a_rState.Ends.push_back(a_rState.End);
            a_rState.bQuitAfter = a_rState.bQuitAfter && a_rState.End.nResult == 1;
            ++a_rState.nRound;
        }
        return Between(a_rState);
    }

    // Outside a battle: to the next battle, or done once every round has been played.
    bool Between(LoopState& a_rState)
    {
        if (Battle() != nullptr) {
            if (!MemberAwaitsInput())
                return false;
            if (a_rState.nRound == a_rState.Rounds.size())
                return true;
            a_rState.bInBattle = true;
            a_rState.End = RoundEnd();
            a_rState.nPause = -1;
            // Now and then the field's menu leads back to the title after a victory.
            a_rState.bQuitAfter = Draw(a_rState, 4) == 0;
            return false;
        }
        if (const QXTitle* pTitle = FindRunningJob<QXTitle>(); pTitle != nullptr && pTitle->GetScene() != nullptr) {
            const int32_t nState = pTitle->GetScene()->GetState();
            if (nState == QXTS_LOGO || nState == QXTS_OPENING) {
                // Esc skips the movies, now at once, now after a while.
                if (Draw(a_rState, 8) == 0) {
                    m_Player.SetKey(SDL_SCANCODE_ESCAPE, true);
                    a_rState.nDown = SDL_SCANCODE_ESCAPE;
                }
                return false;
            }
            if (nState == QXTS_IDLE) {
                ++a_rState.nTitles;
                if (a_rState.nRound == a_rState.Rounds.size())
                    return true;
                a_rState.Sub = m_Player.Click([] { return TitleWindow(QXOID_TITLE_CONTINUE); });
            }
            return false;
        }
        const QXFldDealer* pDealer = Dealer();
        if (pDealer == nullptr || pDealer->GetMode() != kFieldPlayMode || pDealer->GetModeTick() < 3)
            return false;
        if (a_rState.nRound == a_rState.Rounds.size())
            return true;
        if (a_rState.bQuitAfter) {
            a_rState.bQuitAfter = false;
            a_rState.Sub = [this, nStep = 0, OpenMenu = RightClick(),
                            ClickQuit = m_Player.Click([] { return SystemEntry(QXFM_KEY_QUIT); })]() mutable {
                if (nStep == 0 && OpenMenu())
                    ++nStep;
                else if (nStep == 1 && ClickQuit())
                    return true;
                return false;
            };
            return false;
        }
        // Into the strip, where the next encounter comes of itself.
        if (pDealer->GetPlayActor()->GetLocation().x > datagen::DEMO_ENCOUNTER_EDGE_X - 10)
            a_rState.Sub = WalkIntoTheStrip();
        return false;
    }

    void PlayBattle(LoopState& a_rState)
    {
        const int32_t nTick = a_rState.End.nTicks++;
        QXBtlDealer* pDealer = Battle();
        const int32_t nResult = pDealer->GetBattleResult();
        // A skipped victory's result goes back to 0 while the closing plays.
        if (a_rState.End.nResult == 1 && nResult == 0)
            a_rState.End.bSkipped = true;
        if (nResult != 0)
            a_rState.End.nResult = nResult;
        // Wherever the members walk and the enemies follow them, every character stands somewhere.
        for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
            const QXBChr* pChr = pDealer->FindActor(i);
            if (pChr == nullptr)
                continue;
            const ORVVector3 vAt = pChr->GetLocation();
            if (!std::isfinite(vAt.x) || !std::isfinite(vAt.y) || !std::isfinite(vAt.z))
                ADD_FAILURE() << "character " << i << " stands at (" << vAt.x << ", " << vAt.y << ", " << vAt.z
                              << ") at tick " << nTick;
        }
        switch (a_rState.Rounds[a_rState.nRound]) {
        case Round::WinSkipped:
        case Round::WinWatched:
        case Round::NineAndSpace: {
            const Round round = a_rState.Rounds[a_rState.nRound];
            if (nResult == 0 && pDealer->GetMenu() != nullptr && !pDealer->IsFinished()) {
                TapAtTurns(a_rState, kHandPause, [&] {
                    if (round == Round::NineAndSpace) {
                        m_Player.TapNow(SDL_SCANCODE_9);
                        m_Player.TapNow(SDL_SCANCODE_SPACE);
                        return SDL_SCANCODE_UNKNOWN;
                    }
                    return SDL_SCANCODE_9;
                });
            } else if (round != Round::WinWatched && nResult == 1) {
                // Space now and then while the victory plays.
                if (Draw(a_rState, 6) == 0) {
                    m_Player.SetKey(SDL_SCANCODE_SPACE, true);
                    a_rState.nDown = SDL_SCANCODE_SPACE;
                }
            }
            break;
        }
        case Round::LoseWalkingAway:
            if (nTick == 0) {
                a_rState.Sub = m_Player.Tap(SDL_SCANCODE_DOWN);
            } else if (nTick == 1) {
                a_rState.Sub = m_Player.Hold(SDL_SCANCODE_UP, kWalkAway - kSecond / 2 + Draw(a_rState, kSecond));
            } else {
                TapAtTurns(a_rState, kHandPause, [] { return SDL_SCANCODE_D; });
            }
            break;
        case Round::LoseFastD:
            if (MemberAwaitsInput() || Draw(a_rState, 3) == 0) {
                m_Player.SetKey(SDL_SCANCODE_D, true);
                a_rState.nDown = SDL_SCANCODE_D;
            }
            break;
        case Round::FreeTPThenD:
            if (nTick == 0)
                a_rState.Sub = m_Player.Tap(SDL_SCANCODE_8);
            else
                TapAtTurns(a_rState, kHandPause, [] { return SDL_SCANCODE_D; });
            break;
        case Round::StrikeOrWait:
            TapAtTurns(a_rState, kSecond / 2,
                       [] { return Battle()->IsTargetingReady() != 0 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_D; });
            break;
        case Round::kCount:
            break;
        }
    }
};

TEST_F(BattleLoopTest, BattlesWonSkippedAndLostManyInARowAndContinuedFromTheTitleEndCleanly)
{
    const uint32_t nSeed = static_cast<uint32_t>(EnvInt("KR_BATTLE_LOOP_SEED", 20240611));
    const int nRounds = EnvInt("KR_BATTLE_LOOP_ROUNDS", static_cast<int>(Round::kCount));
    const std::string strClock =
        std::getenv("KR_BATTLE_LOOP_CLOCK") != nullptr ? std::getenv("KR_BATTLE_LOOP_CLOCK") : "";
    // Every kind of round once in each run of as many rounds as there are kinds, in an order the seed
    // draws.
    std::mt19937 order(nSeed);
    std::vector<Round> rounds;
    for (int i = 0; i < nRounds; ++i)
        rounds.push_back(static_cast<Round>(i % static_cast<int>(Round::kCount)));
    std::shuffle(rounds.begin(), rounds.end(), order);
    std::ostringstream trace;
    trace << "seed " << nSeed << " (KR_BATTLE_LOOP_SEED), rounds:";
    for (Round round : rounds)
        trace << " [" << RoundName(round) << "]";
    SCOPED_TRACE(trace.str());

    m_Player.Then("the game's dice are seeded", 1, [nSeed] {
        SeedRand(nSeed);
        return true;
    });
    EnterTheField();
    auto state = std::make_shared<LoopState>(rounds, order());
    state->bSlowFrames = strClock == "slow";
    m_Player.Then("the rounds are played", kRoundTicks * (nRounds + 1), Rounds(state));
    Play("/job:51 /file:-1", strClock == "real" || strClock == "slow" ? Clock::Real : Clock::Stepped);

    ASSERT_EQ(state->Ends.size(), rounds.size());
    int32_t nLosses = 0;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const Round round = rounds[i];
        const RoundEnd& end = state->Ends[i];
        SCOPED_TRACE("round " + std::to_string(i) + " [" + RoundName(round) + "], " + std::to_string(end.nTicks) +
                     " ticks");
        const bool bWon = round == Round::WinSkipped || round == Round::WinWatched || round == Round::NineAndSpace;
        if (round != Round::StrikeOrWait) {
            EXPECT_EQ(end.nResult, bWon ? 1 : 2);
        }
        if (bWon) {
            EXPECT_EQ(end.bSkipped, round != Round::WinWatched) << "whether the victory was skipped";
        }
        nLosses += end.nResult == 2 ? 1 : 0;
    }
    // Every lost battle led to the title, and Continue from there into the strip again.
    EXPECT_GE(state->nTitles, nLosses);
}

}  // namespace
