// Where a decoder's bytes come from: a copied file image in memory, or a file reached through the
// game's file callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/Mss.h"

class SoundReader {
public:
    virtual ~SoundReader() = default;
    // The bytes read, 0 at the end (and after a failed read).
    virtual int Read(uint8_t* a_pBuffer, int a_nBytes) = 0;
    // a_nWhence as SEEK_SET, SEEK_CUR, SEEK_END; the new position, or -1.
    virtual int64_t Seek(int64_t a_nOffset, int a_nWhence) = 0;
    // The size in bytes, or -1 when it is not known.
    virtual int64_t Size() = 0;
};

class MemoryReader : public SoundReader {
public:
    MemoryReader(const void* a_pData, size_t a_nSize);
    int Read(uint8_t* a_pBuffer, int a_nBytes) override;
    int64_t Seek(int64_t a_nOffset, int a_nWhence) override;
    int64_t Size() override { return static_cast<int64_t>(m_Bytes.size()); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_nPosition = 0;
};

struct SoundFileCallbacks {
    AIL_file_open_callback pOpen = nullptr;
    AIL_file_close_callback pClose = nullptr;
    AIL_file_seek_callback pSeek = nullptr;
    AIL_file_read_callback pRead = nullptr;
};

// Byte 0 is where the open callback left the file; the handle is closed with the reader.
class CallbackReader : public SoundReader {
public:
    CallbackReader(const SoundFileCallbacks& a_Callbacks, UINTa a_hFile);
    ~CallbackReader() override;
    int Read(uint8_t* a_pBuffer, int a_nBytes) override;
    int64_t Seek(int64_t a_nOffset, int a_nWhence) override;
    int64_t Size() override;

private:
    SoundFileCallbacks m_Callbacks;
    UINTa m_hFile;
    int64_t m_nBase;
};
