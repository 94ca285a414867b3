/*
 * Plays battle effect scripts on top of the QXEvent machinery. Load reads the object tables,
 * locations and plans; Bind sets the level and the owner; CreateObjects then turns table rows into
 * models and cameras and is called until it returns 1. While the script runs, CheckIf answers its
 * conditions and DoThen sends each command code to a handler, which can look rows up by key.
 * Targets and the listing of players go through Host, the owning character or else the controller.
 * Nested scripts share one Family record. The destructor gives back cameras, objects and stored
 * allocations, so the controller must outlive the player.
 */
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"

#include <algorithm>
#include <iterator>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kRemoteKind = 17;
constexpr uint64_t kObjRowBytes = 8;
// Four integers and three floats of 4 bytes each, as ReadLocations takes them; a change to either
// must be made in both.
constexpr uint64_t kLocationRowBytes = 28;

// The rows of a table of tables 1 to 6; the count below 1 reads none.
std::unique_ptr<QXAffectObjRef[]> ReadObjTable(QXGidReader& a_rReader, int32_t& a_rCount)
{
    a_rCount = QXReadSectionCount(a_rReader, kObjRowBytes, "A table's rows do not fit the file.");
    // Read even for an empty table, since whatever follows in the file starts after it.
    a_rReader.Int();  // not used
    if (a_rCount == 0)
        return nullptr;
    auto pRows = std::make_unique<QXAffectObjRef[]>(static_cast<size_t>(a_rCount));
    for (int32_t i = 0; i < a_rCount; ++i) {
        pRows[i].Key = a_rReader.Int();
        pRows[i].Value = a_rReader.Int();
    }
    return pRows;
}

// Same layout as an object table, a count and an unused word before the rows, but with longer
// rows. The fields are read in file order, so these statements must not be rearranged.
std::unique_ptr<QXAffectLocation[]> ReadLocations(QXGidReader& a_rReader, int32_t& a_rCount)
{
    a_rCount = QXReadSectionCount(a_rReader, kLocationRowBytes, "The location rows do not fit the file.");
    a_rReader.Int();  // not used
    if (a_rCount == 0)
        return nullptr;
    auto pRows = std::make_unique<QXAffectLocation[]>(static_cast<size_t>(a_rCount));
    for (int32_t i = 0; i < a_rCount; ++i) {
        QXAffectLocation& row = pRows[i];
        row.Key = a_rReader.Int();
        row.Target = a_rReader.Int();
        row.BaseMode = a_rReader.Int();
        row.HeightMode = a_rReader.Int();
        row.Offset.x = a_rReader.Float();
        row.Offset.y = a_rReader.Float();
        row.Offset.z = a_rReader.Float();
    }
    return pRows;
}

// Searches from the front, so the first of two rows with the same key wins; a missing key gives
// null. The result points into the table itself and is dead once Destroy or another Load replaces
// that table.
template <class Row>
Row* FindRow(const std::unique_ptr<Row[]>& a_pRows, int32_t a_nCount, int32_t a_nKey)
{
    for (int32_t i = 0; i < a_nCount; ++i)
        if (a_pRows[i].Key == a_nKey)
            return &a_pRows[i];
    return nullptr;
}

using Handler = void (QXBtlAffect::*)(int);

struct CommandEntry {
    int32_t nCode;
    Handler pHandler;
};

