#include "tests/QXAlpha/Battle/Scripts/AffectTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/CameraWriter.h"

void TestAffectList::Add(QXBtlAffect* a_pAffect)
{
    Affects.push_back(a_pAffect);
    ++nAdded;
}

// The assertion leaves the function on failure, so erase is not reached with the end iterator.
// Nesting is read here and not in Add, so nDeepest covers only players that have been removed.
void TestAffectList::Remove(QXBtlAffect* a_pAffect)
{
    const auto it = std::find(Affects.begin(), Affects.end(), a_pAffect);
    ASSERT_NE(it, Affects.end()) << "removing a player that is not listed";
    nDeepest = std::max(nDeepest, a_pAffect->GetNesting());
    Affects.erase(it);
}

// Compares addresses only, so it can be asked about a player already deleted; one that was not
// added counts as done too.
int32_t TestAffectList::IsDone(QXBtlAffect* a_pAffect) const
{
    return std::find(Affects.begin(), Affects.end(), a_pAffect) == Affects.end() ? 1 : 0;
}

// Each round searches anew, since the delete changes the child list; the loop relies on a deleted
// player no longer being found among the children.
void DeleteAffects(QXGameObj2* a_pHost)
{
    while (QXGameObj2* pAffect = a_pHost->FindChild(QXOID_BTLAFFECT))
        delete pAffect;
}

// Returns how many characters were written, or -1 for a kind that cannot be answered. Kinds 2 to 9
// pick one target and 10 to 12 one friend: kind 3 is Target[1], and with a single target it gives
// -1. Kind 1 without targets gives 0. Kind 13 refuses an array too small for all friends, where
// kind 14 fills what fits.
int32_t StandInTargets(const QXCommandWorkInfo& a_rCmd, QXBtlDealerLink& a_rDealer, int32_t a_nKind, QXBChr** a_ppChr,
                       int32_t a_nMax)
{
    std::vector<QXBChr*> found;
    const auto Targets = [&](int32_t a_nFrom) {
        for (int32_t i = a_nFrom; i < a_rCmd.nTarget; ++i)
            found.push_back(a_rDealer.FindActor(a_rCmd.Target[i]));
    };
    const auto Friends = [&] {
        for (int32_t i = 0; i < a_rCmd.nFriendly; ++i)
            found.push_back(a_rDealer.FindActor(a_rCmd.Friendly[i]));
    };
    if (a_nKind == 0) {
        if (a_rCmd.nFriendly < 1)
            return -1;
        found.push_back(a_rDealer.FindActor(a_rCmd.Friendly[0]));
    } else if (a_nKind == 1) {
        Targets(0);
    } else if (a_nKind >= 2 && a_nKind <= 9) {
        if (a_nKind - 2 >= a_rCmd.nTarget)
            return -1;
        found.push_back(a_rDealer.FindActor(a_rCmd.Target[a_nKind - 2]));
    } else if (a_nKind >= 10 && a_nKind <= 12) {
        if (a_nKind - 10 >= a_rCmd.nFriendly)
            return -1;
        found.push_back(a_rDealer.FindActor(a_rCmd.Friendly[a_nKind - 10]));
    } else if (a_nKind == 13) {
        if (a_rCmd.nFriendly == 0 || a_nMax < a_rCmd.nFriendly)
            return -1;
        Friends();
    } else if (a_nKind == 14) {
        if (a_rCmd.nFriendly == 0)
            return -1;
        Friends();
    } else if (a_nKind == QXBAT_NONE) {
        return 0;
    } else {
        return -1;
    }
    const auto nFound = std::min(static_cast<int32_t>(found.size()), a_nMax);
    std::copy_n(found.begin(), nFound, a_ppChr);
    return nFound;
}

