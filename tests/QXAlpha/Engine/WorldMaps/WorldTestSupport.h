// Shared by the world-map tests: the object manager over the recording renderer with the map
// table, reading from a temporary work root, and a small world file with every kind of part.
#pragma once

#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/World/WorldWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

// Light-map pages of keys 7, 7, 9 (2 x 2 texels each); group 0 of two nodes: node 0 without
// vertices or submeshes, node 1 light-mapped (three vertices, first material 7) with submeshes of
// keys 7 (one triangle on each of its two pages), 8 (no triangles) and 9 (one triangle on its
// page); two bones whose sample s has x translation 100 + s (bone 0) and 10 + s (bone 1); guide 42.
datagen::WorldDesc SmallWorld();

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void WriteMap(int a_nNumber, const std::vector<std::uint8_t>& a_Bytes);

    TempDir m_Temp;
    RecordingOrvel m_Orvel;
};
