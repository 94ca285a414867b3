/*
 * Presents part of an open file as a reader. The constructor fixes the base and length, while Read
 * and Seek change only m_nPosition, which counts from that base.
 */
#include "platform/movie/MovieSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

MovieSource::MovieSource(int a_hFile, uint64_t a_nLength)
{
    struct stat info {};
    const off_t nHere = ::lseek(a_hFile, 0, SEEK_CUR);
    // Each failure, such as a pipe that cannot seek, leaves m_hFile at -1, so Valid() is false and
    // Read returns 0.
    if (a_hFile < 0 || nHere < 0 || ::fstat(a_hFile, &info) != 0 || info.st_size < nHere)
        return;
    const auto nRest = static_cast<uint64_t>(info.st_size - nHere);
    m_hFile = a_hFile;
    m_nBase = nHere;
    m_nLength = static_cast<int64_t>(std::min(a_nLength, nRest));
}

// The descriptor is shared, not duplicated or closed here, so it must stay open while any copy
// reads.
MovieSource::MovieSource(const MovieSource& a_Other)
    : SoundReader(), m_hFile(a_Other.m_hFile), m_nBase(a_Other.m_nBase), m_nLength(a_Other.m_nLength)
{}

int MovieSource::Read(uint8_t* a_pBuffer, int a_nBytes)
{
    if (m_hFile < 0 || a_nBytes <= 0 || m_nPosition >= m_nLength)
        return 0;
    // With 100 bytes in the range and the position at 90, a request for 32 reads at most 10.
    const auto nWanted = static_cast<size_t>(std::min<int64_t>(a_nBytes, m_nLength - m_nPosition));
    ssize_t nRead;
    do
        nRead = ::pread(m_hFile, a_pBuffer, nWanted, static_cast<off_t>(m_nBase + m_nPosition));
    while (nRead < 0 && errno == EINTR);
    if (nRead <= 0)
        return 0;
    m_nPosition += nRead;
    return static_cast<int>(nRead);
}

int64_t MovieSource::Seek(int64_t a_nOffset, int a_nWhence)
{
    const int64_t nFrom = a_nWhence == SEEK_SET ? 0 : a_nWhence == SEEK_CUR ? m_nPosition : m_nLength;
    // The first test keeps the sum from overflowing. Landing exactly on m_nLength is allowed, and
    // the next Read returns 0.
    if ((a_nOffset > 0 && nFrom > INT64_MAX - a_nOffset) || nFrom + a_nOffset < 0 || nFrom + a_nOffset > m_nLength)
        return -1;
    m_nPosition = nFrom + a_nOffset;
    return m_nPosition;
}
