#include "tools/datagen/lib/Field/WalkWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

std::vector<std::uint8_t> EncodeWalkFile(const WalkTable& a_Table)
{
    std::vector<std::uint8_t> bytes;
    // Three words the game does not consult, not zero so that a reader that takes them shows.
    for (std::int32_t nWord : {9, 4, 156})
        PutI32(bytes, nWord);
    for (const auto& row : a_Table) {
        for (std::int32_t nSound : row)
            PutI32(bytes, nSound);
    }
    return bytes;
}

}  // namespace datagen
