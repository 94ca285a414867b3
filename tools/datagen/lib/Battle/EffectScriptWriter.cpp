/*
 * Lays an effect script out as one run of bytes: each table's head and rows in turn, then the plan
 * block, with no offsets or padding put between them.
 */
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

std::vector<std::uint8_t> EncodeEffectScript(const EffectScript& a_Script)
{
    std::vector<std::uint8_t> bytes;
    const auto PutCount = [&](size_t a_nTable, size_t a_nRows) {
        // A given count changes only this number, not the rows: 5 set over 2 rows still writes 2.
        PutI32(bytes, a_Script.nCounts[a_nTable].value_or(static_cast<std::int32_t>(a_nRows)));
        PutI32(bytes, 0);  // not read
    };
    for (size_t t = 0; t < a_Script.Tables.size(); ++t) {
        PutCount(t, a_Script.Tables[t].size());
        for (const EffectRow& row : a_Script.Tables[t]) {
            PutI32(bytes, row.nKey);
            PutI32(bytes, row.nValue);
        }
    }
    // Table 7 takes index 6, after the six above.
    PutCount(6, a_Script.Locations.size());
    for (const EffectLocation& row : a_Script.Locations) {
        PutI32(bytes, row.nKey);
        PutI32(bytes, row.nTarget);
        PutI32(bytes, row.nBaseMode);
        PutI32(bytes, row.nHeightMode);
        for (float f : row.Offset)
            PutF32(bytes, f);
    }
    const std::vector<std::uint8_t> plans = WritePlanBlock(a_Script.Plans);
    bytes.insert(bytes.end(), plans.begin(), plans.end());
    return bytes;
}

}  // namespace datagen