// Every effect command by its code, in code order, one a line.
// clang-format off
constexpr CommandEntry kCommands[] = {
    {4, &QXBtlAffect::CmdSubScript},
    {8, &QXBtlAffect::CmdEnd},
    {100, &QXBtlAffect::CmdSetSwitch},
    {101, &QXBtlAffect::CmdCalcSwitch},
    {102, &QXBtlAffect::CmdSetGlobalSwitch},
    {103, &QXBtlAffect::CmdCalcGlobalSwitch},
    {104, &QXBtlAffect::CmdRandSwitch},
    {200, &QXBtlAffect::CmdChrMotion},
    {201, &QXBtlAffect::CmdTargetMotion},
    {202, &QXBtlAffect::CmdRunToLocation},
    {204, &QXBtlAffect::CmdMoveToLocation},
    {205, &QXBtlAffect::CmdMoveBy},
    {206, &QXBtlAffect::CmdFaceLocation},
    {207, &QXBtlAffect::CmdTurn},
    {208, &QXBtlAffect::CmdChrEffect},
    {209, &QXBtlAffect::CmdChrColor},
    {210, &QXBtlAffect::CmdChrScale},
    {213, &QXBtlAffect::CmdHideChr},
    {214, &QXBtlAffect::CmdShowChr},
    {215, &QXBtlAffect::CmdPauseChrModel},
    {216, &QXBtlAffect::CmdResumeChrModel},
    {300, &QXBtlAffect::CmdShowObs3},
    {301, &QXBtlAffect::CmdDisableObs3},
    {302, &QXBtlAffect::CmdUnhideObs3},
    {303, &QXBtlAffect::CmdHideObs3},
    {304, &QXBtlAffect::CmdMoveObs3},
    {305, &QXBtlAffect::CmdMoveObs3By},
    {306, &QXBtlAffect::CmdFaceObs3},
    {307, &QXBtlAffect::CmdTurnObs3},
    {308, &QXBtlAffect::CmdObs3Effect},
    {309, &QXBtlAffect::CmdObs3Color},
    {310, &QXBtlAffect::CmdScaleObs3},
    // Camera, movies, screen, fog, music and level.
    {500, &QXBtlAffect::CmdEventCamera},
    {501, &QXBtlAffect::CmdLookAtTargets},
    {502, &QXBtlAffect::CmdFadeInCurtain},
    {503, &QXBtlAffect::CmdFadeOutCurtain},
    {504, &QXBtlAffect::CmdPopLook},
    {505, &QXBtlAffect::CmdPlayMovie},
    {506, &QXBtlAffect::CmdPlayFadeIn},
    {507, &QXBtlAffect::CmdPlayFadeOut},
    {508, &QXBtlAffect::CmdMovieOverlay},
    {511, &QXBtlAffect::CmdFog},
    {512, &QXBtlAffect::CmdFogOff},
    {515, &QXBtlAffect::CmdScreenFadeIn},
    {516, &QXBtlAffect::CmdScreenFadeOut},
    {605, &QXBtlAffect::CmdPlayMusic0},
    {606, &QXBtlAffect::CmdStopMusic0},
    {607, &QXBtlAffect::CmdPlayMusic1},
    {608, &QXBtlAffect::CmdStopMusic1},
    {700, &QXBtlAffect::CmdHideLevel},
    {701, &QXBtlAffect::CmdShowLevel},
    {702, &QXBtlAffect::EmitParticles},
    {800, &QXBtlAffect::Hit},
};
// clang-format on

static_assert(std::is_sorted(std::begin(kCommands), std::end(kCommands),
                             [](const CommandEntry& a_rA, const CommandEntry& a_rB) {
                                 // FindHandler's binary search relies on this order, so an entry
                                 // put in the wrong place stops the build. Equal codes would pass
                                 // the check, and then the first of them would be found.
                                 return a_rA.nCode < a_rB.nCode;
                             }));

// lower_bound gives the first entry not below the code, which need not be the code itself: 203
// lands on 204 and yields null. A code above 800 lands on the end, which is tested before the
// entry is read.
Handler FindHandler(int32_t a_nCode)
{
    const auto* pEntry =
        std::lower_bound(std::begin(kCommands), std::end(kCommands), a_nCode,
                         [](const CommandEntry& a_rEntry, int32_t a_n) { return a_rEntry.nCode < a_n; });
    return pEntry != std::end(kCommands) && pEntry->nCode == a_nCode ? pEntry->pHandler : nullptr;
}

}  // namespace

