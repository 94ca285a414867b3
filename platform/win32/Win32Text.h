// Text conversion at the program's boundary. Text inside the game is code page 949 (Korean) bytes;
// source literals with Korean are UTF-8 and converted once; whatever leaves the program (window
// title, message boxes, debugger output) is UTF-8.
#pragma once

#include <string>
#include <string_view>

// Bytes that are not CP949 become '?'; the rest of the text is kept.
std::string Cp949ToUtf8(std::string_view a_strText);

// Characters without a CP949 form, and bytes that are not UTF-8, become '?'.
std::string Utf8ToCp949(std::string_view a_strText);

// For text shown to the player whose origin is not certain (an exception may carry a library's
// UTF-8 text): CP949 when the whole text is CP949, else UTF-8 as it stands when it is valid UTF-8,
// else CP949 with '?' for the bad bytes.
std::string TextToUtf8(std::string_view a_strText);
