// Secondary motion and cloth on the test model: steps, limits, collision, inertia, wind, the
// neighbour builder, what is written and queued, and refused data.
#include <cmath>
#include <cstring>
#include <limits>

#include "ModelTestSupport.h"
#include "orvel/Models/ORVDynamics1.h"
#include "orvel/Models/ORVDynamics2.h"
#include "platform/pivrel/Exception.h"

namespace {

// An empty neighbour slot is -1, because 0 is a valid record number: with links left at zero, each
// record would name record 0 as its neighbour six times over. The other fields that are not set
// here stay zero.
DYN_VERTEX_STATICS2 Record(ORVVector3 a_vPos, int16_t a_nMeshVertex, int16_t a_nFix = 0, int16_t a_nCollision = 0,
                           float a_fMass = 1.0f)
{
    DYN_VERTEX_STATICS2 v{};
    v.pos = a_vPos;
    for (int16_t& link : v.link)
        link = -1;
    v.fix = a_nFix;
    v.collision = a_nCollision;
    v.mass = a_fMass;
    v.index = a_nMeshVertex;
    return v;
}

// Leaves the stack below the caller full of NaN, as deeper calls before may leave it for a local
// that is read before it is written.
[[gnu::noinline]] void SoilStack()
{
    // Volatile keeps the compiler from dropping these writes, which nothing reads. 4096 floats
    // soil 16 KiB below the caller's frame, and the function must not be inlined, or the array
    // would lie in that frame itself.
    volatile float junk[4096];
    for (volatile float& f : junk)
        f = std::numeric_limits<float>::quiet_NaN();
}

// A tolerance of 0 demands equal components, and a NaN fails at any tolerance, because the
// difference then compares false. The checks do not stop the test, so one bad vector reports each
// wrong component and the loop goes on to its next case.
void ExpectVector(const ORVVector3& a_rActual, const ORVVector3& a_rExpected, float a_fTolerance, const char* a_szWhat)
{
    EXPECT_NEAR(a_rActual.x, a_rExpected.x, a_fTolerance) << a_szWhat;
    EXPECT_NEAR(a_rActual.y, a_rExpected.y, a_fTolerance) << a_szWhat;
    EXPECT_NEAR(a_rActual.z, a_rExpected.z, a_fTolerance) << a_szWhat;
}

class DynamicsTest : public ModelTest {
protected:
    // The base class must empty the render queue first, as these tests count queued draws.
    // SetUpPhysique points the owner at m_Bones, so a later change to a bone reaches the owner
    // without another call. With both bones at identity, a vertex's skinned position is its offset
    // in the mesh: vertex 3 lies at (1, 1, 0).
    void SetUp() override
    {
        ModelTest::SetUp();
        SetUpPhysique(m_Owner);
        m_Bones[0].SetIdentity();
        m_Bones[1].SetIdentity();
    }

    // Secondary motion of the given records over submesh 0, without stiffness or damping and a
    // time step of 1, so that a step moves a vertex by a fifth of its velocity.
    std::unique_ptr<ORVDynamics1> Motion(std::vector<DYN_VERTEX_STATICS2> a_Records,
                                         std::vector<DYN_POLYGON_INDEX2> a_Indices, ORVVector3 a_vRef = {0, 0, 0})
    {
        // Value initialisation is what leaves stiffness and damping at zero; a field added to the
        // info later starts at zero here too. An index entry pairs a record with the buffer vertex
        // it is written to, so {2, 3} sends record 2 to buffer vertex 3.
        ORVDynamics1Info info{};
        info.kind = 1;
        info.vertexcount = static_cast<int>(a_Records.size());
        info.vertices = a_Records.data();
        info.indexcount = static_cast<int>(a_Indices.size());
        info.indices = a_Indices.data();
        info.refpoint = a_vRef;
        info.timestep = 1.0f;
        return std::make_unique<ORVDynamics1>(&info, &m_Owner, &m_Orvel);
    }