QXBtlAffect::QXBtlAffect(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXEvent(a_pDealer, a_pParent, a_ID),
      m_pBtlDealer(dynamic_cast<QXAffectDealerLink*>(a_pDealer)),
      m_pRemote(std::make_unique<QXRuleObject>(nullptr, nullptr, kRemoteKind)),
      m_pFamily(std::make_shared<Family>())
{
    // The controller interface is required, while m_pChrDealer stays null when the dealer does not
    // offer it.
    ASSERT(m_pBtlDealer != NULL);
    m_pChrDealer = dynamic_cast<QXBtlDealerLink*>(a_pDealer);
    m_pFamily->nLive = 1;
}

// Moves the player from its current family to that of the script that started it. The old count
// drops before the pointer changes and the new one rises after, so each family's nLive matches its
// members; the destructor takes the last one off. A parent at nesting 2 gives its child 3.
void QXBtlAffect::JoinFamily(const QXBtlAffect& a_rParent)
{
    --m_pFamily->nLive;
    m_pFamily = a_rParent.m_pFamily;
    ++m_pFamily->nLive;
    m_nNesting = a_rParent.m_nNesting + 1;
}

QXBtlAffect::~QXBtlAffect()
{
    // Whoever deletes a player that is still listed (its parent script going, a host giving up on
    // it) must not leave the host waiting on a pointer to nothing.
    if (QXAffectHost* pHost = Host(); pHost != nullptr && pHost->IsAffectDone(this) == 0)
        pHost->RemoveAffect(this);
    RemoveAllCamIDs();
    // Must come before Destroy, which drops the tables: the rows hold the pointers to the models
    // and cameras. The variant without assertions is used because a player may go before
    // CreateObjects has made everything.
    ReleaseHeldObjects();
    m_pRemote.reset();
    Destroy();
    FreeAllocs();
    --m_pFamily->nLive;
}

// Follows the order of the file: six object tables, the locations, then the plans from the same
// open file. Script 7 is read from "EffScr\0007.efs".
void QXBtlAffect::Load(int32_t a_nScript)
{
    Create(2000, 150, 10);
    const CFilePtr pFile = QXOpenFieldFile("EffScr\\%04d.efs", a_nScript);
    QXGidReader reader(pFile.get(), "Effect Script File Error");
    // Everything is read before anything is kept, so a refused file leaves no table behind.
    std::unique_ptr<QXAffectObjRef[]> pTables[6];
    int32_t nTables[6] = {};
    for (int t = 0; t < 6; ++t)
        pTables[t] = ReadObjTable(reader, nTables[t]);
    int32_t nLocation = 0;
    std::unique_ptr<QXAffectLocation[]> pLocation = ReadLocations(reader, nLocation);
    LoadPlans(pFile.get());

    // Listed in the file's table order, matching pCounts entry by entry; index 1 is the models and
    // index 5 the cameras. GetObjCount uses the same order.
    std::unique_ptr<QXAffectObjRef[]>* const pMembers[] = {&m_pObjExtra1, &m_pObjObs3, &m_pObjMov,
                                                           &m_pObjExtra4, &m_pObjChr,  &m_pObjCamera};
    int32_t* const pCounts[] = {&m_nObjExtra1, &m_nObjObs3, &m_nObjMov, &m_nObjExtra4, &m_nObjChr, &m_nObjCamera};
    for (int t = 0; t < 6; ++t) {
        *pMembers[t] = std::move(pTables[t]);
        *pCounts[t] = nTables[t];
    }
    m_pLocation = std::move(pLocation);
    m_nLocation = nLocation;
}

// A null character leaves the player with the controller as its host. The character's host
// interface is looked up once here, and cleared first so that none of an earlier owner remains.
// The host that lists a player is the one asked to remove it, so the owner should not change while
// the player is listed.
void QXBtlAffect::Bind(QXBChr* a_pOwnerChr, QXBLevel* a_pLevel)
{
    ASSERT(a_pLevel != NULL);
    m_pOwnerChr = a_pOwnerChr;
    m_pLevel = a_pLevel;
    m_pOwnerHost = nullptr;
    if (a_pOwnerChr != nullptr) {
        m_pOwnerHost = dynamic_cast<QXAffectHost*>(a_pOwnerChr);
        ASSERT(m_pOwnerHost != NULL);
    }
}

// Works in steps: a call that made anything returns 0, and 1 comes only from a call that found
// nothing left to make. A script with three models and one camera returns 0 for the models, 0 for
// the camera, then 1. Rows already filled are skipped, which makes repeated calls harmless.
int32_t QXBtlAffect::CreateObjects()
{
    int32_t bCreated = 0;
    for (int32_t i = 0; i < m_nObjObs3; ++i) {
        QXAffectObjRef& row = m_pObjObs3[i];
        if (row.Param1 != nullptr)
            continue;
        // A child of the level: the level's tree owns it until ReleaseObjects deletes it.
        auto* pObs3 =
            new QXWatched<QXVObs3CountObj>(row.Value, -1, 0, m_pBtlDealer->GetBattleLevel(), QXOID_VOBS3_COUNT);
        ASSERT(pObs3 != NULL);
        pObs3->SetDisableTime(-1);
        // Param1 holds objects of different types, so the model is converted to QXVObs3CountObj
        // first, and whoever reads it back must ask for that type. Param1 cannot tell when the
        // level deletes the model; the weak reference beside it can.
        row.Param1 = static_cast<QXVObs3CountObj*>(pObs3);
        row.Obs3 = pObs3->GetWeakRef();
        bCreated = 1;
    }
    if (bCreated != 0)
        return 0;
    for (int32_t i = 0; i < m_nObjCamera; ++i) {
        QXAffectObjRef& row = m_pObjCamera[i];
        if (row.Param1 != nullptr)
            continue;
        std::unique_ptr<QXBtlCameraInfo> pCamera = QXBtlCommon::LoadCamera(row.Value);
        ASSERT(pCamera != NULL);
        row.Param1 = pCamera.release();
        bCreated = 1;
    }
    return bCreated != 0 ? 0 : 1;
}

// For a player whose objects are complete: an empty row trips an assertion here. Use
// ReleaseHeldObjects where creation may have stopped halfway.
void QXBtlAffect::ReleaseObjects()
{
    // The assertion texts keep the spaces inside the brackets.
    // clang-format off
    for (int32_t i = 0; i < m_nObjObs3; ++i)
        ASSERT(m_pObjObs3[ i ].Param1 != NULL);
    for (int32_t i = 0; i < m_nObjCamera; ++i)
        ASSERT(m_pObjCamera[ i ].Param1 != NULL);
    // clang-format on
    ReleaseHeldObjects();
}

// Accepts rows that were never filled, as deleting null does nothing. Each pointer is cleared
// after its delete, so a second call finds nothing and CreateObjects could fill the rows again.
void QXBtlAffect::ReleaseHeldObjects()
{
    for (int32_t i = 0; i < m_nObjObs3; ++i) {
        // A model the level took with it when it went is not there to delete.
        delete m_pObjObs3[i].Obs3.Get();
        m_pObjObs3[i].Obs3.Reset();
        m_pObjObs3[i].Param1 = nullptr;
    }
    for (int32_t i = 0; i < m_nObjCamera; ++i) {
        delete m_pObjCamera[i].Get<QXBtlCameraInfo>();
        m_pObjCamera[i].Param1 = nullptr;
    }
}

// Drops the script's tables but not the objects their rows point to, so ReleaseHeldObjects has to
// run earlier. Each count is zeroed with its table, because the lookups trust the count and would
// otherwise index a null array.
void QXBtlAffect::Destroy()
{
    StopRunners();
    QXEvent::Destroy();
    m_pObjExtra1.reset();
    m_nObjExtra1 = 0;
    m_pObjObs3.reset();
    m_nObjObs3 = 0;
    m_pObjMov.reset();
    m_nObjMov = 0;
    m_pObjExtra4.reset();
    m_nObjExtra4 = 0;
    m_pObjChr.reset();
    m_nObjChr = 0;
    m_pObjCamera.reset();
    m_nObjCamera = 0;
    m_pLocation.reset();
    m_nLocation = 0;
}

int32_t QXBtlAffect::GetObjCount(int a_nTable) const
{
    const int32_t nCounts[] = {m_nObjExtra1, m_nObjObs3, m_nObjMov, m_nObjExtra4, m_nObjChr, m_nObjCamera, m_nLocation};
    // Tables are numbered from 1, with 7 for the locations: table 2 reads nCounts[1], the models.
    ASSERT(a_nTable >= 1 && a_nTable <= 7);
    return nCounts[a_nTable - 1];
}

QXAffectObjRef* QXBtlAffect::FindObjExtra1(int32_t a_nKey) const
{
    return FindRow(m_pObjExtra1, m_nObjExtra1, a_nKey);
}

QXAffectObjRef* QXBtlAffect::FindObs3(int32_t a_nKey) const
{
    return FindRow(m_pObjObs3, m_nObjObs3, a_nKey);
}

QXAffectObjRef* QXBtlAffect::FindMov(int32_t a_nKey) const
{
    return FindRow(m_pObjMov, m_nObjMov, a_nKey);
}

QXAffectObjRef* QXBtlAffect::FindChr(int32_t a_nKey) const
{
    return FindRow(m_pObjChr, m_nObjChr, a_nKey);
}

QXAffectObjRef* QXBtlAffect::FindCamera(int32_t a_nKey) const
{
    return FindRow(m_pObjCamera, m_nObjCamera, a_nKey);
}

QXAffectLocation* QXBtlAffect::FindLocation(int32_t a_nKey) const
{
    return FindRow(m_pLocation, m_nLocation, a_nKey);
}

// The one place that chooses between character and controller. Adding, removing and asking after a
// player all pass through it, so they reach the same list as long as the owner stays the same.
QXAffectHost* QXBtlAffect::Host() const
{
    return m_pOwnerChr != nullptr ? m_pOwnerHost : m_pBtlDealer;
}

int32_t QXBtlAffect::GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax)
{
    return Host()->GetTargets(a_nKind, a_ppChr, a_nMax);
}

