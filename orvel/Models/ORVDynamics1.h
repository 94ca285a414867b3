// Secondary motion: every free vertex is pulled toward its skinned position by a damped spring,
// lags behind it by at most 0.5 units, and a collision vertex is kept from crossing the plane
// through its initial position that faces the reference point. Pinned vertices follow the skin.
// Works in the owner's model space and steps at most once per owner tick, from its Draw.
#pragma once

#include "orvel/Models/ORVDynamics.h"

#include <vector>

// A vertex starts at rest, every vector zero; Initialize fills them from the skin.
struct ORVDynamics1State {
    ORVVector3 velocity{0, 0, 0};
    ORVVector3 acceleration{0, 0, 0};
    ORVVector3 force{0, 0, 0};
    ORVVector3 target{0, 0, 0};     // the skinned position
    ORVVector3 initial{0, 0, 0};    // position at Initialize
    ORVVector3 direction{0, 0, 0};  // toward the reference point at Initialize
};

class ORVDynamics1 : public ORVDynamics {
public:
    // Copies the info's arrays; the arrays are checked (SystemError).
    ORVDynamics1(ORVDynamics1Info* a_pInfo, ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel);
    // Takes both arrays (blocks of Cmalloc, freed with the object; arrays that are refused stay
    // the caller's); the coefficients start at 0 for the creator to set.
    ORVDynamics1(DYN_VERTEX_STATICS2* a_pVertex, int a_nVertex, DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex,
                 ORVObsPhysique* a_pOwner, ORVVector3 a_vRefPoint, ORVEL* a_pOrvel, int a_nSubMesh);
    // No arrays: a derived class sets m_nVertex, m_pVertex, m_pIndex and m_nIndex (blocks of
    // Cmalloc) and calls Create.
    ORVDynamics1(ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel);
    ~ORVDynamics1() override;

    void Draw(int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl) override;
    // Checks the arrays and allocates the per-vertex state for the present vertex count.
    void Create() override;
    void Initialize() override;
    virtual void MoveVertex();
    virtual void UpdateLocalForce();

    int m_nVertex;
    DYN_VERTEX_STATICS2* m_pVertex;
    std::vector<ORVDynamics1State> m_State;  // one per record
    DYN_POLYGON_INDEX2* m_pIndex;
    int m_nIndex;
    ORVVector3 m_vForce;  // external force, zero
    float m_fDamping;
    float m_fTimeStep;
    int m_bInit;
    float m_fStiffness;
    ORVVector3 m_vRefPoint;
    int m_nLastTick;  // the owner's tick at the last step

private:
    ORVPhyMesh& CheckedMesh();
};
