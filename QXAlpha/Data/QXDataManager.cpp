/*
 * Keeps the listed character records and the party block, and fills them from their files. The
 * characters come first, in the constructor, because a party is checked against the list. Other
 * code gets at a record through FindCharacter and writes one back through ReplaceCharacter, while
 * the party is handed out as a copy. The list owns its records and their model tables until
 * FreeCharacters. Answers about which files exist are remembered by name and dropped together with
 * the records.
 */
#include "QXAlpha/Data/QXDataManager.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "QXAlpha/Data/QXChrRecord.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataFileRows.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/CLoadManager.h"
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

// Appends one record per row, without looking for a repeated id; FindCharacter then finds the
// earlier row.
void QXDataManager::LoadCharData(int32_t a_nNumber)
{
    QXDataFile file(QX_CHAR_DATA_FILE, a_nNumber);
    QXTableFileHeader header;
    file.Read(&header, sizeof(header));
    file.CheckRows(header.nRow, sizeof(QXChrFileRow));
    for (int32_t n = 0; n < header.nRow; ++n) {
        QXChrFileRow row;
        file.Read(&row, sizeof(row));
        auto pOwner = std::make_unique<QXChrParam>();
        QXChrParam* pPrm = pOwner.get();
        // QXCopyChrHead leaves the id out, so it is set here.
        pPrm->m_ID = row.Head.m_ID;
        QXCopyChrHead(*pPrm, row.Head);
        std::memcpy(pPrm->m_Equip, row.m_Equip, sizeof(pPrm->m_Equip));
        // A stored name of the full 100 bytes has no end of its own.
        pPrm->m_Name[QX_CHAR_NAME_SIZE] = '\0';
        pPrm->m_CurTP = pPrm->m_MaxTP;
        pPrm->m_CurHP = pPrm->m_HPBase;
        // Needs the id, body types and element values copied above, and must come before the
        // check, since the stats it weighs include the stones.
        pPrm->InitRunelStones();
        // The record with its stones, as the modes will take it.
        QXCheckChrRecord(*pPrm, file.Get());
        // The list owns the record from here on. Its table pointer is still null from make_unique,
        // which FreeCharacters accepts, so the record is in a state that can be freed even while
        // its table is being read.
        m_ChrList.AddTail(pOwner.release());
        // A model number of -1 means no table; any other number must name a file that opens.
        pPrm->m_pAdvModel = pPrm->m_nAdvModel != -1 ? LoadModelTable(pPrm->m_nAdvModel) : nullptr;
    }
}

void QXDataManager::FreeCharacters()
{
    // A data set loaded afresh is asked afresh.
    m_FileFound.clear();
    // GetNext moves pos on before the record is deleted. The cast restores the type, which delete
    // needs.
    for (POSITION pos = m_ChrList.GetHeadPosition(); pos != nullptr;) {
        auto* pPrm = static_cast<QXChrParam*>(m_ChrList.GetNext(pos));
        if (pPrm->m_pAdvModel != nullptr)
            FreeModelTable(pPrm->m_pAdvModel);
        delete pPrm;
    }
    m_ChrList.RemoveAll();
}

const QXChrParam* QXDataManager::FindCharacter(int32_t a_nID) const
{
    for (POSITION pos = m_ChrList.GetHeadPosition(); pos != nullptr;) {
        const auto* pPrm = static_cast<const QXChrParam*>(m_ChrList.GetNext(pos));
        if (pPrm->m_ID == a_nID)
            return pPrm;
    }
    return nullptr;
}

QXChrParam* QXDataManager::FindCharacter(int32_t a_nID)
{
    // The records themselves are not const, so the cast only undoes what the shared const search
    // added.
    return const_cast<QXChrParam*>(std::as_const(*this).FindCharacter(a_nID));
}

// Overwrites the listed record in place, so pointers to it stay valid. The id is copied along with
// the other fields, so a_pPrm has to carry a_nID for the record to be found under it again.
QXChrParam* QXDataManager::ReplaceCharacter(int32_t a_nID, const QXChrParam* a_pPrm)
{
    ASSERT(a_pPrm != NULL);
    QXChrParam* pPrm = FindCharacter(a_nID);
    if (pPrm == nullptr)
        ErrorCritical("%d char key find failure", a_nID);
    // The listed record owns its model table; a copy's pointer must not replace it.
    pPrm->TakeFields(*a_pPrm);
    return pPrm;
}

