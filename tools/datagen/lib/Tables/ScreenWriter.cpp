/*
 * Writes frame definitions and colour tables as fixed-size files with an ignored header. Slots are
 * written whether used or not, so a decoration's offset depends on its slot alone.
 */
#include "tools/datagen/lib/Tables/ScreenWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

std::vector<std::uint8_t> EncodeFrameData(const FrameDefinition& a_Frame)
{
    // Maps file position to word number: the fourth stored word is word 5, the kind. Each number
    // from 0 to 9 must occur once, or a word would be lost.
    static constexpr int kStoredOrder[10] = {0, 1, 2, 5, 6, 7, 8, 3, 4, 9};
    std::vector<std::uint8_t> bytes;
    PutIgnoredHeader(bytes);
    PutText(bytes, a_Frame.strName, 128);
    PutU8(bytes, a_Frame.byData);
    for (std::int32_t nValue : a_Frame.Size)
        PutI32(bytes, nValue);
    for (std::int32_t nValue : a_Frame.Size2)
        PutI32(bytes, nValue);
    // A slot is 2 + 40 = 42 bytes, so 15 slots take 630 of the file's 787.
    for (const FrameDecoration& deco : a_Frame.Deco) {
        PutU8(bytes, deco.byUsed);
        PutU8(bytes, deco.byData);
        for (int nWord : kStoredOrder)
            PutI32(bytes, deco.Word[nWord]);
    }
    return bytes;
}

std::vector<std::uint8_t> EncodeWinDiData(const std::array<ColorEntry, 8>& a_Entries)
{
    std::vector<std::uint8_t> bytes;
    PutIgnoredHeader(bytes);
    for (const ColorEntry& entry : a_Entries) {
        PutU8(bytes, entry.byFlag);
        for (std::uint8_t byValue : entry.Color)
            PutU8(bytes, byValue);
    }
    return bytes;
}

}  // namespace datagen
