// The read-only tables of the data manager: loading, freeing and lookups.
#include <cstring>
#include <new>

#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataFileRows.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// Reads the header of a table file: the row count, which must be positive and fit the file (a
// table without rows is a damaged file, the file's own error).
int32_t ReadTableHeader(QXDataFile& a_File, uint32_t a_nRowSize)
{
    // Reading the header leaves the file at its first row, where ReadRows carries on, so a loader
    // calls this once and before any row is read.
    QXTableFileHeader header;
    a_File.Read(&header, sizeof(header));
    a_File.CheckRows(header.nRow, a_nRowSize, 1);
    return header.nRow;
}

// A table's rows, zero-filled; null when there is no memory for them.
template <class Row>
Row* NewRows(int32_t a_nRow)
{
    // The closing parentheses zero the rows, which ConvertItem counts on for the ends of its
    // texts. With std::nothrow a lack of memory comes back as null, which the loaders assert on,
    // instead of as an exception.
    return new (std::nothrow) Row[a_nRow]();
}

// Reads a_nRow file rows into the table's rows and only then sets the count, so that a failed
// read leaves the table empty rather than half loaded.
template <class FileRow, class Row, class Convert>
void ReadRows(QXDataFile& a_File, std::unique_ptr<Row[]>& a_pRows, int32_t& a_nCount, int32_t a_nRow, Convert a_Convert)
{
    try {
        for (int32_t i = 0; i < a_nRow; ++i) {
            // Each row is read in its file layout and then converted, because the two layouts can
            // differ: an item's name has 100 bytes in the file and 101 in the table.
            FileRow row;
            a_File.Read(&row, sizeof(row));
            a_Convert(a_pRows[i], row);
        }
    } catch (...) {
        // Dropping the rows puts the pointer back to null, which the loaders assert before they
        // fill a table. The count has not been touched yet, so it never covers rows that were not
        // read.
        a_pRows.reset();
        throw;
    }
    a_nCount = a_nRow;
}

// The first row whose first field equals the id, or null.
template <class Row, class Field>
Row* FindRow(const std::unique_ptr<Row[]>& a_pRows, int32_t a_nCount, Field Row::*a_pKey, int32_t a_nID)
{
    // A plain scan in file order, so the rows need no sorting and of two rows with the same id the
    // later one is never found. A count of 0 gives null without touching the pointer.
    for (int32_t i = 0; i < a_nCount; ++i) {
        if (a_pRows[i].*a_pKey == a_nID)
            return &a_pRows[i];
    }
    return nullptr;
}

void ConvertTarget(QXTargetData& a_Row, const QXTargetRow& a_File)
{
    a_Row.nID = a_File.nID;
    std::memcpy(a_Row.nWord, a_File.nWord, sizeof(a_Row.nWord));
}

void ConvertAbility(QXAbilityData& a_Row, const QXAbilityRow& a_File)
{
    a_Row.nID = a_File.nID;
    // The name and the text have the same width in the table as in the file, 64 and 256 bytes, so
    // no spare byte is left to end them as there is in an item row.
    std::memcpy(a_Row.szName, a_File.szName, sizeof(a_Row.szName));
    a_Row.nTarget = a_File.nTarget;
    std::memcpy(a_Row.byData, a_File.byData, sizeof(a_Row.byData));
    a_Row.ApocalypseAbility = a_File.ApocalypseAbility;
    std::memcpy(a_Row.szText, a_File.szText, sizeof(a_Row.szText));
}

// The rows were zero-filled, so the 101st byte of each text ends it.
void ConvertItem(QXItemData& a_Row, const QXItemRow& a_File)
{
    a_Row.nID = a_File.nID;
    // The size is the file field's, 100 bytes; the row's own field is one byte longer, and its
    // size would read past the end of the name in the file row.
    std::memcpy(a_Row.szName, a_File.szName, sizeof(a_File.szName));
    std::memcpy(a_Row.nWord, a_File.nWord, sizeof(a_Row.nWord));
    std::memcpy(a_Row.szText, a_File.szText, sizeof(a_File.szText));
}

