// The renderer interface: what a plain ORVEL answers, and its slot order.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

#include "orvel/Renderer/ORVEL.h"

namespace {

// The slot of a virtual operation, read from its member pointer as the Itanium C++ ABI lays it out:
// one plus the byte offset into the virtual table, where the destructor (slot 0) takes two entries.
template <class MemberFunction>
int SlotOf(MemberFunction a_pFunction)
{
    // Under this ABI a member pointer is two words, the function word and the adjustment of this.
    // A build with another layout stops here instead of reading nonsense.
    static_assert(sizeof a_pFunction == 2 * sizeof(ptrdiff_t));
    ptrdiff_t raw[2];
    // Copying the bytes avoids a cast between unrelated pointer types, which the language does not
    // allow here.
    std::memcpy(raw, &a_pFunction, sizeof raw);
    if ((raw[0] & 1) == 0)
        return -1;  // not virtual
    // With 8-byte pointers GetClassNameA follows the two destructor entries at offset 16, so its
    // word is 17: (17 - 1) / 8 = 2, and less one for the second destructor entry this gives slot
    // 1. The same sum takes IsKindOf from 33 to slot 3.
    return static_cast<int>((raw[0] - 1) / static_cast<ptrdiff_t>(sizeof(void*))) - 1;
}

struct NamedSlot {
    // The slot the interface promises; nSlotOfMember is the one the compiler really assigned.
    // Keeping both in a row lets one loop compare them and name the operation on failure.
    int nSlot;
    const char* szName;
    int nSlotOfMember;
};

// The name is written once and used both as text and as member pointer, so the two cannot drift
// apart. An operation that no longer exists fails to compile, and a plain name works only where it
// denotes a single function.
#define SLOT(n, name)                  \
    NamedSlot                          \
    {                                  \
        n, #name, SlotOf(&ORVEL::name) \
    }

}  // namespace

TEST(ORVELTest, PlainObjectAnswersItsClassAndDoesNothing)
{
    ORVEL orvel;
    EXPECT_STREQ(orvel.GetClassNameA(), "ORVEL");
    EXPECT_EQ(orvel.GetBaseClass(), &TObject::ClassInfo);
    EXPECT_EQ(orvel.GetClass(), &ORVEL::ClassInfo);
    // The base link in the class record and the answer of GetBaseClass have to agree, because
    // IsKindOf is expected to accept the base class as well as the class itself.
    EXPECT_EQ(ORVEL::ClassInfo.m_pBase, &TObject::ClassInfo);
    EXPECT_TRUE(orvel.IsKindOf(&TObject::ClassInfo));
    EXPECT_TRUE(orvel.IsKindOf(&ORVEL::ClassInfo));

    // From here on the neutral answers are checked: zero, false or null, according to the return
    // type. A driver that leaves an operation alone inherits them, so a change here changes what
    // callers see from such drivers.
    EXPECT_EQ(orvel.UpdateFrame(), 0);
    EXPECT_EQ(orvel.orvGetError(), 0u);
    EXPECT_EQ(orvel.orvGenVertexBuffer(4, ORVFVF_XYZ | ORVFVF_TEX1), 0u);
    EXPECT_EQ(orvel.orvGenIndexBuffer(6, GL_UNSIGNED_SHORT), 0u);
    EXPECT_EQ(orvel.orvLockVertexBuffer(1, 0, 4), nullptr);
    EXPECT_EQ(orvel.orvIsEnabled(GL_FOG), 0);
    EXPECT_EQ(orvel.orvGenLists(1), 0u);
    EXPECT_EQ(orvel.orvRenderMode(GL_RENDER), 0);
    EXPECT_EQ(orvel.orvBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, nullptr), 0);
    EXPECT_EQ(orvel.BackOut(0, 0, "%d", 1), 0);
    EXPECT_EQ(orvel.GetOrvelDesc(), nullptr);
    EXPECT_FALSE(orvel.CheckTextureFormat(GL_RGBA8));
    EXPECT_EQ(orvel.GetSuitableTextureSize(100, 50), 0u);
    EXPECT_EQ(orvel.GetInternalCapsCnt(), 0u);
    EXPECT_EQ(orvel.GetInternalCapsName(0), nullptr);

    // Queries with out parameters leave them alone.
    float matrix[16];
    // 7 and, below, 99 are marks that no sensible default would write; zeros could not show
    // whether an operation had cleared the output.
    std::fill(std::begin(matrix), std::end(matrix), 7.0f);
    orvel.orvGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    ORVuint names[2] = {99, 99};
    orvel.orvGenTextures(2, names);
    for (float f : matrix)
        EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(names[0], 99u);
    EXPECT_EQ(names[1], 99u);
}

