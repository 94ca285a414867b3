#include "QXAlpha/Kernel/Sound/QXSoundFile.h"

#include <cstring>

#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

U32 QXSoundFileOpen(const char* a_szFileName, UINTa* a_pHandle)
{
    char szName[ORV_MAX_PATH];
    std::strncpy(szName, a_szFileName, ORV_MAX_PATH - 1);
    szName[ORV_MAX_PATH - 1] = '\0';
    const size_t nLength = std::strlen(szName);
    CFILE* pFile = nullptr;
    // A name shorter than its extension names no sound data file.
    if (nLength >= 3) {
        std::memcpy(szName + nLength - 3, "svd", 3);
        try {
            pFile = Cfopen(szName, "rb");
        } catch (const SystemError&) {
            pFile = nullptr;
        }
    }
    if (pFile == nullptr)
        ErrorCritical("QXSS [%s] File Open Error", a_szFileName);
    Cfseek(pFile, QX_SVD_HEADER_SIZE, 0);
    *a_pHandle = reinterpret_cast<UINTa>(pFile);
    return 1;
}

void QXSoundFileClose(UINTa a_hFile)
{
    CFILE* pFile = reinterpret_cast<CFILE*>(a_hFile);
    ASSERT(pFile != NULL);
    Cfclose(pFile);
}

S32 QXSoundFileSeek(UINTa a_hFile, S32 a_nOffset, U32 a_nType)
{
    CFILE* pFile = reinterpret_cast<CFILE*>(a_hFile);
    ASSERT(pFile != NULL);
    if (a_nType > 2)
        ErrorCritical("QXSS Unknown Seek type!");
    // Called on the library's thread too, where an exception would end the program.
    try {
        Cfseek(pFile, a_nOffset, static_cast<int>(a_nType));
        return static_cast<S32>(Cftell(pFile));
    } catch (const SystemError&) {
        return -1;
    }
}

U32 QXSoundFileRead(UINTa a_hFile, void* a_pBuffer, U32 a_nBytes)
{
    CFILE* pFile = reinterpret_cast<CFILE*>(a_hFile);
    ASSERT(pFile != NULL);
    // Bytes, not one record of them, so that the last short piece of a file is read too. A file
    // that fails ends its stream instead of the program (this runs on the library's thread).
    try {
        return Cfread(a_pBuffer, 1, a_nBytes, pFile);
    } catch (const SystemError&) {
        return 0;
    }
}
