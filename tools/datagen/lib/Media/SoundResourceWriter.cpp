/*
 * Lays out a sound resource front to back: eight zero bytes, two header words and the fixed
 * 40-byte block, which puts the sample data at byte 56.
 */
#include "tools/datagen/lib/Media/SoundResourceWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

std::vector<uint8_t> MakeSoundResource(uint32_t a_nHeader1, uint32_t a_nHeader2, const std::array<uint8_t, 40>& a_Block,
                                       const std::vector<uint8_t>& a_Data)
{
    std::vector<uint8_t> out(8, 0);
    PutU32(out, a_nHeader1);
    PutU32(out, a_nHeader2);
    out.insert(out.end(), a_Block.begin(), a_Block.end());
    out.insert(out.end(), a_Data.begin(), a_Data.end());
    return out;
}

}  // namespace datagen
