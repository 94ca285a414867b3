// A byte range of an open file descriptor, read with pread so that the descriptor's own position
// never moves and several readers (the picture and the sound of one movie) can share it.
#pragma once

#include <cstdint>

#include "platform/sound/SoundReader.h"

class MovieSource : public SoundReader {
public:
    // The range starts where the descriptor stands now and is a_nLength bytes long, or reaches the
    // end of the file when that is nearer. Valid() is false when the descriptor cannot be read.
    MovieSource(int a_hFile, uint64_t a_nLength);
    // Another reader of the same range, at its start.
    MovieSource(const MovieSource& a_Other);
    MovieSource& operator=(const MovieSource&) = delete;

    bool Valid() const { return m_hFile >= 0; }
    int Read(uint8_t* a_pBuffer, int a_nBytes) override;
    int64_t Seek(int64_t a_nOffset, int a_nWhence) override;
    int64_t Size() override { return m_nLength; }

private:
    int m_hFile = -1;
    int64_t m_nBase = 0;
    int64_t m_nLength = 0;
    int64_t m_nPosition = 0;
};
