// The battle controller's execution of an act: the act key with its combo and Apocalypse key
// windows and their clock, the settling of the ability actually used with its targets, friends and
// TP, what follows the act, and the target kinds of the controller's own effect scripts.
#include <cmath>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Commands/QXBtlAI.h"
#include "QXAlpha/Battle/Commands/QXBtlAbilityRows.h"
#include "QXAlpha/Battle/Commands/QXBtlCommandMenu.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "platform/pivrel/Exception.h"

namespace {

// Value-table keys of the key windows.
enum : int32_t {
    // Combo window n (0 to 2) opens at step * n on the combo clock. With a step of 20, a window of
    // 12 and a perfect part of 5, presses count at 0 to 11, 20 to 31 and 40 to 51, and are perfect
    // at 0 to 4, 20 to 24 and 40 to 44.
    QXV_COMBO_STEP = 35,
    QXV_COMBO_WINDOW = 36,
    QXV_COMBO_PERFECT = 37,
    // The last clock value at which an Apocalypse press still counts. The late value below marks
    // off the final stretch before it, where a press lowers the grade.
    QXV_APOCALYPSE_LIMIT = 57,
    QXV_APOCALYPSE_KEYS = 58,
    QXV_APOCALYPSE_LATE = 59,
    QXV_APOCALYPSE_BONUS = 60,
    QXV_APOCALYPSE_BONUS_DELAY = 61,
};

// Sounds of the act key.
enum : int32_t {
    kSoundComboPress = 567,
    kSoundPerfect = 569,
    kSoundApocalypsePress = 576,
    kSoundApocalypse = 578,
    kSoundGaugeUp = 579,
    kSoundFailed = 580,
    kSoundBonus = 581,
};

// Type ids of the marks.
constexpr int kComboMarkKind = 40;
constexpr int kApocalypseMarkKind = 41;
// Apocalypse mark steps: a bonus window granted, the gauge full.
constexpr int32_t kApocalypseBonusStep = 4;
constexpr int32_t kApocalypseFullStep = 5;
constexpr int32_t kFinalCrashStep = 3;

// Lets one comparison also reject unset times: -1 becomes the largest unsigned value and so lies
// past the end of any window.
uint32_t U(int32_t a_nValue)
{
    return static_cast<uint32_t>(a_nValue);
}

int32_t Value(int32_t a_nKey)
{
    return g_pDM->GetValue(a_nKey);
}

}  // namespace

// Gives 0 to 99 for a comparison with the percentage in the value table.
int32_t QXBtlDealer::DrawBonusChance()
{
    return Rand() % 100;
}

void QXBtlDealer::PlayCommandSound(int32_t a_nSound)
{
    QXGameObj2* pAt = m_pLevel != nullptr ? static_cast<QXGameObj2*>(m_pLevel->GetVObject()) : nullptr;
    auto* pSnd = new QXVSnd3OnceObj(a_nSound, 1, -1, pAt, QXOID_SND3_ONCE);
    if (pSnd == nullptr)
        RaiseAssertionFailedException("pSnd != NULL", __FILE__, __LINE__);
}

// Puts the actor's first ability into the command without targets or friends, and announces a
// gauge that is already full.
void QXBtlDealer::SetFirstCommand()
{
    const int32_t nAbility = m_pCurActor->GetFirstAbility();
    if (nAbility == -1) {
        ClearCommand();
        return;
    }
    SetActCommand(nAbility, nAbility, m_pCurActor->GetLocation(), m_pCurActor->GetDirection(), nullptr, 0, nullptr, 0);
    if (QXFindAbilityRows(nAbility).HasApocalypse() && m_pCurActor->GetApocalypse() == Value(QX_VALUE_FULL_GAUGE)) {
        new QXBtlApocalypsePopup(kApocalypseFullStep, m_pCurActor, this, m_pLevel, kApocalypseMarkKind);
        PlayCommandSound(kSoundApocalypse);
    }
}

void QXBtlDealer::CloseApocalypseGauge()
{
    if (m_pCommandMenu != nullptr)
        m_pCommandMenu->ShowApocalypse(-1);
}

