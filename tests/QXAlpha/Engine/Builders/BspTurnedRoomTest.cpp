// An L-shaped room with an inner corner, turned so that no wall lies along an axis: every point
// and segment answer is checked against the room's exact shape, and the plane a blocked segment
// reports against the wall it actually crosses.
#include "tests/QXAlpha/Engine/Builders/BuildTestSupport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

using namespace datagen;

namespace {

using BspTurnedRoomTest = BuildTest;

struct Vec {
    double x, y, z;
};

Vec Sub(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double Dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Lerp(const Vec& a, const Vec& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The room in its own frame: the floor outline (0,0) (16,0) (16,8) (8,8) (8,16) (0,16), inner corner
// at (8,8), from z = 0 to z = 6. It is the union of two boxes.
constexpr double kHeight = 6;
struct Box {
    Vec lo, hi;
};
const Box kBoxes[2] = {{{0, 0, 0}, {16, 8, kHeight}}, {{0, 0, 0}, {8, 16, kHeight}}};

// A wall as the plane n . p + d = 0 in the room frame, n facing into the room.
struct Wall {
    Vec n;
    double d;
};
const Wall kWalls[8] = {
    {{0, 1, 0}, 0},   {{-1, 0, 0}, 16}, {{0, -1, 0}, 8}, {{-1, 0, 0}, 8},
    {{0, -1, 0}, 16}, {{1, 0, 0}, 0},   {{0, 0, 1}, 0},  {{0, 0, -1}, kHeight},
};

// Room frame to world: turned 30 degrees about z, then 12 degrees about x, then moved.
class Turn {
public:
    Turn()
    {
        const double a = 30 * M_PI / 180, b = 12 * M_PI / 180;
        const double rz[3][3] = {{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}};
        const double rx[3][3] = {{1, 0, 0}, {0, std::cos(b), -std::sin(b)}, {0, std::sin(b), std::cos(b)}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                m[i][j] = 0;
                for (int k = 0; k < 3; ++k)
                    m[i][j] += rx[i][k] * rz[k][j];
            }
    }
    Vec Direction(const Vec& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    Vec Point(const Vec& v) const
    {
        const Vec r = Direction(v);
        return {r.x + kMove.x, r.y + kMove.y, r.z + kMove.z};
    }
    static constexpr Vec kMove{3, -2, 1};

private:
    double m[3][3];
};

SceneVec3 ToScene(const Vec& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

// Every face gets vertices of its own; corners take the face's turned inward normal.
SceneObject TurnedRoomMesh(const Turn& a_rTurn)
{
    std::vector<SceneVec3> vertices;
    std::vector<SceneIndices> faces;
    std::vector<SceneVec3> normals;
    auto add = [&](const Vec& a, const Vec& b, const Vec& c, const Vec& n) {
        const int32_t i = static_cast<int32_t>(vertices.size());
        for (const Vec* p : {&a, &b, &c})
            vertices.push_back(ToScene(a_rTurn.Point(*p)));
        faces.push_back({i, i + 1, i + 2});
        normals.push_back(ToScene(a_rTurn.Direction(n)));
    };
    const double outline[6][2] = {{0, 0}, {16, 0}, {16, 8}, {8, 8}, {8, 16}, {0, 16}};
    for (int i = 0; i < 6; ++i) {
        const double* p = outline[i];
        const double* q = outline[(i + 1) % 6];
        const Vec p0{p[0], p[1], 0}, q0{q[0], q[1], 0}, p1{p[0], p[1], kHeight}, q1{q[0], q[1], kHeight};
        add(p0, q1, q0, kWalls[i].n);
        add(p0, p1, q1, kWalls[i].n);
    }
    // The floor and the ceiling as a fan from the corner at the origin.
    for (int i = 1; i < 5; ++i) {
        const Vec o{0, 0, 0}, a{outline[i][0], outline[i][1], 0}, b{outline[i + 1][0], outline[i + 1][1], 0};
        add(o, a, b, kWalls[6].n);
        const Vec ot{0, 0, kHeight}, at{a.x, a.y, kHeight}, bt{b.x, b.y, kHeight};
        add(ot, bt, at, kWalls[7].n);
    }
    return TriangleMesh("Room", vertices, faces, normals);
}

bool Inside(const Box& a_rBox, const Vec& p, double a_fGrow)
{
    return p.x >= a_rBox.lo.x - a_fGrow && p.x <= a_rBox.hi.x + a_fGrow && p.y >= a_rBox.lo.y - a_fGrow &&
           p.y <= a_rBox.hi.y + a_fGrow && p.z >= a_rBox.lo.z - a_fGrow && p.z <= a_rBox.hi.z + a_fGrow;
}

bool InRoom(const Vec& p, double a_fGrow)
{
    return Inside(kBoxes[0], p, a_fGrow) || Inside(kBoxes[1], p, a_fGrow);
}

// The part of the segment inside the box grown by a_fGrow, as parameters along it.
std::optional<std::pair<double, double>> Clip(const Box& a_rBox, const Vec& a, const Vec& b, double a_fGrow)
{
    double t0 = 0, t1 = 1;
    const double from[3] = {a.x, a.y, a.z}, to[3] = {b.x, b.y, b.z};
    const double lo[3] = {a_rBox.lo.x, a_rBox.lo.y, a_rBox.lo.z}, hi[3] = {a_rBox.hi.x, a_rBox.hi.y, a_rBox.hi.z};
    for (int i = 0; i < 3; ++i) {
        const double d = to[i] - from[i];
        const double l = lo[i] - a_fGrow, h = hi[i] + a_fGrow;
        if (std::fabs(d) < 1e-12) {
            if (from[i] < l || from[i] > h)
                return std::nullopt;
            continue;
        }
        double e0 = (l - from[i]) / d, e1 = (h - from[i]) / d;
        if (e0 > e1)
            std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    if (t0 > t1)
        return std::nullopt;
    return std::make_pair(t0, t1);
}

// Where a segment starting in the room first leaves the room grown by a_fGrow (1 when it never does).
double Leaves(const Vec& a, const Vec& b, double a_fGrow)
{
    double t = 0;
    for (bool bMoved = true; bMoved && t < 1;) {
        bMoved = false;
        for (const Box& box : kBoxes) {
            const auto part = Clip(box, a, b, a_fGrow);
            if (part && part->first <= t && part->second > t) {
                t = part->second;
                bMoved = true;
            }
        }
    }
    return t;
}

constexpr double kMargin = 0.01;

class TurnedRoom {
public:
    explicit TurnedRoom(QXBSPTree& a_rTree) : m_rTree(a_rTree) {}

    int TestPoint(const Vec& p) const
    {
        const Vec w = m_Turn.Point(p);
        return m_rTree.TestPoint(static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z));
    }
    int TestSegment(const Vec& a, const Vec& b) const
    {
        const Vec wa = m_Turn.Point(a), wb = m_Turn.Point(b);
        return m_rTree.TestSegment(static_cast<float>(wa.x), static_cast<float>(wa.y), static_cast<float>(wa.z),
                                   static_cast<float>(wb.x), static_cast<float>(wb.y), static_cast<float>(wb.z));
    }
    const QXNode* HitNode() const { return m_rTree.GetHitNode(); }
    // The wall whose turned plane is the node's, or -1.
    int WallOf(const QXNode* a_pNode) const
    {
        if (!a_pNode)
            return -1;
        const ORVVector3 n = a_pNode->m_Plane.m_Normal;
        for (int i = 0; i < 8; ++i) {
            const Vec wn = m_Turn.Direction(kWalls[i].n);
            const Vec onWall = m_Turn.Point(
                {-kWalls[i].n.x * kWalls[i].d, -kWalls[i].n.y * kWalls[i].d, -kWalls[i].n.z * kWalls[i].d});
            const double d = -Dot(wn, onWall);
            if (std::fabs(wn.x - n.x) < 1e-3 && std::fabs(wn.y - n.y) < 1e-3 && std::fabs(wn.z - n.z) < 1e-3 &&
                std::fabs(d - a_pNode->m_Plane.m_fD) < 1e-3)
                return i;
        }
        return -1;
    }

    const Turn m_Turn;

private:
    QXBSPTree& m_rTree;
};

// Within the margin of a wall's plane, where rounding may decide either way.
bool NearAWall(const Vec& p)
{
    for (const Wall& wall : kWalls)
        if (std::fabs(Dot(wall.n, p) + wall.d) < kMargin)
            return true;
    return false;
}

TEST_F(BspTurnedRoomTest, PointsAreSolidExactlyOutsideTheRoom)
{
    const Turn turn;
    TurnedRoom room(Build(SceneOf({TurnedRoomMesh(turn)})));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-3, 19), up(-2, 8);
    int nChecked = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec p{across(random), across(random), up(random)};
        if (NearAWall(p))
            continue;
        ++nChecked;
        ASSERT_EQ(room.TestPoint(p), InRoom(p, 0) ? 0 : 1) << p.x << ", " << p.y << ", " << p.z;
    }
    EXPECT_GT(nChecked, 3000);
    // Beyond the inner corner, in the notch the L leaves out.
    EXPECT_EQ(room.TestPoint({12, 12, 3}), 1);
    EXPECT_EQ(room.TestPoint({7.5, 7.5, 3}), 0);
}

TEST_F(BspTurnedRoomTest, BlockedSegmentsReportTheWallTheyCross)
{
    const Turn turn;
    TurnedRoom room(Build(SceneOf({TurnedRoomMesh(turn)})));
    std::mt19937 random(11);
    std::uniform_real_distribution<double> across(-3, 19), up(-2, 8);
    int nBlocked = 0, nFree = 0;
    for (int i = 0; i < 6000; ++i) {
        const Vec a{across(random), across(random), up(random)};
        const Vec b{across(random), across(random), up(random)};
        if (!InRoom(a, kMargin)) {
            // Starting in solid space: blocked, at a plane the start lies behind.
            ASSERT_EQ(room.TestSegment(a, b), 1);
            ASSERT_NE(room.HitNode(), nullptr);
            const Vec wa = room.m_Turn.Point(a);
            const ORVVector3 start(static_cast<float>(wa.x), static_cast<float>(wa.y), static_cast<float>(wa.z));
            EXPECT_EQ(room.HitNode()->m_Plane.Classify(start), QXPLANE_BACK);
            continue;
        }
        if (!InRoom(a, -kMargin))
            continue;
        const double len = std::sqrt(Dot(Sub(b, a), Sub(b, a)));
        // Segments that graze a wall or an edge within the margin may go either way.
        const double tOut = Leaves(a, b, 0);
        if ((Leaves(a, b, -kMargin) < 1) != (Leaves(a, b, kMargin) < 1))
            continue;
        if (tOut >= 1) {
            ++nFree;
            ASSERT_EQ(room.TestSegment(a, b), 0);
            continue;
        }
        const Vec exit = Lerp(a, b, tOut);
        int nWall = -1, nNear = 0;
        for (int w = 0; w < 8; ++w)
            if (std::fabs(Dot(kWalls[w].n, exit) + kWalls[w].d) < kMargin) {
                nWall = w;
                ++nNear;
            }
        if (nNear != 1 || (1 - tOut) * len < kMargin)
            continue;
        ++nBlocked;
        ASSERT_EQ(room.TestSegment(a, b), 1);
        ASSERT_EQ(room.WallOf(room.HitNode()), nWall)
            << "from " << a.x << ", " << a.y << ", " << a.z << " to " << b.x << ", " << b.y << ", " << b.z;
    }
    EXPECT_GT(nBlocked, 1000);
    EXPECT_GT(nFree, 100);
}

}  // namespace
