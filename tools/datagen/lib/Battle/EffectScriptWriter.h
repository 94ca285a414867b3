// Effect script files ("EffScr\%04d.efs"): seven tables, each a row count, one unused word and the
// rows (tables 1 to 6: key and value; table 7: key, target kind, base mode, height mode and an
// offset of three floats), then the event plans.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/datagen/lib/Tables/PlanWriter.h"

namespace datagen {

constexpr const char* EFFECT_SCRIPT_FILE = "EffScr\\%04d.efs";

// Tables 1 to 6 by number.
enum EffectTable : int {
    EFFECT_EXTRA1 = 1,
    EFFECT_MODELS = 2,
    EFFECT_MOVIES = 3,
    EFFECT_EXTRA4 = 4,
    EFFECT_CHARACTERS = 5,
    EFFECT_CAMERAS = 6,
};

struct EffectRow {
    std::int32_t nKey = 0;
    std::int32_t nValue = 0;
};

struct EffectLocation {
    std::int32_t nKey = 0;
    std::int32_t nTarget = 0;
    std::int32_t nBaseMode = 0;
    std::int32_t nHeightMode = 0;
    std::array<float, 3> Offset{0, 0, 0};
};

struct EffectScript {
    // Tables 1 to 6 at index 0 to 5.
    std::array<std::vector<EffectRow>, 6> Tables;
    std::vector<EffectLocation> Locations;
    std::vector<PlanDesc> Plans;
    // Written as given instead of the row counts of tables 1 to 7 (index 0 to 6), for damaged files.
    std::array<std::optional<std::int32_t>, 7> nCounts;

    std::vector<EffectRow>& Table(EffectTable a_nTable) { return Tables[static_cast<size_t>(a_nTable) - 1]; }
};

std::vector<std::uint8_t> EncodeEffectScript(const EffectScript& a_Script);

}  // namespace datagen