void ConvertValue(QXValueData& a_Row, const QXValueRow& a_File)
{
    a_Row.nKey = a_File.nKey;
    a_Row.nValue = a_File.nValue;
}

void ConvertSingi(QXSingiData& a_Row, const QXSingiRow& a_File)
{
    a_Row.nID = a_File.nID;
    std::memcpy(a_Row.szName, a_File.szName, sizeof(a_File.szName));
    // Sets byte 100, the one after the copied text, so this name ends even in a row that was not
    // zeroed.
    a_Row.szName[QX_ITEM_TEXT_SIZE] = '\0';
    std::memcpy(a_Row.nWord, a_File.nWord, sizeof(a_Row.nWord));
}

void ConvertParticle(QXParticleData& a_Row, const QXParticleRow& a_File)
{
    a_Row.nID = a_File.nID;
    std::memcpy(a_Row.nWord, a_File.nWord, sizeof(a_Row.nWord));
}

}  // namespace

void QXDataManager::ZDLQ_0()
{
    QXDataFile file("Att\\%04d.Att", 0);
    // The size passed is that of the file row, not of QXTargetData, because the count is checked
    // against the file. The other loaders follow the same steps: check the header, assert that the
    // table is empty, allocate, then read.
    const int32_t nRow = ReadTableHeader(file, sizeof(QXTargetRow));
    ASSERT(m_pTarget == NULL);
    m_pTarget.reset(NewRows<QXTargetData>(nRow));
    ASSERT(m_pTarget != NULL);
    // Only the file row type has to be named; the table row type and the converter are deduced
    // from the arguments.
    ReadRows<QXTargetRow>(file, m_pTarget, m_nTarget, nRow, ConvertTarget);
}

void QXDataManager::ZDLQ_1()
{
    QXDataFile file("Abi\\%04d.Abi", 0);
    const int32_t nRow = ReadTableHeader(file, sizeof(QXAbilityRow));
    ASSERT(m_pAbility == NULL);
    m_pAbility.reset(NewRows<QXAbilityData>(nRow));
    ASSERT(m_pAbility != NULL);
    ReadRows<QXAbilityRow>(file, m_pAbility, m_nAbility, nRow, ConvertAbility);
}

void QXDataManager::ZDLQ_2()
{
    QXDataFile file("Itm\\%04d.Itm", 0);
    const int32_t nRow = ReadTableHeader(file, sizeof(QXItemRow));
    ASSERT(m_pItem == NULL);
    m_pItem.reset(NewRows<QXItemData>(nRow));
    ASSERT(m_pItem != NULL);
    ReadRows<QXItemRow>(file, m_pItem, m_nItem, nRow, ConvertItem);
}

void QXDataManager::ZDLQ_3()
{
    // The value table is file number 1, "ValueData\0001.Val", where the other tables here use
    // number 0.
    QXDataFile file("ValueData\\%04d.Val", 1);
    const int32_t nRow = ReadTableHeader(file, sizeof(QXValueRow));
    ASSERT(m_pValue == NULL);
    m_pValue.reset(NewRows<QXValueData>(nRow));
    ASSERT(m_pValue != NULL);
    ReadRows<QXValueRow>(file, m_pValue, m_nValue, nRow, ConvertValue);
}

void QXDataManager::LoadSingiTable()
{
    QXDataFile file("Sgi\\%04d.sgi", 0);
    const int32_t nRow = ReadTableHeader(file, sizeof(QXSingiRow));
    ASSERT(m_pSingi == NULL);
    m_pSingi.reset(NewRows<QXSingiData>(nRow));
    ASSERT(m_pSingi != NULL);
    ReadRows<QXSingiRow>(file, m_pSingi, m_nSingi, nRow, ConvertSingi);
}

