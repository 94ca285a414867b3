/*
 * Checks that tree files are read, written and refused as expected. Each test describes a tree,
 * turns it into bytes with WriteGid, stores them as a file and constructs a QXBSPTree from it.
 * Good files must come back byte for byte from Save and answer point and segment queries. Damaged
 * ones must report an error and leave no vertex buffer alive, which the recording renderer counts.
 * A loaded tree holds its buffers until Release, so the tests call that before they expect a count
 * of zero.
 */
#include "tests/QXAlpha/Engine/Bsp/BspTestSupport.h"

#include "platform/pivrel/Exception.h"
#include "tools/datagen/lib/Base/ByteWriter.h"

#include <functional>

using namespace datagen;

namespace {

using BspFileTest = BspTest;

// A single empty leaf and no sub-levels.
GidDesc Smallest()
{
    GidDesc fixture;
    fixture.pHead = GidLeaf(0);
    return fixture;
}

// Two sub-levels out of key order, coplanar polygons and a node counter unlike the node count.
GidDesc TwoSubLevels()
{
    GidDesc fixture = FloorSubLevelOnly();
    GidSubLevel wall;
    wall.nKey = 7;
    wall.nFaces = 2;
    for (int i = 0; i < 5; ++i)
        wall.vertices.push_back(GidVertex{5, float(i), float(i * i), 1, 0, 0, 0.5f, float(i) / 4});
    // Key 7 goes in front of the floor's sub-level, so sorting by key while loading or saving
    // would change the bytes.
    fixture.subLevels.insert(fixture.subLevels.begin(), wall);
    // The tree has five nodes, two inner and three leaves. The 42 must be carried through, since
    // recounting would lose it.
    fixture.nNodeCounter = 42;
    // Index 4 is the last of the wall's five vertices, the highest that key 7 allows.
    auto pWall = GidInner(Poly(0, 1, 4, 7), Plane(1, 0, 0, -5), GidLeaf(0), GidLeaf(1));
    pWall->coplanar = {Poly(1, 2, 3, 7), Poly(2, 3, 4, 7)};
    fixture.pHead = GidInner(Poly(0, 1, 2), Plane(0, 0, 1, 0), std::move(pWall), GidLeaf(1));
    fixture.pHead->coplanar = {Poly(2, 1, 0)};
    return fixture;
}

TEST_F(BspFileTest, SavingALoadedTreeGivesTheSameBytes)
{
    struct Case {
        const char* szName;
        std::function<GidDesc()> make;
    };
    const Case cases[] = {
        {"smallest", Smallest},
        {"floor", FloorDesc},
        {"two sub-levels", TwoSubLevels},
        {"chain", [] { return ChainDesc(6); }},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = WriteGid(c.make());
        WriteGidFile("in.gid", bytes);
        QXBSPTree tree(&m_Renderer, "in.gid");
        tree.Save("out.gid");
        tree.Release();
        EXPECT_EQ(ReadFileBytes(Work() / "out.gid"), bytes) << c.szName;
    }
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 0u);
}

TEST_F(BspFileTest, TheSmallestAndTheFloorFilesHaveTheirKnownSizes)
{
    EXPECT_EQ(WriteGid(Smallest()).size(), 1040u);
    // The front leaf's value at 1190 ends at 1194, and the back leaf adds a 4-byte flag and a
    // 4-byte value, which makes 1202.
    EXPECT_EQ(WriteGid(FloorDesc()).size(), 1202u);

    QXBSPTree& empty = Load(Smallest());
    EXPECT_EQ(empty.m_SubLevels.size(), 0u);
    EXPECT_EQ(empty.TestPoint(1, 2, 3), 0);
    empty.Release();

    QXBSPTree& floor = Load(FloorDesc(), "floor.gid");
    ASSERT_EQ(floor.m_SubLevels.size(), 1u);
    EXPECT_EQ(floor.m_nNodeCounter, 3);
    EXPECT_EQ(floor.m_SubLevels[0]->nVertexCount, 3);
    EXPECT_EQ(floor.m_SubLevels[0]->nCapacity, 3);
    EXPECT_EQ(floor.m_SubLevels[0]->nBrushCount, 0);
    EXPECT_EQ(floor.m_SubLevels[0]->pBrush, nullptr);
    EXPECT_EQ(floor.m_pHead->m_nLeaf, 0);
    // Behind the floor is solid and in front is empty, the convention behind the 1 and 0 that
    // TestPoint returns.
    EXPECT_EQ(floor.m_pHead->m_pBack->m_nSolid, 1);
    EXPECT_EQ(floor.m_pHead->m_pBack->m_pParent, floor.m_pHead.get());
    EXPECT_EQ(floor.m_pHead->m_Plane.GetNormal(), ORVVector3(0, 0, 1));
    // The vertices stay in the locked renderer buffer until the tree is released.
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 1u);
    EXPECT_EQ(m_Renderer.CountOf("orvLockVertexBuffer"), 1u);
    EXPECT_EQ(m_Renderer.CountOf("orvUnlockVertexBuffer"), 0u);
    floor.Release();
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 0u);
}

TEST_F(BspFileTest, TheGuideNumberNamesTheFile)
{
    // The number is padded to four digits and looked up in the Gid folder: 42 becomes
    // Gid/0042.gid.
    WriteGidFile("Gid/0042.gid", WriteGid(FloorDesc()));
    QXBSPTree tree(&m_Renderer, 42);
    EXPECT_EQ(tree.TestPoint(1, 1, -1), 1);
    tree.Release();
    const std::vector<std::string> messages = SystemErrorMessages([&] { QXBSPTree missing(&m_Renderer, 43); });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("0043.gid"), std::string::npos) << messages[0];
}

