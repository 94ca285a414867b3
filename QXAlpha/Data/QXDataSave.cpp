// The character block of a save file: the count, then the eight party characters as packed
// records of 281 bytes.
#include <cstring>

#include "QXAlpha/Data/QXChrRecord.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "platform/pivrel/Exception.h"

void QXDataManager::SaveCharacters(QXSaveCharacterBlock* a_pBlock) const
{
    ASSERT(a_pBlock != NULL);
    a_pBlock->nCount = QX_SAVE_CHARACTER_COUNT;
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        const QXChrParam* pPrm = FindCharacter(QX_SAVE_CHARACTER_IDS[n]);
        ASSERT(pPrm);
        QXChrSaveRecord& rRecord = a_pBlock->Record[n];
        QXStoreChrHead(rRecord.Head, *pPrm);
        std::memcpy(rRecord.m_RunelStone, pPrm->m_RunelStone, sizeof(rRecord.m_RunelStone));
        std::memcpy(rRecord.m_Equip, pPrm->m_Equip, sizeof(rRecord.m_Equip));
    }
}

void QXDataManager::LoadCharacters(const QXSaveCharacterBlock& a_rBlock)
{
    ASSERT(a_rBlock.nCount == QX_SAVE_CHARACTER_COUNT);
    for (const QXChrSaveRecord& rRecord : a_rBlock.Record) {
        QXChrParam* pPrm = FindCharacter(rRecord.Head.m_ID);
        ASSERT(pPrm != NULL);
        // The listed record keeps its model table.
        pPrm->TakeFields(QXSavedChr(*pPrm, rRecord));
    }
}
