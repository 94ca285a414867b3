/*
 * Builds the bytes of a sprite-set file in memory. Pixel rows first become run-coded frames and
 * parameter values become events, and EncodeObs then joins a whole set into one byte vector. Its
 * tables come before the blocks they point to, so each offset is first written as zero, its
 * position is remembered, and PatchU32 fills it in once the block's start is known. Counts and
 * maxima are written as the set gives them, with no check between the two.
 */
#include "tools/datagen/lib/Models/ObsWriter.h"

#include <stdexcept>

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

namespace {

// Overwrites four bytes that are already in the vector, so a_nAt must be the start of a slot
// reserved earlier with PutU32.
void PatchU32(std::vector<std::uint8_t>& a_Bytes, size_t a_nAt, std::uint32_t a_nValue)
{
    // Lowest byte first: 0x1234 is stored as 34 12 00 00.
    for (int b = 0; b < 4; ++b)
        a_Bytes[a_nAt + b] = static_cast<std::uint8_t>(a_nValue >> (8 * b));
}

void PutEvent(std::vector<std::uint8_t>& a_Bytes, const ObsEvent& a_Event)
{
    PutI16(a_Bytes, a_Event.nCode);
    PutI16(a_Bytes, a_Event.nTick);
    PutI16(a_Bytes, a_Event.nUnused);
    a_Bytes.insert(a_Bytes.end(), a_Event.Param.begin(), a_Event.Param.end());
}

}  // namespace

std::vector<std::uint8_t> EncodeRleRows(int a_nWidth, int a_nHeight, const std::vector<std::uint8_t>& a_Indices)
{
    // The number of groups of four must fit one byte, which limits a row to 4 * 255 + 3 = 1023
    // pixels. The size test keeps the row slices below inside a_Indices. A height of 0 with no
    // indices passes and gives a run count of 0 alone.
    if (a_nWidth < 1 || a_nWidth > 4 * 255 + 3 || a_nHeight < 0 ||
        a_Indices.size() != static_cast<size_t>(a_nWidth) * a_nHeight)
        throw std::invalid_argument("EncodeRleRows: bad frame size");
    std::vector<std::uint8_t> bytes;
    PutI16(bytes, static_cast<std::int16_t>(a_nHeight));
    for (int y = 0; y < a_nHeight; ++y) {
        // After a run that ended at a row end, the skip is only the rest of the surface's row.
        PutU16(bytes, static_cast<std::uint16_t>(y == 0 ? 0 : OBS_PITCH - a_nWidth));
        // A row 50 wide gives 12 groups and 2 singles, then its 50 indices; from the second row on
        // its skip is 640 - 50 = 590.
        PutU8(bytes, static_cast<std::uint8_t>(a_nWidth / 4));
        PutU8(bytes, static_cast<std::uint8_t>(a_nWidth % 4));
        bytes.insert(bytes.end(), a_Indices.begin() + static_cast<long>(y) * a_nWidth,
                     a_Indices.begin() + static_cast<long>(y + 1) * a_nWidth);
    }
    return bytes;
}

ObsFrame MakeObsFrame(std::int16_t a_nNumber, int a_nWidth, int a_nHeight, const std::vector<std::uint8_t>& a_Indices,
                      std::int16_t a_nHotX, std::int16_t a_nHotY)
{
    ObsFrame frame;
    frame.nNumber = a_nNumber;
    frame.nWidth = static_cast<std::int16_t>(a_nWidth);
    frame.nHeight = static_cast<std::int16_t>(a_nHeight);
    frame.nHotX = a_nHotX;
    frame.nHotY = a_nHotY;
    // Throws when the indices do not fill the frame exactly, so no frame with a mismatched size is
    // returned.
    frame.Coded = EncodeRleRows(a_nWidth, a_nHeight, a_Indices);
    return frame;
}