    // Cloth over the given submesh, hung on anchor 0, which follows m_Bones[0]. With an inertia
    // scale of 10 and a limit of 0.5, an anchor movement of more than 0.05 in a tick already
    // reaches the limit. Tests that need other values change the members after construction.
    std::unique_ptr<ORVDynamics2> Cloth(std::vector<DYN_VERTEX_STATICS2> a_Records,
                                        std::vector<DYN_POLYGON_INDEX2> a_Indices, int a_nSubMesh = 0)
    {
        ORVDynamics2Info info{};
        info.kind = 2;
        info.vertexcount = static_cast<int>(a_Records.size());
        info.vertices = a_Records.data();
        info.indexcount = static_cast<int>(a_Indices.size());
        info.indices = a_Indices.data();
        info.submesh = a_nSubMesh;
        info.anchor = 0;
        info.spring = 1.0f;
        info.timestep = 1.0f;
        info.inertiascale = 10.0f;
        info.maxinertia = 0.5f;
        return std::make_unique<ORVDynamics2>(&info, &m_Owner, &m_Orvel);
    }

    // One owner tick, then a draw.
    void Step(ORVDynamics& a_rDyn)
    {
        // The tick has to advance before the draw, because secondary motion steps inside Draw and
        // only when the owner's tick has changed since its last step.
        ++m_Owner.m_nTick;
        a_rDyn.Draw(0, 0, 0, 0);
    }

    // Reads the position from the start of a vertex in the recorded buffer. The default stride of
    // 32 bytes is that of the fixture's mesh: position 12, normal 12, one texture pair 8. The
    // bytes are copied out because a byte array promises no float alignment. The buffer is the one
    // named by the fixture's m_nVertexBuffer, not by the owner.
    ORVVector3 BufferPosition(int a_nVertex, size_t a_nStride = 32)
    {
        ORVVector3 p;
        std::memcpy(&p, m_Orvel.VertexBufferData(m_nVertexBuffer).data() + a_nStride * a_nVertex, sizeof p);
        return p;
    }

    // The renderer is a member of the base class, so it is built before the owner that takes its
    // address and destroyed after it.
    ORVObsPhysique m_Owner{&m_Orvel};
};

}  // namespace

// Velocity 2.75 / 5 moves the vertex by 0.55, from 0.25 to 0.8, and it is pulled back to 0.5 from
// the skinned position. The slanted case goes from (0, 0.3, 0.4) to (0, 0.48, 0.64), length 0.8,
// and is scaled back to length 0.5 along the same direction, so the limit is on the distance and
// not on each axis.
TEST_F(DynamicsTest, AVertexLagsItsSkinnedPositionByAtMostHalfAUnit)
{
    struct Case {
        const char* szWhat;
        ORVVector3 pos, velocity;  // the step adds velocity / 5
        ORVVector3 expected;
    };
    const Case cases[] = {
        {"ends 0.8 away", {0.25f, 0, 0}, {2.75f, 0, 0}, {0.5f, 0, 0}},
        {"ends 0.5 away", {0.25f, 0, 0}, {1.25f, 0, 0}, {0.5f, 0, 0}},
        {"ends nearer", {0.25f, 0, 0}, {0.5f, 0, 0}, {0.35f, 0, 0}},
        {"ends 0.8 away on a slant", {0, 0.3f, 0.4f}, {0, 0.9f, 1.2f}, {0, 0.3f, 0.4f}},
    };
    for (const Case& c : cases) {
        // The record's own position (9, 9, 9) is far off on purpose: the first draw must replace
        // it with the skinned position, and the check after that draw would show it if it were
        // kept.
        std::unique_ptr<ORVDynamics1> dyn = Motion({Record({9, 9, 9}, 0)}, {{0, 0}});
        dyn->Draw(0, 0, 0, 0);  // initialises at the skinned position (0, 0, 0)
        ExpectVector(dyn->m_pVertex[0].pos, {0, 0, 0}, 0.0f, c.szWhat);
        dyn->m_pVertex[0].pos = c.pos;
        dyn->m_State[0].velocity = c.velocity;
        Step(*dyn);
        ExpectVector(dyn->m_pVertex[0].pos, c.expected, 1e-6f, c.szWhat);
    }
}