TEST(ORVELTest, SlotNamesFollowTheFixedOrder)
{
    const char* const leading[] = {"~ORVEL", "GetClassNameA", "GetBaseClass", "IsKindOf", "GetClass", "UpdateFrame"};
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(g_ORVELSlotNames[i], leading[i]) << i;

    // 6 to 341: the renderer calls, each "orv" plus a name, in strictly ascending byte order.
    for (int i = 6; i <= 341; ++i) {
        EXPECT_EQ(std::strncmp(g_ORVELSlotNames[i], "orv", 3), 0) << g_ORVELSlotNames[i];
        // The first name has no predecessor in the range: slot 5 is UpdateFrame, which belongs to
        // the leading group.
        if (i > 6) {
            EXPECT_LT(std::strcmp(g_ORVELSlotNames[i - 1], g_ORVELSlotNames[i]), 0) << i;
        }
    }

    // These names are not sorted; their position is the contract. Entry 0 is slot 342, and the
    // last of the 34 is slot 375.
    const char* const extensions[] = {"orvGenVertexBuffer",
                                      "orvDelVertexBuffer",
                                      "orvLockVertexBuffer",
                                      "orvUnlockVertexBuffer",
                                      "orvGenIndexBuffer",
                                      "orvDelIndexBuffer",
                                      "orvLockIndexBuffer",
                                      "orvUnlockIndexBuffer",
                                      "orvDrawVertexBuffer",
                                      "orvDrawIndexedVertexBuffer",
                                      "orvPerspective",
                                      "orvLookAt",
                                      "orvBuild2DMipmaps",
                                      "PrimaryOut",
                                      "BackOut",
                                      "D3dMakeDummyTexture",
                                      "D3dCopyToTexture",
                                      "D3dSetTexture",
                                      "ReleaseAll",
                                      "GetOrvelDesc",
                                      "GetHWDrvDesc",
                                      "GetHWDrvVersion",
                                      "GetOrvelCaps",
                                      "GetInternalCapsCnt",
                                      "GetInternalCaps",
                                      "GetInternalCapsEnabled",
                                      "GetInternalCapsName",
                                      "EnableInternalCaps",
                                      "orvSelectTextureUnit",
                                      "CheckTextureFormat",
                                      "GetSuitableTextureSize",
                                      "orvColorTableEXT",
                                      "orvColorSubTableEXT",
                                      "orvGetColorTableEXT"};
    // Ties the list to the slot count at compile time: 34 names after 342 slots make 376. An added
    // slot stops the build until it is listed here, and the loop below cannot run past the array.
    static_assert(std::size(extensions) == ORVEL_SLOT_COUNT - 342);
    for (int i = 342; i < ORVEL_SLOT_COUNT; ++i)
        EXPECT_STREQ(g_ORVELSlotNames[i], extensions[i - 342]) << i;

    // A set drops repeated names, so equal sizes prove that the whole table is free of duplicates,
    // including the unsorted groups that the order check does not cover.
    std::set<std::string> names(g_ORVELSlotNames, g_ORVELSlotNames + ORVEL_SLOT_COUNT);
    EXPECT_EQ(names.size(), static_cast<size_t>(ORVEL_SLOT_COUNT));
    // OpenGL 1.1 less two commands, plus the renderer's own push and pop.
    EXPECT_EQ(names.count("orvGetString"), 0u);
    EXPECT_EQ(names.count("orvMultMatrixd"), 0u);
    EXPECT_EQ(names.count("orvPushMatrixC"), 1u);
    EXPECT_EQ(names.count("orvPopMatrixC"), 1u);
}

