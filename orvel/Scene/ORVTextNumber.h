// Numbers in the engine's text formats, read in the C locale whatever locale the process has set,
// with one correctly rounded conversion (vertex splitting later compares floats bit for bit).
// The scanners follow the standard library's formatted input: an optional sign, then the longest
// prefix that forms a number; white space is the caller's business.
#pragma once

#include <cstdint>

struct ORVNumberScan {
    const char* pNext;  // the first byte after the number; a_pBegin when there is none
    bool bStored;       // the value was written; false when there is no number or it does not fit
};

// "%d": decimal digits after an optional sign. A number out of the int32 range is passed over
// and not stored.
ORVNumberScan ORVScanInt(const char* a_pBegin, const char* a_pEnd, std::int32_t& a_rnValue);
// "%f": decimal or exponent notation, "inf", "infinity" and "nan", rounded to the nearest float.
// A number beyond the float range (either way) is passed over and not stored.
ORVNumberScan ORVScanFloat(const char* a_pBegin, const char* a_pEnd, float& a_rfValue);
