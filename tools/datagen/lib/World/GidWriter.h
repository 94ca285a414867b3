// Collision tree files "Gid%04d.gid": a 1024-byte zero header, the sub-levels with their
// vertices, the node counter and the nodes in pre-order. The writer takes the tree as plain
// records so that fixtures can also describe trees no builder would make (bad indices, deep
// chains) and check that the loader refuses them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace datagen {

struct GidVertex {
    float x = 0, y = 0, z = 0;     // position
    float nx = 0, ny = 0, nz = 0;  // normal
    float u = 0, v = 0;            // texture coordinates
};

struct GidSubLevel {
    int32_t nKey = 0;
    int32_t nFaces = 0;
    std::vector<GidVertex> vertices;
};

struct GidPoly {
    int32_t nVertices = 3;
    std::array<uint16_t, 3> index{};
    int32_t nKey = 0;
    int32_t nBrush = -1;
};

struct GidPlane {
    float nx = 0, ny = 0, nz = 0, d = 0;
};

struct GidNode {
    bool bLeaf = true;
    int32_t nSolid = 0;  // leaves: 1 solid, 0 empty
    GidPoly splitter;    // inner nodes
    GidPlane plane;
    std::vector<GidPoly> coplanar;
    std::unique_ptr<GidNode> pFront, pBack;
};

struct GidDesc {
    std::vector<GidSubLevel> subLevels;
    int32_t nNodeCounter = 0;
    std::unique_ptr<GidNode> pHead;  // a tree without head writes nothing after the counter
};

std::unique_ptr<GidNode> GidLeaf(int32_t a_nSolid);
// An inner node over two leaves or subtrees.
std::unique_ptr<GidNode> GidInner(const GidPoly& a_Splitter, const GidPlane& a_Plane, std::unique_ptr<GidNode> a_pFront,
                                  std::unique_ptr<GidNode> a_pBack);

// The file's bytes, little-endian.
std::vector<uint8_t> WriteGid(const GidDesc& a_Desc);

// Appends one record each, as the file lays them out (for hand-made malformed files).
void PutGidPoly(std::vector<uint8_t>& a_Bytes, const GidPoly& a_Poly);
void PutGidPlane(std::vector<uint8_t>& a_Bytes, const GidPlane& a_Plane);

}  // namespace datagen
