#include "orvel/Scene/ORVTextNumber.h"

#include <charconv>

namespace {

// The standard conversion takes a minus but no plus; a plus is accepted in front of what would
// make a number on its own.
const char* SkipPlus(const char* a_pBegin, const char* a_pEnd)
{
    if (a_pEnd - a_pBegin >= 2 && a_pBegin[0] == '+' && a_pBegin[1] != '-' && a_pBegin[1] != '+')
        return a_pBegin + 1;
    return a_pBegin;
}

ORVNumberScan Finish(const char* a_pBegin, std::from_chars_result a_Result)
{
    if (a_Result.ec == std::errc::invalid_argument)
        return {a_pBegin, false};
    return {a_Result.ptr, a_Result.ec == std::errc()};
}

}  // namespace

ORVNumberScan ORVScanInt(const char* a_pBegin, const char* a_pEnd, std::int32_t& a_rnValue)
{
    const char* p = SkipPlus(a_pBegin, a_pEnd);
    return Finish(a_pBegin, std::from_chars(p, a_pEnd, a_rnValue));
}

ORVNumberScan ORVScanFloat(const char* a_pBegin, const char* a_pEnd, float& a_rfValue)
{
    const char* p = SkipPlus(a_pBegin, a_pEnd);
    return Finish(a_pBegin, std::from_chars(p, a_pEnd, a_rfValue, std::chars_format::general));
}
