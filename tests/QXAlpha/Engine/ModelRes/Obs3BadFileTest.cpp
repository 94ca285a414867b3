// Damaged model files: refused with the file's name, and nothing of them left behind.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Engine/ModelRes/AnyAniHook.h"
#include "tests/QXAlpha/Engine/ModelRes/ModelResTestSupport.h"

namespace {

constexpr int32_t kAnim = 7;

// A skinned model with each optional block present: one spring, a box and a morph set. The morph
// set moves vertex 39, the last of the body's 40, so that index 40 is the first bad one.
datagen::ModelFile Figure()
{
    datagen::ModelFile file = datagen::HumanoidModel({100, 101}, kAnim, -1);
    datagen::ModelDynamics spring;
    spring.Vertices = {{}};
    spring.Indices = {{0, 3}};
    spring.Params = {0, 0, 0};
    file.Dynamics = {spring};
    file.bBox = true;
    file.bMorph = true;
    file.Morphs = {{3, {1, 39}, {{1, 2, 3}, {4, 5, 6}}}};
    return file;
}

// A static model with a second, empty node. Node vectors are stored one per node, so the node and
// its vector have to be added together.
datagen::ModelFile Box()
{
    datagen::ModelFile file = datagen::BoxModel(2.0f, -1);
    file.Nodes.push_back(datagen::ModelNode{});
    file.NodeVectors.push_back({0, 0, 0});
    datagen::ModelAct act;
    act.Keys = {{kAnim, 1}, {kAnim, 2}};
    file.Acts = {act};
    return file;
}

// Writes the value low byte first over four bytes that must already exist; the size of the file
// does not change.
void PutU32At(std::vector<uint8_t>& a_Bytes, size_t a_nAt, uint32_t a_nValue)
{
    for (int i = 0; i < 4; ++i)
        a_Bytes[a_nAt + i] = static_cast<uint8_t>(a_nValue >> (8 * i));
}

// Where the first node's vertex header of Box() starts: kind, node count, one node vector per
// node, the node's submesh count.
constexpr size_t kBoxNodeHead = 4 + 4 + 2 * 12 + 4;

// One damaged file. Make builds the bytes when the test asks for them, and szWhat names the case
// in a failure.
struct BadModel {
    const char* szWhat;
    std::function<std::vector<uint8_t>()> Make;
};

const BadModel kBadModels[] = {
    {"stride other than the format's vertex size",
     [] {
         datagen::ModelFile file = Box();
         file.Nodes[0].nStride = 28;
         // The data shrinks along with the stride, 8 vertices of 28 bytes, so the file stays
         // consistent in length and only the mismatch with the format is left to refuse.
         file.Nodes[0].VertexData.resize(8 * 28);
         return datagen::WriteModel(file);
     }},
    {"format the renderer does not know",
     [] {
         datagen::ModelFile file = Box();
         file.Nodes[0].nFormat = 274 | 0x4;
         return datagen::WriteModel(file);
     }},
    {"triangle naming a vertex past its node",
     [] {
         datagen::ModelFile file = Box();
         // The box has vertices 0 to 7, so 8 is the first index outside.
         file.Nodes[0].SubMeshes[0].Indices[4] = 8;
         return datagen::WriteModel(file);
     }},
    {"node count past the file",
     [] {
         std::vector<uint8_t> b = datagen::WriteModel(Box());
         PutU32At(b, 4, 0x10000000);
         return b;
     }},
    {"vertex count past the file",
     [] {
         std::vector<uint8_t> b = datagen::WriteModel(Box());
         // With 32 bytes a vertex this count makes 2 to the power of 32 bytes, a product that
         // wraps to 0 in 32 bits and would then pass a plain size check.
         PutU32At(b, kBoxNodeHead, 0x08000000);
         return b;
     }},
    {"file cut inside the act block",
     [] {
         std::vector<uint8_t> b = datagen::WriteModel(Box());
         b.resize(b.size() - 4 - 8 * 12 - 4);  // the box, its flag and the event count
         return b;
     }},
    {"dynamics taking over a submesh the body lacks",
     [] {
         datagen::ModelFile file = Figure();
         // The figure's only submesh is number 0.
         file.Dynamics[0].nSubMesh = 1;
         return datagen::WriteModel(file);
     }},
    {"dynamics vertex count past the file",
     [] {
         const datagen::ModelFile file = Figure();
         std::vector<uint8_t> b = datagen::WriteModel(file);
         // Behind the dynamics block: the tag, the acts, the box with its flag, the morph block.
         const size_t nTail = 16 + datagen::WriteModelActs(file.Acts).size() + 4 + 8 * 12 +
                              datagen::WriteModelMorphs(file.Morphs).size();
         datagen::ModelFile bare = file;
         bare.Dynamics.clear();
         // Without dynamics the block is just its count word, which sits directly before the tail.
         // Taking the tail and 4 bytes off the bare file's size therefore gives the offset of that
         // word, which is the same in the full file.
         const size_t nCount = datagen::WriteModel(bare).size() - nTail - 4;
         PutU32At(b, nCount + 4 + 4, 0x01000000);  // behind the count and the kind
         return b;
     }},
    {"morph set moving a vertex outside the body",
     [] {
         datagen::ModelFile file = Figure();
         file.Morphs[0].Indices[1] = 40;
         return datagen::WriteModel(file);
     }},
    {"file cut inside the box",
     [] {
         std::vector<uint8_t> b = datagen::WriteModel(Box());
         // The box is the last 96 bytes of this file, so the cut falls inside it.
         b.resize(b.size() - 20);
         return b;
     }},
};

class Obs3BadFileTest : public ModelResTest {
protected:
    void SetUp() override
    {
        ModelResTest::SetUp();
        // Five bones serve the figure's body, and two samples cover the samples 1 and 2 that the
        // keys of Box() name.
        WriteAni(kAnim, FlatAni(5, 2));
    }
    // A refused file must have undone each step it got through: the model slot, the animation
    // references and the renderer buffers.
    void ExpectNothingLeft()
    {
        EXPECT_EQ(g_pOM->ObjSlotObs3()->GetUsedCount(), 0u);
        EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
    }
};

TEST_F(Obs3BadFileTest, MalformedFilesAreRefusedAndLeaveNothing)
{
    for (const BadModel& bad : kBadModels) {
        SCOPED_TRACE(bad.szWhat);
        // Each case reuses number 1, so a slot left over from one case would answer the next load
        // in place of the new file.
        WriteModelBytes(1, bad.Make());
        const std::vector<std::string> messages = SystemErrorMessages([&] { (void)g_pOM->CreateObs3Obj(1, 0); });
        // An assertion that stops the test, because the next line reads the first message.
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages[0].find("3dOBS"), std::string::npos) << messages[0];
        ExpectNothingLeft();
    }
    // The same number reads again once the file is good.
    WriteModel(1, Box());
    QXObs3Obj* pObj = g_pOM->CreateObs3Obj(1, 0);
    EXPECT_EQ(pObj->pStaticMesh->nodecount, 2u);
    g_pOM->ReleaseObs3Obj(pObj);
    ExpectNothingLeft();
}

