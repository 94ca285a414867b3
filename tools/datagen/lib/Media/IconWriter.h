// Writer of the window icon: the picture the main window and the task bar show, a 24-bit BMP file
// beside the program (it stands in for the game library's icon resource).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datagen {

// The file name the main window looks for beside the program.
constexpr const char* GAME_ICON_FILE = "KestaRunel.bmp";
constexpr int GAME_ICON_SIZE = 32;

// A 24-bit uncompressed BMP file of the picture: a_Pixels holds width x height colours 0xRRGGBB,
// top row first.
std::vector<std::uint8_t> EncodeBmp24(int a_nWidth, int a_nHeight, const std::vector<std::uint32_t>& a_Pixels);

// The icon's picture, GAME_ICON_SIZE square, top row first: a gold diamond on dark blue.
std::vector<std::uint32_t> GameIconPixels();

// Writes the icon into the folder (created when missing) under GAME_ICON_FILE; returns its path.
std::filesystem::path WriteGameIcon(const std::filesystem::path& a_Folder);

}  // namespace datagen
