// Error boxes of three levels and the other diagnostics. Formats and texts are code page 949;
// the boxes are system-modal (they block the calling thread until closed).
#pragma once

#include <cstdint>

// The product title, the caption of every box.
constexpr const char* QX_PRODUCT_TITLE = "Kesta Runel";
// Longest formatted message and longest box text of the error boxes, in bytes.
constexpr int QX_ERROR_TEXT_MAX = 2047;

// Level 1: shows the box, then ends the process (exit code 1) without any shut-down step. Any
// thread may call it: on the main thread the process exits normally, on another it leaves full
// screen and ends at once, tearing down nothing the main thread may still be using.
[[noreturn]] void ErrorCritical(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
// Level 2 and level 3: show the box and return its result.
int ErrorDanger(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
int ErrorWarning(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));

// A plain OK box without owner, at most 255 characters.
void ShowMessage(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));
// A line of at most 253 characters plus "\r\n" to the debugger output.
void DebugPrint(const char* a_szFormat, ...) __attribute__((format(printf, 1, 2)));

// Inside a catch-all handler: shows the exception being handled with ShowException, the system's
// own as it is and any other wrapped in an UnexpectedException.
void ShowCurrentException();

// The name of a DirectDraw result code ("UNKNOWN ERROR" for codes without one).
const char* GetDirectDrawErrorName(int32_t a_hResult);
// A critical error: the code's name, " - " and the text, at most 255 characters.
[[noreturn]] void ShowDirectDrawError(int32_t a_hResult, const char* a_szText);