// Ends both key windows and a pending bonus retry. The clocks and press counts can stay as they
// are, because ProcessCombo sets them when it opens a window. The marks must go, since opening the
// next combo asserts that they are null.
void QXBtlDealer::CloseKeyWindows()
{
    m_bComboActive = 0;
    m_bApocalypseActive = 0;
    m_bBonusRetry = 0;
    m_nBonusRetryDelay = -1;
    m_nReqApocalypseValue = -1;
    m_pCombo1.reset();
    m_pCombo2.reset();
    m_pCombo3.reset();
    m_pFinalCrash.reset();
}

// Carries out the AI's decision. An act goes straight to CommitAct, so it passes through neither
// the combo nor the Apocalypse window.
void QXBtlDealer::DecideCommand()
{
    m_pAI->Decide(m_CommandWorkInfo);
    switch (m_CommandWorkInfo.Type) {
    case QXCWT_MOVE:
        SetPendingState(QXBS_MOVE);
        break;
    case QXCWT_WAIT:
        SetPendingState(QXBS_REST);
        break;
    case QXCWT_ACT:
        // The AI names just the ability, so setup and targeting have to run before the ready flag
        // is read.
        SetupAbility();
        BuildTargeting();
        // Without targets or TP for the act the AI is asked again next tick.
        if (m_bTargetingReady == 1)
            CommitAct();
        break;
    default:
        RaiseAssertionFailedException("0", __FILE__, __LINE__);
    }
}

bool QXBtlDealer::IsFirstAbilityCommand() const
{
    if (m_CommandWorkInfo.Key == -1)
        RaiseAssertionFailedException("m_CommandWorkInfo.Key != -1", __FILE__, __LINE__);
    return m_CommandWorkInfo.Key == m_pCurActor->GetFirstAbility();
}

// The gauge must equal the full value exactly. ProcessCombo asks this before it considers a combo,
// so a full gauge turns the same key into the Apocalypse window.
bool QXBtlDealer::IsApocalypseReady() const
{
    if (m_CommandWorkInfo.Key == -1)
        RaiseAssertionFailedException("m_CommandWorkInfo.Key != -1", __FILE__, __LINE__);
    const QXBtlAbilityRows rows = QXFindAbilityRows(m_CommandWorkInfo.Key);
    return rows.HasApocalypse() && m_pCurActor->GetApocalypse() == Value(QX_VALUE_FULL_GAUGE);
}

