/*
 * Builds the collision tree and world file of a hand-made level from convex blocks. UnionTree and
 * BlockTree call each other to chain the blocks' planes into one binary tree, with a shared
 * counter recording the nodes on the way. WriteBlockLevel then writes both files, joined by the
 * guide number.
 */
#include "tools/datagen/lib/Field/LevelWriter.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/World/WorldWriter.h"

namespace datagen {

namespace {

GidPoly DummyPoly()
{
    GidPoly poly;
    poly.index = {0, 1, 2};
    return poly;
}

// Blocks a_nFirst and after: each plane of a block splits off its front, where the later blocks
// decide, and the last plane's back is the block's solid inside.
std::unique_ptr<GidNode> UnionTree(const std::vector<SolidBlock>& a_Blocks, size_t a_nFirst, int32_t& a_rNodes);

// A point in front of any plane is outside this block, so that side goes on to the next block; a
// point behind all planes reaches the solid leaf. The later blocks are built anew for each plane,
// so the tree grows by multiplication: one box takes 13 nodes, two take 6 + 6 x 13 + 1 = 85.
std::unique_ptr<GidNode> BlockTree(const std::vector<SolidBlock>& a_Blocks, size_t a_nBlock, size_t a_nPlane,
                                   int32_t& a_rNodes)
{
    const std::vector<GidPlane>& planes = a_Blocks[a_nBlock].Planes;
    // A block without planes ends here at once and makes all space that reaches it solid.
    if (a_nPlane == planes.size()) {
        ++a_rNodes;
        return GidLeaf(1);
    }
    auto pFront = UnionTree(a_Blocks, a_nBlock + 1, a_rNodes);
    auto pBack = BlockTree(a_Blocks, a_nBlock, a_nPlane + 1, a_rNodes);
    ++a_rNodes;
    return GidInner(DummyPoly(), planes[a_nPlane], std::move(pFront), std::move(pBack));
}

std::unique_ptr<GidNode> UnionTree(const std::vector<SolidBlock>& a_Blocks, size_t a_nFirst, int32_t& a_rNodes)
{
    if (a_nFirst == a_Blocks.size()) {
        ++a_rNodes;
        return GidLeaf(0);
    }
    return BlockTree(a_Blocks, a_nFirst, 0, a_rNodes);
}

}  // namespace

SolidBlock FloorBlock(float a_fHeight)
{
    return SolidBlock{{GidPlane{0, 0, 1, -a_fHeight}}};
}

SolidBlock WallBlock(const FieldVec3& a_Point, const FieldVec3& a_Normal)
{
    // With the point (10, 0, 0) and the normal (-1, 0, 0), d is 10; x = 12 then gives -2, which is
    // solid.
    const float fD = -(a_Normal[0] * a_Point[0] + a_Normal[1] * a_Point[1] + a_Normal[2] * a_Point[2]);
    return SolidBlock{{GidPlane{a_Normal[0], a_Normal[1], a_Normal[2], fD}}};
}

SolidBlock BoxBlock(const FieldVec3& a_Min, const FieldVec3& a_Max)
{
    SolidBlock block;
    for (int axis = 0; axis < 3; ++axis) {
        GidPlane below;
        GidPlane above;
        float* pBelow[3] = {&below.nx, &below.ny, &below.nz};
        float* pAbove[3] = {&above.nx, &above.ny, &above.nz};
        *pBelow[axis] = -1;
        // This normal points down the axis, so the minimum enters with its sign kept: for a box
        // from 2 to 5, the point 3 gives -3 + 2 = -1 here and 3 - 5 = -2 for the upper plane,
        // behind both.
        below.d = a_Min[axis];
        *pAbove[axis] = 1;
        above.d = -a_Max[axis];
        block.Planes.push_back(below);
        block.Planes.push_back(above);
    }
    return block;
}

GidDesc SolidBlocksGid(const std::vector<SolidBlock>& a_Blocks)
{
    GidDesc desc;
    GidSubLevel sub;
    sub.nFaces = 1;
    sub.vertices = {GidVertex{0, 0, 0, 0, 0, 1, 0, 0}, GidVertex{1, 0, 0, 0, 0, 1, 1, 0},
                    GidVertex{0, 1, 0, 0, 0, 1, 0, 1}};
    desc.subLevels.push_back(sub);
    int32_t nNodes = 0;
    desc.pHead = UnionTree(a_Blocks, 0, nNodes);
    // The count is complete only after UnionTree has returned.
    desc.nNodeCounter = nNodes;
    return desc;
}

std::vector<std::uint8_t> GuideOnlyWorld(std::int32_t a_nGuide)
{
    WorldDesc desc;
    desc.nGuide = a_nGuide;
    return WriteWorld(desc);
}

void WriteBlockLevel(const std::filesystem::path& a_Root, std::int32_t a_nMap, std::int32_t a_nGuide,
                     const std::vector<SolidBlock>& a_Blocks)
{
    WriteDataFile(a_Root, "Map\\%04d.wrd", a_nMap, GuideOnlyWorld(a_nGuide));
    WriteDataFile(a_Root, "Gid\\%04d.gid", a_nGuide, WriteGid(SolidBlocksGid(a_Blocks)));
}

}  // namespace datagen
