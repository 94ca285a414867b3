/*
 * Wraps the file layer so that opening, reading, skipping and row counts are each checked against
 * the real file, with failures ending in ErrorCritical. Loaders call CheckRows before allocating
 * or looping over a stored count.
 */
#include "QXAlpha/Data/QXDataFile.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// Bytes from the position to the end of the file or pack member.
uint64_t BytesLeft(CFILE* a_pFile)
{
    // nLast is the offset of the last byte, so the length is one more.
    const uint64_t nLength = static_cast<uint32_t>(a_pFile->nLast + 1u);  // an empty file wraps to 0
    const uint64_t nPos = Cftell(a_pFile);
    return nPos < nLength ? nLength - nPos : 0;
}

}  // namespace

std::string QXDataFileName(const char* a_szFormat, int32_t a_nNumber)
{
    char szName[ORV_MAX_PATH];
    std::snprintf(szName, sizeof(szName), a_szFormat, a_nNumber);
    return szName;
}

void QXReadData(CFILE* a_pFile, void* a_pDest, uint32_t a_nSize)
{
    ASSERT(a_pFile != NULL);
    // With an element size of 1 the result counts bytes, so it compares directly with a_nSize.
    if (Cfread(a_pDest, 1, a_nSize, a_pFile) != a_nSize)
        ErrorCritical("[%s] File Read Error", a_pFile->szName);
}

void QXCheckRows(CFILE* a_pFile, int32_t a_nRow, uint32_t a_nRowSize, int32_t a_nMinRow)
{
    ASSERT(a_pFile != NULL);
    // Negative counts are refused before the cast could make them huge. With 1000 bytes left,
    // three rows of 267 bytes (801) pass and four (1068) do not.
    if (a_nRow < std::max(a_nMinRow, 0) || static_cast<uint64_t>(a_nRow) * a_nRowSize > BytesLeft(a_pFile))
        ErrorCritical("[%s] Row Count Error (%d rows of %u bytes)", a_pFile->szName, a_nRow, a_nRowSize);
}

bool QXDataFileExists(const char* a_szFormat, int32_t a_nNumber)
{
    return Cfexist(QXDataFileName(a_szFormat, a_nNumber).c_str()) != 0;
}

QXDataFile::QXDataFile(const char* a_szFormat, int32_t a_nNumber) : m_pFile(nullptr)
{
    const std::string strName = QXDataFileName(a_szFormat, a_nNumber);
    try {
        m_pFile = Cfopen(strName.c_str(), "rb");
    } catch (const SystemError&) {
        ErrorCritical("[%s] Fiile Open Error", strName.c_str());
    }
}

QXDataFile::~QXDataFile()
{
    Cfclose(m_pFile);
}

void QXDataFile::Skip(int32_t a_nBytes)
{
    // A negative count turns into a huge unsigned one and is refused, so skipping only goes
    // forward.
    if (static_cast<uint64_t>(a_nBytes) > BytesLeft(m_pFile))
        ErrorCritical("[%s] File Read Error", m_pFile->szName);
    Cfseek(m_pFile, a_nBytes, 1);
}