// Handles one press of the act key. Depending on the ability and the gauge, it opens a key window,
// records the clock in an open one, or commits the act at once. It does not judge the finished
// sequence: TickKeyWindows closes the window and ExecuteAbility reads the recorded times.
void QXBtlDealer::ProcessCombo()
{
    if (m_bTargetingReady == 0) {
        PlayCommandSound(QX_SOUND_REFUSED);
        return;
    }
    if (m_CommandWorkInfo.Type != QXCWT_ACT || m_CommandWorkInfo.Key == -1) {
        // A member without any ability has nothing to carry out.
        PlayCommandSound(QX_SOUND_REFUSED);
        return;
    }
    if (IsApocalypseReady()) {
        if (m_bApocalypseActive != 0) {
            // Presses beyond the required number are ignored without a sound.
            if (m_nApocalypseKeyCount < Value(QXV_APOCALYPSE_KEYS)) {
                PlayCommandSound(kSoundApocalypsePress);
                m_pApocalypseCommand.at(static_cast<size_t>(m_nApocalypseKeyCount)) = m_nApocalypseTimer;
                ++m_nApocalypseKeyCount;
            }
            return;
        }
        // A window opened by hand replaces a bonus retry that is still counting down.
        m_bBonusRetry = 0;
        m_nBonusRetryDelay = -1;
        m_nApocalypseTimer = 0;
        // Slots start at -1, which ExecuteAbility reads as a missing press. At least one slot is
        // made, so that the opening press can be stored below even if the table asks for no keys.
        m_pApocalypseCommand.assign(static_cast<size_t>(std::max(Value(QXV_APOCALYPSE_KEYS), 1)), -1);
        m_pApocalypseCommand[0] = 0;
        m_nApocalypseKeyCount = 1;
        m_bApocalypseActive = 1;
        PlayCommandSound(kSoundApocalypsePress);
        return;
    }
    if (IsFirstAbilityCommand()) {
        // The number of presses so far is also the index of the next window, which is why the
        // count must stay below 3 here.
        if (m_bComboActive != 0 && m_nComboCount < 3) {
            const int32_t t = m_nComboTimer;
            const int32_t n = m_nComboCount;
            const int32_t nStep = Value(QXV_COMBO_STEP);
            // For the second press n is 1; with a step of 20 and a window of 12 it is accepted
            // from 20 to 31.
            if (U(t) < U(nStep * n) || U(t) >= U(nStep * n + Value(QXV_COMBO_WINDOW))) {
                PlayCommandSound(QX_SOUND_REFUSED);
            } else if (n == 1) {
                if (m_pCombo2 != nullptr)
                    RaiseAssertionFailedException("m_pCombo2 == NULL", __FILE__, __LINE__);
                m_pCombo2 = std::make_unique<QXBtlComboPopup>(1, m_pCurActor, this, this, kComboMarkKind);
                PlayCommandSound(kSoundComboPress);
            } else if (m_pCombo2 != nullptr) {
                // This is the third press. It gets its mark only if the second one made its own,
                // so a missed second press leaves the third without mark or sound.
                if (m_pCombo3 != nullptr)
                    RaiseAssertionFailedException("m_pCombo3 == NULL", __FILE__, __LINE__);
                m_pCombo3 = std::make_unique<QXBtlComboPopup>(2, m_pCurActor, this, this, kComboMarkKind);
                PlayCommandSound(kSoundComboPress);
            }
            // A press outside its window is stored and counted as well. It uses up its place, and
            // ExecuteAbility stops counting at that time.
            m_ComboTime[n] = t;
            m_nComboCount = n + 1;
        } else if (m_bComboActive != 0) {
            PlayCommandSound(QX_SOUND_REFUSED);
        } else {
            m_nComboTimer = 0;
            m_ComboTime[0] = 0;
            // Presses that have not come yet must read as -1, or times left from an earlier combo
            // would be judged.
            m_ComboTime[1] = m_ComboTime[2] = -1;
            m_nComboCount = 1;
            m_bComboActive = 1;
            if (m_pCombo1 != nullptr)
                RaiseAssertionFailedException("m_pCombo1 == NULL", __FILE__, __LINE__);
            m_pCombo1 = std::make_unique<QXBtlComboPopup>(0, m_pCurActor, this, this, kComboMarkKind);
            PlayCommandSound(kSoundComboPress);
        }
        return;
    }
    // An ability other than the actor's first, with no Apocalypse ready, has no key window and is
    // carried out by this single press.
    CommitAct();
}

// Advances the open window by one step and commits the act when the window has run out or has all
// its presses. Apocalypse goes before combo, and one clock at most moves in a call.
void QXBtlDealer::TickKeyWindows()
{
    if (m_bBonusRetry != 0) {
        // A delay of 3 runs out on the third call, and the retry then acts like a press of the
        // key. If that opens a window, the code below already advances its clock in the same call.
        if (--m_nBonusRetryDelay <= 0) {
            m_bBonusRetry = 0;
            m_nBonusRetryDelay = -1;
            ProcessCombo();
        }
    }
    bool bClose = false;
    if (m_bApocalypseActive != 0) {
        ++m_nApocalypseTimer;
        // The clock must pass the limit, so a press at exactly the limit is still taken.
        bClose = U(m_nApocalypseTimer) > U(Value(QXV_APOCALYPSE_LIMIT)) ||
                 m_nApocalypseKeyCount >= Value(QXV_APOCALYPSE_KEYS);
    } else if (m_bComboActive != 0) {
        ++m_nComboTimer;
        // This is the end of the third window: with a step of 20 and a window of 12 it closes at
        // 12 + 40 = 52, right after the last accepted time of 51.
        bClose = U(m_nComboTimer) >= U(Value(QXV_COMBO_WINDOW) + 2 * Value(QXV_COMBO_STEP)) || m_nComboCount >= 3;
    }
    if (!bClose)
        return;
    CommitAct();
}

void QXBtlDealer::CommitAct()
{
    // The flag is down while the act is settled and comes back up when ExecuteAbility returns 0.
    // The bonus retry depends on that, because ProcessCombo refuses a press while the flag is 0.
    m_bTargetingReady = 0;
    if (ExecuteAbility() == 1)
        SetCommandReady();
    else
        m_bTargetingReady = 1;
}

