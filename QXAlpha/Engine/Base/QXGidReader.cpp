/*
 * Decodes a binary file front to back while m_nLeft, measured once by the constructor, falls with
 * each read or skip; a request beyond it throws.
 */
#include "QXAlpha/Engine/Base/QXGidReader.h"

#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

#include <bit>

QXGidReader::QXGidReader(CFILE* a_pFile, const char* a_szTitle) : m_pFile(a_pFile), m_szTitle(a_szTitle)
{
    const uint32_t nHere = Cftell(a_pFile);
    Cfseek(a_pFile, 0, 2);
    const uint32_t nEnd = Cftell(a_pFile);
    Cfseek(a_pFile, static_cast<int32_t>(nHere), 0);
    m_nLeft = nEnd > nHere ? nEnd - nHere : 0;
}

void QXGidReader::Fail(const char* a_szWhat) const
{
    SystemError error;
    error.PushMessagef("%s : %s", m_szTitle, m_pFile->szName);
    error.PushMessage(a_szWhat);
    throw error;
}

void QXGidReader::Bytes(void* a_pDest, uint32_t a_nSize)
{
    if (a_nSize > m_nLeft || Cfread(a_pDest, 1, a_nSize, m_pFile) != a_nSize)
        Fail("The file ends inside a record.");
    m_nLeft -= a_nSize;
}

void QXGidReader::Skip(uint32_t a_nSize)
{
    if (a_nSize > m_nLeft)
        Fail("The file ends inside a record.");
    Cfseek(m_pFile, static_cast<int32_t>(a_nSize), 1);
    m_nLeft -= a_nSize;
}

int32_t QXGidReader::Int()
{
    uint8_t b[4];
    Bytes(b, 4);
    // Low byte first whatever the host: bytes 1, 2, 0, 0 give 513. The top byte is made unsigned
    // so that its shift cannot overflow an int.
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

float QXGidReader::Float()
{
    return std::bit_cast<float>(Int());
}

int32_t QXGidReader::Count(uint32_t a_nRecordBytes, const char* a_szWhat)
{
    const int32_t nCount = Int();
    // The product needs 64 bits: 400000000 records of 12 bytes would wrap to 505032704 in 32.
    if (nCount < 0 || static_cast<uint64_t>(nCount) * a_nRecordBytes > m_nLeft)
        Fail(a_szWhat);
    return nCount;
}
