// Seeds of wlk_fuzz: a footstep file whose every entry names a sound, and one of mostly none.
#include <cstdint>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Field/WalkWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    datagen::WalkTable full{};
    datagen::WalkTable sparse{};
    for (size_t nFloor = 0; nFloor < full.size(); ++nFloor) {
        for (size_t nEntry = 0; nEntry < full[nFloor].size(); ++nEntry)
            full[nFloor][nEntry] = static_cast<int32_t>(100 + 4 * nFloor + nEntry);
        sparse[nFloor].fill(-1);
    }
    sparse[0][0] = 5;
    a_rFolder.Add("full.wlk", datagen::EncodeWalkFile(full));
    a_rFolder.Add("sparse.wlk", datagen::EncodeWalkFile(sparse));
}

const FuzzSeedRegistration kRegistration("wlk_fuzz", &WriteSeeds);

}  // namespace
