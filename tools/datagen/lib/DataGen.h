// Writers of the game's data formats. Each format adds its writer beside this file; tests write
// their fixtures with them and the datagen program writes the demo data set.
#pragma once

#include <filesystem>

namespace datagen {

// Writes the demo data set under a_Root (the folder the program runs from).
void WriteDemoData(const std::filesystem::path& a_Root);

}  // namespace datagen
