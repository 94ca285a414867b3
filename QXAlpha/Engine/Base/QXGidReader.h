// Reads a binary data file (collision trees, light-map sets) field by field. It knows how many
// bytes are left, so no count read from the file can ask for more than the file holds, and a short
// read is an error rather than fields left as they were.
#pragma once

#include <cstdint>

struct CFILE;

class QXGidReader {
public:
    // a_szTitle opens the error's first line, before the file name.
    explicit QXGidReader(CFILE* a_pFile, const char* a_szTitle = "Collision File Error");

    int32_t Int();
    float Float();
    void Bytes(void* a_pDest, uint32_t a_nSize);
    void Skip(uint32_t a_nSize);
    // A count of records of at least a_nRecordBytes each that the rest of the file can hold.
    int32_t Count(uint32_t a_nRecordBytes, const char* a_szWhat);
    // Throws SystemError naming the file, with a_szWhat as the second line.
    [[noreturn]] void Fail(const char* a_szWhat) const;

    CFILE* File() const { return m_pFile; }
    // Bytes between the current position and the end of the file.
    uint32_t Left() const { return m_nLeft; }

private:
    CFILE* m_pFile;
    const char* m_szTitle;
    uint32_t m_nLeft = 0;
};
