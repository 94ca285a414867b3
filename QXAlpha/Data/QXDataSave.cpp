// The character block of a save file: the count, then the eight party characters as packed
// records of 281 bytes.
#include <cstring>

#include "QXAlpha/Data/QXChrRecord.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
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

void QXDataManager::LoadCharacters(CFILE* a_pFile)
{
    ASSERT(a_pFile != NULL);
    int32_t nCount = 0;
    QXReadData(a_pFile, &nCount, sizeof(nCount));
    // The block always holds the eight party characters; any other count is a damaged file.
    if (nCount != QX_SAVE_CHARACTER_COUNT)
        ErrorCritical("[%s] Character Count Error (%d)", a_pFile->szName, nCount);

    // The whole block is read and checked before any record changes.
    QXChrSaveRecord records[QX_SAVE_CHARACTER_COUNT];
    QXChrParam* listed[QX_SAVE_CHARACTER_COUNT];
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        QXReadData(a_pFile, &records[n], sizeof(records[n]));
        QXChrParam* pPrm = FindCharacter(records[n].Head.m_ID);
        if (pPrm == nullptr)
            ErrorCritical("[%s] Character %d Not Found", a_pFile->szName, records[n].Head.m_ID);
        QXCheckChrHead(records[n].Head, a_pFile);
        listed[n] = pPrm;
    }
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        QXChrParam* pPrm = listed[n];
        QXCopyChrHead(*pPrm, records[n].Head);
        std::memcpy(pPrm->m_RunelStone, records[n].m_RunelStone, sizeof(pPrm->m_RunelStone));
        std::memcpy(pPrm->m_Equip, records[n].m_Equip, sizeof(pPrm->m_Equip));
        pPrm->m_CurTP = pPrm->m_MaxTP;
        pPrm->m_CurHP = pPrm->m_HPBase;
    }
}
