// Writers of the game's data formats. Each format adds its writer beside this file; tests write
// their fixtures with them and the datagen program writes the demo data set.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace datagen {

// The numbered file a game name format gives ("Att\\%04d.Att" and 0: a_Root/Att/0000.Att).
std::filesystem::path DataFilePath(const std::filesystem::path& a_Root, const char* a_szFormat, int a_nNumber);
// Writes a numbered data file under a_Root, creating its folder.
void WriteDataFile(const std::filesystem::path& a_Root, const char* a_szFormat, int a_nNumber,
                   const std::vector<std::uint8_t>& a_Bytes);

// The header in front of the rows of a table file: the row count (the rows' number unless
// given) and the word the game ignores, written with a value that is not zero.
void PutTableHeader(std::vector<std::uint8_t>& a_Bytes, size_t a_nRows, std::optional<std::int32_t> a_nCount);
// The three ignored words in front of a party, enemy-group, screen-definition or colour file.
void PutIgnoredHeader(std::vector<std::uint8_t>& a_Bytes);

// Writes the demo data set under a_Root (the folder the program runs from).
void WriteDemoData(const std::filesystem::path& a_Root);
// The part of it that the engine-layer start-up reads: characters, party, tables, fonts with their
// colour tables, the cursor sprite sets.
void WriteEngineData(const std::filesystem::path& a_Root);

}  // namespace datagen
