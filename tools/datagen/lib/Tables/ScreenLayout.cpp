/*
 * Translates screens described by meaning into the numbered words of a frame definition, then
 * hands them to the frame and colour encoders. Slot order is kept, and slots without a decoration
 * stay zero and therefore unused.
 */
#include "tools/datagen/lib/Tables/ScreenLayout.h"

#include <stdexcept>

namespace datagen {

FrameDefinition MakeFrameDefinition(const ScreenLayout& a_Layout)
{
    // The frame has 15 fixed slots, so this check keeps the loop below from writing past the
    // array.
    if (a_Layout.Decorations.size() > 15)
        throw std::invalid_argument("a screen holds at most 15 decorations");
    FrameDefinition frame;
    frame.byData = a_Layout.bRegion ? 1 : 0;
    frame.Size = {a_Layout.Pos[0], a_Layout.Pos[1]};
    frame.Size2 = {a_Layout.Size[0], a_Layout.Size[1]};
    for (size_t i = 0; i < a_Layout.Decorations.size(); ++i) {
        const ScreenDecoration& deco = a_Layout.Decorations[i];
        FrameDecoration& out = frame.Deco[i];
        out.byUsed = deco.byPresent;
        out.byData = deco.byRegions;
        // The order here is by word number, not by place in the file: the panel size is words 3
        // and 4, and EncodeFrameData later stores it after the colour table.
        out.Word = {deco.nAnchor, deco.nX,        deco.nY,      deco.nWidth,      deco.nHeight,
                    deco.nKind,   deco.nResource, deco.nSecond, deco.nColorTable, deco.nDepth};
    }
    return frame;
}

std::vector<std::uint8_t> EncodeScreen(const ScreenLayout& a_Layout)
{
    return EncodeFrameData(MakeFrameDefinition(a_Layout));
}

std::vector<std::uint8_t> EncodeCornerColors(const std::uint8_t (&a_Corners)[4][3])
{
    // Zeroed first, so the flags and entries 4 to 7 remain 0.
    std::array<ColorEntry, 8> entries{};
    for (int i = 0; i < 4; ++i)
        entries[i].Color = {a_Corners[i][0], a_Corners[i][1], a_Corners[i][2]};
    return EncodeWinDiData(entries);
}

}  // namespace datagen
