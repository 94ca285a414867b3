// Whole light-map files opened through the file layer: the handle is closed however the reading or
// writing ends.
#pragma once

#include <cstdint>

struct CFILE;

class QXLightMapFile {
public:
    // Opens a_szName with a_szMode ("rb" or "wb"); the file layer throws SystemError when it cannot.
    QXLightMapFile(const char* a_szName, const char* a_szMode);
    ~QXLightMapFile();

    QXLightMapFile(const QXLightMapFile&) = delete;
    QXLightMapFile& operator=(const QXLightMapFile&) = delete;

    CFILE* Get() const { return m_pFile; }

    // Writes a_nSize bytes; the file layer throws SystemError naming the file when it cannot.
    void Put(const void* a_pSrc, uint32_t a_nSize);
    void PutInt(int32_t a_nValue) { Put(&a_nValue, 4); }

private:
    CFILE* m_pFile;
};
