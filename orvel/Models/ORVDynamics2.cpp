/*
 * Moves a cloth of point masses joined by springs and queues it for drawing. Create keeps the
 * records' positions as the rest shape; the first Draw runs Initialize, which measures the links
 * from that shape, and sets m_bInit, without which ProcessTime returns at once. Each later tick
 * turns the anchor's movement into an inertial force and twice runs UpdateLocalForce, which fills
 * state.force, then MoveVertex, which uses it. Draw only writes the latest positions through the
 * anchor's matrix.
 */
#include "orvel/Models/ORVDynamics2.h"

#include "orvel/Models/ORVDynamicsShared.h"
#include "orvel/Models/ORVObsPhysique.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kMaxSpeed = 2.0f;
constexpr float kStepScale = 0.2f;
constexpr float kStretch = 1.5f;  // weight of the length springs
constexpr float kShape = 0.1f;    // weight of the springs that keep the rest offsets
constexpr int kCloth = 2;
constexpr int kSubSteps = 2;

}  // namespace

ORVDynamics2::ORVDynamics2(ORVDynamics2Info* a_pInfo, ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel)
    : ORVDynamics(a_pOwner, a_pOrvel, kCloth, a_pInfo->submesh),
      m_nVertex(a_pInfo->vertexcount),
      m_pVertex(nullptr),
      m_pIndex(nullptr),
      m_nIndex(a_pInfo->indexcount),
      m_vInertia(0, 0, 0),
      m_vWind(0, 0, 0),
      m_vSavedWind(0, 0, 0),
      m_fDamping(a_pInfo->damping),
      m_fTimeStep(a_pInfo->timestep),
      m_bInit(0),
      m_fSpring(a_pInfo->spring),
      m_nAnchor(a_pInfo->anchor),
      m_vLastAnchor(0, 0, 0),
      m_fInertiaScale(a_pInfo->inertiascale),
      m_fExtra(a_pInfo->extra),
      m_vRefPoint(a_pInfo->refpoint),
      m_fMaxInertia(a_pInfo->maxinertia)
{
    // The check comes before the copies because a constructor that throws does not run its own
    // destructor, so blocks copied earlier would be lost.
    ORVDynCheckArrays(a_pInfo->vertices, m_nVertex, a_pInfo->indices, m_nIndex, true);
    DYN_VERTEX_STATICS2* position = ORVDynCopy(a_pInfo->vertices, m_nVertex);
    if (m_nVertex > 0)
        ASSERT(position != NULL);
    m_pVertex = position;
    DYN_POLYGON_INDEX2* pindex = ORVDynCopy(a_pInfo->indices, m_nIndex);
    if (m_nIndex > 0)
        ASSERT(pindex != NULL);
    m_pIndex = pindex;
    Create();
}

ORVDynamics2::ORVDynamics2(DYN_VERTEX_STATICS2* a_pVertex, int a_nVertex, DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex,
                           ORVObsPhysique* a_pOwner, int a_nAnchor, ORVVector3 a_vRefPoint, ORVEL* a_pOrvel,
                           int a_nSubMesh)
    : ORVDynamics(a_pOwner, a_pOrvel, kCloth, a_nSubMesh),
      m_nVertex(a_nVertex),
      m_pVertex(a_pVertex),
      m_pIndex(a_pIndex),
      m_nIndex(a_nIndex),
      m_vInertia(0, 0, 0),
      m_vWind(0, 0, 0),
      m_vSavedWind(0, 0, 0),
      m_fDamping(0),
      m_fTimeStep(0),
      m_bInit(0),
      m_fSpring(0),
      m_nAnchor(a_nAnchor),
      m_vLastAnchor(0, 0, 0),
      m_fInertiaScale(0),
      m_fExtra(0),
      m_vRefPoint(a_vRefPoint),
      m_fMaxInertia(0)
{
    Create();
}

// m_State and m_RestPos are still empty here, and the loops index them up to m_nVertex, so a count
// set without Create would read past them.
ORVDynamics2::ORVDynamics2(ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel)
    : ORVDynamics(a_pOwner, a_pOrvel, kCloth, 0),
      m_nVertex(0),
      m_pVertex(nullptr),
      m_pIndex(nullptr),
      m_nIndex(0),
      m_vInertia(0, 0, 0),
      m_vWind(0, 0, 0),
      m_vSavedWind(0, 0, 0),
      m_fDamping(0),
      m_fTimeStep(0),
      m_bInit(0),
      m_fSpring(0),
      m_nAnchor(0),
      m_vLastAnchor(0, 0, 0),
      m_fInertiaScale(0),
      m_fExtra(0),
      m_vRefPoint(0, 0, 0),
      m_fMaxInertia(0)
{}

ORVDynamics2::~ORVDynamics2()
{
    ORVFreeDeleter()(m_pVertex);
    ORVFreeDeleter()(m_pIndex);
}

// The present positions become the rest shape, so a call after the cloth has moved keeps its
// deformed form. m_bInit is not reset: once it is 1, Initialize has to be called again, since the
// new states hold rest lengths of 0 and the springs would pull linked vertices together.
void ORVDynamics2::Create()
{
    ORVDynCheckArrays(m_pVertex, m_nVertex, m_pIndex, m_nIndex, true);
    m_State.assign(static_cast<size_t>(m_nVertex), ORVDynamics2State{});
    m_RestPos.resize(static_cast<size_t>(m_nVertex));
    for (int i = 0; i < m_nVertex; ++i)
        m_RestPos[static_cast<size_t>(i)] = m_pVertex[i].pos;
}

