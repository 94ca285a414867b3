// Plain screens of the demo set: colour tables of one colour, and screens made of coloured panels.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace datagen {

// Colour table a_nTable with every corner a_nColor (0xRRGGBB).
void WriteColors(const std::filesystem::path& a_Root, int a_nTable, std::uint32_t a_nColor);
// A panel of that colour table at (x, y) from the screen's corner, a_nDepth steps away from it.
ScreenDecoration Panel(int a_nColors, std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nWidth,
                       std::int32_t a_nHeight, std::int32_t a_nDepth = 0);
// Picture a_nPicture ("Bgr\%04d.bgr") with its top-left corner at (x, y), a_nDepth steps away.
ScreenDecoration PictureAt(int a_nPicture, std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nDepth = 0);
// A screen of one panel over its whole size but the a_nGap rows at its bottom; a button's hover or
// pressed screen has no hit region of its own.
void WritePanelScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nColors, std::int32_t a_nWidth,
                      std::int32_t a_nHeight, bool a_bRegion = true, std::int32_t a_nGap = 0);
// A screen that shows nothing: a_bRegion makes its rectangle hear the mouse.
void WriteBlankScreen(const std::filesystem::path& a_Root, int a_nScreen, std::int32_t a_nWidth, std::int32_t a_nHeight,
                      bool a_bRegion = false);

}  // namespace datagen
