#include "QXAlpha/Data/QXDataManager.h"

#include <cstring>
#include <new>

#include "QXAlpha/Data/QXChrRecord.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataFileRows.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

QXDataManager* g_pDM = nullptr;

QXDataManager::QXDataManager()
    : m_PartyData(),  // zeros until LoadParty fills it
      m_nTarget(0),
      m_nAbility(0),
      m_nItem(0),
      m_nValue(0),
      m_nSingi(0),
      m_nParticle(0),
      m_nEncounterStep(0),
      m_nEncounterCnt(0)
{
    LoadCharData(0);
}

QXDataManager::~QXDataManager()
{
    FreeCharacters();
}

void QXDataManager::LoadCharData(int32_t a_nNumber)
{
    QXDataFile file("CharData\\%04d.cha", a_nNumber);
    QXTableFileHeader header;
    file.Read(&header, sizeof(header));
    file.CheckRows(header.nRow, sizeof(QXChrFileRow));
    for (int32_t n = 0; n < header.nRow; ++n) {
        QXChrFileRow row;
        file.Read(&row, sizeof(row));
        QXCheckChrHead(row.Head, file.Get());
        auto pOwner = std::make_unique<QXChrParam>();
        QXChrParam* pPrm = pOwner.get();
        pPrm->m_ID = row.Head.m_ID;
        QXCopyChrHead(*pPrm, row.Head);
        std::memcpy(pPrm->m_Equip, row.m_Equip, sizeof(pPrm->m_Equip));
        pPrm->m_Name[QX_CHAR_NAME_SIZE] = '\0';
        m_ChrList.AddTail(pOwner.release());
        pPrm->m_pAdvModel = pPrm->m_nAdvModel != -1 ? LoadModelTable(pPrm->m_nAdvModel) : nullptr;
        pPrm->m_CurTP = pPrm->m_MaxTP;
        pPrm->m_CurHP = pPrm->m_HPBase;
        pPrm->InitRunelStones();
    }
}

void QXDataManager::FreeCharacters()
{
    for (POSITION pos = m_ChrList.GetHeadPosition(); pos != nullptr;) {
        auto* pPrm = static_cast<QXChrParam*>(m_ChrList.GetNext(pos));
        if (pPrm->m_pAdvModel != nullptr)
            FreeModelTable(pPrm->m_pAdvModel);
        delete pPrm;
    }
    m_ChrList.RemoveAll();
}

QXChrParam* QXDataManager::FindCharacter(int32_t a_nID)
{
    for (POSITION pos = m_ChrList.GetHeadPosition(); pos != nullptr;) {
        auto* pPrm = static_cast<QXChrParam*>(m_ChrList.GetNext(pos));
        if (pPrm->m_ID == a_nID)
            return pPrm;
    }
    return nullptr;
}

QXChrParam* QXDataManager::ReplaceCharacter(int32_t a_nID, const QXChrParam* a_pPrm)
{
    ASSERT(a_pPrm != NULL);
    QXChrParam* pPrm = FindCharacter(a_nID);
    if (pPrm == nullptr)
        ErrorCritical("%d char key find failure", a_nID);
    // The listed record owns its model table; a copy's pointer must not replace it.
    QXAdvModelData* pAdvModel = pPrm->m_pAdvModel;
    *pPrm = *a_pPrm;
    pPrm->m_pAdvModel = pAdvModel;
    return pPrm;
}

QXAdvModelData* QXDataManager::LoadModelTable(int32_t a_nNumber)
{
    QXDataFile file("AmdData\\%04d.amd", a_nNumber);
    QXTableFileHeader header;
    file.Read(&header, sizeof(header));
    auto pModelData = std::make_unique<QXAdvModelData>();
    pModelData->nModel = header.nRow;
    pModelData->pModel = nullptr;
    if (header.nRow >= 1) {
        file.CheckRows(header.nRow, sizeof(QXAdvModelPair));
        std::unique_ptr<QXAdvModelPair[]> pModel(new (std::nothrow) QXAdvModelPair[header.nRow]);
        pModelData->pModel = pModel.get();
        ASSERT(pModelData->pModel);
        file.Read(pModel.get(), static_cast<uint32_t>(sizeof(QXAdvModelPair) * header.nRow));
        pModel.release();
    }
    return pModelData.release();
}

void QXDataManager::FreeModelTable(QXAdvModelData* a_pModelData)
{
    if (a_pModelData == nullptr)
        return;
    delete[] a_pModelData->pModel;
    delete a_pModelData;
}

void QXDataManager::ReadParty(int32_t a_nNumber)
{
    QXPartyFile party;
    {
        QXDataFile file("Pat\\%04d.pat", a_nNumber);
        file.Read(&party, sizeof(party));
        // The battle indexes the members with its order: each entry is a member or none.
        for (const int32_t nMember : party.m_BtlActor) {
            if (!QXPartyData::IsBattleSlot(nMember))
                ErrorCritical("[%s] Battle Order Error (%d)", file.Get()->szName, nMember);
        }
    }
    std::memcpy(m_PartyData.m_ActorID, party.m_ActorID, sizeof(m_PartyData.m_ActorID));
    m_PartyData.m_FldPlayActor = party.m_FldPlayActor;
    std::memcpy(m_PartyData.m_BtlActor, party.m_BtlActor, sizeof(m_PartyData.m_BtlActor));
    m_PartyData.m_Reserved = party.m_Reserved;
    std::memcpy(m_PartyData.m_RunelPool, party.m_RunelPool, sizeof(m_PartyData.m_RunelPool));
    m_PartyData.m_nActor = 0;
    for (const int32_t nID : m_PartyData.m_ActorID) {
        if (nID != -1)
            ++m_PartyData.m_nActor;
    }
    for (int32_t& nItem : m_PartyData.m_Item)
        nItem = -1;
}

void QXDataManager::LoadParty()
{
    ReadParty(0);
    m_PartyData.m_PlayTime = 0;
}

void QXDataManager::LoadPartyById(int32_t a_nNumber)
{
    ReadParty(a_nNumber);
}

QXPartyData* QXDataManager::CopyParty(QXPartyData* a_pDest) const
{
    ASSERT(a_pDest != NULL);
    *a_pDest = m_PartyData;
    return a_pDest;
}

int32_t* QXDataManager::LoadMonsterGroup(int32_t* a_pDest, int32_t a_nNumber)
{
    ASSERT(a_pDest != NULL);
    QXMonsterGroupFile group;
    QXDataFile file("Mon\\%04d.mon", a_nNumber);
    file.Read(&group, sizeof(group));
    std::memcpy(a_pDest, group.nMonster, sizeof(group.nMonster));
    return a_pDest;
}
