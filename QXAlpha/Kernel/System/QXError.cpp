/*
 * Formats diagnostics into fixed stack buffers and shows them as message boxes or debugger lines.
 * The three level functions pass their arguments to ShowErrorBox, which takes lead line, caption
 * and icon from one table by level; danger and warning return the box's result, while critical
 * ends the process once the box is closed. DirectDraw failures are turned into a name and then
 * take the critical path, so they do not return either. Exceptions are shown by rethrowing the
 * current one and sorting it by type.
 */
#include "QXAlpha/Kernel/System/QXError.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/pivrel/FormatBuffer.h"
#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Text.h"

namespace {

constexpr int kMessageSize = 256;  // ShowMessage, DebugPrint and the DirectDraw text, with the end

// The values index kErrorBoxes and the converted lead lines, so all three must keep the same
// order.
enum TErrorLevel { LEVEL_CRITICAL, LEVEL_DANGER, LEVEL_WARNING };

struct TErrorBox {
    const char* szLeadLine;  // UTF-8 here; shown as code page 949 text like every game text
    const char* szLevel;
    uint32_t uIcon;
};

const TErrorBox kErrorBoxes[] = {
    {"다음과 같은 치명적인 오류로 인해 프로그램을 종료합니다! ( Error Level 1 )\n", "Critical", MB_ICONHAND},
    {"다음과 같은 이유로 위험한 상황이 발생했습니다! ( Error Level 2 )\n", "Danger", MB_ICONEXCLAMATION},
    {"다음과 같은 이유로 경고합니다! ( Error Level 3 )\n", "Warning", MB_ICONINFORMATION},
};

const std::string& LeadLine(TErrorLevel a_nLevel)
{
    // Converted once, on the first call. The language makes this initialisation safe between
    // threads, which matters because ErrorCritical may come from any of them.
    static const std::string s_strLeadLines[] = {
        Utf8ToCp949(kErrorBoxes[LEVEL_CRITICAL].szLeadLine),
        Utf8ToCp949(kErrorBoxes[LEVEL_DANGER].szLeadLine),
        Utf8ToCp949(kErrorBoxes[LEVEL_WARNING].szLeadLine),
    };
    return s_strLeadLines[a_nLevel];
}

int ShowErrorBox(TErrorLevel a_nLevel, const char* a_szFormat, va_list a_Args)
{
    // Cut at the buffer's end, so an overlong message never overruns.
    char szMessage[QX_ERROR_TEXT_MAX + 1];
    FormatBufferv(szMessage, sizeof(szMessage), a_szFormat, a_Args);
    char szText[QX_ERROR_TEXT_MAX + 1];
    // The lead line ends in a line break and the format adds another, which leaves an empty line
    // before the message. Both share the 2047 bytes, so a message near the limit loses its end
    // here.
    FormatBuffer(szText, sizeof(szText), "%s\n%s", LeadLine(a_nLevel).c_str(), szMessage);
    char szCaption[kMessageSize];
    FormatBuffer(szCaption, sizeof(szCaption), "%s - %s", QX_PRODUCT_TITLE, kErrorBoxes[a_nLevel].szLevel);
    return MessageBox(GetMainWindow(), szText, szCaption, kErrorBoxes[a_nLevel].uIcon | MB_SYSTEMMODAL);
}

struct TDirectDrawError {
    uint32_t uCode;
    const char* szName;
};

const TDirectDrawError kDirectDrawErrors[] = {
    {0x00000000, "DD OK"},
    {0x80004001, "UNSUPPORTED"},
    {0x80004005, "GENERIC"},
    {0x8007000E, "OUT OF MEMORY"},
    {0x80070057, "INVALID PARAMETERS"},
    {0x88760037, "EXCEPTION"},
    {0x88760082, "INVALID OBJECT"},
    {0x88760096, "INVALID RECT"},
    {0x887600A0, "Locked Surfaces"},
    {0x887601AE, "SURFACE BUSY"},
    {0x887601B3, "Can't Lock Surface"},
    {0x887601C2, "SURFACE LOST"},
    {0x8876021C, "WAS STILL DRAWING"},
    {0x8876023C, "NO PALETTE ATTACHED"},
    {0x8876023F, "NO BLT HW"},
    {0x88760248, "Not Locked"},
    {0x88760249, "Can't Create DC"},
    {0x8876024D, "NOT PALETTIZED"},
    {0x88760250, "Invalid Surface Type"},
    {0x8876026C, "DC Already Created"},
    {0x8878000A, "ALLOCATED"},
    {0x88780032, "INVALID CALL"},
    {0x88780046, "PRIORITY LEVEL NEEDED"},
    {0x88780096, "BUFFER LOST"},
};

}  // namespace