// The vertex sits at the origin and the reference point at (5, 0, 0), so the plane's normal is the
// x axis. Velocity (1, 0, 0) would carry it 0.2 toward the point; it stays where it is and loses
// that velocity. Moves of 0.2 along the plane or away from the point go through, and their
// velocity is kept.
TEST_F(DynamicsTest, ACollisionVertexDoesNotCrossItsPlaneTowardTheReferencePoint)
{
    struct Case {
        const char* szWhat;
        ORVVector3 velocity;
        ORVVector3 pos;
        ORVVector3 keptVelocity;
    };
    const Case cases[] = {
        {"toward the point", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"along the plane", {0, 1, 0}, {0, 0.2f, 0}, {0, 1, 0}},
        {"away from it", {-1, 0, 0}, {-0.2f, 0, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ORVDynamics1> dyn = Motion({Record({0, 0, 0}, 0, 0, 1)}, {{0, 0}}, {5, 0, 0});
        dyn->Draw(0, 0, 0, 0);
        dyn->m_State[0].velocity = c.velocity;
        Step(*dyn);
        ExpectVector(dyn->m_pVertex[0].pos, c.pos, 1e-6f, c.szWhat);
        ExpectVector(dyn->m_State[0].velocity, c.keptVelocity, 0.0f, c.szWhat);
    }
}

// Velocity 0.1 gives 0.02 a step. Two draws in one tick make one step, and a jump of three ticks
// also makes one step, not three, so x ends at 0.04 and not at 0.08.
TEST_F(DynamicsTest, SecondaryMotionStepsAtMostOncePerOwnerTick)
{
    std::unique_ptr<ORVDynamics1> dyn = Motion({Record({0, 0, 0}, 0)}, {{0, 0}});
    dyn->Draw(0, 0, 0, 0);
    dyn->m_State[0].velocity = ORVVector3(0.1f, 0, 0);
    dyn->Draw(0, 0, 0, 0);  // no tick: no step
    EXPECT_EQ(dyn->m_pVertex[0].pos.x, 0.0f);
    ++m_Owner.m_nTick;
    dyn->Draw(0, 0, 0, 0);
    dyn->Draw(0, 0, 0, 0);
    EXPECT_NEAR(dyn->m_pVertex[0].pos.x, 0.02f, 1e-7f);
    m_Owner.m_nTick += 3;
    dyn->Draw(0, 0, 0, 0);
    EXPECT_NEAR(dyn->m_pVertex[0].pos.x, 0.04f, 1e-7f);
}

// Mesh vertices 1 and 3 have the offsets (0, 1, 0) and (1, 1, 0) on bone 1, so moving that bone by
// 3 puts them at (3, 1, 0) and (4, 1, 0). The free record is given velocity (1, 1, 1), which would
// add 0.2 to each axis if a massless vertex were stepped.
TEST_F(DynamicsTest, PinnedAndMasslessVerticesFollowTheSkin)
{
    // Pinned of mass 0 and of a great mass, and a free one of mass 0 (no force could move it).
    std::unique_ptr<ORVDynamics1> dyn =
        Motion({Record({0, 0, 0}, 1, 1, 0, 0.0f), Record({0, 0, 0}, 1, 1, 0, 1e9f), Record({0, 0, 0}, 3, 0, 0, 0.0f)},
               {{0, 0}, {1, 1}, {2, 3}});
    dyn->Draw(0, 0, 0, 0);
    m_Bones[1].SetTranslate(3, 0, 0);
    dyn->m_State[2].velocity = ORVVector3(1, 1, 1);
    Step(*dyn);
    ExpectVector(dyn->m_pVertex[0].pos, {3, 1, 0}, 0.0f, "pinned, mass 0");
    ExpectVector(dyn->m_pVertex[1].pos, {3, 1, 0}, 0.0f, "pinned, heavy");
    ExpectVector(dyn->m_pVertex[2].pos, {4, 1, 0}, 0.0f, "free, mass 0");
    ExpectVector(BufferPosition(3), {4, 1, 0}, 0.0f, "written");
}

// The first draw is what starts the cloth; ticks before it must leave the positions alone, even
// with wind set. Afterwards one tick is enough for the wind to lift the free vertex, and only the
// direction is checked, not the distance.
TEST_F(DynamicsTest, ClothDoesNotMoveBeforeItsFirstDraw)
{
    std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({0, 0, 0}, 0, 1), Record({1, 0, 0}, 1)}, {{1, 1}});
    cloth->m_vWind = ORVVector3(0, 1, 0);
    for (int i = 0; i < 3; ++i)
        cloth->ProcessTime();
    ExpectVector(cloth->m_pVertex[1].pos, {1, 0, 0}, 0.0f, "before the draw");
    cloth->Draw(0, 0, 0, 0);
    cloth->ProcessTime();
    EXPECT_GT(cloth->m_pVertex[1].pos.y, 0.0f);
}

