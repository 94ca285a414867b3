/*
 * Computes small sprite sets as pixels in code and writes them as data files. Each builder fills a
 * square of palette indices, takes its sprite from PaletteSprite and its act from ShowAct. Blocks
 * and cursors go through SingleFrameSet; the marker is put together separately because it blinks
 * between two frames.
 */
#include "tools/datagen/lib/Demo/DemoSprites.h"

#include "tools/datagen/lib/Base/DataGen.h"

namespace datagen {

ObsSprite PaletteSprite(std::uint8_t a_nRed, std::uint8_t a_nGreen, std::uint8_t a_nBlue)
{
    ObsSprite spr;
    spr.nSlot = 0;
    spr.nKey = 0;
    // Three bytes a colour, so index 2, the fill, starts at byte 6.
    spr.Palette[6] = a_nRed;
    spr.Palette[7] = a_nGreen;
    spr.Palette[8] = a_nBlue;
    return spr;
}

ObsAct ShowAct(std::int16_t a_nLength, std::vector<ObsEvent> a_Timed)
{
    ObsAct act;
    act.nNumber = 0;
    act.nLength = a_nLength;
    act.Frames = {{0, 0}};
    act.Start = {MakeObsEvent(0, 0, {0, 0})};
    act.Timed = std::move(a_Timed);
    return act;
}

namespace {

// One frame of a_nSide x a_nSide pixels (palette indices) in the sprite, shown by act 0.
ObsSet SingleFrameSet(ObsSprite a_Sprite, int a_nSide, const std::vector<std::uint8_t>& a_Pixels)
{
    ObsSet set;
    // The Max fields hold the highest index, not a count: 0 for one sprite or act, 1 for the
    // marker's two frames.
    set.nSprMax = 0;
    set.nActMax = 0;
    a_Sprite.nFrameMax = 0;
    a_Sprite.Frames.push_back(MakeObsFrame(0, a_nSide, a_nSide, a_Pixels));
    set.Sprites.push_back(a_Sprite);
    set.Acts.push_back(ShowAct(0, {MakeObsEvent(0, 0, {0, 0})}));
    return set;
}

}  // namespace

ObsSet DemoBlockSet(int a_nSide, std::uint8_t a_nRed, std::uint8_t a_nGreen, std::uint8_t a_nBlue)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(a_nSide * a_nSide), 2);
    // With a side of 4 this outlines pixels 0 to 3, 12 to 15, 4, 8, 7 and 11, leaving 5, 6, 9 and
    // 10 as fill.
    for (int i = 0; i < a_nSide; ++i) {
        pixels[static_cast<size_t>(i)] = pixels[static_cast<size_t>((a_nSide - 1) * a_nSide + i)] = 1;
        pixels[static_cast<size_t>(i * a_nSide)] = pixels[static_cast<size_t>(i * a_nSide + a_nSide - 1)] = 1;
    }
    return SingleFrameSet(PaletteSprite(a_nRed, a_nGreen, a_nBlue), a_nSide, pixels);
}

ObsSet DemoCursorSet(int a_nID)
{
    constexpr int kSide = 16;
    std::vector<std::uint8_t> pixels(kSide * kSide, 0);
    // Row y reaches x = y * 2 / 3: row 6 has outline at 0 and 4 and fill between, row 15 is
    // outline from 0 to 10.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x <= y * 2 / 3 && x < kSide; ++x)
            pixels[static_cast<size_t>(y * kSide + x)] = x == 0 || x == y * 2 / 3 || y == kSide - 1 ? 1 : 2;
    // The last digit sets the colour, and the ten written numbers all differ in it. Digit 9 gives
    // red 75 and blue 228, so both stay within a byte.
    return SingleFrameSet(PaletteSprite(static_cast<std::uint8_t>(255 - (a_nID % 10) * 20), 255,
                                        static_cast<std::uint8_t>(120 + (a_nID % 10) * 12)),
                          kSide, pixels);
}

ObsSet DemoMarkerSet()
{
    constexpr int kSide = 8;
    std::vector<std::uint8_t> pixels(kSide * kSide, 0);
    for (int y = 0; y < kSide / 2; ++y)
        for (int x = y; x < kSide - y; ++x)
            pixels[static_cast<size_t>(y * kSide + x)] = 2;
    ObsSet set;
    set.nSprMax = 0;
    set.nActMax = 0;
    ObsSprite spr = PaletteSprite(255, 230, 120);
    spr.nFrameMax = 1;
    spr.Frames.push_back(MakeObsFrame(0, kSide, kSide, pixels));
    ObsFrame blank;  // no data: nothing drawn
    blank.nNumber = 1;
    blank.nWidth = kSide;
    blank.nHeight = kSide;
    spr.Frames.push_back(blank);
    set.Sprites.push_back(spr);
    // The length is the last tick, so 9 makes a cycle of ten; the event at tick 5 switches to the
    // blank frame.
    ObsAct act = ShowAct(9, {MakeObsEvent(0, 0, {0, 0}), MakeObsEvent(0, 5, {0, 1})});
    act.Frames = {{0, 0}, {0, 1}};
    set.Acts.push_back(act);
    return set;
}

void WriteDemoSprites(const std::filesystem::path& a_Root)
{
    for (int nID : {196, 198, 199, 200, 201, 202, 203, 204, 205, 207})
        WriteDataFile(a_Root, OBS_FILE, nID, EncodeObs(DemoCursorSet(nID)));
    WriteDataFile(a_Root, OBS_FILE, 2, EncodeObs(DemoMarkerSet()));
}

}  // namespace datagen