TEST_F(BspFileTest, ATreeAtTheDepthLimitLoadsAndOneLevelDeeperIsRefused)
{
    QXBSPTree& tree = Load(ChainDesc(QXBSP_MAX_DEPTH));
    EXPECT_EQ(tree.TestPoint(1, 1, -1e6f), 1);
    EXPECT_EQ(tree.TestSegment(1, 1, 1, 1, 1, -1e6f), 1);
    tree.Release();
    m_pTree.reset();
    WriteGidFile("deep.gid", WriteGid(ChainDesc(QXBSP_MAX_DEPTH + 1)));
    // The messages are dropped here because only the cleanup matters; the malformed-file cases
    // check the wording for a chain that is too deep.
    SystemErrorMessages([&] { QXBSPTree deep(&m_Renderer, "deep.gid"); });
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 0u);
}

std::vector<uint8_t> Bytes(const GidDesc& a_Desc)
{
    return WriteGid(a_Desc);
}

// A floor file with one field replaced at a byte offset.
std::vector<uint8_t> Patched(size_t a_nOffset, int32_t a_nValue)
{
    std::vector<uint8_t> bytes = WriteGid(FloorDesc());
    std::vector<uint8_t> word;
    PutI32(word, a_nValue);
    // Overwrites four bytes in place and does not grow the file, so the offset may be at most 1198
    // of the 1202 bytes.
    std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(a_nOffset));
    return bytes;
}

// Offsets in the floor file.
constexpr size_t kSubLevels = 1024, kVertices = 1036, kLeafFlag = 1140, kPolyIndex = 1148, kPolyKey = 1154,
                 kCoplanar = 1182, kFrontLeafValue = 1190;

TEST_F(BspFileTest, MalformedFilesAreRefusedAndLeaveNoBuffers)
{
    // The floor's front leaf is empty, so writing 0 over its value must leave the file unchanged.
    ASSERT_EQ(Patched(kFrontLeafValue, 0), WriteGid(FloorDesc()));  // the offsets are right
    GidDesc badIndex = FloorDesc();
    // The floor has vertices 0 to 2, so index 3 is the first one out of range.
    badIndex.pHead->coplanar = {Poly(0, 3, 1)};
    GidDesc badKey = FloorDesc();
    badKey.pHead->splitter.nKey = 1;
    struct Case {
        const char* szName;
        std::vector<uint8_t> bytes;
        const char* szReason;
    };
    // The header-only case stops at byte 1024, just where the sub-level count would begin. At
    // kPolyIndex the patched word covers two 16-bit indices, and 0x00030000 sets one of them to 3,
    // one past the last vertex. The huge counts must be refused by their own check, as the
    // expected reason names the count and not the end of the file.
    const Case cases[] = {
        {"empty file", {}, "ends inside"},
        {"header only", std::vector<uint8_t>(1024, 0), "ends inside"},
        {"index past the vertices", Bytes(badIndex), "vertex index"},
        {"splitter index past the vertices", Patched(kPolyIndex, 0x00030000), "vertex index"},
        {"key of no sub-level", Bytes(badKey), "sub-level"},
        {"key patched", Patched(kPolyKey, 99), "sub-level"},
        {"huge sub-level count", Patched(kSubLevels, 0x7fffffff), "sub-level count"},
        {"negative sub-level count", Patched(kSubLevels, -1), "sub-level count"},
        {"huge vertex count", Patched(kVertices, 0x40000000), "vertex count"},
        {"negative vertex count", Patched(kVertices, -3), "vertex count"},
        {"huge coplanar count", Patched(kCoplanar, 0x7fffffff), "coplanar"},
        {"leaf flag 2", Patched(kLeafFlag, 2), "neither"},
        {"deep recursion", Bytes(ChainDesc(5000)), "deeper"},
    };
    for (const Case& c : cases) {
        WriteGidFile("bad.gid", c.bytes);
        const std::vector<std::string> messages = SystemErrorMessages([&] { QXBSPTree tree(&m_Renderer, "bad.gid"); });
        // A refused load gives two messages: the first names the file, the second the reason.
        ASSERT_EQ(messages.size(), 2u) << c.szName;
        EXPECT_NE(messages[0].find("bad.gid"), std::string::npos) << c.szName;
        EXPECT_NE(messages[1].find(c.szReason), std::string::npos) << c.szName << ": " << messages[1];
        EXPECT_EQ(m_Renderer.LiveVertexBuffers(), 0u) << c.szName;
    }
}

TEST_F(BspFileTest, EveryTruncationIsAnError)
{
    const std::vector<uint8_t> whole = WriteGid(TwoSubLevels());
    // Runs through each length from 0 to one byte short of the whole file, so a cut inside any
    // field is covered. Two sub-levels and coplanar lists bring more kinds of field into reach
    // than the floor would.
    for (size_t n = 0; n < whole.size(); ++n) {
        WriteGidFile("cut.gid", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
        const std::vector<std::string> messages = SystemErrorMessages([&] { QXBSPTree tree(&m_Renderer, "cut.gid"); });
        ASSERT_EQ(messages.size(), 2u) << n;
        ASSERT_EQ(m_Renderer.LiveVertexBuffers(), 0u) << n;
    }
}

}  // namespace
