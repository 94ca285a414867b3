// Play books ("FPB\%04d.fpb"): the text entries and the string pool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

constexpr const char* PLAY_BOOK_FILE = "FPB\\%04d.fpb";

struct PlayText {
    std::int32_t nID = 0;
    std::string strText;  // code page 949
};

// The entries in order, each text NUL-terminated in the pool in the same order.
std::vector<std::uint8_t> EncodePlayBook(const std::vector<PlayText>& a_Texts);

// Entries as stored, for books that do not hold up.
struct PlayEntry {
    std::int32_t nID = 0;
    std::int32_t nOffset = 0;
    std::int32_t nReserved = 0;
};
// The entries (a_nCount as the count when given), the pool size (the pool's when not given) and the
// pool.
std::vector<std::uint8_t> EncodePlayBookEntries(const std::vector<PlayEntry>& a_Entries, const std::string& a_strPool,
                                                std::optional<std::int32_t> a_nCount = std::nullopt,
                                                std::optional<std::int32_t> a_nPoolSize = std::nullopt);

}  // namespace datagen
