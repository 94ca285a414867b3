// Exceptions of the base library: the system's exception class, the failed-precondition exception,
// the failed-system-operation exception, the wrapper for foreign failures, and the precondition macro.
#pragma once

#include <cstdarg>
#include <exception>
#include <string>
#include <vector>

// Thrown by value, caught by reference. Carries one or more messages, oldest first.
class Exception : public std::exception {
public:
    Exception() = default;
    explicit Exception(const char* a_szMessage);
    ~Exception() override = default;

    // Appends one message formatted in the manner of printf.
    void PushMessagef(const char* a_szFormat, ...) __attribute__((format(printf, 2, 3)));
    void PushMessagev(const char* a_szFormat, va_list a_Args);
    void PushMessage(const std::string& a_strMessage);

    int GetMessageCount() const { return static_cast<int>(m_Messages.size()); }
    const std::string& GetMessage(int a_nIndex) const;
    const std::vector<std::string>& GetMessages() const { return m_Messages; }

    // All messages, one a line.
    const std::string& GetText() const { return m_strText; }
    const char* what() const noexcept override { return m_strText.c_str(); }

private:
    std::vector<std::string> m_Messages;
    std::string m_strText;
};

// A failed precondition: the tested expression as written, the source file and the line.
class AssertionFailedException : public Exception {
public:
    AssertionFailedException(const char* a_szExpression, const char* a_szFile, int a_nLine);

    const std::string& GetExpression() const { return m_strExpression; }
    const std::string& GetFile() const { return m_strFile; }
    int GetLine() const { return m_nLine; }

private:
    std::string m_strExpression;
    std::string m_strFile;
    int m_nLine;
};

// A failed system operation; the thrower adds its message with PushMessagef.
class SystemError : public Exception {
public:
    SystemError() = default;
    explicit SystemError(const char* a_szMessage) : Exception(a_szMessage) {}
};

// Any other failure (a standard exception, or one of unknown type), shown like the system's own.
class UnexpectedException : public Exception {
public:
    explicit UnexpectedException(const std::exception& a_Cause);
    UnexpectedException();  // the cause is of unknown type
};

[[noreturn]] void RaiseAssertionFailedException(const char* a_szExpression, const char* a_szFile, int a_nLine);

// Shows the exception's messages to the player. The owner window is accepted for the callers'
// sake; boxes are always modal to the whole program.
void ShowException(const Exception& a_Exception, void* a_hOwner);

// The window layer installs the function that shows a box; without one (or without a display,
// which that function reports by returning false) the messages go to standard error.
using ExceptionShower = bool (*)(const char* a_szTitle, const char* a_szText);
void SetExceptionShower(ExceptionShower a_pShower);

// Every precondition: raises AssertionFailedException with the expression text, file and line.
#define ASSERT(expr) ((expr) ? static_cast<void>(0) : RaiseAssertionFailedException(#expr, __FILE__, __LINE__))