void QXDataManager::LoadParticleTable()
{
    QXDataFile file("EfObs\\%04d.efo", 0);
    const int32_t nRow = ReadTableHeader(file, sizeof(QXParticleRow));
    ASSERT(m_pParticle == NULL);
    m_pParticle.reset(NewRows<QXParticleData>(nRow));
    ASSERT(m_pParticle != NULL);
    ReadRows<QXParticleRow>(file, m_pParticle, m_nParticle, nRow, ConvertParticle);
}

void QXDataManager::FreeTargetTable()
{
    // Freeing is valid only for a loaded table, so a second call fails here. The count can be
    // asserted positive because ReadTableHeader accepts no table without rows. Pointer and count
    // are cleared together, which lets the table be loaded again.
    ASSERT(m_pTarget != NULL);
    ASSERT(m_nTarget > 0);
    m_pTarget.reset();
    m_nTarget = 0;
}

void QXDataManager::FreeAbilityTable()
{
    ASSERT(m_pAbility != NULL);
    ASSERT(m_nAbility > 0);
    m_pAbility.reset();
    m_nAbility = 0;
}

void QXDataManager::FreeItemTable()
{
    ASSERT(m_pItem != NULL);
    ASSERT(m_nItem > 0);
    m_pItem.reset();
    m_nItem = 0;
}

void QXDataManager::FreeValueTable()
{
    ASSERT(m_pValue != NULL);
    ASSERT(m_nValue > 0);
    m_pValue.reset();
    m_nValue = 0;
}

void QXDataManager::FreeSingiTable()
{
    ASSERT(m_pSingi != NULL);
    ASSERT(m_nSingi > 0);
    m_pSingi.reset();
    m_nSingi = 0;
}

void QXDataManager::FreeParticleTable()
{
    ASSERT(m_pParticle != NULL);
    ASSERT(m_nParticle > 0);
    m_pParticle.reset();
    m_nParticle = 0;
}

// The pointer leads into the table itself: it is valid until FreeTargetTable, and a write through
// it changes the row for every later lookup. The other Find methods work alike.
QXTargetData* QXDataManager::FindTarget(int32_t a_nID)
{
    ASSERT(m_pTarget != NULL);
    return FindRow(m_pTarget, m_nTarget, &QXTargetData::nID, a_nID);
}

QXAbilityData* QXDataManager::FindAbility(int32_t a_nID)
{
    // Asking before the table is loaded is a failed precondition, whereas an unknown id is an
    // ordinary null that the caller has to handle. The nTarget of the row found is the id to give
    // to FindTarget.
    ASSERT(m_pAbility != NULL);
    return FindRow(m_pAbility, m_nAbility, &QXAbilityData::nID, a_nID);
}

QXItemData* QXDataManager::FindItem(int32_t a_nID)
{
    ASSERT(m_pItem != NULL);
    return FindRow(m_pItem, m_nItem, &QXItemData::nID, a_nID);
}

QXSingiData* QXDataManager::FindSingi(int32_t a_nID)
{
    ASSERT(m_pSingi != NULL);
    return FindRow(m_pSingi, m_nSingi, &QXSingiData::nID, a_nID);
}

QXParticleData* QXDataManager::FindParticle(int32_t a_nID)
{
    ASSERT(m_pParticle != NULL);
    return FindRow(m_pParticle, m_nParticle, &QXParticleData::nID, a_nID);
}

int32_t QXDataManager::GetValue(int32_t a_nKey)
{
    ASSERT(m_pValue != NULL);
    // The value table is searched by nKey in place of an id. QXFindChrFault, for example, asks for
    // key 56 and gets the nValue of the first row with that key as the full gauge.
    const QXValueData* pValue = FindRow(m_pValue, m_nValue, &QXValueData::nKey, a_nKey);
    if (pValue == nullptr)
        ErrorCritical("Value not found [ %d ]\n", a_nKey);
    return pValue->nValue;
}
