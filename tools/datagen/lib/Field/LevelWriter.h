// A map's files for a field level made by hand: a world file without geometry that names the map's
// collision tree, and collision trees whose solid space is a union of convex blocks, so that
// fixtures can put floors, walls and steps exactly where a test needs them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/World/GidWriter.h"

namespace datagen {

// A convex block of solid space: the points behind every plane (normal . p + d < 0). Points on a
// plane are free.
struct SolidBlock {
    std::vector<GidPlane> Planes;
};

// Solid below z = a_fHeight.
SolidBlock FloorBlock(float a_fHeight);
// Solid behind the plane through a_Point with the unit normal a_Normal (pointing into free space).
SolidBlock WallBlock(const FieldVec3& a_Point, const FieldVec3& a_Normal);
// The axis-aligned box from a_Min to a_Max.
SolidBlock BoxBlock(const FieldVec3& a_Min, const FieldVec3& a_Max);

// A tree whose solid space is the union of the blocks; no block: all space free. The splitter
// polygons are one dummy triangle; only the planes count.
GidDesc SolidBlocksGid(const std::vector<SolidBlock>& a_Blocks);

// A world file without light maps or geometry whose collision tree is "Gid\%04d.gid" of a_nGuide.
std::vector<std::uint8_t> GuideOnlyWorld(std::int32_t a_nGuide);

// Writes "Map\%04d.wrd" of a_nMap (naming guide a_nGuide) and "Gid\%04d.gid" of a_nGuide under a_Root.
void WriteBlockLevel(const std::filesystem::path& a_Root, std::int32_t a_nMap, std::int32_t a_nGuide,
                     const std::vector<SolidBlock>& a_Blocks);

}  // namespace datagen
