/*
 * Opens numbered field files and checks section counts against the bytes left, before a caller
 * relies on them.
 */
#include "QXAlpha/Field/Files/QXFldFile.h"

#include <cstdio>

#include "QXAlpha/Engine/Base/QXGidReader.h"

CFilePtr QXOpenFieldFile(const char* a_szFormat, int32_t a_nNumber)
{
    char szName[ORV_MAX_PATH];
    std::snprintf(szName, sizeof(szName), a_szFormat, static_cast<int>(a_nNumber));
    return CFilePtr(Cfopen(szName, "rb"));
}

int32_t QXReadSectionCount(QXGidReader& a_rReader, uint64_t a_nRecordBytes, const char* a_szWhat)
{
    const int32_t nCount = a_rReader.Int();
    if (nCount < 1)
        return 0;
    // Widened first, so a large count is not multiplied in 32 bits.
    if (static_cast<uint64_t>(nCount) * a_nRecordBytes > a_rReader.Left())
        a_rReader.Fail(a_szWhat);
    return nCount;
}
