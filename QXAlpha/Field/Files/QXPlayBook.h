// The texts of a field: a list of entries (id, offset into the string pool) and the pool of
// NUL-terminated code page 949 texts, from the play book "FPB\%04d.fpb".
#pragma once

#include <cstdint>
#include <memory>

struct QXPlayText {
    int32_t nID;
    int32_t nOffset;    // into the pool
    int32_t nReserved;  // kept, not consulted
};

class QXPlayBook {
public:
    // The play book of that number. A file that cannot be opened is the file layer's open error;
    // one whose counts or offsets do not fit it is refused with a SystemError naming it. Every
    // entry of a loaded book names a NUL-terminated text inside the pool.
    static QXPlayBook Load(int32_t a_nBookID);

    // The text of the first entry with that id, in file order; null when none has it.
    const char* FindText(int32_t a_nTextID) const;

    int32_t nText = 0;
    std::unique_ptr<QXPlayText[]> pText;
    int32_t nString = 0;  // pool size in bytes
    std::unique_ptr<char[]> pString;
};
