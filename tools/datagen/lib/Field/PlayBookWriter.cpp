/*
 * Packs play texts into a table of entries followed by one pool of strings. EncodePlayBook lays
 * out the pool and its offsets, then leaves the byte layout to EncodePlayBookEntries, which can
 * also store counts that differ from the data.
 */
#include "tools/datagen/lib/Field/PlayBookWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

std::vector<std::uint8_t> EncodePlayBook(const std::vector<PlayText>& a_Texts)
{
    std::vector<PlayEntry> entries;
    std::string strPool;
    for (const PlayText& text : a_Texts) {
        // The third word is not consulted; a value that is not zero shows that it is skipped.
        entries.push_back({text.nID, static_cast<std::int32_t>(strPool.size()), 7});
        // The entry above took the pool's size before this append, so it points at the text's
        // first byte: "ab" and "c" get offsets 0 and 3, in a pool of 5 bytes.
        strPool += text.strText;
        strPool += '\0';
    }
    return EncodePlayBookEntries(entries, strPool);
}

std::vector<std::uint8_t> EncodePlayBookEntries(const std::vector<PlayEntry>& a_Entries, const std::string& a_strPool,
                                                std::optional<std::int32_t> a_nCount,
                                                std::optional<std::int32_t> a_nPoolSize)
{
    std::vector<std::uint8_t> bytes;
    PutI32(bytes, a_nCount.value_or(static_cast<std::int32_t>(a_Entries.size())));
    for (const PlayEntry& entry : a_Entries) {
        PutI32(bytes, entry.nID);
        PutI32(bytes, entry.nOffset);
        PutI32(bytes, entry.nReserved);
    }
    // A given size replaces the stored number alone; the whole pool still follows.
    PutI32(bytes, a_nPoolSize.value_or(static_cast<std::int32_t>(a_strPool.size())));
    bytes.insert(bytes.end(), a_strPool.begin(), a_strPool.end());
    return bytes;
}

}  // namespace datagen
