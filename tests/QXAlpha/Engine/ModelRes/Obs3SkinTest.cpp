// The skinned body of a model file: read with its materials and textures, links checked.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Skin.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

// Writes generated skinned models to a file, reads the body back through the object manager's
// resources and compares it with the source model. The mesh that Read returns belongs to the test,
// which hands it to QXFreeObs3Skin; a refused body throws out of Read, so there is no mesh to
// free.
class Obs3SkinTest : public ModelResTest {
protected:
    // The body of a whole skinned model file, read after its kind word.
    ORVPhyMesh* Read(const datagen::ModelFile& a_File)
    {
        WriteLoose(Work(), "skin.bin", datagen::WriteModel(a_File));
        CFILE* pFile = Cfopen("skin.bin", "rb");
        ORVPhyMesh* pMesh = nullptr;
        try {
            QXGidReader in(pFile, "Model File Error");
            // Moves past the leading word, because the skin reader expects to start at the body
            // itself.
            in.Int();
            pMesh = QXReadObs3Skin(in, g_pOM->GetObs3Resources());
        } catch (...) {
            Cfclose(pFile);
            throw;
        }
        Cfclose(pFile);
        return pMesh;
    }
};

TEST_F(Obs3SkinTest, BodyIsReadWithItsLinksSubmeshesAndOffsets)
{
    datagen::ModelFile file = datagen::HumanoidModel({100}, 7, -1);
    // Only vertex 9 gets a second bone, with unequal weights so that swapped links or weights
    // would show. Vertex 8 stays as generated and must read back 0xFFFF as its second bone.
    file.Skin.Bone2[9] = 3;
    file.Skin.Weight1[9] = 0.25f;
    file.Skin.Weight2[9] = 0.75f;
    file.Skin.nStored1 = 55;
    ORVPhyMesh* pMesh = Read(file);
    ASSERT_EQ(pMesh->vertexcount, 40u);
    EXPECT_EQ(pMesh->vertexformat, 274u);
    EXPECT_EQ(pMesh->firstmaterial, 55);
    EXPECT_FLOAT_EQ(pMesh->vertices[9].position[1], file.Skin.Vertices[9].y);
    EXPECT_FLOAT_EQ(pMesh->vertices[9].u, file.Skin.Vertices[9].u);
    EXPECT_EQ(pMesh->bone1[9], 1);
    EXPECT_EQ(pMesh->bone2[9], 3);
    EXPECT_EQ(pMesh->bone2[8], 0xFFFF);
    EXPECT_FLOAT_EQ(pMesh->weight1[9], 0.25f);
    EXPECT_FLOAT_EQ(pMesh->weight2[9], 0.75f);
    ASSERT_EQ(pMesh->submeshcount, 1u);
    EXPECT_EQ(pMesh->submeshes[0].facecount, 60u);
    // The last corner of the last of 60 triangles: 59 * 3 + 2 = 179, the final index in the source
    // list.
    EXPECT_EQ(pMesh->submeshes[0].indexdata[59 * 3 + 2], file.Skin.SubMeshes[0].Indices[179]);
    EXPECT_EQ(pMesh->submeshes[0].texture, -1);
    EXPECT_EQ(pMesh->submeshes[0].indexbuffer, static_cast<uint32_t>(-1));
    EXPECT_FLOAT_EQ(GetORVMaterial(pMesh->submeshes[0].material)->diffuse[0], 1.0f);
    ASSERT_EQ(pMesh->bonecount, 5);
    EXPECT_FLOAT_EQ(pMesh->boneoffsets[3].x, -6.0f);
    QXFreeObs3Skin(pMesh);
}

TEST_F(Obs3SkinTest, NamedTextureIsLoadedAndGivenBackWithTheBody)
{
    // The file must exist before the model is read, since reading the body loads texture 21 from
    // it. The live count then goes from 1 to 0 when the body is freed.
    WriteLoose(Work(), "Txrs/0021.txr", datagen::WriteTxr(0, datagen::WriteBmp(datagen::PatternPicture(8, 8, 24))));
    ORVPhyMesh* pMesh = Read(datagen::HumanoidModel({100}, 7, 21));
    EXPECT_NE(pMesh->submeshes[0].texture, -1);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    QXFreeObs3Skin(pMesh);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(Obs3SkinTest, LinksAndTrianglesOutsideTheBodyAreRefused)
{
    struct Case {
        const char* szWhat;
        void (*Spoil)(datagen::ModelFile&);
    };
    // The same generated model has 40 vertices and 5 bones in the first test, so index 40 and bone
    // 5 are the first values out of range.
    const Case cases[] = {
        {"triangle past the vertices", [](datagen::ModelFile& f) { f.Skin.SubMeshes[0].Indices[4] = 40; }},
        {"first link past the bones", [](datagen::ModelFile& f) { f.Skin.Bone1[3] = 5; }},
        {"second link past the bones", [](datagen::ModelFile& f) { f.Skin.Bone2[3] = 7; }},
        {"vertex count past the file", [](datagen::ModelFile& f) { f.Skin.Vertices.resize(2000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // A fresh model for each case keeps one case's damage from causing the next one's refusal.
        datagen::ModelFile file = datagen::HumanoidModel({100}, 7, -1);
        c.Spoil(file);
        EXPECT_FALSE(SystemErrorMessages([&] { Read(file); }).empty());
    }
}

}  // namespace