// Adds up three parts: a share of the character's height, the row's offset and a base position.
// With height offset (0, 160, 0), height mode 1, offset (0, 0, 50), an unturned character and
// location (100, 0, 200) the result is (100, 80, 250). The character must not be null, and an
// unknown mode trips an assertion.
ORVVector3 QXBtlAffect::CalcLocation(const QXAffectLocation& a_rRow, const QXBChr* a_pChr)
{
    ORVVector3 vPoint(0, 0, 0);
    switch (a_rRow.HeightMode) {
    case 0:
        break;
    case 1:
        vPoint = a_pChr->GetHeightOffset() * 0.5f;
        break;
    case 2:
        vPoint = a_pChr->GetHeightOffset();
        break;
    default:
        ASSERT(0);
    }
    // The offset is given in the character's own axes and turns with its facing; the height part
    // is added unturned.
    vPoint += a_pChr->GetFacingMatrix() * a_rRow.Offset;
    switch (a_rRow.BaseMode) {
    case 0:
        vPoint += a_pChr->GetLocation();
        break;
    case 1:
        vPoint += a_pChr->GetSavedPosition();
        break;
    default:
        ASSERT(0);
    }
    return vPoint;
}

void QXBtlAffect::AddAffect(QXBtlAffect* a_pAffect)
{
    ASSERT(a_pAffect != NULL);
    Host()->AddAffect(a_pAffect);
}

