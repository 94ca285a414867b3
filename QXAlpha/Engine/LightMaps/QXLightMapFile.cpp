#include "QXAlpha/Engine/LightMaps/QXLightMapFile.h"

#include "orvel/Files/ORVFile.h"

QXLightMapFile::QXLightMapFile(const char* a_szName, const char* a_szMode) : m_pFile(Cfopen(a_szName, a_szMode)) {}

QXLightMapFile::~QXLightMapFile()
{
    Cfclose(m_pFile);
}

void QXLightMapFile::Put(const void* a_pSrc, uint32_t a_nSize)
{
    // The file layer throws SystemError on a short write.
    Cfwrite(a_pSrc, 1, a_nSize, m_pFile);
}