ORVPhyMesh& ORVDynamics2::CheckedMesh()
{
    ORVPhyMesh* pMesh = GetPhyMesh(m_pOwner->m_nMesh);
    ORVDynCheckMesh(*this, pMesh, m_pVertex, m_nVertex, m_pIndex, m_nIndex, &m_nAnchor);
    return *pMesh;
}

void ORVDynamics2::Initialize()
{
    const ORVPhyMesh& mesh = CheckedMesh();
    // All positions go back before any link is measured; in one merged loop a vertex could measure
    // its offset to a neighbour that is still displaced.
    for (int i = 0; i < m_nVertex; ++i)
        m_pVertex[i].pos = m_RestPos[static_cast<size_t>(i)];
    const ORVVector3 zero(0, 0, 0);
    for (int i = 0; i < m_nVertex; ++i) {
        ORVDynamics2State& state = m_State[static_cast<size_t>(i)];
        state.velocity = zero;
        state.acceleration = zero;
        state.force = zero;
        for (int j = 0; j < DYN_MAX_LINK; ++j) {
            const int n = m_pVertex[i].link[j];
            if (n < 0)
                continue;
            state.restoffset[j] = m_pVertex[n].pos - m_pVertex[i].pos;
            state.restlength[j] = state.restoffset[j].Length();
        }
    }
    m_vLastAnchor = ORVDynSkinnedPosition(mesh, m_pOwner->animTM, m_nAnchor);
}

void ORVDynamics2::ProcessTime()
{
    if (m_bInit == 0)
        return;
    const ORVPhyMesh& mesh = CheckedMesh();
    const ORVVector3 anchor = ORVDynSkinnedPosition(mesh, m_pOwner->animTM, m_nAnchor);
    m_vInertia = ORVVector3(0, 0, 0);
    if (anchor != m_vLastAnchor) {
        // The force opposes the movement: an anchor step of (0.5, 0, 0) at a scale of 4 gives (-2,
        // 0, 0), which a maximum of 1 then halves to (-1, 0, 0).
        m_vInertia = -(anchor - m_vLastAnchor) * m_fInertiaScale;
        const float fLength = m_vInertia.Length();
        if (fLength > m_fMaxInertia)
            m_vInertia = m_vInertia * (m_fMaxInertia / fLength);
        m_vLastAnchor = anchor;
    }
    for (int step = 0; step < kSubSteps; ++step) {
        // All forces are found before any vertex moves, so the order of the records does not
        // matter; the second substep measures the springs again from the moved positions.
        UpdateLocalForce();
        MoveVertex();
    }
}

void ORVDynamics2::UpdateLocalForce()
{
    for (int i = 0; i < m_nVertex; ++i) {
        const DYN_VERTEX_STATICS2& v = m_pVertex[i];
        if (!ORVDynIsFree(v))
            continue;
        ORVDynamics2State& state = m_State[static_cast<size_t>(i)];
        ORVVector3 stretch(0, 0, 0), shape(0, 0, 0);
        for (int j = 0; j < DYN_MAX_LINK; ++j) {
            const int n = v.link[j];
            if (n < 0)
                continue;
            const ORVVector3 d = m_pVertex[n].pos - v.pos;
            shape += d - state.restoffset[j];
            // Two vertices on one spot have no direction to push apart in: no stretch force.
            const float fLength = d.Length();
            if (fLength > 0.0f)
                stretch += d * ((fLength - state.restlength[j]) / fLength);
        }
        // For a still vertex with one link, at rest (2, 0, 0) and now (3, 0, 0), both sums are (1,
        // 0, 0) and the force is (1.6, 0, 0) x m_fSpring. Stretch sees only length; shape also
        // resists turning.
        state.force = -state.velocity * m_fDamping + (stretch * kStretch + shape * kShape) * m_fSpring;
    }
}

void ORVDynamics2::MoveVertex()
{
    for (int i = 0; i < m_nVertex; ++i) {
        DYN_VERTEX_STATICS2& v = m_pVertex[i];
        if (!ORVDynIsFree(v))
            continue;
        ORVDynamics2State& state = m_State[static_cast<size_t>(i)];
        state.acceleration = (m_vWind + m_vInertia + state.force) / v.mass;
        state.velocity += state.acceleration * m_fTimeStep;
        const float fSpeed = state.velocity.Length();
        if (fSpeed > kMaxSpeed)
            state.velocity = state.velocity * (kMaxSpeed / fSpeed);
        // This uses the velocity just updated and capped: at a time step of 1 a vertex moves at
        // most 2 x 0.2 = 0.4 per substep.
        v.pos += state.velocity * (m_fTimeStep * kStepScale);
    }
}

void ORVDynamics2::Draw(int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl)
{
    // The flag is set after Initialize, so if that throws, the next Draw tries again. Setting
    // m_bInit to 0 restarts the cloth from its rest shape.
    if (m_bInit == 0) {
        Initialize();
        m_bInit = 1;
    }
    const ORVPhyMesh& mesh = CheckedMesh();
    const ORVMatrix anchor = ORVDynSkinMatrix(mesh, m_pOwner->animTM, m_nAnchor);
    ORVDynWriteAndQueue(*this, mesh, m_pVertex, m_pIndex, m_nIndex, &anchor, a_nGeff, a_nGeffLvl, a_nCtn, a_nCtnLvl);
}

// Only one earlier wind is kept: after presets 1 and then 3, ResetWind brings back preset 1. A
// number outside 1 to 3 saves the wind but leaves it blowing.
void ORVDynamics2::SetWind(int a_nPreset)
{
    static constexpr float kWind[] = {0.3f, 0.4f, 0.5f};
    m_vSavedWind = m_vWind;
    if (a_nPreset >= 1 && a_nPreset <= 3)
        m_vWind = ORVVector3(0.0f, kWind[a_nPreset - 1], 0.0f);
}
