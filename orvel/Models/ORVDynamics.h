// Secondary motion and cloth: objects that take over one submesh of a skinned model object
// (ORVObsPhysique), move its vertices on their own, write their positions into the owner's vertex
// buffer and queue the submesh in the owner's place (the creator marks the submesh in the owner's
// usedyn). ORVDynamics1 pulls vertices toward their skinned positions with damped springs;
// ORVDynamics2 is a mass-spring cloth that follows one anchor vertex.
//
// The owner steps the objects from its tick (ProcessTime) and draws them from its Render (Draw)
// while its dynamics switch is on; ResetDynamic calls Initialize. The game derives its own classes
// from the two solvers and deletes them through the virtual destructor. Main thread only.
//
// The vertex records and polygon indices come from the game's model files and are checked: the
// constructors (and Create) refuse indices outside the arrays, and every Initialize and Draw
// refuses indices outside the owner's skinned mesh, with SystemError. A free vertex of mass 0 is
// taken as pinned.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"
#include "orvel/Renderer/ORVEL.h"

#include <cstddef>
#include <cstdint>

class ORVObsPhysique;
struct ORVPhyMesh;

constexpr int DYN_MAX_LINK = 6;

// The per-vertex record of both solvers, 36 bytes as the model files store it.
struct DYN_VERTEX_STATICS2 {
    ORVVector3 pos;              // current position: model space (1), the anchor's bind space (2)
    int16_t link[DYN_MAX_LINK];  // neighbour records; negative: empty (cloth only)
    int16_t fix;                 // non-zero: pinned, not simulated
    int16_t collision;           // non-zero: kept behind its plane (secondary motion only)
    float mass;
    int16_t index;  // the vertex in the skinned mesh
    int16_t reserved;
};
static_assert(sizeof(DYN_VERTEX_STATICS2) == 36);
static_assert(offsetof(DYN_VERTEX_STATICS2, link) == 12 && offsetof(DYN_VERTEX_STATICS2, fix) == 24);
static_assert(offsetof(DYN_VERTEX_STATICS2, mass) == 28 && offsetof(DYN_VERTEX_STATICS2, index) == 32);

// One vertex-buffer vertex fed by a record; a record may feed several.
struct DYN_POLYGON_INDEX2 {
    int16_t vertex;  // the record
    int16_t buffer;  // the vertex in the owner's vertex buffer
};
static_assert(sizeof(DYN_POLYGON_INDEX2) == 4);

struct ORVDynamics1Info {
    int kind;  // 1
    int reserved;
    int vertexcount;
    DYN_VERTEX_STATICS2* vertices;
    int indexcount;
    DYN_POLYGON_INDEX2* indices;
    ORVVector3 refpoint;  // the collision planes face it
    int submesh;
    float stiffness;
    float timestep;
    float damping;
};

struct ORVDynamics2Info {
    int kind;  // 2
    int reserved;
    int vertexcount;
    DYN_VERTEX_STATICS2* vertices;
    int indexcount;
    DYN_POLYGON_INDEX2* indices;
    ORVVector3 refpoint;
    int submesh;
    int anchor;  // the skinned-mesh vertex the cloth follows
    float spring;
    float timestep;
    float damping;
    float inertiascale;
    float extra;  // kept, read by no step
    float maxinertia;
};

class ORVDynamics {
public:
    ORVDynamics(ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel, int a_nKind, int a_nSubMesh)
        : m_nSubMesh(a_nSubMesh), m_pOwner(a_pOwner), m_pOrvel(a_pOrvel), m_nKind(a_nKind)
    {}
    ORVDynamics(const ORVDynamics&) = delete;
    ORVDynamics& operator=(const ORVDynamics&) = delete;
    virtual ~ORVDynamics() = default;

    virtual void ProcessTime() {}
    // Draw with the caller's blend and effect pairs; a 0 blend or effect takes the owner's.
    virtual void Draw(int /*a_nGeff*/, int /*a_nGeffLvl*/, int /*a_nCtn*/, int /*a_nCtnLvl*/) {}
    virtual void Create() {}
    virtual void Initialize() {}
    // The skinned mesh of the owner's mesh field; a derived class may keep the record itself there.
    virtual ORVPhyMesh* GetPhyMesh(intptr_t a_nHandle);

    int m_nSubMesh;
    ORVObsPhysique* m_pOwner;
    ORVEL* m_pOrvel;
    int m_nKind;  // 1 or 2
};

// Adds n to vertex v's neighbours: nothing when v is pinned, n already stands before the first
// empty slot, or all six slots are taken.
void SetDynamicsIndex(DYN_VERTEX_STATICS2* a_pRecords, int a_nVertex, int a_nNeighbour);