// The force is the anchor's movement since the last tick, reversed, times the scale, then limited
// in length: 0.1 x 10 gives -1, cut to -0.5, while 0.1 x 1 gives -0.1, which is under the limit.
TEST_F(DynamicsTest, TheAnchorsMovementBecomesAnInertialForce)
{
    struct Case {
        ORVVector3 move;
        float fScale, fMax;
        ORVVector3 inertia;
    };
    const Case cases[] = {
        {{0.1f, 0, 0}, 10, 0.5f, {-0.5f, 0, 0}},  // -1 limited to 0.5
        {{0.1f, 0, 0}, 1, 0.5f, {-0.1f, 0, 0}},
        {{0, 0, 0}, 10, 0.5f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The bone still holds the last case's move. Without this reset the second cloth would
        // start with its anchor at 0.1, the move to 0.1 would be no movement, and the expected
        // -0.1 would come out as 0.
        m_Bones[0].SetIdentity();
        std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({0, 0, 0}, 0, 1)}, {{0, 0}});
        cloth->m_fInertiaScale = c.fScale;
        cloth->m_fMaxInertia = c.fMax;
        cloth->Draw(0, 0, 0, 0);
        m_Bones[0].SetTranslate(c.move.x, c.move.y, c.move.z);
        cloth->ProcessTime();
        ExpectVector(cloth->m_vInertia, c.inertia, 1e-6f, "first tick");
        cloth->ProcessTime();  // the anchor stays: no force
        ExpectVector(cloth->m_vInertia, {0, 0, 0}, 0.0f, "second tick");
    }
}

// The states are read straight after construction, before a draw could initialise them, so what is
// checked is what the constructor leaves.
TEST_F(DynamicsTest, NewObjectsStartAtRest)
{
    const ORVVector3 zero(0, 0, 0);
    SoilStack();
    std::unique_ptr<ORVDynamics1> dyn = Motion({Record({0, 0, 0}, 0), Record({1, 0, 0}, 1)}, {{0, 0}, {1, 1}});
    for (const ORVDynamics1State& state : dyn->m_State) {
        ExpectVector(state.velocity, zero, 0.0f, "secondary motion's velocity");
        ExpectVector(state.acceleration, zero, 0.0f, "secondary motion's acceleration");
        ExpectVector(state.force, zero, 0.0f, "secondary motion's force");
    }
    // Building and checking the first object has written over the stack, so it is soiled again
    // before the second one.
    SoilStack();
    std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({0, 0, 0}, 0), Record({1, 0, 0}, 1)}, {{0, 0}, {1, 1}});
    for (const ORVDynamics2State& state : cloth->m_State) {
        ExpectVector(state.velocity, zero, 0.0f, "cloth's velocity");
        ExpectVector(state.acceleration, zero, 0.0f, "cloth's acceleration");
        ExpectVector(state.force, zero, 0.0f, "cloth's force");
        for (int j = 0; j < DYN_MAX_LINK; ++j) {
            ExpectVector(state.restoffset[j], zero, 0.0f, "cloth's rest offset");
            EXPECT_EQ(state.restlength[j], 0.0f);
        }
    }
}