QXAdvModelData* QXDataManager::LoadModelTable(int32_t a_nNumber)
{
    QXDataFile file("AmdData\\%04d.amd", a_nNumber);
    QXTableFileHeader header;
    file.Read(&header, sizeof(header));
    auto pModelData = std::make_unique<QXAdvModelData>();
    // The stored count is kept even when it is below 1; pModel is then null.
    pModelData->nModel = header.nRow;
    pModelData->pModel = nullptr;
    if (header.nRow >= 1) {
        file.CheckRows(header.nRow, sizeof(QXAdvModelPair));
        // The struct has no destructor to free its array, so pModel owns the array until the read
        // has succeeded and only then lets go. The nothrow form yields null on failure, which is
        // what the ASSERT tests.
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

namespace {

// The words of a party block's array, for an error that names them.
template <size_t N>
std::string Words(const int32_t (&a_Words)[N])
{
    // The ids 0, 3 and -1 become "0 3 -1".
    std::string strWords;
    for (const int32_t nWord : a_Words)
        strWords.append(strWords.empty() ? "" : " ").append(std::to_string(nWord));
    return strWords;
}

}  // namespace

// Fills a copy of the party block and puts it in place only after the check, so a refused file
// leaves m_PartyData as it was.
void QXDataManager::ReadParty(int32_t a_nNumber)
{
    QXPartyFile party;
    QXDataFile file("Pat\\%04d.pat", a_nNumber);
    file.Read(&party, sizeof(party));
    // Starting from the current block keeps what the file does not hold, such as the play time.
    QXPartyData block = m_PartyData;
    std::memcpy(block.m_ActorID, party.m_ActorID, sizeof(block.m_ActorID));
    block.m_FldPlayActor = party.m_FldPlayActor;
    std::memcpy(block.m_BtlActor, party.m_BtlActor, sizeof(block.m_BtlActor));
    block.m_Reserved = party.m_Reserved;
    std::memcpy(block.m_RunelPool, party.m_RunelPool, sizeof(block.m_RunelPool));
    // The count is derived rather than read: with ids 0 and 3 and -1 in the remaining slots it is
    // 2.
    block.m_nActor = 0;
    for (const int32_t nID : block.m_ActorID) {
        if (nID != -1)
            ++block.m_nActor;
    }
    // The file holds no items, so every slot is reset to -1 and nothing carries over from the
    // party before.
    for (int32_t& nItem : block.m_Item)
        nItem = -1;
    // The rule the saves are checked by: a new game never starts from a party that its own saves
    // would be refused for (its characters are asked once the tables are there, LoadGameData).
    const char* const szName = file.Get()->szName;
    const QXPartyFault fault = CheckParty(block);
    // The error cases have no break: they rely on ErrorCritical not returning. A new fault needs
    // its own case here, or the block would be stored in spite of it.
    switch (fault) {
    case QXPARTY_USABLE:
        break;
    case QXPARTY_FIELD_PLAYER:
        ErrorCritical("[%s] %s (%d)", szName, QXPartyData::GetFaultName(fault), block.m_FldPlayActor);
    case QXPARTY_BATTLE_ORDER:
        ErrorCritical("[%s] %s (%s)", szName, QXPartyData::GetFaultName(fault), Words(block.m_BtlActor).c_str());
    case QXPARTY_PLAY_TIME:
        ErrorCritical("[%s] %s (%d)", szName, QXPartyData::GetFaultName(fault), block.m_PlayTime);
    case QXPARTY_RUNEL_POOL:
        ErrorCritical("[%s] %s (%s)", szName, QXPartyData::GetFaultName(fault), Words(block.m_RunelPool).c_str());
    case QXPARTY_MEMBER:
    case QXPARTY_CHARACTER:
        ErrorCritical("[%s] %s (%s)", szName, QXPartyData::GetFaultName(fault), Words(block.m_ActorID).c_str());
    }
    m_PartyData = block;
}

void QXDataManager::LoadParty()
{
    // Must run before the play time is cleared, since ReadParty carries the old time over.
    // LoadPartyById leaves that time running.
    ReadParty(0);
    m_PartyData.m_PlayTime = 0;
}

void QXDataManager::LoadPartyById(int32_t a_nNumber)
{
    ReadParty(a_nNumber);
}

// The block's own rule comes first, then each id other than -1 must be both a party id and a
// listed character. An id of 7 fails even if the character file has such a row.
QXPartyFault QXDataManager::CheckParty(const QXPartyData& a_rParty) const
{
    const QXPartyFault fault = a_rParty.FindFault();
    if (fault != QXPARTY_USABLE)
        return fault;
    for (const int32_t nID : a_rParty.m_ActorID) {
        if (nID == -1)
            continue;
        if (!IsPartyCharacterId(nID) || FindCharacter(nID) == nullptr)
            return QXPARTY_CHARACTER;
    }
    return QXPARTY_USABLE;
}

bool QXDataManager::HasFile(const std::string& a_strName) const
{
    // A "not there" is remembered as well, so a file that appears later goes unnoticed until
    // FreeCharacters clears the answers.
    const auto found = m_FileFound.find(a_strName);
    if (found != m_FileFound.end())
        return found->second;
    const bool bFound = Cfexist(a_strName.c_str()) != 0;
    m_FileFound.emplace(a_strName, bFound);
    return bFound;
}

bool QXDataManager::HasDataFile(const char* a_szFormat, int32_t a_nNumber) const
{
    return HasFile(QXDataFileName(a_szFormat, a_nNumber));
}

bool QXDataManager::HasPreloadFile(uint16_t a_nType, int32_t a_nNumber) const
{
    // Zeroed so that a type for which no name is written reads as empty and counts as not there,
    // without asking the file layer.
    char szName[ORV_MAX_PATH] = {};
    CLoadManager::GetFileName(a_nType, static_cast<uint32_t>(a_nNumber), szName);
    return szName[0] != '\0' && HasFile(szName);
}

QXPartyData* QXDataManager::CopyParty(QXPartyData* a_pDest) const
{
    ASSERT(a_pDest != NULL);
    *a_pDest = m_PartyData;
    return a_pDest;
}

// a_pDest must have room for QX_MONSTER_GROUP_SIZE (8) words. The whole file record is read first,
// so a file that ends early leaves a_pDest unchanged.
int32_t* QXDataManager::LoadMonsterGroup(int32_t* a_pDest, int32_t a_nNumber)
{
    ASSERT(a_pDest != NULL);
    QXMonsterGroupFile group;
    QXDataFile file("Mon\\%04d.mon", a_nNumber);
    file.Read(&group, sizeof(group));
    std::memcpy(a_pDest, group.nMonster, sizeof(group.nMonster));
    return a_pDest;
}
