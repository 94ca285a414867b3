// The morph block of a model file: sets read, copied whole, vertex indices checked.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Morph.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

// Feeds morph blocks built by the model writer through a real file into the morph reader and
// checks the sets that come back. Read leaves its result in the fixture's pointer and count, which
// TearDown frees, so a test frees only the copies it makes itself. A refused block must leave that
// pointer null.
class Obs3MorphTest : public FileLayerTest {
protected:
    void Read(const std::vector<uint8_t>& a_Bytes, uint32_t a_nVertices)
    {
        WriteLoose(Work(), "morph.bin", a_Bytes);
        CFILE* pFile = Cfopen("morph.bin", "rb");
        try {
            QXGidReader in(pFile, "Model File Error");
            QXReadObs3Morphs(in, a_nVertices, m_pSets, m_nSets);
        } catch (...) {
            // The reader lives inside the try block, so it is destroyed before the file is closed
            // on either path; rethrowing lets the test see the refusal.
            Cfclose(pFile);
            throw;
        }
        Cfclose(pFile);
    }
    void TearDown() override
    {
        QXFreeObs3Morphs(m_pSets, m_nSets);
        FileLayerTest::TearDown();
    }

    OBS_VERTEX_ANIM_SET* m_pSets = nullptr;
    int32_t m_nSets = 0;
};

std::vector<datagen::ModelMorph> TwoSets()
{
    // The highest index is 3, so 4 vertices is the smallest mesh that accepts these sets. The
    // second set covers the empty case.
    return {{5, {3, 0}, {{1, 2, 3}, {4, 5, 6}}}, {9, {}, {}}};
}

TEST_F(Obs3MorphTest, SetsAreReadAndCopiedWhole)
{
    Read(datagen::WriteModelMorphs(TwoSets()), 4);
    ASSERT_EQ(m_nSets, 2);
    EXPECT_EQ(m_pSets[0].key, 5);
    ASSERT_EQ(m_pSets[0].count, 2);
    EXPECT_EQ(m_pSets[0].pIndex[0], 3);
    EXPECT_EQ(m_pSets[0].pIndex[1], 0);
    EXPECT_FLOAT_EQ(m_pSets[0].pVertex[1].y, 5.0f);
    EXPECT_EQ(m_pSets[1].key, 9);
    EXPECT_EQ(m_pSets[1].count, 0);

    // The copy needs its own arrays, because it and the original are freed separately.
    OBS_VERTEX_ANIM_SET* pCopy = QXCopyObs3Morphs(m_pSets, m_nSets);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy[0].pIndex, m_pSets[0].pIndex);
    EXPECT_NE(pCopy[0].pVertex, m_pSets[0].pVertex);
    EXPECT_EQ(pCopy[0].pIndex[0], 3);
    EXPECT_FLOAT_EQ(pCopy[0].pVertex[0].z, 3.0f);
    EXPECT_EQ(pCopy[1].key, 9);
    QXFreeObs3Morphs(pCopy, m_nSets);
}

TEST_F(Obs3MorphTest, IndexOutsideTheMeshAndShortBlocksAreRefused)
{
    // Vertex 3 is outside a mesh of 3 vertices.
    EXPECT_FALSE(SystemErrorMessages([&] { Read(datagen::WriteModelMorphs(TwoSets()), 3); }).empty());
    EXPECT_EQ(m_pSets, nullptr);
    std::vector<uint8_t> shortBlock = datagen::WriteModelMorphs(TwoSets());
    // With 4 vertices the whole block is accepted, so only the missing 10 bytes can cause this
    // refusal.
    shortBlock.resize(shortBlock.size() - 10);
    EXPECT_FALSE(SystemErrorMessages([&] { Read(shortBlock, 4); }).empty());
    EXPECT_EQ(m_pSets, nullptr);
}

}  // namespace