// The wind (3, 4, 0) has length 5. Scaled to a speed of 2 it becomes (1.2, 1.6, 0), keeping its
// direction, and a fifth of that is the movement (0.24, 0.32, 0). MoveVertex is called directly,
// so no draw is needed first.
TEST_F(DynamicsTest, ClothSpeedIsLimitedToTwo)
{
    std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({0, 0, 0}, 0)}, {{0, 0}});
    cloth->m_vWind = ORVVector3(3, 4, 0);
    cloth->MoveVertex();
    ExpectVector(cloth->m_State[0].velocity, {1.2f, 1.6f, 0}, 1e-6f, "velocity");
    ExpectVector(cloth->m_pVertex[0].pos, {0.24f, 0.32f, 0}, 1e-6f, "position");
}

TEST_F(DynamicsTest, ClothSpringsPullTowardTheRestShape)
{
    std::vector<DYN_VERTEX_STATICS2> records = {Record({0, 0, 0}, 0, 1), Record({1, 0, 0}, 1)};
    // Record 1 gets record 0 as its neighbour. This has to come before Cloth, which takes the
    // vector by value: a later change to these records would not reach the cloth.
    SetDynamicsIndex(records.data(), 1, 0);
    std::unique_ptr<ORVDynamics2> cloth = Cloth(records, {{1, 1}});
    cloth->Draw(0, 0, 0, 0);
    struct Case {
        ORVVector3 pos;
        ORVVector3 force;
    };
    // Stretched to 2: stretch (-1, 0, 0) x 1.5 and shape (-1, 0, 0) x 0.1. On its neighbour: no
    // direction to stretch in, the shape term alone.
    const Case cases[] = {{{2, 0, 0}, {-1.6f, 0, 0}}, {{0, 0, 0}, {0.1f, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        cloth->m_pVertex[1].pos = c.pos;
        // Each call has to start the force afresh. If forces added up over the cases, the last one
        // would read -1.6 + 0.1 = -1.5 instead of 0. The middle case also guards the division by a
        // length of zero, whose NaN would fail the check.
        cloth->UpdateLocalForce();
        ExpectVector(cloth->m_State[1].force, c.force, 1e-6f, "force");
    }
    cloth->Initialize();  // back to the rest shape
    ExpectVector(cloth->m_pVertex[1].pos, {1, 0, 0}, 0.0f, "rest");
}

// SetWind keeps the wind it replaces, and ResetWind brings that back: after presets 1 and 2 the
// reset gives 0.3 and not 0.4. An unknown preset such as 7 leaves the wind at 0.5 but still saves
// it, so the saved wind becomes 0.5 as well.
TEST_F(DynamicsTest, WindPresetsAndTheirReset)
{
    std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({0, 0, 0}, 0)}, {{0, 0}});
    cloth->SetWind(1);
    cloth->SetWind(2);
    EXPECT_EQ(cloth->m_vWind.y, 0.4f);
    cloth->ResetWind();
    ExpectVector(cloth->m_vWind, {0, 0.3f, 0}, 0.0f, "reset");
    cloth->SetWind(3);
    EXPECT_EQ(cloth->m_vWind.y, 0.5f);
    cloth->SetWind(7);
    EXPECT_EQ(cloth->m_vWind.y, 0.5f);
    ExpectVector(cloth->m_vSavedWind, {0, 0.5f, 0}, 0.0f, "saved");
}