void QXBtlAffect::RemoveAffect(QXBtlAffect* a_pAffect)
{
    ASSERT(a_pAffect != NULL);
    Host()->RemoveAffect(a_pAffect);
}

int32_t QXBtlAffect::IsAffectDone(QXBtlAffect* a_pAffect)
{
    ASSERT(a_pAffect != NULL);
    return Host()->IsAffectDone(a_pAffect);
}

void QXBtlAffect::AddCamID(int32_t a_nID)
{
    m_CamIDList.push_back(a_nID);
}

// Takes one listing off and leaves the camera itself alone. An id that is not listed is ignored.
void QXBtlAffect::RemoveCamID(int32_t a_nID)
{
    const auto it = std::find(m_CamIDList.begin(), m_CamIDList.end(), a_nID);
    if (it != m_CamIDList.end())
        m_CamIDList.erase(it);
}

void QXBtlAffect::RemoveAllCamIDs()
{
    // With no camera listed the observer stays null, so a player that never used a camera does not
    // end the camera mode under another script.
    QXObserver* pObserver = m_CamIDList.empty() ? nullptr : m_pBtlDealer->GetObserver();
    for (int32_t nID : m_CamIDList)
        if (pObserver != nullptr)
            pObserver->RemoveEventCam(nID);
    // The battle's own camera takes over again once no script's camera is left.
    if (pObserver != nullptr)
        pObserver->EndEventCamMode();
    m_CamIDList.clear();
}

