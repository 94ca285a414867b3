// Debugger output. There is no debugger channel on Linux: the text goes to standard error.
#pragma once

// The text is code page 949 and is written as UTF-8; a "\r\n" line end is written as "\n".
void OutputDebugString(const char* a_szText);
