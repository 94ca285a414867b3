// Collision-tree fixtures: files written with the datagen writer under the test's work root, and
// a recording renderer on which the trees make their vertex buffers.
#pragma once

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/World/GidWriter.h"

#include <memory>
#include <string>

// The plane record of normal . p + d = 0.
datagen::GidPlane Plane(float a_fNx, float a_fNy, float a_fNz, float a_fD);
// Polygon (a, b, c) of sub-level a_nKey.
datagen::GidPoly Poly(uint16_t a_nA, uint16_t a_nB, uint16_t a_nC, int32_t a_nKey = 0);
// One sub-level (key 0) with the floor triangle (0,0,0), (10,0,0), (0,10,0), counter-clockwise
// seen from +z, and no tree yet.
datagen::GidDesc FloorSubLevelOnly();
// The floor: the triangle's plane z = 0 over an empty front and a solid back leaf (1202 bytes).
datagen::GidDesc FloorDesc();
// A chain of a_nInner inner nodes (each one's back child is the next) ending in a solid leaf.
datagen::GidDesc ChainDesc(int a_nInner);

class BspTest : public FileLayerTest {
protected:
    void TearDown() override;

    // Writes the bytes under the work root and returns the name to load.
    std::string WriteGidFile(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes);
    // Loads the fixture's file; the tree is released and deleted at tear-down.
    QXBSPTree& Load(const datagen::GidDesc& a_Desc, const std::string& a_strName = "t.gid");

    RecordingOrvel m_Renderer;
    std::unique_ptr<QXBSPTree> m_pTree;
};