// A new neighbour goes into the first free slot, after those already there. The list stays as it
// was when the neighbour is already in it, when the record is pinned, or when no slot is free; a
// full list is not an error.
TEST_F(DynamicsTest, NeighboursAreAddedOnceAndAtMostSix)
{
    struct Case {
        const char* szWhat;
        int16_t links[6];
        int16_t fix;
        int nAdd;
        int16_t expected[6];
    };
    const Case cases[] = {
        {"added", {3, 5, -1, -1, -1, -1}, 0, 9, {3, 5, 9, -1, -1, -1}},
        {"already there", {3, 5, -1, -1, -1, -1}, 0, 5, {3, 5, -1, -1, -1, -1}},
        {"pinned", {3, 5, -1, -1, -1, -1}, 1, 9, {3, 5, -1, -1, -1, -1}},
        {"full", {1, 2, 3, 4, 5, 6}, 0, 9, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        DYN_VERTEX_STATICS2 records[2] = {Record({0, 0, 0}, 0), Record({0, 0, 0}, 0)};
        std::copy(c.links, c.links + 6, records[1].link);
        records[1].fix = c.fix;
        SetDynamicsIndex(records, 1, c.nAdd);
        for (int j = 0; j < 6; ++j)
            EXPECT_EQ(records[1].link[j], c.expected[j]) << c.szWhat << " slot " << j;
    }
}

// The blend pair and the effect pair are chosen separately: a mode of 0 from the caller selects
// the owner's pair for that half alone. With (3, 50, 0, 0) the blend comes from the caller, and
// the effect (4, 40) from the owner.
TEST_F(DynamicsTest, DrawQueuesTheSubmeshWithTheCallersOrTheOwnersPairs)
{
    m_GeffLvl[0] = 10;
    m_Ctn[0] = 4;
    m_CtnLvl[0] = 40;
    struct Case {
        int args[4];
        unsigned int expected[4];
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 10, 4, 40}},
        {{3, 50, 0, 0}, {3, 50, 4, 40}},
        {{0, 0, 6, 60}, {0, 10, 6, 60}},
    };
    for (const Case& c : cases) {
        ResetRenderQueue();
        std::unique_ptr<ORVDynamics1> dyn = Motion({Record({0, 0, 0}, 0)}, {{0, 0}});
        dyn->Draw(c.args[0], c.args[1], c.args[2], c.args[3]);
        // Both queues are gathered, because the mode decides which one a draw goes into and the
        // cases use different modes.
        std::vector<RENDERINFO> draws = QueuedDraws(false);
        for (const RENDERINFO& d : QueuedDraws(true))
            draws.push_back(d);
        ASSERT_EQ(draws.size(), 1u);
        const unsigned int actual[4] = {draws[0].blend, draws[0].alphapercent, draws[0].effect, draws[0].effectpercent};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(actual[k], c.expected[k]) << c.args[0] << "," << c.args[2] << " value " << k;
        const ORVPhyMesh* pMesh = GetORVPhyMesh(m_nMesh);
        EXPECT_EQ(draws[0].vertexbuffer, m_nVertexBuffer);
        EXPECT_EQ(draws[0].indexbuffer, pMesh->submeshes[0].indexbuffer);
        EXPECT_EQ(draws[0].count, 3u);
        // All bits set stands for no second texture, as this mesh has no light map.
        EXPECT_EQ(draws[0].texture2, ~0u);
        EXPECT_EQ(draws[0].priority, 3u);
    }
}

TEST_F(DynamicsTest, ABlendedMaterialSetsTheOwnersModeAndASubmeshWithoutFacesIsOnlyWritten)
{
    std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({1, 2, 3}, 0, 1)}, {{0, 2}}, 1);
    m_Bones[0].SetTranslate(0, 0, 5);
    cloth->Draw(0, 0, 0, 0);
    EXPECT_EQ(m_Geff[1], 2);
    ASSERT_EQ(QueuedDraws(true).size(), 1u);
    EXPECT_EQ(QueuedDraws(true)[0].blend, 2u);
    // The cloth's positions are drawn through the anchor's skinning matrix.
    ExpectVector(BufferPosition(2), {1, 2, 8}, 0.0f, "written");

    ResetRenderQueue();
    // The recorded calls still hold the first cloth's unlock; clearing them makes the count below
    // that of the second cloth alone. The bone stays 5 along z, so (4, 4, 4) is written as (4, 4,
    // 9) although nothing is queued.
    m_Orvel.ClearCalls();
    std::unique_ptr<ORVDynamics2> bare = Cloth({Record({4, 4, 4}, 0, 1)}, {{0, 3}}, 2);
    bare->Draw(0, 0, 0, 0);
    EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 0u);
    ExpectVector(BufferPosition(3), {4, 4, 9}, 0.0f, "written");
    EXPECT_EQ(m_Orvel.CountOf("orvUnlockVertexBuffer"), 1u);
}

