/*
 * Wraps vsnprintf so that callers get the length actually stored, with the variadic form
 * forwarding to FormatBufferv.
 */
#include "platform/pivrel/FormatBuffer.h"

#include <cstdio>

size_t FormatBufferv(char* a_pBuffer, size_t a_nSize, const char* a_szFormat, va_list a_Args)
{
    const int nLength = std::vsnprintf(a_pBuffer, a_nSize, a_szFormat, a_Args);
    if (nLength < 0) {
        a_pBuffer[0] = '\0';
        return 0;
    }
    // vsnprintf reports the uncut length: a 12-character text in an 8-byte buffer returns 7.
    return static_cast<size_t>(nLength) < a_nSize ? static_cast<size_t>(nLength) : a_nSize - 1;
}

size_t FormatBuffer(char* a_pBuffer, size_t a_nSize, const char* a_szFormat, ...)
{
    va_list args;
    va_start(args, a_szFormat);
    const size_t nLength = FormatBufferv(a_pBuffer, a_nSize, a_szFormat, args);
    va_end(args);
    return nLength;
}
