/*
 * Builds small collision-tree descriptions in memory and turns them into files that a tree loads.
 * The floor and chain fixtures put a head node over the one-triangle sub-level; Load writes such a
 * description, opens the file with the recording renderer and keeps the tree in the fixture until
 * TearDown.
 */
#include "tests/QXAlpha/Engine/Bsp/BspTestSupport.h"

using namespace datagen;

GidPlane Plane(float a_fNx, float a_fNy, float a_fNz, float a_fD)
{
    return GidPlane{a_fNx, a_fNy, a_fNz, a_fD};
}

GidPoly Poly(uint16_t a_nA, uint16_t a_nB, uint16_t a_nC, int32_t a_nKey)
{
    GidPoly poly;
    poly.index = {a_nA, a_nB, a_nC};
    poly.nKey = a_nKey;
    return poly;
}

GidDesc FloorSubLevelOnly()
{
    GidDesc fixture;
    GidSubLevel sub;
    sub.nFaces = 1;
    sub.vertices = {GidVertex{0, 0, 0, 0, 0, 1, 0, 0}, GidVertex{10, 0, 0, 0, 0, 1, 1, 0},
                    GidVertex{0, 10, 0, 0, 0, 1, 0, 1}};
    fixture.subLevels.push_back(sub);
    return fixture;
}

GidDesc FloorDesc()
{
    GidDesc fixture = FloorSubLevelOnly();
    fixture.nNodeCounter = 3;
    fixture.pHead = GidInner(Poly(0, 1, 2), Plane(0, 0, 1, 0), GidLeaf(0), GidLeaf(1));
    return fixture;
}

GidDesc ChainDesc(int a_nInner)
{
    GidDesc fixture = FloorSubLevelOnly();
    std::unique_ptr<GidNode> pNode = GidLeaf(1);
    // The chain grows from the solid leaf upwards, so the last node wrapped is the head: with 3
    // inner nodes the head's plane is z = -2 and the deepest one's is z = 0.
    for (int i = 0; i < a_nInner; ++i)
        pNode = GidInner(Poly(0, 1, 2), Plane(0, 0, 1, static_cast<float>(i)), GidLeaf(0), std::move(pNode));
    // Each inner node brings one empty leaf, and the solid leaf ends the chain: 3 inner nodes make
    // 7 nodes.
    fixture.nNodeCounter = 2 * a_nInner + 1;
    fixture.pHead = std::move(pNode);
    return fixture;
}

void BspTest::TearDown()
{
    // A test that never called Load has no tree to give back.
    if (m_pTree) {
        m_pTree->Release();
        m_pTree.reset();
    }
    FileLayerTest::TearDown();
}

std::string BspTest::WriteGidFile(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes)
{
    WriteLoose(Work(), a_strName, a_Bytes);
    return a_strName;
}

QXBSPTree& BspTest::Load(const GidDesc& a_Desc, const std::string& a_strName)
{
    const std::string strName = WriteGidFile(a_strName, WriteGid(a_Desc));
    m_pTree = std::make_unique<QXBSPTree>(&m_Renderer, strName.c_str());
    return *m_pTree;
}
