#include "tools/datagen/lib/Media/BgrWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

namespace {

// Skipped words carry a pattern, so that a reader that takes them for data is caught.
constexpr std::uint32_t kSkipped = 0x5A5A5A5Au;

}  // namespace

std::vector<std::uint8_t> EncodeBgr(const std::vector<std::array<std::int32_t, 4>>& a_Rects, std::int32_t a_nType,
                                    const std::vector<std::uint8_t>& a_Picture, const std::int32_t* a_pCount)
{
    std::vector<std::uint8_t> bytes;
    PutU32(bytes, kSkipped);
    PutI32(bytes, a_pCount != nullptr ? *a_pCount : static_cast<std::int32_t>(a_Rects.size()));
    for (const auto& rect : a_Rects)
        for (std::int32_t nValue : rect)
            PutI32(bytes, nValue);
    PutI32(bytes, a_nType);
    for (int i = 0; i < 3; ++i)
        PutU32(bytes, kSkipped + i);
    bytes.insert(bytes.end(), a_Picture.begin(), a_Picture.end());
    return bytes;
}

}  // namespace datagen
