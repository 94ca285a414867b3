// Formatting into a fixed buffer, the way every caller wants it: cut at the buffer's end, never an
// overrun, and an empty text rather than an undefined one when the format itself fails.
#pragma once

#include <cstdarg>
#include <cstddef>

// Returns the length of the text written (at most a_nSize - 1). a_nSize must be at least 1.
size_t FormatBufferv(char* a_pBuffer, size_t a_nSize, const char* a_szFormat, va_list a_Args);
size_t FormatBuffer(char* a_pBuffer, size_t a_nSize, const char* a_szFormat, ...) __attribute__((format(printf, 3, 4)));
