// The character block of a save file: the count, then the eight party characters as packed
// records of 281 bytes.
#include <cstring>
#include <iterator>
#include <set>

#include "QXAlpha/Data/QXChrRecord.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

void QXDataManager::SaveCharacters(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    const int32_t nCount = QX_SAVE_CHARACTER_COUNT;
    Cfwrite(&nCount, sizeof(nCount), 1, a_pFile);
    for (const int32_t nID : QX_SAVE_CHARACTER_IDS) {
        const QXChrParam* pPrm = FindCharacter(nID);
        ASSERT(pPrm);
        QXChrSaveRecord record;
        QXStoreChrHead(record.Head, *pPrm);
        std::memcpy(record.m_RunelStone, pPrm->m_RunelStone, sizeof(record.m_RunelStone));
        std::memcpy(record.m_Equip, pPrm->m_Equip, sizeof(record.m_Equip));
        Cfwrite(&record, sizeof(record), 1, a_pFile);
    }
}

QXChrFault QXDataManager::CheckCharacter(const QXChrParam& a_rPrm)
{
    const QXChrFault fault = a_rPrm.FindFault();
    if (fault != QXCHR_USABLE)
        return fault;
    for (const int32_t nAbility : a_rPrm.m_Ability) {
        if (nAbility == -1)
            continue;
        const QXAbilityData* pAbility = FindAbility(nAbility);
        if (pAbility == nullptr || FindTarget(pAbility->nTarget) == nullptr)
            return QXCHR_ABILITY;
    }
    for (const int32_t nItem : a_rPrm.m_Equip) {
        if (nItem != -1 && FindItem(nItem) == nullptr)
            return QXCHR_EQUIPMENT;
    }
    if (a_rPrm.m_Singi != -1 && FindSingi(a_rPrm.m_Singi) == nullptr)
        return QXCHR_SINGI;
    for (const int16_t nFace : {a_rPrm.m_TalkFace, a_rPrm.m_TurnFace}) {
        if (nFace != -1 && !QXDataFileOpens(QX_FRAME_DATA_FILE, nFace))
            return QXCHR_FACE;
    }
    for (int i = 0; i < 2; ++i) {
        const int16_t nWalk = a_rPrm.m_Word[QX_CHAR_WORD_WALK + i];
        if (nWalk != -1 && !QXDataFileOpens(QX_WALK_FILE, nWalk))
            return QXCHR_FOOTSTEPS;
    }
    if (a_rPrm.m_ApocalypseGauge > 0 && a_rPrm.m_ApocalypseGauge > GetValue(QX_VALUE_FULL_GAUGE))
        return QXCHR_APOCALYPSE;
    return QXCHR_USABLE;
}

bool QXDataManager::CheckCharacterBlock(const uint8_t* a_pBlock, size_t a_nSize)
{
    ASSERT(a_pBlock != NULL);
    int32_t nCount = 0;
    ASSERT(a_nSize == sizeof(nCount) + QX_SAVE_CHARACTER_COUNT * sizeof(QXChrSaveRecord));
    std::memcpy(&nCount, a_pBlock, sizeof(nCount));
    if (nCount != QX_SAVE_CHARACTER_COUNT)
        return false;
    // Each party character once: a record of another would take the place of a record the game
    // keeps.
    std::set<int32_t> ids(std::begin(QX_SAVE_CHARACTER_IDS), std::end(QX_SAVE_CHARACTER_IDS));
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        QXChrSaveRecord record;
        std::memcpy(&record, a_pBlock + sizeof(nCount) + n * sizeof(record), sizeof(record));
        const QXChrParam* pPrm = FindCharacter(record.Head.m_ID);
        if (ids.erase(record.Head.m_ID) == 0 || pPrm == nullptr ||
            CheckCharacter(QXSavedChr(*pPrm, record)) != QXCHR_USABLE)
            return false;
    }
    return true;
}

void QXDataManager::LoadCharacters(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    int32_t nCount = 0;
    QXReadData(a_pFile, &nCount, sizeof(nCount));
    // The block always holds the eight party characters; any other count is a damaged file.
    if (nCount != QX_SAVE_CHARACTER_COUNT)
        ErrorCritical("[%s] Character Count Error (%d)", a_pFile->szName, nCount);

    // The whole block is read and checked before any record changes.
    QXChrParam records[QX_SAVE_CHARACTER_COUNT];
    QXChrParam* listed[QX_SAVE_CHARACTER_COUNT];
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        QXChrSaveRecord record;
        QXReadData(a_pFile, &record, sizeof(record));
        QXChrParam* pPrm = FindCharacter(record.Head.m_ID);
        if (pPrm == nullptr)
            ErrorCritical("[%s] Character %d Not Found", a_pFile->szName, record.Head.m_ID);
        records[n] = QXSavedChr(*pPrm, record);
        QXCheckChrRecord(records[n], a_pFile);
        listed[n] = pPrm;
    }
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n)
        *listed[n] = records[n];
}
