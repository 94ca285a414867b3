/*
 * Turns code page 949 text into UTF-8 and writes it to standard error.
 */
#include "platform/win32/Win32Debug.h"

#include "platform/win32/Win32Text.h"

#include <cstdio>
#include <string>

void OutputDebugString(const char* a_szText)
{
    if (a_szText == nullptr)
        return;
    std::string strText = TextToUtf8(a_szText);
    // Erasing the CR leaves nPos on the LF.
    for (size_t nPos = strText.find("\r\n"); nPos != std::string::npos; nPos = strText.find("\r\n", nPos))
        strText.erase(nPos, 1);
    std::fputs(strText.c_str(), stderr);
    std::fflush(stderr);
}
