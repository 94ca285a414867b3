/*
 * Collects exception messages and shows them. Added messages end up in PushMessage, which keeps
 * the list and the joined text in step. The derived constructors push their own messages, a failed
 * ASSERT throws through RaiseAssertionFailedException, and ShowException passes the joined text to
 * the installed function or to standard error.
 */
#include "platform/pivrel/Exception.h"

#include <atomic>
#include <cstdio>

Exception::Exception(const char* a_szMessage)
{
    if (a_szMessage != nullptr)
        PushMessage(a_szMessage);
}

void Exception::PushMessagef(const char* a_szFormat, ...)
{
    va_list args;
    va_start(args, a_szFormat);
    PushMessagev(a_szFormat, args);
    va_end(args);
}

void Exception::PushMessagev(const char* a_szFormat, va_list a_Args)
{
    va_list copy;
    va_copy(copy, a_Args);
    // This pass only measures. It uses up the argument list it is given, so it works on a copy and
    // leaves a_Args for the second pass.
    const int nLength = std::vsnprintf(nullptr, 0, a_szFormat, copy);
    va_end(copy);
    std::string strMessage;
    if (nLength > 0) {
        // The extra byte holds the terminator: "abc" needs 4 bytes, then the string is cut back to
        // 3.
        strMessage.resize(static_cast<size_t>(nLength) + 1);
        std::vsnprintf(strMessage.data(), strMessage.size(), a_szFormat, a_Args);
        strMessage.resize(static_cast<size_t>(nLength));
    }
    PushMessage(strMessage);
}

void Exception::PushMessage(const std::string& a_strMessage)
{
    m_Messages.push_back(a_strMessage);
    if (!m_strText.empty())
        m_strText += '\n';
    m_strText += a_strMessage;
}

const std::string& Exception::GetMessage(int a_nIndex) const
{
    // An index out of range throws std::out_of_range, a negative one too, since the cast makes it
    // huge.
    return m_Messages.at(static_cast<size_t>(a_nIndex));
}

AssertionFailedException::AssertionFailedException(const char* a_szExpression, const char* a_szFile, int a_nLine)
    : m_strExpression(a_szExpression ? a_szExpression : ""), m_strFile(a_szFile ? a_szFile : ""), m_nLine(a_nLine)
{
    PushMessagef("Assertion failed: %s", m_strExpression.c_str());
    PushMessagef("File: %s, Line: %d", m_strFile.c_str(), m_nLine);
}

UnexpectedException::UnexpectedException(const std::exception& a_Cause)
{
    PushMessagef("Unexpected exception: %s", a_Cause.what());
}

UnexpectedException::UnexpectedException()
{
    PushMessage("Unexpected exception of unknown type");
}

void RaiseAssertionFailedException(const char* a_szExpression, const char* a_szFile, int a_nLine)
{
    throw AssertionFailedException(a_szExpression, a_szFile, a_nLine);
}

namespace {
// Atomic, so one thread may install the function while another shows an exception.
std::atomic<ExceptionShower> g_pShower{nullptr};
}

void SetExceptionShower(ExceptionShower a_pShower)
{
    g_pShower.store(a_pShower);
}

void ShowException(const Exception& a_Exception, void* /*a_hOwner*/)
{
    const ExceptionShower pShower = g_pShower.load();
    if (pShower != nullptr && pShower("Exception", a_Exception.GetText().c_str()))
        return;
    std::fprintf(stderr, "Exception\n%s\n", a_Exception.GetText().c_str());
    std::fflush(stderr);
}