// The player owns the data from here on and calls a_pFree on it once, in RemoveAlloc or in
// FreeAllocs. The pointer is handed back so that the call can wrap the allocation. The type is not
// checked until FreeAllocs.
void* QXBtlAffect::StoreAlloc(int32_t a_nType, void* a_pData, int32_t a_nValue, void (*a_pFree)(void*))
{
    ASSERT(a_pData != NULL);
    m_AllocList.push_back({a_nType, a_nValue, a_pData, a_pFree});
    return a_pData;
}

void QXBtlAffect::RemoveAlloc(void* a_pData)
{
    ASSERT(a_pData != NULL);
    const auto it = std::find_if(m_AllocList.begin(), m_AllocList.end(),
                                 [a_pData](const QXAffectAllocInfo& a_rInfo) { return a_rInfo.pData == a_pData; });
    if (it == m_AllocList.end())
        return;
    // Copied because erase invalidates the iterator, and taken off the list before the free so
    // that the list never holds a pointer to freed data.
    const QXAffectAllocInfo info = *it;
    m_AllocList.erase(it);
    info.pFree(info.pData);
}

void QXBtlAffect::FreeAllocs()
{
    for (const QXAffectAllocInfo& info : m_AllocList) {
        if (info.Type < QXAAT_DATA || info.Type > QXAAT_VECTOR)
            ErrorCritical("Unknown Affect Alloc Type [ %d ]\n", info.Type);
        info.pFree(info.pData);
    }
    m_AllocList.clear();
}

// Kinds 100 and 101 make the same comparison, the first on this player's switches and the second
// on those of g_pEvent. Kinds not handled here go to the base class.
int QXBtlAffect::CheckIf(QXEventCommand* a_pItem)
{
    const int32_t* p = a_pItem->nParam;
    switch (a_pItem->nKind) {
    case 0:
        return IsFirstTimerTick();
    case 100:
        return CompareSwitch(this, p);
    case 101:
        return CompareSwitch(g_pEvent, p);
    case 200: {
        const int32_t target = p[0];
        ASSERT(target != QXBAT_NONE);
        QXBChr* pChr[MAX_TARGETS];
        const int32_t nChr = GetTargets(target, pChr, MAX_TARGETS);
        // Both -1 and 0 count as having no target; the characters themselves are not looked at.
        return nChr != -1 && nChr != 0 ? 1 : 0;
    }
    default:
        return QXEvent::CheckIf(a_pItem);
    }
}

// A known command gets the slot index and the slot is left to its handler; only for an unknown
// code is it freed here.
int QXBtlAffect::DoThen(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    if (const Handler pHandler = FindHandler(pObject->nKind); pHandler != nullptr) {
        (this->*pHandler)(a_nIndex);
        return 0;
    }
    // A command this player does not know would hold its slot, and any plan waiting for its
    // actions, for ever.
    if (m_pFamily->bWarnedUnknown == 0) {
        // The flag belongs to the family, so a script and its nested scripts warn once between
        // them, even if further unknown codes differ.
        m_pFamily->bWarnedUnknown = 1;
        ErrorWarning("Unknown Affect Command [ %d ]\n", pObject->nKind);
    }
    FreeObject(a_nIndex);
    return 0;
}