void AffectTest::SetUp()
{
    BattleChrTest::SetUp();
    MakeTables({BattleCharacter(0), BattleCharacter(1), BattleCharacter(2), BattleCharacter(3)});
    auto pDealer = std::make_unique<TestAffectDealer>();
    m_pAffectDealer = pDealer.get();
    m_pDealer = std::move(pDealer);
    m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
    m_pGlobal->Create(2000, 0, 0);
    g_pEvent = m_pGlobal.get();
}

void AffectTest::TearDown()
{
    // Cleared first so that the global does not point at a destroyed event.
    g_pEvent = nullptr;
    m_pGlobal.reset();
    BattleChrTest::TearDown();
}

TestAffectChr& AffectTest::MakeHostChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt)
{
    auto* pChr = new TestAffectChr(a_nTeam, a_nSerial, a_nChrID, m_pDealer.get(), m_pDealer->GetLevel());
    pChr->SetLocation(a_vAt.x, a_vAt.y, a_vAt.z);
    pChr->TransformTree();
    m_pDealer->Place(pChr, a_nSerial);
    return *pChr;
}

void AffectTest::WriteScript(int32_t a_nNumber, const datagen::EffectScript& a_Script)
{
    datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, a_nNumber, datagen::EncodeEffectScript(a_Script));
}

void AffectTest::WritePlans(int32_t a_nNumber, const std::string& a_strPlans)
{
    datagen::EffectScript script;
    script.Plans = datagen::ParsePlans(a_strPlans);
    WriteScript(a_nNumber, script);
}

QXBtlAffect* AffectTest::Start(int32_t a_nNumber, TestAffectChr* a_pOwner)
{
    QXGameObj2* pParent = a_pOwner != nullptr ? static_cast<QXGameObj2*>(a_pOwner) : m_pDealer.get();
    auto* pAffect = new QXBtlAffect(m_pDealer.get(), pParent, QXOID_BTLAFFECT);
    if (a_pOwner != nullptr)
        a_pOwner->AddAffect(pAffect);
    else
        Dealer().AddAffect(pAffect);
    pAffect->Load(a_nNumber);
    pAffect->Bind(a_pOwner, m_pDealer->GetLevel());
    // Play ticks the scene before the objects exist, so the player must stay disabled until
    // CreateObjects has answered 1.
    pAffect->Disable();
    return pAffect;
}

// An owner's script is over when the owner lists no player, one without an owner when the
// controller's whole list is empty, so another player there keeps it waiting. Leaving the list
// does not delete the player, which is why it can still be released here. On -1 it is left alive.
int AffectTest::Play(QXBtlAffect* a_pAffect, int a_nMaxTicks)
{
    QXBChr* pOwner = a_pAffect->m_pOwnerChr;
    int nStep = 1;
    for (int nTick = 1; nTick <= a_nMaxTicks; ++nTick) {
        // The owner steps after its children, as the tree processes them.
        Tick();
        if (nStep == 1) {
            if (a_pAffect->CreateObjects() == 1) {
                a_pAffect->Enable();
                nStep = 2;
            }
            continue;
        }
        a_pAffect->TickTimers();
        // Child scripts share the list: the owner waits for all of them.
        if (pOwner != nullptr ? pOwner->IsAffectTerminate() == 1 : Dealer().List.Affects.empty()) {
            a_pAffect->ReleaseObjects();
            delete a_pAffect;
            return nTick;
        }
    }
    return -1;
}

// The pause is looked at after the controller's tree has run, so a movie begun there already holds
// the level in the same tick.
void AffectTest::Tick()
{
    m_pDealer->ProcessTree();
    if (m_pDealer->IsPaused())
        Dealer().MovieHold.ProcessHeld();
    else
        m_pDealer->GetRemote()->ProcessTree();
}

void WriteCameraPath(const std::filesystem::path& a_Root, int32_t a_nNumber)
{
    datagen::CameraPath path;
    path.nFrames = 1;
    path.Samples.resize(2);
    datagen::WriteDataFile(a_Root, datagen::CAMERA_FILE, a_nNumber, datagen::EncodeCameraFile(path));
}
