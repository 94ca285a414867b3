#include "QXAlpha/QXCommandLine.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace {

// The decimal number after the first a_szOption, read as "%d" reads it (leading white space, a
// sign), in the C locale; out-of-range numbers are clamped. a_nAbsent when the option is missing,
// 0 when no number follows it.
int32_t ParseNumberOption(const char* a_szCommandLine, const char* a_szOption, int32_t a_nAbsent)
{
    if (a_szCommandLine == nullptr)
        return a_nAbsent;
    const char* p = std::strstr(a_szCommandLine, a_szOption);
    if (p == nullptr)
        return a_nAbsent;
    p += std::strlen(a_szOption);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    const char* const pEnd = p + std::strlen(p);
    unsigned long long nValue = 0;
    const auto result = std::from_chars(p, pEnd, nValue);
    if (result.ptr == p)
        return 0;
    if (result.ec == std::errc::result_out_of_range || nValue > static_cast<unsigned long long>(INT32_MAX) + 1)
        return bNegative ? INT32_MIN : INT32_MAX;
    if (bNegative)
        return static_cast<int32_t>(-static_cast<long long>(nValue));
    return nValue > INT32_MAX ? INT32_MAX : static_cast<int32_t>(nValue);
}

}  // namespace

int32_t ParseFileOption(const char* a_szCommandLine)
{
    return ParseNumberOption(a_szCommandLine, "/file:", -1);
}

int32_t ParseJobOption(const char* a_szCommandLine)
{
    return ParseNumberOption(a_szCommandLine, "/job:", 0);
}