// The name table and the virtual table are independent of each other, so each row checks both.
// Inserting or moving a virtual operation in the class shifts the slots after it, even if the
// names stay the same. Drivers built separately call by position, so such a shift would make them
// run the wrong operation.
TEST(ORVELTest, NamedSlotsHoldTheirOperations)
{
    // Slots that drivers and callers name, taken from the declarations themselves.
    const NamedSlot slots[] = {
        SLOT(1, GetClassNameA),
        SLOT(2, GetBaseClass),
        SLOT(4, GetClass),
        SLOT(5, UpdateFrame),
        SLOT(6, orvAccum),
        SLOT(7, orvAlphaFunc),
        SLOT(10, orvBegin),
        SLOT(11, orvBindTexture),
        SLOT(13, orvBlendFunc),
        SLOT(14, orvCallList),
        SLOT(16, orvClear),
        SLOT(18, orvClearColor),
        SLOT(19, orvClearDepth),
        SLOT(23, orvColor3b),
        SLOT(24, orvColor3bv),
        SLOT(25, orvColor3d),
        SLOT(27, orvColor3f),
        SLOT(28, orvColor3fv),
        SLOT(43, orvColor4f),
        SLOT(44, orvColor4fv),
        SLOT(49, orvColor4ub),
        SLOT(50, orvColor4ubv),
        SLOT(56, orvColorMaterial),
        SLOT(63, orvCullFace),
        SLOT(65, orvDeleteTextures),
        SLOT(66, orvDepthFunc),
        SLOT(67, orvDepthMask),
        SLOT(69, orvDisable),
        SLOT(71, orvDrawArrays),
        SLOT(78, orvEnable),
        SLOT(80, orvEnd),
        SLOT(81, orvEndList),
        SLOT(97, orvFogf),
        SLOT(98, orvFogfv),
        SLOT(99, orvFogi),
        SLOT(101, orvFrontFace),
        SLOT(102, orvFrustum),
        SLOT(103, orvGenLists),
        SLOT(104, orvGenTextures),
        SLOT(105, orvGetBooleanv),
        SLOT(109, orvGetFloatv),
        SLOT(133, orvHint),
        SLOT(147, orvInterleavedArrays),
        SLOT(152, orvLightModelfv),
        SLOT(155, orvLightf),
        SLOT(156, orvLightfv),
        SLOT(162, orvLoadIdentity),
        SLOT(164, orvLoadMatrixf),
        SLOT(176, orvMaterialfv),
        SLOT(179, orvMatrixMode),
        SLOT(180, orvMultMatrixf),
        SLOT(181, orvNewList),
        SLOT(186, orvNormal3f),
        SLOT(187, orvNormal3fv),
        SLOT(199, orvPixelStorei),
        SLOT(204, orvPolygonMode),
        SLOT(209, orvPopMatrix),
        SLOT(210, orvPopMatrixC),
        SLOT(215, orvPushMatrix),
        SLOT(216, orvPushMatrixC),
        SLOT(229, orvRasterPos3fv),
        SLOT(254, orvRotatef),
        SLOT(256, orvScalef),
        SLOT(259, orvShadeModel),
        SLOT(262, orvStencilOp),
        SLOT(263, orvTexCoord1d),
        SLOT(264, orvTexCoord1dv),
        SLOT(265, orvTexCoord1f),
        SLOT(271, orvTexCoord2d),
        SLOT(273, orvTexCoord2f),
        SLOT(274, orvTexCoord2fv),
        SLOT(296, orvTexEnvf),
        SLOT(298, orvTexEnvi),
        SLOT(303, orvTexGenfv),
        SLOT(304, orvTexGeni),
        SLOT(306, orvTexImage1D),
        SLOT(307, orvTexImage2D),
        SLOT(310, orvTexParameteri),
        SLOT(313, orvTexSubImage2D),
        SLOT(315, orvTranslatef),
        SLOT(326, orvVertex3f),
        SLOT(327, orvVertex3fv),
        SLOT(335, orvVertex4fv),
        SLOT(341, orvViewport),
        SLOT(342, orvGenVertexBuffer),
        SLOT(351, orvDrawIndexedVertexBuffer),
        SLOT(352, orvPerspective),
        SLOT(353, orvLookAt),
        SLOT(354, orvBuild2DMipmaps),
        SLOT(355, PrimaryOut),
        SLOT(356, BackOut),
        SLOT(360, ReleaseAll),
        SLOT(361, GetOrvelDesc),
        SLOT(369, EnableInternalCaps),
        SLOT(370, orvSelectTextureUnit),
        SLOT(371, CheckTextureFormat),
        SLOT(372, GetSuitableTextureSize),
        SLOT(375, orvGetColorTableEXT),
    };
    for (const NamedSlot& slot : slots) {
        EXPECT_STREQ(g_ORVELSlotNames[slot.nSlot], slot.szName);
        // A result of -1 here means that the operation is no longer virtual.
        EXPECT_EQ(slot.nSlotOfMember, slot.nSlot) << slot.szName;
    }
    // Checked apart from the table because the cast picks the const signature explicitly, which
    // the macro's plain member name cannot do. It fills the gap at slot 3 between GetBaseClass and
    // GetClass.
    EXPECT_EQ(SlotOf(static_cast<bool (ORVEL::*)(const TClassInfo*) const>(&ORVEL::IsKindOf)), 3);
}
