// Lip-sync files ("LS\%04d.lsn"): a header, the key count and the keys.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace datagen {

constexpr const char* LIP_SYNC_FILE = "LS\\%04d.lsn";

struct LipSyncKey {
    std::int32_t nFrame = 0;
    std::int32_t nMorphKey = 100;  // 100: no mouth shape
};

// a_nCount as the count when given, else the keys' number.
std::vector<std::uint8_t> EncodeLipSync(const std::vector<LipSyncKey>& a_Keys,
                                        std::optional<std::int32_t> a_nCount = std::nullopt);

}  // namespace datagen
