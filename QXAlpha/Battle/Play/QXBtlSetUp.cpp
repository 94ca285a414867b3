// The battle's actors: the stage's own actors, the enemies of the monster group and the party's
// battle order, each placed on the stage's start positions.
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kGroupEnemies = 5;  // entries 0 to 4 of a monster group are read

// The character team of a stage actor's team word.
int32_t TeamOfWord(int16_t a_nWord)
{
    switch (a_nWord) {
    case QXFAT_ENEMY:
        return QXBT_ENEMY;
    case QXFAT_GUEST:
        return QXBT_GUEST;
    case QXFAT_PARTY:
        return QXBT_PARTY;
    default:
        ErrorCritical("Unknown Actor Team Type [ %d ]\n", a_nWord);
    }
}

// The next start position of a side, or null (with a warning) when the stage has no more.
const QXBtlStartPos* NextPosition(const std::vector<QXBtlStartPos>& a_rPos, size_t* a_pNext, const char* a_szSide,
                                  int32_t a_nChrID)
{
    // The index moves only when a position is handed out. With two positions the calls give
    // entries 0 and 1, and the third warns and returns null.
    if (*a_pNext >= a_rPos.size()) {
        ErrorWarning("No %s Start Position Left for Character [ %d ]", a_szSide, a_nChrID);
        return nullptr;
    }
    // The result points into the arrange data, so it has to be used before FreeArrange.
    return &a_rPos[(*a_pNext)++];
}

}  // namespace

void QXBtlDealer::CreateActors(const QXBattleParam* a_pParam)
{
    QXBtlArrangeInfo arrange;
    QXBtlCommon::BuildArrange(m_BtlInfo, arrange);
    // This is an upper bound for the slot loops, not a count of living actors. Five enemy and four
    // friendly positions, three battle members and two stage actors give 5 + 4 + 3 + 2 + 1 = 15;
    // the extra one is for slot 0, which stays empty. Loops run from 1 to 14 and must skip null
    // slots.
    m_nActors = static_cast<int32_t>(arrange.EnemyPos.size() + arrange.FriendlyPos.size()) +
                m_PartyData.CountBattleMembers() + m_BtlInfo.nActor + 1;
    ASSERT(m_nActors >= 2);
    ASSERT(m_nActors <= QX_BTL_MAX_ACTOR);
    for (QXBChr*& pSlot : m_pActors)
        pSlot = nullptr;

    bool bPartyPlaced = false;
    for (int32_t i = 0; i < m_BtlInfo.nActor; ++i) {
        const QXFldActorInfo& rActor = m_BtlInfo.pActor[i];
        const int32_t nTeam = TeamOfWord(rActor.TeamWord());
        CreateActor(nTeam, rActor.CharID, rActor.ActorID, rActor.Pos, rActor.Rot);
        // One party actor placed by the stage is enough to leave out the whole battle order below.
        bPartyPlaced = bPartyPlaced || nTeam == QXBT_PARTY;
    }

    if (a_pParam != nullptr && a_pParam->nMonsterGroup != -1) {
        int32_t group[8];
        g_pDM->LoadMonsterGroup(group, a_pParam->nMonsterGroup);
        size_t nNext = 0;
        for (int32_t i = 0; i < kGroupEnemies; ++i) {
            // An empty entry uses up no position: a group starting 12, -1, 15 puts 12 on the first
            // enemy position and 15 on the second.
            if (group[i] == -1)
                continue;
            // An enemy without a position is left out after the warning, and the battle goes on
            // without it.
            if (const QXBtlStartPos* pPos = NextPosition(arrange.EnemyPos, &nNext, "Enemy", group[i]))
                CreateActor(QXBT_ENEMY, group[i], -1, pPos->vPosition, pPos->vDirection);
        }
    }

    if (!bPartyPlaced) {
        // The friendly side counts its positions on its own, and skipped entries use none here
        // either.
        size_t nNext = 0;
        for (const int32_t nMember : m_PartyData.m_BtlActor) {
            // An entry naming no member makes no actor.
            if (nMember < 0 || nMember >= MAX_PARTY_MEMBER || m_PartyData.m_ActorID[nMember] < 0)
                continue;
            const int32_t nChrID = m_PartyData.GetMember(nMember);
            if (const QXBtlStartPos* pPos = NextPosition(arrange.FriendlyPos, &nNext, "Friendly", nChrID))
                CreateActor(QXBT_PARTY, nChrID, -1, pPos->vPosition, pPos->vDirection);
        }
    }
    QXBtlCommon::FreeArrange(arrange);
}

QXBChr* QXBtlDealer::CreateActor(int32_t a_nTeam, int32_t a_nChrID, int32_t a_nActorKey, const ORVVector3& a_rPosition,
                                 const ORVVector3& a_rDirection)
{
    const int32_t nSlot = FindFreeSlot();
    // Slot 0 is reserved because m_nCurActor == 0 means that nobody has the turn.
    ASSERT(nSlot > 0);
    ASSERT(m_pActors[nSlot] == NULL);
    // The key is the stage's ActorID for stage actors and -1 for group enemies and party members.
    auto* pChr = new QXBChr(a_nTeam, a_nActorKey, a_nChrID, this, m_pLevel);
    m_pActors[nSlot] = pChr;
    pChr->SetLocation(a_rPosition.x, a_rPosition.y, a_rPosition.z);
    pChr->GetModel()->SetRotationOrder(0);
    pChr->StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
    pChr->PlayMotion(0, QXBtlCommon::GetDetailCostume());
    pChr->SetAngleX(0);
    pChr->SetAngleY(0);
    // Only z of the direction is used, as the facing; the x and y angles are fixed at 0.
    pChr->SetFacing(a_rDirection.z);
    // Comes after position and angles are set, so that the transform takes them in.
    pChr->TransformTree();
    pChr->SetSerial(nSlot);
    return pChr;
}

// The current actor is cleared first since it points at one of those deleted. The whole array is
// walked, whatever m_nActors says, and the count of 0 leaves later slot loops nothing to visit.
void QXBtlDealer::DeleteActors()
{
    m_pCurActor = nullptr;
    m_nCurActor = 0;
    for (QXBChr*& pChr : m_pActors) {
        delete pChr;
        pChr = nullptr;
    }
    m_nActors = 0;
}
