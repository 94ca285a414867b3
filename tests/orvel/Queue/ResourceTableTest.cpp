// The five engine resource tables: slots, growth, sharing by number, counted references and the
// delete operations that free what a resource holds at its last reference. Every test gives back
// what it created, so the tables are empty between tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVMeshTables.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/AssertionText.h"
#include "tests/support/RecordingOrvel.h"

namespace {

// The operations of one kind, side by side, so that the rules common to all five run as tables.
struct Kind {
    const char* szTable;
    // A correct size is nSlots plus a whole number of steps, so BoneAnims may hold 1024, 1088 or
    // 1152 slots but not 1040.
    size_t nSlots, nStep;
    std::function<size_t()> size;
    std::function<int(uint32_t)> create;
    std::function<int(uint32_t)> find;
    std::function<const void*(int)> get;
    std::function<uint32_t(int)> addRef;
    std::function<uint32_t(int)> release;
    std::function<void(int)> remove;  // the kind's delete operation; release for materials
};

// Serves the remove entries whose delete operation takes a renderer. It lives at namespace scope
// because the lambdas without captures use its address long after Kinds() has returned. What it
// records is not compared here; the delete tests further down use recorders of their own.
RecordingOrvel g_DeleteOrvel;

// The name in each row must be the table's exact identifier: it is pasted into the expected
// assertion text, and it becomes the suffix of the test name.
std::vector<Kind> Kinds()
{
    // Sizes are read through lambdas so that each call sees the table as it is then. A number
    // stored here would be stale after the first growth.
    return {
        {"Materials", 2048, 16, [] { return Materials.size(); }, CreateORVMaterial, FindORVMaterial, GetORVMaterial,
         AddRefORVMaterial, ReleaseORVMaterial, [](int h) { ReleaseORVMaterial(h); }},
        {"Textures", 4096, 16, [] { return Textures.size(); }, CreateORVTexture, FindORVTexture, GetORVTexture,
         AddRefORVTexture, ReleaseORVTexture, [](int h) { DeleteORVTexture(&g_DeleteOrvel, h); }},
        {"Meshes", 2048, 16, [] { return Meshes.size(); }, CreateORVStaticMesh, FindORVStaticMesh, GetORVStaticMesh,
         AddRefORVStaticMesh, ReleaseORVStaticMesh, [](int h) { DeleteORVStaticMesh(&g_DeleteOrvel, h); }},
        {"PhyMeshes", 256, 16, [] { return PhyMeshes.size(); }, CreateORVPhyMesh, FindORVPhyMesh, GetORVPhyMesh,
         AddRefORVPhyMesh, ReleaseORVPhyMesh, [](int h) { DeletePhyMesh(&g_DeleteOrvel, h); }},
        {"BoneAnims", 1024, 64, [] { return BoneAnims.size(); }, CreateORVBoneAnim, FindORVBoneAnim, GetORVBoneAnim,
         AddRefORVBoneAnim, ReleaseORVBoneAnim, [](int h) { DeleteBoneAnim(h); }},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Kind& a_Kind, std::ostream* a_pOut)
{
    *a_pOut << a_Kind.szTable;
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and wants them unique,
// which the table names satisfy. One result is
// AllKinds/TableKindTest.CreateTakesTheLowestEmptySlot/Textures.
std::string KindName(const ::testing::TestParamInfo<Kind>& a_Info)
{
    return a_Info.param.szTable;
}

// A block of the base library's allocator, as the builders make them; the delete operations free it.
template <class T>
T* Block(size_t a_nCount)
{
    // The zero fill matters: counts and pointers that a test does not set stay 0 and null, and the
    // delete operations walk those same fields.
    void* p = std::calloc(a_nCount, sizeof(T));
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a pointer.
    EXPECT_NE(p, nullptr);
    return static_cast<T*>(p);
}

}  // namespace

class TableKindTest : public ::testing::TestWithParam<Kind> {};

INSTANTIATE_TEST_SUITE_P(AllKinds, TableKindTest, ::testing::ValuesIn(Kinds()), KindName);

TEST_P(TableKindTest, StartsWithItsEmptySlotsAndGrowsByItsStepWhenFull)
{
    const Kind& kind = GetParam();
    // A fresh process holds the table's initial slots; an earlier test in this process may have
    // grown it, and every slot is empty again.
    const size_t nSize = kind.size();
    EXPECT_GE(nSize, kind.nSlots);
    // The subtraction is unsigned, so it means something only with the check above. A Meshes table
    // that grew twice gives (2080 - 2048) % 16 = 0.
    EXPECT_EQ((nSize - kind.nSlots) % kind.nStep, 0u);

    std::vector<int> handles;
    // One create for each slot fills the table exactly. The numbers start at 1000 and so stay
    // clear of the 7 and 8 used below. As create takes the lowest empty slot, the handles must run
    // from 0 to nSize - 1, which also proves that earlier tests left nothing behind.
    for (size_t i = 0; i < nSize; ++i)
        handles.push_back(kind.create(static_cast<uint32_t>(1000 + i)));
    EXPECT_EQ(handles.front(), 0);
    EXPECT_EQ(handles.back(), static_cast<int>(nSize - 1));
    EXPECT_EQ(kind.size(), nSize);  // full, not grown yet

    // With no slot empty this create has to grow the table. Materials at 2048 slots gives handle
    // 2048, the first of the new slots, and a size of 2064.
    handles.push_back(kind.create(7));
    EXPECT_EQ(handles.back(), static_cast<int>(nSize));
    EXPECT_EQ(kind.size(), nSize + kind.nStep);

    // The new slots are empty: the next create takes the one after, without growing again.
    handles.push_back(kind.create(8));
    EXPECT_EQ(handles.back(), static_cast<int>(nSize + 1));
    EXPECT_EQ(kind.size(), nSize + kind.nStep);

    // Each record still has the single reference from its create, so one release must bring it to
    // 0. Skipping this would leave slots taken and break the tests that expect handle 0 first.
    for (int h : handles)
        EXPECT_EQ(kind.release(h), 0u);
    EXPECT_EQ(kind.size(), nSize + kind.nStep);  // a table never shrinks
}

TEST_P(TableKindTest, CreateTakesTheLowestEmptySlot)
{
    const Kind& kind = GetParam();
    std::vector<int> handles;
    for (uint32_t i = 0; i < 6; ++i)
        handles.push_back(kind.create(50 + i));
    // Fatal on purpose: the steps below release and expect handles by literal value, which is
    // meaningless unless these six records sit in slots 0 to 5.
    ASSERT_EQ(handles, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    EXPECT_EQ(kind.release(3), 0u);
    EXPECT_EQ(kind.release(4), 0u);
    EXPECT_EQ(kind.create(60), 3);  // although 4 and everything above 5 are empty too
    // Slots 1 and 4 are now the gaps, so number 61 must go to 1 and number 62 to 4. A search that
    // went on from the last slot used would give 4 first.
    EXPECT_EQ(kind.release(1), 0u);
    EXPECT_EQ(kind.create(61), 1);
    EXPECT_EQ(kind.create(62), 4);

    // The three later creates refilled every gap, so all six slots are live again and each needs
    // one release.
    for (int h : {0, 1, 2, 3, 4, 5})
        kind.release(h);
}

TEST_P(TableKindTest, FindGivesTheLowestSlotOfANumber)
{
    const Kind& kind = GetParam();
    // -1 is the answer for a number that no record holds; it is not a valid handle.
    EXPECT_EQ(kind.find(4711), -1);
    const int nOther = kind.create(12);
    const int nFirst = kind.create(4711);
    const int nSecond = kind.create(4711);  // create does not look for an existing record
    EXPECT_NE(nFirst, nSecond);
    EXPECT_EQ(kind.find(4711), nFirst);
    EXPECT_EQ(kind.find(12), nOther);

    // Releasing the lower of the two duplicates must uncover the other one. Find therefore has to
    // look at the live slots and may not remember an earlier answer.
    kind.release(nFirst);
    EXPECT_EQ(kind.find(4711), nSecond);
    kind.release(nSecond);
    EXPECT_EQ(kind.find(4711), -1);
    kind.release(nOther);
}

TEST_P(TableKindTest, CountsReferencesAndFreesTheSlotAtTheLast)
{
    const Kind& kind = GetParam();
    const int h = kind.create(33);
    // Create itself counts as the first holder, so the first addRef already returns 2. Both
    // operations return the count after the change.
    EXPECT_EQ(kind.addRef(h), 2u);
    EXPECT_EQ(kind.addRef(h), 3u);
    EXPECT_EQ(kind.release(h), 2u);
    EXPECT_EQ(kind.release(h), 1u);
    EXPECT_NE(kind.get(h), nullptr);  // the record stays while a holder is left
    EXPECT_EQ(kind.find(33), h);
    EXPECT_EQ(kind.release(h), 0u);
    // A freed record must also vanish from the search by number, or a caller could be given the
    // handle of an empty slot.
    EXPECT_EQ(kind.find(33), -1);
}

TEST_P(TableKindTest, BadHandlesRaiseTheAssertionOfTheirTable)
{
    const Kind& kind = GetParam();
    // The two texts tell the two checks apart: a handle outside the table fails the first, an
    // empty slot inside it fails the second. For Meshes the first reads "handle < Meshes.size()".
    const std::string strSize = std::string("handle < ") + kind.szTable + ".size()";
    const std::string strSlot = std::string(kind.szTable) + "[handle] != NULL";
    const int nLive = kind.create(1);
    // Released at once, this handle stays within the table's range while its slot is empty, which
    // is the one way to reach the second check.
    const int nReleased = kind.create(2);
    kind.release(nReleased);
    // Valid handles end at size() - 1, so the size itself is the smallest handle out of range.
    const int nBeyond = static_cast<int>(kind.size());

    struct Case {
        const char* szName;
        int nHandle;
        // A reference to one of the two strings above, which outlive the array.
        const std::string& strExpected;
    };
    // Negative handles are expected to fail the size check, not a check of their own: against an
    // unsigned size, -1 converts to the largest value and is not below any table size.
    const Case cases[] = {
        {"-1", -1, strSize},
        {"most negative", INT32_MIN, strSize},
        {"one beyond the table", nBeyond, strSize},
        {"released slot", nReleased, strSlot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        // FailedAssertion returns the text of the assertion that the call raised, or an empty
        // string if none was raised, as the live handle below shows.
        EXPECT_EQ(FailedAssertion([&] { kind.get(c.nHandle); }), c.strExpected);
        EXPECT_EQ(FailedAssertion([&] { kind.addRef(c.nHandle); }), c.strExpected);
        EXPECT_EQ(FailedAssertion([&] { kind.release(c.nHandle); }), c.strExpected);
        EXPECT_EQ(FailedAssertion([&] { kind.remove(c.nHandle); }), c.strExpected);
    }
    // Find and create never assert; a live handle passes.
    EXPECT_EQ(FailedAssertion([&] { kind.get(nLive); }), "");
    // A result of 0 also proves that none of the refused calls touched the live record's count.
    EXPECT_EQ(kind.release(nLive), 0u);
}

TEST(ResourceTableTest, TheAssertionNamesTheEnginesMeshSource)
{
    try {
        GetORVMaterial(-1);
        FAIL() << "no assertion";
    } catch (const AssertionFailedException& e) {
        EXPECT_EQ(e.GetExpression(), "handle < Materials.size()");
        // Only part of the name is compared, so the directory and the extension of the source do
        // not matter.
        EXPECT_NE(e.GetFile().find("ORVMesh"), std::string::npos) << e.GetFile();
        EXPECT_GT(e.GetLine(), 0);
    }
}

TEST(ResourceTableTest, CreateFillsOnlyTheNumberAndOneReference)
{
    // The top bit is set so that a number passed through a signed or narrower type on the way
    // would show up in the comparison below.
    const int nAnim = CreateORVBoneAnim(0x80000001u);
    const ORVBoneAnim* pAnim = GetORVBoneAnim(nAnim);
    EXPECT_EQ(pAnim->id, 0x80000001u);
    EXPECT_EQ(pAnim->refcount, 1);
    EXPECT_EQ(pAnim->firstinverse, nullptr);
    EXPECT_EQ(pAnim->unitdet, nullptr);
    // The record is deleted with nothing filled in, so the delete operation has to cope with zero
    // counts and null arrays.
    DeleteBoneAnim(nAnim);
}

TEST(ResourceTableTest, MakeMaterialCopiesThePreparedRecordWithOneReference)
{
    ORVMaterial prepared{};
    prepared.id = 0;
    prepared.refcount = 9;  // not taken over
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::memcpy(prepared.ambient, ambient, sizeof ambient);
    prepared.diffuse[2] = 0.7f;
    prepared.shininess = 12.5f;
    // All bits set must come through unchanged; it is the same pattern as the -1 that submeshes
    // below use for no texture.
    prepared.texture = 0xFFFFFFFFu;
    prepared.lightmapcount = 3;
    prepared.lightmapbase = 40;
    prepared.blend = 2;

    const int h = MakeORVMaterial(&prepared);
    const ORVMaterial* pMaterial = GetORVMaterial(h);
    // The copy has storage of its own, so a caller may prepare the record in a local variable and
    // let it go afterwards.
    EXPECT_NE(pMaterial, &prepared);
    EXPECT_EQ(pMaterial->refcount, 1);
    EXPECT_EQ(std::memcmp(pMaterial->ambient, ambient, sizeof ambient), 0);
    EXPECT_EQ(pMaterial->diffuse[2], 0.7f);
    EXPECT_EQ(pMaterial->shininess, 12.5f);
    EXPECT_EQ(pMaterial->texture, 0xFFFFFFFFu);
    EXPECT_EQ(pMaterial->lightmapcount, 3);
    EXPECT_EQ(pMaterial->lightmapbase, 40u);
    EXPECT_EQ(pMaterial->blend, 2u);
    // Number 0 is an ordinary number for the search and does not mark an empty record.
    EXPECT_EQ(FindORVMaterial(0), h);
    EXPECT_EQ(ReleaseORVMaterial(h), 0u);
}

// ---- delete operations ---------------------------------------------------------------------------

TEST(ResourceDeleteTest, TextureDropsAReferenceAndDeletesTheDriverTextureAtTheLast)
{
    RecordingOrvel orvel;
    const int h = CreateORVTexture(300);
    // The driver's name, 77, differs from the table number, 300, so the expected call shows which
    // of the two is handed to the driver.
    GetORVTexture(h)->texname = 77;
    AddRefORVTexture(h);

    DeleteORVTexture(&orvel, h);  // count 2: only a reference goes
    EXPECT_EQ(orvel.CountOf("orvDeleteTextures"), 0u);
    EXPECT_EQ(GetORVTexture(h)->refcount, 1);

    DeleteORVTexture(&orvel, h);
    // The whole list is compared, so the first, non-final delete must have left no call either.
    EXPECT_EQ(orvel.Calls(), std::vector<std::string>{"orvDeleteTextures(1, [77])"});
    EXPECT_EQ(FailedAssertion([&] { GetORVTexture(h); }), "Textures[handle] != NULL");
}

namespace {

// A material and a texture as the mesh builders give a submesh, one reference each.
void GiveMaterialAndTexture(int32_t* a_pMaterial, int32_t* a_pTexture, uint32_t a_nTexName)
{
    // All prepared materials here have number 0, yet each gets its own record, since making one
    // does not share by number.
    ORVMaterial prepared{};
    *a_pMaterial = MakeORVMaterial(&prepared);
    *a_pTexture = CreateORVTexture(a_nTexName);
    // Create leaves the driver name unset, so it is filled in here; the tests recognise it in the
    // recorded delete call.
    GetORVTexture(*a_pTexture)->texname = a_nTexName;
}

}  // namespace

TEST(ResourceDeleteTest, StaticMeshGivesBackBuffersTexturesAndMaterialsAtTheLastReference)
{
    RecordingOrvel orvel;
    // Three nodes: geometry with two submeshes (one textured and light-mapped, one without faces),
    // a node without geometry, and geometry with one untextured submesh.
    const int h = CreateORVStaticMesh(9);
    ORVStaticMesh* pMesh = GetORVStaticMesh(h);
    pMesh->nodecount = 3;
    pMesh->nodepos = Block<ORVVector3>(3);
    pMesh->meshnodes = Block<ORVMeshNode>(3);
    ORVMeshNode* nodes = pMesh->meshnodes;
    nodes[0].vertexbuffer = 11;
    nodes[0].submeshcount = 2;
    nodes[0].submeshes = Block<ORVSubMesh>(2);
    GiveMaterialAndTexture(&nodes[0].submeshes[0].material, &nodes[0].submeshes[0].texture, 501);
    nodes[0].submeshes[0].facecount = 4;
    nodes[0].submeshes[0].indexbuffer = 21;
    nodes[0].submeshes[0].lightmapfaces = Block<uint32_t>(2);
    // Copying the first submesh's material makes a new record with its own single reference. Each
    // submesh can then release its material once without affecting the others.
    nodes[0].submeshes[1].material = MakeORVMaterial(GetORVMaterial(nodes[0].submeshes[0].material));
    // -1 means no texture. The delete operation has to skip it, since passing it on would raise
    // the table's assertion.
    nodes[0].submeshes[1].texture = -1;
    nodes[0].submeshes[1].facecount = 0;
    nodes[0].submeshes[1].indexbuffer = 99;  // never made: no faces
    nodes[1].vertexbuffer = 98;              // a node without geometry holds no buffer
    nodes[2].vertexbuffer = 12;
    nodes[2].submeshcount = 1;
    nodes[2].submeshes = Block<ORVSubMesh>(1);
    nodes[2].submeshes[0].material = MakeORVMaterial(GetORVMaterial(nodes[0].submeshes[0].material));
    nodes[2].submeshes[0].texture = -1;
    nodes[2].submeshes[0].facecount = 1;
    nodes[2].submeshes[0].indexbuffer = 22;
    // Both handles are saved now because the submesh blocks they are read from are freed with the
    // mesh.
    const int nMaterial = nodes[0].submeshes[0].material;
    const int nTexture = nodes[0].submeshes[0].texture;
    // The count goes to 2, so the mesh's delete brings it down to 1 and must not reach the driver.
    AddRefORVTexture(nTexture);  // another holder of the texture

    AddRefORVStaticMesh(h);
    DeleteORVStaticMesh(&orvel, h);  // not the last reference
    EXPECT_TRUE(orvel.Calls().empty());
    EXPECT_EQ(GetORVStaticMesh(h)->refcount, 1);

    DeleteORVStaticMesh(&orvel, h);
    const std::vector<std::string> expected = {
        "orvDelVertexBuffer(11)",
        "orvDelIndexBuffer(21)",  // submesh 1 has no faces
        "orvDelVertexBuffer(12)",
        "orvDelIndexBuffer(22)",
    };
    // The order is part of the check: nodes in ascending order, and in each node the vertex buffer
    // before the index buffers.
    EXPECT_EQ(orvel.Calls(), expected);  // the shared texture is not deleted from the driver
    EXPECT_EQ(FailedAssertion([&] { GetORVStaticMesh(h); }), "Meshes[handle] != NULL");
    EXPECT_EQ(FailedAssertion([&] { GetORVMaterial(nMaterial); }), "Materials[handle] != NULL");
    EXPECT_EQ(GetORVTexture(nTexture)->refcount, 1);
    DeleteORVTexture(&orvel, nTexture);
    EXPECT_EQ(orvel.CallsOf("orvDeleteTextures"), std::vector<std::string>{"orvDeleteTextures(1, [501])"});
}

TEST(ResourceDeleteTest, SkinnedMeshGivesBackItsArraysAndSubmeshesAtTheLastReference)
{
    RecordingOrvel orvel;
    const int h = CreateORVPhyMesh(5);
    ORVPhyMesh* pMesh = GetORVPhyMesh(h);
    pMesh->vertexcount = 3;
    pMesh->vertices = Block<ORVPhyVertex>(3);
    pMesh->bone1 = Block<uint16_t>(3);
    pMesh->bone2 = Block<uint16_t>(3);
    pMesh->weight1 = Block<float>(3);
    pMesh->weight2 = Block<float>(3);
    pMesh->bonecount = 2;
    pMesh->boneoffsets = Block<ORVVector3>(2);
    pMesh->submeshcount = 2;
    pMesh->submeshes = Block<ORVPhySubMesh>(2);
    GiveMaterialAndTexture(&pMesh->submeshes[0].material, &pMesh->submeshes[0].texture, 601);
    pMesh->submeshes[0].facecount = 1;
    // Three indices for each face: 3 for the single face here and 6 for the two faces of the next
    // submesh.
    pMesh->submeshes[0].indexdata = Block<uint16_t>(3);
    pMesh->submeshes[0].indexbuffer = 31;
    pMesh->submeshes[1].material = MakeORVMaterial(GetORVMaterial(pMesh->submeshes[0].material));
    pMesh->submeshes[1].texture = -1;
    pMesh->submeshes[1].facecount = 2;
    pMesh->submeshes[1].indexdata = Block<uint16_t>(6);
    pMesh->submeshes[1].indexbuffer = 32;
    pMesh->submeshes[1].lightmapfaces = Block<uint32_t>(1);

    // Everything the record holds is freed (the leak checker would see what is not).
    DeletePhyMesh(&orvel, h);
    // The submeshes are handled in order, texture before index buffer. Submesh 1 has no texture
    // and adds only its buffer, and no vertex buffer call is expected for this kind.
    const std::vector<std::string> expected = {"orvDeleteTextures(1, [601])", "orvDelIndexBuffer(31)",
                                               "orvDelIndexBuffer(32)"};
    EXPECT_EQ(orvel.Calls(), expected);
    EXPECT_EQ(FailedAssertion([&] { GetORVPhyMesh(h); }), "PhyMeshes[handle] != NULL");
}

TEST(ResourceDeleteTest, BoneAnimationGivesBackKeysBonesAndOptionalArraysAtTheLastReference)
{
    // The second pass fills the optional arrays; the first leaves them null, which the delete
    // operation must accept.
    for (bool bOptional : {false, true}) {
        SCOPED_TRACE(bOptional ? "with first inverses" : "without first inverses");
        const int h = CreateORVBoneAnim(8);
        ORVBoneAnim* pAnim = GetORVBoneAnim(h);
        pAnim->bonecount = 2;
        pAnim->samplecount = 1;
        // A block of pointers to further blocks, so both levels have to be given back, the inner
        // ones first.
        pAnim->keys = Block<ORVMatrix*>(2);
        pAnim->keys[0] = Block<ORVMatrix>(2);
        pAnim->keys[1] = Block<ORVMatrix>(2);
        pAnim->bones = Block<ORVBone>(2);
        // Only the first bone gets children. The second keeps a count of 0 and a null pointer, so
        // both cases occur in one deletion.
        pAnim->bones[0].childcount = 1;
        pAnim->bones[0].children = Block<uint32_t>(1);
        if (bOptional) {
            pAnim->firstinverse = Block<ORVMatrix>(2);
            pAnim->unitdet = Block<int32_t>(2);
        }
        AddRefORVBoneAnim(h);
        DeleteBoneAnim(h);
        // With two references the first delete may only lower the count, and the record must still
        // be readable.
        EXPECT_EQ(GetORVBoneAnim(h)->refcount, 1);
        DeleteBoneAnim(h);
        EXPECT_EQ(FailedAssertion([&] { GetORVBoneAnim(h); }), "BoneAnims[handle] != NULL");
    }
}
