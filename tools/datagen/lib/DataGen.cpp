#include "tools/datagen/lib/DataGen.h"

namespace datagen {

void WriteDemoData(const std::filesystem::path& a_Root)
{
    std::filesystem::create_directories(a_Root);
}

}  // namespace datagen
