// The demo's figures as a player sees them, posed by their animation the way the game poses a
// skinned model (each bone's key turned about its parent, its translation the mesh's bone offset,
// the first bone's its own): one connected body from the floor up, in several colours, facing -Y,
// whose strides put one foot and then the other forward, standing as its own mirror image; each
// party character in a hair and a top of its own, the long hair falling past the eyes and the
// short stopping above them; the enemies unlike the party's members.
#include "tools/datagen/lib/Demo/DemoFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"

namespace {

using datagen::AniMatrix;

AniMatrix Multiply(const AniMatrix& a, const AniMatrix& b)
{
    AniMatrix m{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                m[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return m;
}

struct Box {
    std::array<float, 3> Min{1e9f, 1e9f, 1e9f};
    std::array<float, 3> Max{-1e9f, -1e9f, -1e9f};
};

// Each block of a figure (24 vertices, one bone) posed in a sample of the animation.
std::vector<Box> PosedBlocks(const datagen::ModelFile& a_Model, const datagen::AniFile& a_Anim, uint32_t a_nSample)
{
    std::vector<AniMatrix> absolute(a_Anim.Bones.size());
    for (size_t b = 0; b < a_Anim.Bones.size(); ++b) {
        AniMatrix own = a_Anim.Bones[b].Poses[a_nSample];
        if (b != 0)
            for (int i = 0; i < 3; ++i)
                own[12 + i] = a_Model.Skin.BoneOffsets[b][i];
        absolute[b] = b == 0 ? own : Multiply(absolute[a_Anim.Bones[b].nParent], own);
    }
    std::vector<Box> blocks(a_Model.Skin.Vertices.size() / 24);
    for (size_t v = 0; v < a_Model.Skin.Vertices.size(); ++v) {
        const datagen::ModelVertex& p = a_Model.Skin.Vertices[v];
        const AniMatrix& m = absolute[a_Model.Skin.Bone1[v]];
        Box& box = blocks[v / 24];
        for (int r = 0; r < 3; ++r) {
            const float q = m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r];
            box.Min[r] = std::min(box.Min[r], q);
            box.Max[r] = std::max(box.Max[r], q);
        }
    }
    return blocks;
}

bool Touch(const Box& a, const Box& b)
{
    for (int i = 0; i < 3; ++i)
        if (a.Max[i] < b.Min[i] - 0.01f || b.Max[i] < a.Min[i] - 0.01f)
            return false;
    return true;
}

// How many blocks are reached from the first through blocks that touch.
size_t Connected(const std::vector<Box>& a_Blocks)
{
    std::set<size_t> reached = {0};
    std::vector<size_t> todo = {0};
    while (!todo.empty()) {
        const size_t n = todo.back();
        todo.pop_back();
        for (size_t m = 0; m < a_Blocks.size(); ++m)
            if (reached.count(m) == 0 && Touch(a_Blocks[n], a_Blocks[m])) {
                reached.insert(m);
                todo.push_back(m);
            }
    }
    return reached.size();
}

// The lowest point of a bone's blocks, posed.
std::array<float, 3> Foot(const datagen::ModelFile& a_Model, const std::vector<Box>& a_Blocks, uint16_t a_nBone)
{
    std::array<float, 3> foot{0, 0, 1e9f};
    for (size_t b = 0; b < a_Blocks.size(); ++b)
        if (a_Model.Skin.Bone1[b * 24] == a_nBone && a_Blocks[b].Min[2] < foot[2])
            foot = {(a_Blocks[b].Min[0] + a_Blocks[b].Max[0]) / 2, (a_Blocks[b].Min[1] + a_Blocks[b].Max[1]) / 2,
                    a_Blocks[b].Min[2]};
    return foot;
}

std::set<std::array<float, 3>> Colours(const datagen::ModelFile& a_Model)
{
    std::set<std::array<float, 3>> colours;
    for (const datagen::ModelSubMesh& sub : a_Model.Skin.SubMeshes)
        colours.insert({sub.Material.Diffuse[0], sub.Material.Diffuse[1], sub.Material.Diffuse[2]});
    return colours;
}

// The colour of each block of a figure, in the order of the blocks.
std::vector<std::array<float, 3>> BlockColours(const datagen::ModelFile& a_Model)
{
    std::vector<std::array<float, 3>> colours(a_Model.Skin.Vertices.size() / 24);
    for (const datagen::ModelSubMesh& sub : a_Model.Skin.SubMeshes) {
        for (const std::uint16_t nIndex : sub.Indices)
            colours[nIndex / 24] = {sub.Material.Diffuse[0], sub.Material.Diffuse[1], sub.Material.Diffuse[2]};
    }
    return colours;
}

TEST(DemoFigure, APersonIsOneBodyFromTheFloorUpInColoursFacingMinusY)
{
    const datagen::AniFile anim = datagen::DemoFigureAnimation();
    std::vector<datagen::ModelFile> figures = {datagen::DemoNpcModel()};
    for (size_t i = 0; i < datagen::DEMO_PARTY_CHARACTERS.size(); ++i) {
        figures.push_back(datagen::DemoFigureModel(i));
        figures.push_back(datagen::DemoBattleFigureModel(i));
    }
    for (size_t nFigure = 0; nFigure < figures.size(); ++nFigure) {
        const datagen::ModelFile& model = figures[nFigure];
        for (uint32_t nSample = 0; nSample < anim.nSamples; ++nSample) {
            SCOPED_TRACE("figure " + std::to_string(nFigure) + ", sample " + std::to_string(nSample));
            const std::vector<Box> blocks = PosedBlocks(model, anim, nSample);
            ASSERT_GT(blocks.size(), 8u);
            EXPECT_EQ(Connected(blocks), blocks.size());
            float fLow = 1e9f, fHigh = -1e9f;
            for (const Box& box : blocks) {
                fLow = std::min(fLow, box.Min[2]);
                fHigh = std::max(fHigh, box.Max[2]);
            }
            // On the floor, a striding foot a little above it.
            EXPECT_GT(fLow, -0.5f);
            EXPECT_LT(fLow, nSample == datagen::FIGURE_STRIDE_L || nSample == datagen::FIGURE_STRIDE_R ? 3.0f : 0.5f);
            EXPECT_GT(fHigh, 35.0f);
        }
        EXPECT_GE(Colours(model).size(), 5u);
    }
    // The eyes (the smallest blocks on the head) stand on its -Y side.
    const datagen::ModelFile figure = datagen::DemoFigureModel();
    const std::vector<Box> blocks = PosedBlocks(figure, anim, datagen::FIGURE_STAND);
    std::vector<size_t> head;
    for (size_t b = 0; b < blocks.size(); ++b)
        if (figure.Skin.Bone1[b * 24] == datagen::FIGURE_HEAD)
            head.push_back(b);
    const auto volume = [&](size_t b) {
        return (blocks[b].Max[0] - blocks[b].Min[0]) * (blocks[b].Max[1] - blocks[b].Min[1]) *
               (blocks[b].Max[2] - blocks[b].Min[2]);
    };
    std::sort(head.begin(), head.end(), [&](size_t a, size_t b) { return volume(a) < volume(b); });
    float fFace = 1e9f;
    for (size_t b : head)
        fFace = std::min(fFace, blocks[b].Min[1]);
    ASSERT_GE(head.size(), 2u);
    EXPECT_NEAR(blocks[head[0]].Min[1], fFace, 0.01f);
    EXPECT_NEAR(blocks[head[1]].Min[1], fFace, 0.01f);
}

TEST(DemoFigure, StridesPutOneFootAndThenTheOtherForward)
{
    const datagen::AniFile anim = datagen::DemoFigureAnimation();
    const datagen::ModelFile figure = datagen::DemoFigureModel();
    const auto ahead = [&](uint32_t a_nSample) {
        const std::vector<Box> blocks = PosedBlocks(figure, anim, a_nSample);
        // Forward is -Y: how far the left foot is ahead of the right.
        return Foot(figure, blocks, datagen::FIGURE_LEG_R)[1] - Foot(figure, blocks, datagen::FIGURE_LEG_L)[1];
    };
    EXPECT_NEAR(ahead(datagen::FIGURE_STAND), 0.0f, 0.01f);
    EXPECT_GT(ahead(datagen::FIGURE_STRIDE_L), 5.0f);
    EXPECT_LT(ahead(datagen::FIGURE_STRIDE_R), -5.0f);
    // The walk of the field goes through both strides.
    const datagen::ModelAct& walk = figure.Acts[1];
    EXPECT_EQ(walk.nNumber, 101u);
    std::set<uint32_t> samples;
    for (const auto& key : walk.Keys)
        samples.insert(key[1]);
    EXPECT_TRUE(samples.count(datagen::FIGURE_STRIDE_L) != 0 && samples.count(datagen::FIGURE_STRIDE_R) != 0);
}

// Two party characters never share the hair's or the top's colour, nor one near it, and each
// walks and fights in the colours of its look.
TEST(DemoFigure, EachPartyCharacterHasAHairAndATopOfItsOwn)
{
    const auto Apart = [](const datagen::FigureColor& a_One, const datagen::FigureColor& a_Other) {
        float fMost = 0;
        for (size_t c = 0; c < 3; ++c)
            fMost = std::max(fMost, std::abs(a_One[c] - a_Other[c]));
        return fMost;
    };
    const size_t nCount = datagen::DEMO_PARTY_CHARACTERS.size();
    for (size_t i = 0; i < nCount; ++i) {
        const datagen::FigureLook look = datagen::DemoMemberLook(i);
        for (const datagen::ModelFile& model : {datagen::DemoFigureModel(i), datagen::DemoBattleFigureModel(i)}) {
            const std::set<std::array<float, 3>> colours = Colours(model);
            for (const datagen::FigureColor& colour : {look.Skin, look.Hair, look.Top, look.Bottom})
                EXPECT_EQ(colours.count(colour), 1u) << "character " << i;
        }
        for (size_t j = i + 1; j < nCount; ++j) {
            const datagen::FigureLook other = datagen::DemoMemberLook(j);
            EXPECT_GE(Apart(look.Hair, other.Hair), 0.2f) << "characters " << i << " and " << j;
            EXPECT_GE(Apart(look.Top, other.Top), 0.2f) << "characters " << i << " and " << j;
        }
    }
}

TEST(DemoFigure, TheEnemyIsShapedAndColouredUnlikeTheMembers)
{
    const datagen::AniFile anim = datagen::DemoFigureAnimation();
    const datagen::ModelFile member = datagen::DemoBattleFigureModel();
    const datagen::ModelFile enemy = datagen::DemoEnemyModel();
    std::set<std::array<float, 3>> shared;
    const std::set<std::array<float, 3>> memberColours = Colours(member);
    for (const auto& colour : Colours(enemy))
        if (memberColours.count(colour) != 0)
            shared.insert(colour);
    EXPECT_LE(shared.size(), 1u);  // the eyes
    float fMember = 0, fEnemy = 0;
    for (const Box& box : PosedBlocks(member, anim, datagen::FIGURE_STAND))
        fMember = std::max(fMember, box.Max[0]);
    for (const Box& box : PosedBlocks(enemy, anim, datagen::FIGURE_STAND))
        fEnemy = std::max(fEnemy, box.Max[0]);
    EXPECT_GT(fEnemy, fMember * 1.3f);
    EXPECT_EQ(Connected(PosedBlocks(enemy, anim, datagen::FIGURE_STAND)), enemy.Skin.Vertices.size() / 24);
}

// Every figure standing is its own mirror image across its middle (x = 0): each block has a block
// of its colour on the other side, as far out, as high and as deep.
TEST(DemoFigure, EveryFigureStandsAsItsOwnMirrorImage)
{
    const datagen::AniFile anim = datagen::DemoFigureAnimation();
    std::vector<std::pair<std::string, datagen::ModelFile>> figures = {
        {"the strolling character", datagen::DemoNpcModel()}, {"the enemy", datagen::DemoEnemyModel()}};
    for (size_t i = 0; i < datagen::DEMO_PARTY_CHARACTERS.size(); ++i) {
        figures.push_back({"member " + std::to_string(i), datagen::DemoFigureModel(i)});
        figures.push_back({"member " + std::to_string(i) + " fighting", datagen::DemoBattleFigureModel(i)});
    }
    const auto near = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    for (const auto& [strWho, model] : figures) {
        SCOPED_TRACE(strWho);
        const std::vector<Box> blocks = PosedBlocks(model, anim, datagen::FIGURE_STAND);
        const std::vector<std::array<float, 3>> colours = BlockColours(model);
        for (size_t b = 0; b < blocks.size(); ++b) {
            bool bMirrored = false;
            for (size_t m = 0; m < blocks.size() && !bMirrored; ++m) {
                bMirrored = colours[m] == colours[b] && near(blocks[m].Min[0], -blocks[b].Max[0]) &&
                            near(blocks[m].Max[0], -blocks[b].Min[0]);
                for (int k = 1; k < 3; ++k)
                    bMirrored = bMirrored && near(blocks[m].Min[k], blocks[b].Min[k]) &&
                                near(blocks[m].Max[k], blocks[b].Max[k]);
            }
            EXPECT_TRUE(bMirrored) << "block " << b << " from x " << blocks[b].Min[0] << " to " << blocks[b].Max[0];
        }
    }
}

// Some members wear their hair long, down beside the face past the eyes, the others short, above
// the eyes; each in the field and in the battle.
TEST(DemoFigure, LongHairFallsBesideTheFacePastTheEyesAndShortHairStopsAboveThem)
{
    const datagen::AniFile anim = datagen::DemoFigureAnimation();
    const datagen::FigureColor eye{0.05f, 0.05f, 0.08f};
    int nLong = 0, nShort = 0;
    for (size_t i = 0; i < datagen::DEMO_PARTY_CHARACTERS.size(); ++i) {
        const datagen::FigureLook look = datagen::DemoMemberLook(i);
        (look.bLongHair ? nLong : nShort) += 1;
        for (const datagen::ModelFile& model : {datagen::DemoFigureModel(i), datagen::DemoBattleFigureModel(i)}) {
            SCOPED_TRACE("member " + std::to_string(i));
            const std::vector<Box> blocks = PosedBlocks(model, anim, datagen::FIGURE_STAND);
            const std::vector<std::array<float, 3>> colours = BlockColours(model);
            // The eyes' height, and the lowest the hair reaches in front of the head's middle.
            float fEyeLow = 1e9f, fEyeHigh = -1e9f, fHairLow = 1e9f, fHeadMiddle = 0;
            float fHeadSize = 0;
            for (size_t b = 0; b < blocks.size(); ++b) {
                if (model.Skin.Bone1[b * 24] != datagen::FIGURE_HEAD || colours[b] != look.Skin)
                    continue;
                const float fSize = blocks[b].Max[2] - blocks[b].Min[2];
                if (fSize > fHeadSize) {
                    fHeadSize = fSize;
                    fHeadMiddle = (blocks[b].Min[1] + blocks[b].Max[1]) / 2;
                }
            }
            for (size_t b = 0; b < blocks.size(); ++b) {
                if (colours[b] == eye) {
                    fEyeLow = std::min(fEyeLow, blocks[b].Min[2]);
                    fEyeHigh = std::max(fEyeHigh, blocks[b].Max[2]);
                } else if (colours[b] == look.Hair && blocks[b].Min[1] < fHeadMiddle) {
                    fHairLow = std::min(fHairLow, blocks[b].Min[2]);
                }
            }
            ASSERT_LT(fEyeLow, fEyeHigh);
            if (look.bLongHair) {
                EXPECT_LT(fHairLow, fEyeLow) << "long hair";
            } else {
                EXPECT_GT(fHairLow, fEyeHigh) << "short hair";
            }
        }
    }
    EXPECT_GT(nLong, 0);
    EXPECT_GT(nShort, 0);
}

}  // namespace