// Settles the act in a fixed order: the key window decides the ability used, then targets and
// friends are gathered, the command is written and the TP is paid. It returns 1 when all this is
// done. A return of 0 comes before any payment and leaves the command's ability unchanged.
int32_t QXBtlDealer::ExecuteAbility()
{
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    if (m_TargetingActorList.size() > static_cast<size_t>(QX_BTL_MAX_ACTOR))
        RaiseAssertionFailedException("m_TargetingActorList.GetCount() <= MAX_VALUE_CAPACITY_BATTLE_ACTOR", __FILE__,
                                      __LINE__);
    if (m_CommandWorkInfo.Type != QXCWT_ACT)
        return 0;
    QXBChr* pActor = m_pCurActor;
    // One action's worth of TP. With max TP 30 it is 10, so 11 tiles walked count as 2 actions and
    // 25 TP left as 3, both rounded up.
    const float fStep = static_cast<float>(pActor->GetMaxTP()) / 3.0f;
    const int32_t nWalked =
        QXBLevel::GetMoveTiles(pActor->GetSavedPosition(), pActor->GetLocation(), pActor->GetMaxTP(), pActor->GetDex());
    const auto nMoveSteps = static_cast<int32_t>(std::ceil(static_cast<float>(nWalked) / fStep));
    const auto nTPSteps = static_cast<int32_t>(std::ceil(static_cast<float>(pActor->GetTP()) / fStep));
    bool bZeroTP = false;

    // These rows stay those of the chosen ability even after Key is replaced below; links,
    // Apocalypse ability and target shape are all read from them. UseTP is called just for its
    // range assertion.
    const QXBtlAbilityRows rows = QXFindAbilityRows(m_CommandWorkInfo.Key);
    (void)rows.UseTP();
    // Kept as the command's BaseKey, from which AfterAction restores the chosen ability.
    int32_t nBase = m_CommandWorkInfo.Key;

    if (m_bApocalypseActive != 0) {
        const int32_t nKeys = Value(QXV_APOCALYPSE_KEYS);
        const int32_t nLimit = Value(QXV_APOCALYPSE_LIMIT);
        bool bOK = true;
        // Grade 3 means that all presses came early, 2 that one fell in the late stretch, 1 that
        // one is missing and 0 that one came past the limit. With a limit of 60 and a late stretch
        // of 15, a press at 45 is early and one at 46 is late.
        int32_t nGrade = 3;
        for (int32_t i = 0; i < nKeys; ++i) {
            const int32_t e = i < static_cast<int32_t>(m_pApocalypseCommand.size()) ? m_pApocalypseCommand[i] : -1;
            if (e == -1) {
                bOK = false;
                nGrade = 1;
                break;
            }
            if (U(e) > U(nLimit)) {
                bOK = false;
                nGrade = 0;
                break;
            }
            if (U(e) > U(nLimit - Value(QXV_APOCALYPSE_LATE)))
                nGrade = 2;
        }
        // A late success may win a new window in place of the act. The value is tested for being
        // above 0 first, because a draw of 0 would otherwise win against a table value of 0.
        if (bOK && nGrade == 2 && Value(QXV_APOCALYPSE_BONUS) > 0 && DrawBonusChance() <= Value(QXV_APOCALYPSE_BONUS)) {
            PlayCommandSound(kSoundBonus);
            new QXBtlApocalypsePopup(kApocalypseBonusStep, pActor, this, m_pLevel, kApocalypseMarkKind);
            // The window must be closed here, or the retry would count as one more press in it
            // instead of opening a new one.
            m_bApocalypseActive = 0;
            m_bBonusRetry = 1;
            m_nBonusRetryDelay = Value(QXV_APOCALYPSE_BONUS_DELAY);
            return 0;
        }
        new QXBtlApocalypsePopup(nGrade, pActor, this, m_pLevel, kApocalypseMarkKind);
        if (bOK) {
            if (!rows.HasApocalypse())
                RaiseAssertionFailedException("pAbt->ApocalypseAbility != -1", __FILE__, __LINE__);
            nBase = m_CommandWorkInfo.Key;
            m_CommandWorkInfo.Key = rows.pAbt->ApocalypseAbility;
            PlayCommandSound(kSoundApocalypse);
        } else {
            // Both failures empty the gauge, but only a missing press also costs the rest of the
            // TP, after the normal payment.
            bZeroTP = nGrade == 1;
            m_nReqApocalypseValue = 0;
            PlayCommandSound(kSoundFailed);
            pActor->SetApocalypse(0);
            if (m_pCommandMenu != nullptr)
                m_pCommandMenu->ShowApocalypse(0);
        }
    } else if (m_bComboActive != 0) {
        const int32_t s = Value(QXV_COMBO_STEP);
        const int32_t w = Value(QXV_COMBO_WINDOW);
        const int32_t p = Value(QXV_COMBO_PERFECT);
        bool bOK = true;
        // Counts the presses that hit their windows in unbroken order, while bOK survives only if
        // all three fall in the perfect part.
        int32_t nCount = 0;
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t t = m_ComboTime[i];
            if (U(t) < U(s * i) || U(t) >= U(s * i + w)) {
                bOK = false;
                break;
            }
            ++nCount;
            // A press in the window but past its perfect part still counts, and the loop goes on.
            // With step 20, window 12 and perfect part 5, the times 0, 22 and 47 give a count of 3
            // without a perfect combo.
            if (U(t) < U(s * i) || U(t) >= U(s * i + p))
                bOK = false;
        }
        int32_t nChosen = m_CommandWorkInfo.Key;
        // The present gauge is the default, so a combo that neither raises nor empties it leaves
        // AfterAction nothing to change.
        m_nReqApocalypseValue = pActor->GetApocalypse();
        int32_t nFrom = 0;
        if (bOK) {
            m_pFinalCrash.reset();
            m_pFinalCrash = std::make_unique<QXBtlComboPopup>(kFinalCrashStep, pActor, this, this, kComboMarkKind);
            // It follows the third mark a beat later: shown at once, it would stand on the third,
            // which starts its rise from the same point.
            m_pFinalCrash->HoldBack(s);
            PlayCommandSound(kSoundPerfect);
            // A perfect combo may reach link 3. An imperfect one starts a link lower than its
            // count: three hits try link 2 first, and a single hit tries none.
            nFrom = nCount;
            if (rows.HasApocalypse()) {
                // The raised gauge is only noted here and applied by AfterAction. It should not
                // pass the full value, because a gauge already full sends the key to the
                // Apocalypse window instead of a combo.
                const int32_t nApocalypse = pActor->GetApocalypse() + 1;
                if (nApocalypse > Value(QX_VALUE_FULL_GAUGE))
                    RaiseAssertionFailedException("nApocalypse <= g_pDM->GetValue( 56 )", __FILE__, __LINE__);
                m_nReqApocalypseValue = nApocalypse;
            }
        } else {
            nFrom = nCount - 1;
            if (rows.HasApocalypse() && pActor->GetApocalypse() > 0) {
                // A loss takes effect at once, unlike a gain; AfterAction then finds the gauge
                // equal to this value and does nothing more.
                m_nReqApocalypseValue = 0;
                PlayCommandSound(kSoundFailed);
                pActor->SetApocalypse(0);
                if (m_pCommandMenu != nullptr)
                    m_pCommandMenu->ShowApocalypse(0);
            }
        }
        // Tries the highest link first and takes the first that exists and can be paid; if none
        // qualifies, the chosen ability stands.
        for (int32_t i = nFrom; i >= 1; --i) {
            const int32_t nLink = rows.Link(i);
            if (nLink == -1)
                continue;
            const QXBtlAbilityRows link = QXFindAbilityRows(nLink, "pAbt2 != NULL", "pTarget2 != NULL");
            // The walk is charged too, so its actions are taken off first: 3 actions of TP less 2
            // walked leave room for a link of one action.
            if (link.UseTP() <= nTPSteps - nMoveSteps) {
                nChosen = nLink;
                break;
            }
        }
        if (nChosen != m_CommandWorkInfo.Key) {
            nBase = m_CommandWorkInfo.Key;
            m_CommandWorkInfo.Key = nChosen;
        }
    }

    // The targets by the shape of the ability the act was chosen with.
    int32_t targets[QX_BTL_MAX_ACTOR];
    int32_t nTarget = 0;
    auto checkSerial = [this](const QXBChr* a_pChr) {
        if (a_pChr->GetSerial() == -1)
            RaiseAssertionFailedException("pChr->m_nSerial != -1", __FILE__, __LINE__);
        // Slot 0 stays empty, so a valid serial runs from 1 to m_nActors - 1.
        if (a_pChr->GetSerial() <= 0 || a_pChr->GetSerial() >= m_nActors)
            RaiseAssertionFailedException("pChr->m_nSerial > 0 && pChr->m_nSerial < m_nActors", __FILE__, __LINE__);
    };
    switch (rows.Shape()) {
    case QXBRS_CIRCLE:
        if (m_pCurTargetActor == nullptr)
            RaiseAssertionFailedException("m_pCurTargetActor != NULL", __FILE__, __LINE__);
        checkSerial(m_pCurTargetActor);
        // This shape hits the one selected actor, while the other shapes take the whole targeting
        // list in its order.
        targets[nTarget++] = m_pCurTargetActor->GetSerial();
        break;
    case QXBRS_CIRCLE2:
    case QXBRS_BOX:
    case QXBRS_NONE:
        // The size check at the top of the method keeps this loop inside the targets array.
        for (QXBChr* pChr : m_TargetingActorList) {
            if (pChr == nullptr)
                RaiseAssertionFailedException("pChr != NULL", __FILE__, __LINE__);
            checkSerial(pChr);
            targets[nTarget++] = pChr->GetSerial();
        }
        break;
    default:
        RaiseAssertionFailedException("0", __FILE__, __LINE__);
    }

    std::vector<QXBChr*> friends;
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr || pChr == pActor || !pChr->IsAlive() || !pChr->IsFriendOf(pActor))
            continue;
        // Sorting by distance from the actor makes Friendly[0] the nearest friend, which the
        // friend kinds of GetTargets depend on.
        QXInsertByDistance(friends, pChr, pActor->GetLocation());
    }
    int32_t friendly[QX_BTL_MAX_ACTOR];
    const auto nFriendly = static_cast<int32_t>(std::min(friends.size(), static_cast<size_t>(QX_BTL_MAX_ACTOR)));
    for (int32_t i = 0; i < nFriendly; ++i)
        friendly[i] = friends[static_cast<size_t>(i)]->GetSerial();

    if (nTarget <= 0)
        RaiseAssertionFailedException("i > 0", __FILE__, __LINE__);
    // The lists passed here are local arrays, so the command must hold its own copy of the
    // serials. Key is the ability played and nBase the one it was chosen from.
    SetActCommand(m_CommandWorkInfo.Key, nBase, pActor->GetLocation(), pActor->GetDirection(), targets, nTarget,
                  friendly, nFriendly);
    if (m_bFreeTP == 0) {
        // The payment uses the Key as settled above, so a link or Apocalypse ability is charged at
        // its own price.
        pActor->PayMoveTP();
        pActor->PayAbilityTP(m_CommandWorkInfo.Key);
    }
    // Takes whatever is left after the payments; this also happens when TP is free.
    if (bZeroTP)
        pActor->SpendTP(pActor->GetTP());
    return 1;
}

