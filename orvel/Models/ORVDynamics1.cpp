/*
 * Lets the free vertices of a submesh trail their skinned positions on damped springs, while
 * pinned ones follow the skin exactly. Draw drives it all: it sets up the rest state once,
 * refreshes the targets from the owner's bone matrices, steps the motion when the owner's tick has
 * changed, and hands the positions on for writing and queueing. The records and m_State run in
 * parallel, one state per record under the same index.
 */
#include "orvel/Models/ORVDynamics1.h"

#include "orvel/Models/ORVDynamicsShared.h"
#include "orvel/Models/ORVObsPhysique.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kMaxLag = 0.5f;     // farthest a vertex may trail its skinned position
constexpr float kStepScale = 0.2f;  // the position advances by a fifth of velocity x time step
constexpr int kSecondaryMotion = 1;

}  // namespace

// The arrays are checked before they are copied, so a refused count never reaches the copying or
// the sizing of m_State.
ORVDynamics1::ORVDynamics1(ORVDynamics1Info* a_pInfo, ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel)
    : ORVDynamics(a_pOwner, a_pOrvel, kSecondaryMotion, a_pInfo->submesh),
      m_nVertex(a_pInfo->vertexcount),
      m_pVertex(nullptr),
      m_pIndex(nullptr),
      m_nIndex(a_pInfo->indexcount),
      m_vForce(0, 0, 0),
      m_fDamping(a_pInfo->damping),
      m_fTimeStep(a_pInfo->timestep),
      m_bInit(0),
      m_fStiffness(a_pInfo->stiffness),
      m_vRefPoint(a_pInfo->refpoint),
      m_nLastTick(0)
{
    ORVDynCheckArrays(a_pInfo->vertices, m_nVertex, a_pInfo->indices, m_nIndex, false);
    DYN_VERTEX_STATICS2* position = ORVDynCopy(a_pInfo->vertices, m_nVertex);
    if (m_nVertex > 0)
        ASSERT(position != NULL);
    m_pVertex = position;
    DYN_POLYGON_INDEX2* pindex = ORVDynCopy(a_pInfo->indices, m_nIndex);
    if (m_nIndex > 0)
        ASSERT(pindex != NULL);
    m_pIndex = pindex;
    m_State.resize(static_cast<size_t>(m_nVertex));
}

// Takes the caller's arrays themselves, and the destructor frees them once construction has
// succeeded. With a time step of 0 a free vertex moves only when the lag limit drags it along.
ORVDynamics1::ORVDynamics1(DYN_VERTEX_STATICS2* a_pVertex, int a_nVertex, DYN_POLYGON_INDEX2* a_pIndex, int a_nIndex,
                           ORVObsPhysique* a_pOwner, ORVVector3 a_vRefPoint, ORVEL* a_pOrvel, int a_nSubMesh)
    : ORVDynamics(a_pOwner, a_pOrvel, kSecondaryMotion, a_nSubMesh),
      m_nVertex(a_nVertex),
      m_pVertex(a_pVertex),
      m_pIndex(a_pIndex),
      m_nIndex(a_nIndex),
      m_vForce(0, 0, 0),
      m_fDamping(0),
      m_fTimeStep(0),
      m_bInit(0),
      m_fStiffness(0),
      m_vRefPoint(a_vRefPoint),
      m_nLastTick(0)
{
    // Inside a constructor this runs the Create of this class, even when a derived class overrides
    // it.
    Create();
}

// Whoever fills in arrays and counts afterwards must call Create before drawing, since m_State is
// still empty and is indexed without a check.
ORVDynamics1::ORVDynamics1(ORVObsPhysique* a_pOwner, ORVEL* a_pOrvel)
    : ORVDynamics(a_pOwner, a_pOrvel, kSecondaryMotion, 0),
      m_nVertex(0),
      m_pVertex(nullptr),
      m_pIndex(nullptr),
      m_nIndex(0),
      m_vForce(0, 0, 0),
      m_fDamping(0),
      m_fTimeStep(0),
      m_bInit(0),
      m_fStiffness(0),
      m_vRefPoint(0, 0, 0),
      m_nLastTick(0)
{}

ORVDynamics1::~ORVDynamics1()
{
    ORVFreeDeleter()(m_pVertex);
    ORVFreeDeleter()(m_pIndex);
}

void ORVDynamics1::Create()
{
    ORVDynCheckArrays(m_pVertex, m_nVertex, m_pIndex, m_nIndex, false);
    // Drops all motion and the collision planes, but leaves m_bInit alone: after the first draw,
    // Initialize has to be called again to restore them.
    m_State.assign(static_cast<size_t>(m_nVertex), ORVDynamics1State{});
}