TEST_F(DynamicsTest, PositionsGoToLightMappedVerticesAtTheirOwnStride)
{
    // Position 12 bytes and two texture pairs of 8 make 28 bytes a vertex, with no normal. Vertex
    // 2 therefore starts at byte 56, where a fixed stride of 32 would write at byte 64.
    const int nMesh = m_Records.PhyMesh(ORVFVF_XYZ | ORVFVF_TEX2, {{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}},
                                        {SubMeshDesc(0, {0, 1, 2})}, {{0, 0, 0}});
    m_Owner.m_nMesh = nMesh;
    m_Owner.m_nVertexBuffer = m_Records.VertexBuffer(nMesh);
    // BufferPosition reads the fixture's buffer number, so it has to follow the owner's to look at
    // the new mesh.
    m_nVertexBuffer = m_Owner.m_nVertexBuffer;
    std::unique_ptr<ORVDynamics1> dyn = Motion({Record({0, 0, 0}, 2)}, {{0, 2}});
    dyn->Draw(0, 0, 0, 0);
    ExpectVector(BufferPosition(2, 28), {1, 0, 0}, 0.0f, "vertex 2");
    ExpectVector(BufferPosition(1, 28), {0, 1, 0}, 0.0f, "vertex 1 untouched");
    EXPECT_EQ(m_Orvel.VertexBufferData(m_nVertexBuffer).size(), 3u * 28u);
}

TEST_F(DynamicsTest, IndicesOutsideTheArraysOrTheMeshAreRefused)
{
    // At construction: records and neighbours the arrays do not hold.
    EXPECT_THROW(Motion({Record({0, 0, 0}, 0)}, {{1, 0}}), SystemError);
    EXPECT_THROW(Motion({Record({0, 0, 0}, 0)}, {{-1, 0}}), SystemError);
    std::vector<DYN_VERTEX_STATICS2> linked = {Record({0, 0, 0}, 0), Record({0, 0, 0}, 1)};
    // Two records make 0 and 1 the valid neighbours, so 2 is the first number past the end.
    linked[1].link[0] = 2;
    EXPECT_THROW(Cloth(linked, {{0, 0}}), SystemError);
    EXPECT_THROW(Cloth({Record({0, 0, 0}, 0)}, {{0, 0}, {0, 0}, {3, 0}}), SystemError);

    // At the first draw: mesh vertices, buffer vertices and submeshes the mesh does not have.
    struct Case {
        const char* szWhat;
        int16_t nMeshVertex;
        int16_t nBufferVertex;
        int nSubMesh;
    };
    const Case cases[] = {
        {"mesh vertex", 4, 0, 0},
        {"negative mesh vertex", -2, 0, 0},
        {"buffer vertex", 0, 4, 0},
        {"submesh", 0, 0, 3},
    };
    for (const Case& c : cases) {
        // Construction has to succeed with these values, since only Draw stands inside the
        // expectation. The mesh has vertices 0 to 3 and submeshes 0 to 2, so 4 and 3 are each one
        // past the end.
        std::unique_ptr<ORVDynamics1> dyn = Motion({Record({0, 0, 0}, c.nMeshVertex)}, {{0, c.nBufferVertex}});
        dyn->m_nSubMesh = c.nSubMesh;
        EXPECT_THROW(dyn->Draw(0, 0, 0, 0), SystemError) << c.szWhat;
    }
    std::unique_ptr<ORVDynamics2> cloth = Cloth({Record({0, 0, 0}, 0)}, {{0, 0}});
    cloth->m_nAnchor = 4;
    EXPECT_THROW(cloth->Draw(0, 0, 0, 0), SystemError);
}