// Closes an act: it restores the chosen ability, applies the gauge a combo earned, shuts the key
// windows and sets the command up for the next choice.
void QXBtlDealer::AfterAction()
{
    UpdateStatusPanel();
    // This must come before the gauge test below, which asks whether the chosen ability has an
    // Apocalypse form and not the link that was played.
    if (m_CommandWorkInfo.BaseKey != -1)
        m_CommandWorkInfo.Key = m_CommandWorkInfo.BaseKey;
    if (m_bComboActive != 0 && m_CommandWorkInfo.Key != -1 &&
        QXFindAbilityRows(m_CommandWorkInfo.Key).HasApocalypse()) {
        // ExecuteAbility sets the value in its combo branch, so an active combo arrives here with
        // 0 or more.
        if (m_nReqApocalypseValue == -1)
            RaiseAssertionFailedException("m_nReqApocalypseValue != -1", __FILE__, __LINE__);
        const int32_t nValue = m_nReqApocalypseValue;
        if (m_pCurActor->GetApocalypse() != nValue) {
            m_pCurActor->SetApocalypse(nValue);
            if (m_pCommandMenu != nullptr)
                m_pCommandMenu->ShowApocalypse(nValue);
            if (nValue == Value(QX_VALUE_FULL_GAUGE)) {
                PlayCommandSound(kSoundApocalypse);
                // The mark for a full gauge appears only if the actor has TP left; the sound plays
                // either way.
                if (m_pCurActor->GetTP() > 0)
                    new QXBtlApocalypsePopup(kApocalypseFullStep, m_pCurActor, this, m_pLevel, kApocalypseMarkKind);
            } else if (nValue > 0) {
                PlayCommandSound(kSoundGaugeUp);
            }
        }
    }
    // Called after the gauge is settled, because it clears both the combo flag and the requested
    // value read above.
    CloseKeyWindows();
    for (int32_t i = 1; i < m_nActors; ++i) {
        if (m_pActors[i] != nullptr && m_pActors[i]->IsAlive())
            m_pActors[i]->EnableGravity();
    }
    const int32_t nFirst = m_pCurActor->GetFirstAbility();
    // The next choice starts from the first ability with empty target and friend lists. An actor
    // without abilities keeps its record as it is, whereas SetFirstCommand would clear it.
    if (nFirst != -1)
        SetActCommand(nFirst, nFirst, m_pCurActor->GetLocation(), m_pCurActor->GetDirection(), nullptr, 0, nullptr, 0);
}

