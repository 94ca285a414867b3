/*
 * Turns colours and simple layouts into the numbered data files that the demo's screens are made
 * of. Panel and PictureAt only fill in a decoration, while the Write functions encode and store a
 * file. A panel names its colour table by number, so the table is written separately with
 * WriteColors, and several screens can share one.
 */
#include "tools/datagen/lib/Demo/DemoScreens.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

void WriteColors(const std::filesystem::path& a_Root, int a_nTable, std::uint32_t a_nColor)
{
    // The casts keep the low eight bits: 0x3A4E6A splits into 0x3A, 0x4E and 0x6A, and bits above
    // the red are dropped.
    const std::uint8_t r = static_cast<std::uint8_t>(a_nColor >> 16), g = static_cast<std::uint8_t>(a_nColor >> 8),
                       b = static_cast<std::uint8_t>(a_nColor);
    // The table holds a colour per corner; four equal ones give a single flat colour.
    const std::uint8_t corners[4][3] = {{r, g, b}, {r, g, b}, {r, g, b}, {r, g, b}};
    WriteDataFile(a_Root, WINDI_DATA_FILE, a_nTable, EncodeCornerColors(corners));
}

ScreenDecoration Panel(int a_nColors, std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nWidth,
                       std::int32_t a_nHeight, std::int32_t a_nDepth)
{
    ScreenDecoration panel;
    panel.nKind = SCREEN_PANEL;
    panel.nColorTable = a_nColors;
    panel.nX = a_nX;
    panel.nY = a_nY;
    panel.nWidth = a_nWidth;
    panel.nHeight = a_nHeight;
    panel.nDepth = a_nDepth;
    return panel;
}

ScreenDecoration PictureAt(int a_nPicture, std::int32_t a_nX, std::int32_t a_nY, std::int32_t a_nDepth)
{
    ScreenDecoration picture;
    picture.nKind = SCREEN_PICTURE;
    picture.nResource = a_nPicture;
    picture.nX = a_nX;
    picture.nY = a_nY;
    picture.nDepth = a_nDepth;
    return picture;
}

void WritePanelScreen(const std::filesystem::path& a_Root, int a_nScreen, int a_nColors, std::int32_t a_nWidth,
                      std::int32_t a_nHeight, bool a_bRegion, std::int32_t a_nGap)
{
    ScreenLayout layout;
    layout.Size[0] = a_nWidth;
    layout.Size[1] = a_nHeight;
    layout.bRegion = a_bRegion;
    // The gap shortens the panel but not the screen: height 30 with gap 2 paints 28 rows and
    // leaves the last 2 bare.
    layout.Decorations = {Panel(a_nColors, 0, 0, a_nWidth, a_nHeight - a_nGap)};
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(layout));
}

void WriteBlankScreen(const std::filesystem::path& a_Root, int a_nScreen, std::int32_t a_nWidth, std::int32_t a_nHeight,
                      bool a_bRegion)
{
    // No decorations are added, so nothing is painted, yet a_bRegion can still make the area hear
    // the mouse.
    ScreenLayout layout;
    layout.Size[0] = a_nWidth;
    layout.Size[1] = a_nHeight;
    layout.bRegion = a_bRegion;
    WriteDataFile(a_Root, FRAME_DATA_FILE, a_nScreen, EncodeScreen(layout));
}

}  // namespace datagen