TEST_F(Obs3BadFileTest, DamagedFilesReadOrAreRefusedWithoutHarm)
{
    // Bytes of good files changed at random (the same every run). Any animation number opens the
    // stand-in, so that a changed number reaches the checks behind it.
    WriteLoose(Work(), "Stand/any.ani", datagen::WriteAni(FlatAni(5, 2)));
    AnyAniHook hook("Stand\\any.ani");
    const std::vector<uint8_t> goods[] = {datagen::WriteModel(Figure()), datagen::WriteModel(Box())};
    // The generator's sequence for a given seed is fixed by the C++ standard, so a failing run
    // number can be repeated.
    std::mt19937 random(33);
    int nRefused = 0;
    constexpr int kRuns = 300;
    for (int n = 0; n < kRuns; ++n) {
        std::vector<uint8_t> bytes = goods[n % 2];
        // One value in eight is 0xff, which makes counts huge or negative; the others are 0 to 5,
        // small enough to pass as plausible counts, kinds and indices and get deeper into the
        // reader.
        for (int k = 0; k < 3; ++k)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random() % 8 == 0 ? 0xff : random() % 6);
        // Every seventh run is also cut, to a length from 0 up to one byte less than the whole.
        if (n % 7 == 0)
            bytes.resize(random() % bytes.size());
        WriteModelBytes(1, bytes);
        try {
            QXObs3Obj* pObj = g_pOM->CreateObs3Obj(1, 0);
            // The second call takes the copying path, so a damaged record that was accepted must
            // also survive being copied.
            QXObs3Obj* pCopy = g_pOM->CreateObs3Obj(1, 0);
            g_pOM->ReleaseObs3Obj(pCopy);
            g_pOM->ReleaseObs3Obj(pObj);
        } catch (const SystemError&) {
            ++nRefused;
        }
        ExpectNothingLeft();
        if (HasFailure())
            break;
    }
    // Both outcomes have to occur. If no run or every run were refused, the changes would be
    // exercising only one of the two paths.
    EXPECT_GT(nRefused, 0);
    EXPECT_LT(nRefused, kRuns);
}

}  // namespace