ObsEvent MakeObsEvent(std::int16_t a_nCode, std::int16_t a_nTick, std::array<std::int16_t, 5> a_Values)
{
    ObsEvent event;
    event.nCode = a_nCode;
    event.nTick = a_nTick;
    // Each value takes two bytes, low byte first: -2 becomes FE FF. The five values fill Param[0]
    // to Param[9], and the last ten bytes keep their zeros.
    for (size_t v = 0; v < a_Values.size(); ++v) {
        event.Param[2 * v] = static_cast<std::uint8_t>(a_Values[v]);
        event.Param[2 * v + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(a_Values[v]) >> 8);
    }
    return event;
}

std::vector<std::uint8_t> EncodeObs(const ObsSet& a_Set)
{
    std::vector<std::uint8_t> bytes;
    PutU16(bytes, 0);
    PutI16(bytes, static_cast<std::int16_t>(a_Set.Sprites.size()));
    PutI16(bytes, a_Set.nSprMax);
    std::vector<size_t> sprAt;
    for (const ObsSprite& spr : a_Set.Sprites) {
        PutI16(bytes, spr.nSlot);
        // The slot's position is kept because the block's start depends on the size of both tables
        // and of the blocks before it.
        sprAt.push_back(bytes.size());
        PutU32(bytes, 0);
    }
    PutI16(bytes, static_cast<std::int16_t>(a_Set.Acts.size()));
    PutI16(bytes, a_Set.nActMax);
    std::vector<size_t> actAt;
    for (const ObsAct& act : a_Set.Acts) {
        PutI16(bytes, act.nNumber);
        actAt.push_back(bytes.size());
        PutU32(bytes, 0);
    }
    for (size_t s = 0; s < a_Set.Sprites.size(); ++s) {
        const ObsSprite& spr = a_Set.Sprites[s];
        // Offsets count from the start of the file. With one sprite and no acts, the slot at byte
        // 8 receives 16, the first byte after the tables.
        PatchU32(bytes, sprAt[s], static_cast<std::uint32_t>(bytes.size()));
        PutI16(bytes, spr.nSlot);
        PutI16(bytes, static_cast<std::int16_t>(spr.Frames.size()));
        PutI16(bytes, spr.nFrameMax);
        PutU8(bytes, spr.nKey);
        bytes.insert(bytes.end(), spr.Palette.begin(), spr.Palette.end());
        // Collected anew for each sprite, since the frame table lies inside the sprite's own
        // block; its offsets still count from the start of the file.
        std::vector<size_t> frameAt;
        for (const ObsFrame& frame : spr.Frames) {
            PutI16(bytes, frame.nNumber);
            frameAt.push_back(bytes.size());
            PutU32(bytes, 0);
        }
        for (size_t f = 0; f < spr.Frames.size(); ++f) {
            const ObsFrame& frame = spr.Frames[f];
            PatchU32(bytes, frameAt[f], static_cast<std::uint32_t>(bytes.size()));
            PutI16(bytes, frame.nNumber);
            PutU32(bytes, static_cast<std::uint32_t>(frame.Coded.size()));
            PutI16(bytes, frame.nWidth);
            PutI16(bytes, frame.nHeight);
            PutI16(bytes, frame.nHotX);
            PutI16(bytes, frame.nHotY);
            bytes.insert(bytes.end(), frame.Coded.begin(), frame.Coded.end());
        }
    }
    for (size_t a = 0; a < a_Set.Acts.size(); ++a) {
        const ObsAct& act = a_Set.Acts[a];
        PatchU32(bytes, actAt[a], static_cast<std::uint32_t>(bytes.size()));
        PutI16(bytes, act.nNumber);
        // Both event counts stand ahead of the data because the start and timed events follow the
        // frame pairs with nothing between them. The order of the loops below must match.
        PutI16(bytes, static_cast<std::int16_t>(act.Start.size()));
        PutI16(bytes, static_cast<std::int16_t>(act.Timed.size()));
        PutI16(bytes, act.nLength);
        PutI16(bytes, static_cast<std::int16_t>(act.Frames.size()));
        for (const auto& pair : act.Frames) {
            PutI16(bytes, pair[0]);
            PutI16(bytes, pair[1]);
        }
        for (const ObsEvent& event : act.Start)
            PutEvent(bytes, event);
        for (const ObsEvent& event : act.Timed)
            PutEvent(bytes, event);
    }
    return bytes;
}

}  // namespace datagen
