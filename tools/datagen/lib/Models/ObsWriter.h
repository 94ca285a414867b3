// Writer of sprite-set files ("Obs\%04d.obs"): header with the sprite and act offset tables, the
// sprite blocks (palette, frame offset table, frame records with run-length coded pixels) and the
// act blocks (frame pairs, start events, timed events). Frames are coded one run per row.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr const char* OBS_FILE = "Obs\\%04d.obs";
constexpr int OBS_PITCH = 640;

struct ObsFrame {
    std::int16_t nNumber = 0;
    std::int16_t nWidth = 0;
    std::int16_t nHeight = 0;
    std::int16_t nHotX = 0;
    std::int16_t nHotY = 0;
    // The coded data (run count and runs) as stored; empty writes a frame with size 0.
    std::vector<std::uint8_t> Coded;
};

struct ObsSprite {
    std::int16_t nSlot = 0;
    std::int16_t nFrameMax = 0;
    std::uint8_t nKey = 0;
    std::array<std::uint8_t, 768> Palette{};
    std::vector<ObsFrame> Frames;
};

struct ObsEvent {
    std::int16_t nCode = 0;
    std::int16_t nTick = 0;
    std::int16_t nUnused = 0;
    std::array<std::uint8_t, 20> Param{};
};

struct ObsAct {
    std::int16_t nNumber = 0;
    std::int16_t nLength = 0;
    std::vector<std::array<std::int16_t, 2>> Frames;  // (sprite slot, frame number)
    std::vector<ObsEvent> Start;
    std::vector<ObsEvent> Timed;
};

struct ObsSet {
    std::int16_t nSprMax = 0;
    std::int16_t nActMax = 0;
    std::vector<ObsSprite> Sprites;
    std::vector<ObsAct> Acts;
};

// Palette indices of a width x height frame (rows top to bottom) coded as one full-width run per
// row on the 640-wide surface: run count, then per row (skip, groups of four, singles, indices).
std::vector<std::uint8_t> EncodeRleRows(int a_nWidth, int a_nHeight, const std::vector<std::uint8_t>& a_Indices);
// A frame of a_nWidth x a_nHeight from its indices, coded with EncodeRleRows.
ObsFrame MakeObsFrame(std::int16_t a_nNumber, int a_nWidth, int a_nHeight, const std::vector<std::uint8_t>& a_Indices,
                      std::int16_t a_nHotX = 0, std::int16_t a_nHotY = 0);
// An event with the first five 16-bit parameters given.
ObsEvent MakeObsEvent(std::int16_t a_nCode, std::int16_t a_nTick, std::array<std::int16_t, 5> a_Values = {});

std::vector<std::uint8_t> EncodeObs(const ObsSet& a_Set);

}  // namespace datagen
