/*
 * Makes the root folder, parents included, before the icon is written there.
 */
#include "tools/datagen/lib/DataGen.h"

#include "tools/datagen/lib/IconWriter.h"

namespace datagen {

void WriteDemoData(const std::filesystem::path& a_Root)
{
    std::filesystem::create_directories(a_Root);
    WriteGameIcon(a_Root);
}

} // namespace datagen