// Looks the mesh up afresh on each call, so a mesh exchanged in the owner is checked before its
// vertices are indexed.
ORVPhyMesh& ORVDynamics1::CheckedMesh()
{
    ORVPhyMesh* pMesh = GetPhyMesh(m_pOwner->m_nMesh);
    ORVDynCheckMesh(*this, pMesh, m_pVertex, m_nVertex, m_pIndex, m_nIndex, nullptr);
    return *pMesh;
}

void ORVDynamics1::Initialize()
{
    const ORVPhyMesh& mesh = CheckedMesh();
    const ORVVector3 zero(0, 0, 0);
    for (int i = 0; i < m_nVertex; ++i) {
        DYN_VERTEX_STATICS2& v = m_pVertex[i];
        ORVDynamics1State& state = m_State[static_cast<size_t>(i)];
        v.pos = ORVDynSkinnedPosition(mesh, m_pOwner->animTM, v.index);
        if (ORVDynIsFree(v))
            state.target = v.pos;
        state.velocity = zero;
        state.acceleration = zero;
        state.force = zero;
        // The collision plane goes through this position, with its normal toward the reference
        // point. It stays where it is until the next Initialize and does not follow the animation.
        state.initial = v.pos;
        state.direction = m_vRefPoint - v.pos;
    }
    // Counts the current tick as done, so a draw in the same tick shows the skinned pose without a
    // step.
    m_nLastTick = m_pOwner->m_nTick;
}

void ORVDynamics1::Draw(int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl)
{
    if (m_bInit == 0) {
        Initialize();
        m_bInit = 1;
    }
    const ORVPhyMesh& mesh = CheckedMesh();
    // Targets are refreshed on every draw, even when no step follows.
    for (int i = 0; i < m_nVertex; ++i) {
        DYN_VERTEX_STATICS2& v = m_pVertex[i];
        const ORVVector3 skinned = ORVDynSkinnedPosition(mesh, m_pOwner->animTM, v.index);
        if (ORVDynIsFree(v))
            m_State[static_cast<size_t>(i)].target = skinned;
        else
            v.pos = skinned;
    }
    // One step per owner tick, however often the object is drawn.
    if (m_nLastTick != m_pOwner->m_nTick) {
        // Forces come first, from the position and velocity the last step left; MoveVertex then
        // uses them up.
        UpdateLocalForce();
        MoveVertex();
        m_nLastTick = m_pOwner->m_nTick;
    }
    // No transform: the positions are already in model space.
    ORVDynWriteAndQueue(*this, mesh, m_pVertex, m_pIndex, m_nIndex, nullptr, a_nGeff, a_nGeffLvl, a_nCtn, a_nCtnLvl);
}

void ORVDynamics1::UpdateLocalForce()
{
    for (int i = 0; i < m_nVertex; ++i) {
        if (!ORVDynIsFree(m_pVertex[i]))
            continue;
        ORVDynamics1State& state = m_State[static_cast<size_t>(i)];
        // With damping 2, stiffness 10, velocity 1 and the target 0.3 ahead, the force is -2 + 3 =
        // 1 toward the target.
        state.force = -state.velocity * m_fDamping + (state.target - m_pVertex[i].pos) * m_fStiffness;
    }
}

// Velocity is advanced first and the new velocity moves the vertex. Force 4 on mass 2 with time
// step 0.1 gives acceleration 2, velocity 0.2 from rest, and a move of 0.2 x 0.1 x 0.2 = 0.004.
void ORVDynamics1::MoveVertex()
{
    for (int i = 0; i < m_nVertex; ++i) {
        DYN_VERTEX_STATICS2& v = m_pVertex[i];
        if (!ORVDynIsFree(v))
            continue;
        ORVDynamics1State& state = m_State[static_cast<size_t>(i)];
        state.acceleration = (m_vForce + state.force) / v.mass;
        state.velocity += state.acceleration * m_fTimeStep;
        const ORVVector3 old = v.pos;
        const ORVVector3 moved = v.pos + (state.velocity * m_fTimeStep) * kStepScale;
        const ORVVector3 lag = state.target - moved;
        const float fLag = lag.Length();
        // Beyond the limit the vertex is put on the line to its target at distance kMaxLag: 2 away
        // becomes 0.5 away on the same side. The velocity is kept.
        v.pos = fLag > kMaxLag ? state.target - lag * (kMaxLag / fLag) : moved;
        // A positive product means the vertex has crossed toward the reference point. With initial
        // x = 1 and the reference point at 0 the direction is -1, so x = 0.9 gives 0.1 and is
        // undone, while x = 1.2 gives -0.2 and stands.
        if (v.collision != 0 && (v.pos - state.initial).Dot(state.direction) > 0.0f) {
            v.pos = old;
            state.velocity = ORVVector3(0, 0, 0);
        }
    }
}
