// Cloth: a mass-spring mesh in which every vertex is tied to up to six neighbours. It lives in the
// bind space of one anchor vertex of the skinned mesh and is drawn through that vertex's skinning
// matrix, so pinned vertices move rigidly with the anchor; the anchor's movement between ticks
// becomes an inertial force, and a wind can be added. Two substeps per owner tick, from its tick;
// it does not move before its first Draw.
#pragma once

#include "orvel/Models/ORVDynamics.h"

#include <vector>

// A vertex starts at rest, every vector and length zero; Initialize takes the rest shape.
struct ORVDynamics2State {
    ORVVector3 velocity{0, 0, 0};
    ORVVector3 acceleration{0, 0, 0};
    ORVVector3 force{0, 0, 0};
    ORVVector3 restoffset[DYN_MAX_LINK] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                           {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};  // neighbour minus own position
    float restlength[DYN_MAX_LINK] = {};
};
static_assert(DYN_MAX_LINK == 6, "every rest offset starts at zero");

class ORVDynamics2 : public ORVDynamics {
public:
    // Copies the info's arrays (checked, SystemError); the rest positions are the records' positions.
    ORVDynamics2(ORVDynamics2Info* a_pInfo, ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel);
    // Takes both arrays (blocks of Cmalloc, freed with the object; arrays that are refused stay
    // the caller's); the coefficients start at 0 for the creator to set.
    ORVDynamics2(DYN_VERTEX_STATICS2* a_pVertex, int a_nVertex, DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex,
                 ORVObsPhysique* a_pOwner, int a_nAnchor, ORVVector3 a_vRefPoint, ORVEL* a_pOrvel, int a_nSubMesh);
    // No arrays: a derived class sets them and calls Create.
    ORVDynamics2(ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel);
    ~ORVDynamics2() override;

    // One owner tick: the anchor's inertial force, then two substeps.
    void ProcessTime() override;
    void Draw(int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl) override;
    // Checks the arrays, allocates the per-vertex state and takes the rest positions.
    void Create() override;
    // Back to the rest shape, at rest; the anchor's present position becomes the last one.
    void Initialize() override;
    void UpdateLocalForce();
    void MoveVertex();
    // Keeps the wind, then presets 1, 2, 3 blow (0, 0.3, 0), (0, 0.4, 0), (0, 0.5, 0).
    void SetWind(int a_nPreset);
    void ResetWind() { m_vWind = m_vSavedWind; }

    int m_nVertex;
    DYN_VERTEX_STATICS2* m_pVertex;
    std::vector<ORVDynamics2State> m_State;  // one per record
    DYN_POLYGON_INDEX2* m_pIndex;
    int m_nIndex;
    ORVVector3 m_vInertia;  // of the present tick
    ORVVector3 m_vWind;
    ORVVector3 m_vSavedWind;
    float m_fDamping;
    float m_fTimeStep;
    int m_bInit;
    float m_fSpring;
    int m_nAnchor;
    ORVVector3 m_vLastAnchor;
    float m_fInertiaScale;
    float m_fExtra;
    ORVVector3 m_vRefPoint;
    float m_fMaxInertia;
    std::vector<ORVVector3> m_RestPos;  // one per record

private:
    ORVPhyMesh& CheckedMesh();
};
