#include "tools/datagen/lib/Field/LipSyncWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

std::vector<std::uint8_t> EncodeLipSync(const std::vector<LipSyncKey>& a_Keys, std::optional<std::int32_t> a_nCount)
{
    std::vector<std::uint8_t> bytes;
    // The header carries nothing the game reads; not zero, so that a reader that takes it shows.
    PutI32(bytes, 0x4E534C);
    PutI32(bytes, 1);
    PutI32(bytes, a_nCount.value_or(static_cast<std::int32_t>(a_Keys.size())));
    for (const LipSyncKey& key : a_Keys) {
        PutI32(bytes, key.nFrame);
        PutI32(bytes, key.nMorphKey);
    }
    return bytes;
}

}  // namespace datagen
