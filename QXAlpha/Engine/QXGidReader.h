// Reads a collision tree file field by field. It knows how many bytes are left, so no count read
// from the file can ask for more than the file holds, and a short read is an error rather than
// fields left as they were.
#pragma once

#include <cstdint>

struct CFILE;

class QXGidReader {
public:
    explicit QXGidReader(CFILE* a_pFile);

    int32_t Int();
    float Float();
    void Bytes(void* a_pDest, uint32_t a_nSize);
    void Skip(uint32_t a_nSize);
    // A count of records of at least a_nRecordBytes each that the rest of the file can hold.
    int32_t Count(uint32_t a_nRecordBytes, const char* a_szWhat);
    // Throws SystemError naming the file, with a_szWhat as the second line.
    [[noreturn]] void Fail(const char* a_szWhat) const;

    CFILE* File() const { return m_pFile; }

private:
    CFILE* m_pFile;
    uint32_t m_nLeft = 0;
};