// Serves the controller's own effect scripts from the current command. The kind numbers follow
// those of the character's method, but there is no self here: kind 0 gives the nearest friend and
// kind 14 the friends alone.
int32_t QXBtlDealer::GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax)
{
    const QXCommandWorkInfo& rInfo = m_CommandWorkInfo;
    if (a_nKind >= 1 && a_nKind <= 9 && rInfo.nTarget <= 0)
        RaiseAssertionFailedException("m_CommandWorkInfo.nTarget > 0", __FILE__, __LINE__);
    // These kinds demand at least one friend by assertion, so Friendly[0] can be read for kind 0
    // without another check.
    if ((a_nKind == 0 || (a_nKind >= 10 && a_nKind <= 14)) && rInfo.nFriendly <= 0)
        RaiseAssertionFailedException("m_CommandWorkInfo.nFriendly > 0", __FILE__, __LINE__);
    auto actor = [this](int32_t a_nSerial) {
        QXBChr* pChr = FindActor(a_nSerial);
        if (pChr == nullptr)
            RaiseAssertionFailedException("a_ppChr[ i ] != NULL", __FILE__, __LINE__);
        return pChr;
    };
    if (a_nKind == 0) {
        if (a_nMax < 1)
            return -1;
        a_ppChr[0] = actor(rInfo.Friendly[0]);
        return 1;
    }
    if (a_nKind == 1) {
        // A longer target list is cut to the caller's room.
        const int32_t n = std::min(rInfo.nTarget, a_nMax);
        for (int32_t i = 0; i < n; ++i)
            a_ppChr[i] = actor(rInfo.Target[i]);
        return n;
    }
    if (a_nKind >= 2 && a_nKind <= 9) {
        // Kind 4 means Target[2] and returns -1 unless the command has at least three targets.
        const int32_t nNum = a_nKind - 2;
        if (nNum >= rInfo.nTarget || a_nMax < 1)
            return -1;
        a_ppChr[0] = actor(rInfo.Target[nNum]);
        return 1;
    }
    if (a_nKind >= 10 && a_nKind <= 12) {
        const int32_t nNum = a_nKind - 10;
        if (nNum >= rInfo.nFriendly || a_nMax < 1)
            return -1;
        a_ppChr[0] = actor(rInfo.Friendly[nNum]);
        return 1;
    }
    if (a_nKind == 13) {
        // Too little room for all friends fails as a whole, while kind 14 below fills what fits:
        // five friends and room for three give -1 here and 3 there.
        if (a_nMax < rInfo.nFriendly)
            return -1;
        for (int32_t i = 0; i < rInfo.nFriendly; ++i)
            a_ppChr[i] = actor(rInfo.Friendly[i]);
        return rInfo.nFriendly;
    }
    if (a_nKind == 14) {
        if (a_nMax <= 0)
            RaiseAssertionFailedException("a_nChr > 0", __FILE__, __LINE__);
        const int32_t n = std::min(rInfo.nFriendly, a_nMax);
        for (int32_t i = 0; i < n; ++i)
            a_ppChr[i] = actor(rInfo.Friendly[i]);
        return n;
    }
    if (a_nKind == QXBAT_NONE)
        return 0;
    return -1;
}
