// Shared by the sprite tests: a work root the file layer reads from, the object manager with the
// sprite-set table and a few atlases on the recording renderer, and a small sprite set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Models/ObsWriter.h"

// Palette entry i of the test sets: bytes (i, 255 - i, i / 2).
std::uint32_t TestColor(int a_nIndex);

// Sprite slot 1 of 3 (slots 0 and 2 empty), key index 0, frames: 0 (2 x 2), 1 (4 x 3), 2 (no
// data), 3 (1 x 1), frame 4 has no record. Act 0 (length 10) shows frames 0 and 1, act 2 frames 1
// and 3, act 1 has no block.
datagen::ObsSet TestSet();
// The indices of a frame of TestSet, row by row (never the key index 0).
std::vector<std::uint8_t> TestIndices(int a_nWidth, int a_nHeight, int a_nSeed);

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Write(int a_nID, const datagen::ObsSet& a_Set);
    void WriteBytes(int a_nID, const std::vector<std::uint8_t>& a_Bytes);
    // The holders of the slot of set a_nID (0 when it has none).
    std::uint32_t Holders(int a_nID) const;

    TempDir m_Temp;
    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
    RecordingOrvel m_Orvel;
};
