#include "QXAlpha/Field/Files/QXFldCommon.h"

#include <utility>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "QXAlpha/Field/Files/QXFldSections.h"
#include "platform/pivrel/Exception.h"

namespace {

void ReadInts(QXGidReader& a_rReader, int32_t* a_pDest, int a_nCount)
{
    for (int i = 0; i < a_nCount; ++i)
        a_pDest[i] = a_rReader.Int();
}

void ReadEncounter(QXGidReader& a_rReader, QXFldEncounter& a_rEncounter)
{
    a_rEncounter.MapID = a_rReader.Int();
    ReadInts(a_rReader, a_rEncounter.Region, 5);
}

// The 1064-byte header; answers the water count, which sits in it although the water surfaces are
// the last section.
int32_t ReadHeader(QXGidReader& a_rReader, QXFldInfo& a_rInfo)
{
    a_rInfo.LevelID = a_rReader.Int();
    a_rInfo.MusicID = a_rReader.Int();
    a_rInfo.PlayBookID = a_rReader.Int();
    a_rInfo.Reserved1 = a_rReader.Int();
    a_rInfo.EncounterFreq = a_rReader.Int();
    // The default row has a map only; its regions are never consulted.
    a_rInfo.DefaultEncounter = QXFldEncounter{};
    a_rInfo.DefaultEncounter.MapID = a_rReader.Int();
    for (QXFldEncounter& encounter : a_rInfo.Encounter)
        ReadEncounter(a_rReader, encounter);
    a_rInfo.FloorKind = a_rReader.Int();
    ReadInts(a_rReader, a_rInfo.Reserved2, 5);
    ReadInts(a_rReader, a_rInfo.Reserved3, 6);
    ReadInts(a_rReader, a_rInfo.MonsterGroup, MAX_FLD_MONSTER_GROUP);
    ReadInts(a_rReader, a_rInfo.BattleID, MAX_FLD_MONSTER_GROUP);
    a_rInfo.MusicID2 = a_rReader.Int();
    a_rInfo.FogColor = a_rReader.Int();
    a_rInfo.FogDensity = a_rReader.Int();
    const int32_t nWaterPlane = a_rReader.Int();
    a_rInfo.EventOnly = a_rReader.Int();
    a_rReader.Bytes(a_rInfo.Name, sizeof(a_rInfo.Name));
    a_rReader.Bytes(a_rInfo.Reserved4, sizeof(a_rInfo.Reserved4));
    for (float& fValue : a_rInfo.Ambient)
        fValue = a_rReader.Float();
    a_rInfo.Near = a_rReader.Float();
    a_rInfo.Far = a_rReader.Float();
    return nWaterPlane;
}

// Every region an encounter row names (other than the empty -1) must be one of the file's: the
// encounters look them up on every play tick.
void CheckEncounterRegions(const QXGidReader& a_rReader, const QXFldInfo& a_rInfo)
{
    for (const QXFldEncounter& rRow : a_rInfo.Encounter) {
        for (const int32_t nRegionID : rRow.Region) {
            if (nRegionID == -1)
                continue;
            bool bFound = false;
            for (int32_t i = 0; i < a_rInfo.nRegion && !bFound; ++i)
                bFound = a_rInfo.pRegion[i].ID == nRegionID;
            if (!bFound)
                a_rReader.Fail("An encounter row names a region the field does not have.");
        }
    }
}

}  // namespace

void QXFldCommon::LoadField(int32_t a_nFieldID, QXFldInfo* a_pInfo, QXEvent* a_pEvent)
{
    ASSERT(a_pInfo != NULL);
    // Everything is read into a record of its own first, so that a refused file leaves the
    // caller's record as it was and nothing allocated.
    QXFldInfo info;
    info.FieldID = a_nFieldID;
    const CFilePtr pFile = QXOpenFieldFile(QX_FIELD_FILE, a_nFieldID);
    QXGidReader reader(pFile.get(), "Field File Error");
    const int32_t nWaterPlane = ReadHeader(reader, info);
    QXReadFldSections(reader, info);
    CheckEncounterRegions(reader, info);
    QXReadFldWaterPlanes(reader, info, nWaterPlane);
    // The play book before the plans: the event object takes its plans only once all else held.
    info.PlayBook = QXPlayBook::Load(info.PlayBookID);
    if (a_pEvent != nullptr)
        a_pEvent->LoadPlans(pFile.get());
    *a_pInfo = std::move(info);
}

void QXFldCommon::FreeField(QXFldInfo* a_pInfo)
{
    ASSERT(a_pInfo != NULL);
    a_pInfo->pLight.reset();
    a_pInfo->nLight = 0;
    a_pInfo->pActor.reset();
    a_pInfo->nActor = 0;
    a_pInfo->pObj.reset();
    a_pInfo->nObj = 0;
    a_pInfo->pCCTV.reset();
    a_pInfo->nCCTV = 0;
    a_pInfo->pRegion.reset();
    a_pInfo->nRegion = 0;
    a_pInfo->PlayBook = QXPlayBook{};
    a_pInfo->pEventCam.reset();
    a_pInfo->nEventCam = 0;
    // The planes point into the grids: planes first.
    a_pInfo->pWaterPlane.reset();
    a_pInfo->pWaterGrid.reset();
    a_pInfo->nWaterPlane = 0;
}