void ErrorCritical(const char* a_szFormat, ...)
{
    va_list args;
    va_start(args, a_szFormat);
    ShowErrorBox(LEVEL_CRITICAL, a_szFormat, args);
    va_end(args);
    // From the main thread an ordinary exit (the window layer's exit hook gives the desktop back
    // its display); from any other thread nothing the main thread still uses is torn down.
    EndProcess(EXIT_FAILURE);
}

int ErrorDanger(const char* a_szFormat, ...)
{
    va_list args;
    va_start(args, a_szFormat);
    const int nResult = ShowErrorBox(LEVEL_DANGER, a_szFormat, args);
    va_end(args);
    return nResult;
}

int ErrorWarning(const char* a_szFormat, ...)
{
    va_list args;
    va_start(args, a_szFormat);
    const int nResult = ShowErrorBox(LEVEL_WARNING, a_szFormat, args);
    va_end(args);
    return nResult;
}

void ShowMessage(const char* a_szFormat, ...)
{
    char szText[kMessageSize];
    va_list args;
    va_start(args, a_szFormat);
    FormatBufferv(szText, sizeof(szText), a_szFormat, args);
    va_end(args);
    MessageBox(nullptr, szText, QX_PRODUCT_TITLE, MB_OK);
}

void DebugPrint(const char* a_szFormat, ...)
{
    char szText[kMessageSize];
    constexpr size_t kLineEnd = 2;  // "\r\n"
    va_list args;
    va_start(args, a_szFormat);
    // Holding back two bytes leaves 254 with the end, so nEnd is at most 253 and the three writes
    // below reach index 255, the last of the buffer.
    const size_t nEnd = FormatBufferv(szText, sizeof(szText) - kLineEnd, a_szFormat, args);
    va_end(args);
    szText[nEnd] = '\r';
    szText[nEnd + 1] = '\n';
    szText[nEnd + 2] = '\0';
    OutputDebugString(szText);
}

const char* GetDirectDrawErrorName(int32_t a_hResult)
{
    // Failure codes are negative as int32_t, while the table is unsigned: -2147467259 becomes
    // 0x80004005 and finds "GENERIC".
    const uint32_t uCode = static_cast<uint32_t>(a_hResult);
    for (const TDirectDrawError& error : kDirectDrawErrors) {
        if (error.uCode == uCode)
            return error.szName;
    }
    return "UNKNOWN ERROR";
}

void ShowDirectDrawError(int32_t a_hResult, const char* a_szText)
{
    char szText[kMessageSize];
    // A null text becomes an empty one, since %s must not be given null.
    FormatBuffer(szText, sizeof(szText), "%s - %s", GetDirectDrawErrorName(a_hResult),
                 a_szText != nullptr ? a_szText : "");
    // Passed through "%s" so that a percent sign in the text is not read as a format.
    ErrorCritical("%s", szText);
}

void ShowCurrentException()
{
    try {
        // Without an exception being handled this would terminate the program. The system's own
        // type is caught first, so it is shown unwrapped.
        throw;
    } catch (const Exception& e) {
        ShowException(e, nullptr);
    } catch (const std::exception& e) {
        ShowException(UnexpectedException(e), nullptr);
    } catch (...) {
        ShowException(UnexpectedException(), nullptr);
    }
}
