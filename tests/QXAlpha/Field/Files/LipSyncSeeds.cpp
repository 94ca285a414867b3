// Seeds of lsn_fuzz: lip-sync files of no key and of a few keys with mouth shapes and without.
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Field/LipSyncWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("empty.lsn", datagen::EncodeLipSync({}));
    a_rFolder.Add("keys.lsn", datagen::EncodeLipSync({{0, 2}, {5, 100}, {9, 0}, {30, 4}}));
}

const FuzzSeedRegistration kRegistration("lsn_fuzz", &WriteSeeds);

}  // namespace
