/*
 * Gives a decoder one way to read bytes, whether they sit in a private memory copy or behind the
 * game's file callbacks. Both readers count positions from their own byte 0 and report a refused
 * seek as -1.
 */
#include "platform/sound/SoundReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

MemoryReader::MemoryReader(const void* a_pData, size_t a_nSize)
    : m_Bytes(static_cast<const uint8_t*>(a_pData), static_cast<const uint8_t*>(a_pData) + a_nSize)
{}

int MemoryReader::Read(uint8_t* a_pBuffer, int a_nBytes)
{
    // Asking for 5 bytes at position 8 of 10 copies 2, and the next call returns 0. The
    // subtraction cannot wrap, because Seek keeps the position within the size.
    const size_t nCount = std::min(static_cast<size_t>(std::max(a_nBytes, 0)), m_Bytes.size() - m_nPosition);
    std::memcpy(a_pBuffer, m_Bytes.data() + m_nPosition, nCount);
    m_nPosition += nCount;
    return static_cast<int>(nCount);
}

int64_t MemoryReader::Seek(int64_t a_nOffset, int a_nWhence)
{
    const int64_t nFrom = a_nWhence == SEEK_SET   ? 0
                          : a_nWhence == SEEK_CUR ? static_cast<int64_t>(m_nPosition)
                                                  : Size();
    const int64_t nTarget = nFrom + a_nOffset;
    // The end itself is a valid target; a refused seek leaves the position as it was.
    if (nTarget < 0 || nTarget > Size())
        return -1;
    m_nPosition = static_cast<size_t>(nTarget);
    return nTarget;
}

CallbackReader::CallbackReader(const SoundFileCallbacks& a_Callbacks, UINTa a_hFile)
    : m_Callbacks(a_Callbacks), m_hFile(a_hFile)
{
    // A seek by 0 moves nothing but reports the place. With a base of 100, SEEK_SET to 20 goes to
    // 120 in the file and returns 20.
    m_nBase = m_Callbacks.pSeek(m_hFile, 0, AIL_FILE_SEEK_CURRENT);
}

CallbackReader::~CallbackReader()
{
    m_Callbacks.pClose(m_hFile);
}

int CallbackReader::Read(uint8_t* a_pBuffer, int a_nBytes)
{
    if (a_nBytes <= 0)
        return 0;
    const U32 nRead = m_Callbacks.pRead(m_hFile, a_pBuffer, static_cast<U32>(a_nBytes));
    return static_cast<int>(std::min<U32>(nRead, static_cast<U32>(a_nBytes)));
}

int64_t CallbackReader::Seek(int64_t a_nOffset, int a_nWhence)
{
    S32 nPosition;
    if (a_nWhence == SEEK_SET)
        nPosition = m_Callbacks.pSeek(m_hFile, static_cast<S32>(m_nBase + a_nOffset), AIL_FILE_SEEK_BEGIN);
    else
        nPosition = m_Callbacks.pSeek(m_hFile, static_cast<S32>(a_nOffset),
                                      a_nWhence == SEEK_CUR ? AIL_FILE_SEEK_CURRENT : AIL_FILE_SEEK_END);
    return nPosition < m_nBase ? -1 : nPosition - m_nBase;
}

int64_t CallbackReader::Size()
{
    // Measuring moves the file to its end, so the place is noted first and restored for the next
    // Read.
    const S32 nHere = m_Callbacks.pSeek(m_hFile, 0, AIL_FILE_SEEK_CURRENT);
    const S32 nEnd = m_Callbacks.pSeek(m_hFile, 0, AIL_FILE_SEEK_END);
    m_Callbacks.pSeek(m_hFile, nHere, AIL_FILE_SEEK_BEGIN);
    return nEnd < m_nBase ? -1 : nEnd - m_nBase;
}
