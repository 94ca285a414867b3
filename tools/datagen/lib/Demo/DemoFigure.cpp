#include "tools/datagen/lib/Demo/DemoFigure.h"

#include <cstring>

namespace datagen {

namespace {

using Vec3 = std::array<float, 3>;

// A block from its lowest to its highest corner.
struct Block {
    Vec3 Min;
    Vec3 Max;
};

// The six faces of a block, each four vertices with the face's normal and two triangles turning
// counter-clockwise seen from outside, appended to a vertex list and a submesh's indices.
void AddBlock(std::vector<ModelVertex>& a_Vertices, std::vector<std::uint16_t>& a_Indices, const Block& a_Block)
{
    // Per face: the axis it faces along, the sign, and its corners by their (u, v) in the face.
    for (int nAxis = 0; nAxis < 3; ++nAxis) {
        for (const float fSign : {-1.0f, 1.0f}) {
            const int nU = (nAxis + 1) % 3, nV = (nAxis + 2) % 3;
            const auto base = static_cast<std::uint16_t>(a_Vertices.size());
            for (int nCorner = 0; nCorner < 4; ++nCorner) {
                const bool bU = nCorner == 1 || nCorner == 2, bV = nCorner >= 2;
                Vec3 p{};
                p[nAxis] = fSign < 0 ? a_Block.Min[nAxis] : a_Block.Max[nAxis];
                p[nU] = bU ? a_Block.Max[nU] : a_Block.Min[nU];
                p[nV] = bV ? a_Block.Max[nV] : a_Block.Min[nV];
                ModelVertex v;
                v.x = p[0];
                v.y = p[1];
                v.z = p[2];
                Vec3 n{};
                n[nAxis] = fSign;
                v.nx = n[0];
                v.ny = n[1];
                v.nz = n[2];
                v.u = bU ? 1.0f : 0.0f;
                v.v = bV ? 1.0f : 0.0f;
                a_Vertices.push_back(v);
            }
            // (u, v) turns counter-clockwise about +axis; the face toward -axis runs the other way.
            const std::uint16_t order[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
            for (const std::uint16_t i : order[fSign > 0 ? 0 : 1])
                a_Indices.push_back(static_cast<std::uint16_t>(base + i));
        }
    }
}

ModelMaterial Material(const FigureColor& a_Color)
{
    ModelMaterial material;
    material.Diffuse = {a_Color[0], a_Color[1], a_Color[2], 1.0f};
    material.Ambient = {a_Color[0] * 0.5f, a_Color[1] * 0.5f, a_Color[2] * 0.5f};
    return material;
}

// The submesh of a colour in a list, made when there is none yet.
ModelSubMesh& SubMeshOf(std::vector<ModelSubMesh>& a_SubMeshes, const FigureColor& a_Color)
{
    for (ModelSubMesh& sub : a_SubMeshes)
        if (sub.Material.Diffuse[0] == a_Color[0] && sub.Material.Diffuse[1] == a_Color[1] &&
            sub.Material.Diffuse[2] == a_Color[2])
            return sub;
    a_SubMeshes.push_back({Material(a_Color), {}});
    return a_SubMeshes.back();
}

void AppendActs(ModelFile& a_rFile, const std::vector<FigureAct>& a_Acts, std::uint32_t a_nAnim)
{
    for (const FigureAct& figureAct : a_Acts) {
        ModelAct act;
        act.nNumber = figureAct.nNumber;
        act.nFramesPerKey = figureAct.nFramesPerKey;
        act.nLength = figureAct.nFramesPerKey * static_cast<std::uint32_t>(figureAct.Samples.size());
        act.nLoop = figureAct.bHold ? 1 : 0;
        for (const std::uint32_t nSample : figureAct.Samples)
            act.Keys.push_back({a_nAnim, nSample});
        a_rFile.Acts.push_back(act);
    }
}

// A figure under construction: one submesh per colour, each vertex on one bone.
class FigureBuilder {
public:
    explicit FigureBuilder(ModelSkin& a_rSkin) : m_rSkin(a_rSkin) {}

    void Add(DemoFigureBone a_nBone, const FigureColor& a_Color, const Block& a_Block)
    {
        const size_t nFirst = m_rSkin.Vertices.size();
        AddBlock(m_rSkin.Vertices, SubMeshOf(m_rSkin.SubMeshes, a_Color).Indices, a_Block);
        for (size_t i = nFirst; i < m_rSkin.Vertices.size(); ++i) {
            m_rSkin.Bone1.push_back(a_nBone);
            m_rSkin.Bone2.push_back(0xFFFF);
            m_rSkin.Weight1.push_back(1.0f);
            m_rSkin.Weight2.push_back(0.0f);
        }
    }

private:
    ModelSkin& m_rSkin;
};

// Where each bone stands from its parent, for a look.
std::array<Vec3, 7> BoneOffsets(const FigureLook& a_Look)
{
    const float fShoulderX = a_Look.fTorsoHalfWidth + a_Look.fArmHalf;
    const float fHipX = a_Look.fTorsoHalfWidth * 0.5f;
    return {{{0, 0, DEMO_FIGURE_HIPS},
             {0, 0, 0},
             {0, 0, a_Look.fTorsoHeight},
             {fShoulderX, 0, a_Look.fTorsoHeight - 1.0f},
             {-fShoulderX, 0, a_Look.fTorsoHeight - 1.0f},
             {fHipX, 0, 0},
             {-fHipX, 0, 0}}};
}

// The turns of the arms and legs about X in each sample (a negative turn swings forward, toward
// -Y): left arm, right arm, left leg, right leg.
constexpr float kTurns[5][4] = {
    {0, 0, 0, 0},                  // standing
    {0.45f, -0.45f, -0.5f, 0.5f},  // left foot forward
    {-0.45f, 0.45f, 0.5f, -0.5f},  // right foot forward
    {0, -2.0f, 0, 0},              // right arm raised forward
    {-2.6f, -2.6f, 0, 0},          // both arms raised
};

void AddChildren(AniBone& a_rBone, std::uint32_t a_nParent, std::vector<std::uint32_t> a_Children)
{
    a_rBone.nParent = a_nParent;
    a_rBone.Children = std::move(a_Children);
}

}  // namespace

AniFile DemoFigureAnimation()
{
    const std::array<Vec3, 7> offsets = BoneOffsets(FigureLook{});
    AniFile file;
    file.nSamples = 5;
    file.nFramesPerSample = 8;
    file.nTotalFrames = file.nSamples * file.nFramesPerSample;
    file.Bones.resize(7);
    AddChildren(file.Bones[FIGURE_HIPS], 0, {FIGURE_SPINE, FIGURE_LEG_L, FIGURE_LEG_R});
    AddChildren(file.Bones[FIGURE_SPINE], FIGURE_HIPS, {FIGURE_HEAD, FIGURE_ARM_L, FIGURE_ARM_R});
    AddChildren(file.Bones[FIGURE_HEAD], FIGURE_SPINE, {});
    AddChildren(file.Bones[FIGURE_ARM_L], FIGURE_SPINE, {});
    AddChildren(file.Bones[FIGURE_ARM_R], FIGURE_SPINE, {});
    AddChildren(file.Bones[FIGURE_LEG_L], FIGURE_HIPS, {});
    AddChildren(file.Bones[FIGURE_LEG_R], FIGURE_HIPS, {});
    const DemoFigureBone turned[4] = {FIGURE_ARM_L, FIGURE_ARM_R, FIGURE_LEG_L, FIGURE_LEG_R};
    // Every sample, then the first again, which closes the last.
    for (std::uint32_t nSample = 0; nSample <= file.nSamples; ++nSample) {
        const float* pTurns = kTurns[nSample % file.nSamples];
        for (std::uint16_t b = 0; b < 7; ++b) {
            float fTurn = 0;
            for (int k = 0; k < 4; ++k)
                if (turned[k] == b)
                    fTurn = pTurns[k];
            file.Bones[b].Poses.push_back(AniRotateX(fTurn, offsets[b][0], offsets[b][1], offsets[b][2]));
        }
    }
    return file;
}

ModelFile DemoFigure(const FigureLook& a_Look, const std::vector<FigureAct>& a_Acts, std::uint32_t a_nAnim)
{
    ModelFile file;
    file.nKind = 0;
    FigureBuilder figure(file.Skin);
    const float w = a_Look.fTorsoHalfWidth, d = a_Look.fTorsoHalfDepth, t = a_Look.fTorsoHeight;
    const float h = a_Look.fHeadHalf, a = a_Look.fArmHalf, l = a_Look.fLegHalf;
    const float fLeg = DEMO_FIGURE_HIPS;
    const float fArm = t - 2.0f;
    // The hips join the legs to the torso; the torso stands on them; the neck reaches into the head.
    figure.Add(FIGURE_HIPS, a_Look.Bottom, {{-w, -d, -2.5f}, {w, d, 0.5f}});
    figure.Add(FIGURE_SPINE, a_Look.Top, {{-w, -d, 0}, {w, d, t}});
    figure.Add(FIGURE_HEAD, a_Look.Skin, {{-h * 0.4f, -h * 0.4f, -1.0f}, {h * 0.4f, h * 0.4f, 0.5f}});
    figure.Add(FIGURE_HEAD, a_Look.Skin, {{-h, -h, 0.5f}, {h, h, 0.5f + 2 * h}});
    // Hair over the top and the back; two eyes on the face, toward -Y.
    figure.Add(FIGURE_HEAD, a_Look.Hair, {{-h - 0.3f, -h * 0.5f, 2 * h - 0.8f}, {h + 0.3f, h + 0.3f, 2 * h + 1.2f}});
    figure.Add(FIGURE_HEAD, a_Look.Hair, {{-h - 0.3f, h - 0.5f, 0.8f * h}, {h + 0.3f, h + 0.3f, 2 * h}});
    if (a_Look.bLongHair) {
        // Down the back to the shoulders, and down both sides past the eyes to the jaw.
        figure.Add(FIGURE_HEAD, a_Look.Hair, {{-h - 0.3f, h - 0.5f, -1.5f}, {h + 0.3f, h + 0.8f, 0.8f * h}});
        for (const float fSide : {-1.0f, 1.0f})
            figure.Add(FIGURE_HEAD, a_Look.Hair,
                       {{fSide > 0 ? h : -h - 0.6f, -h * 0.3f, 0.6f}, {fSide > 0 ? h + 0.6f : -h, h, 2 * h}});
    }
    const FigureColor eye{0.05f, 0.05f, 0.08f};
    for (const float fSide : {-1.0f, 1.0f})
        figure.Add(
            FIGURE_HEAD, eye,
            {{fSide * h * 0.45f - 0.6f, -h - 0.3f, 1.1f * h}, {fSide * h * 0.45f + 0.6f, -h + 0.2f, 1.1f * h + 1.2f}});
    if (a_Look.bHorns) {
        for (const float fSide : {-1.0f, 1.0f})
            figure.Add(FIGURE_HEAD, a_Look.Hair,
                       {{fSide * h * 0.7f - 0.7f, -0.7f, 2 * h + 0.5f}, {fSide * h * 0.7f + 0.7f, 0.7f, 2 * h + 4.5f}});
    }
    // Sleeves and hands, hanging from the shoulders.
    for (const DemoFigureBone nArm : {FIGURE_ARM_L, FIGURE_ARM_R}) {
        figure.Add(nArm, a_Look.Top, {{-a, -a, -fArm * 0.7f}, {a, a, 1.0f}});
        figure.Add(nArm, a_Look.Skin, {{-a, -a, -fArm}, {a, a, -fArm * 0.7f}});
    }
    // Legs from the hips to the floor, with shoes reaching forward.
    for (const DemoFigureBone nLeg : {FIGURE_LEG_L, FIGURE_LEG_R}) {
        figure.Add(nLeg, a_Look.Bottom, {{-l, -l, -fLeg + 1.5f}, {l, l, 0.5f}});
        figure.Add(nLeg, a_Look.Feet, {{-l, -l - 2.0f, -fLeg}, {l, l, -fLeg + 1.5f}});
    }
    if (a_Look.bRobe)
        figure.Add(FIGURE_HIPS, a_Look.Top, {{-w - 0.5f, -d - 0.5f, -fLeg * 0.55f}, {w + 0.5f, d + 0.5f, 0}});

    for (const Vec3& offset : BoneOffsets(a_Look))
        file.Skin.BoneOffsets.push_back(offset);
    AppendActs(file, a_Acts, a_nAnim);
    return file;
}

AniFile DemoChestAnimation()
{
    AniFile file;
    file.nSamples = 2;
    file.nFramesPerSample = 8;
    file.nTotalFrames = file.nSamples * file.nFramesPerSample;
    file.Bones.resize(2);
    AddChildren(file.Bones[0], 0, {1});
    AddChildren(file.Bones[1], 0, {});
    for (const float fLid : {0.0f, 1.9f, 0.0f}) {
        file.Bones[0].Poses.push_back(AniIdentity());
        file.Bones[1].Poses.push_back(AniRotateX(fLid));
    }
    return file;
}

// A static model of one node per list of coloured blocks.
ModelFile StaticModel(const std::vector<std::vector<std::pair<FigureColor, Block>>>& a_Nodes)
{
    ModelFile file;
    file.nKind = 1;
    for (const auto& parts : a_Nodes) {
        std::vector<ModelVertex> vertices;
        ModelNode node;
        for (const auto& [color, block] : parts)
            AddBlock(vertices, SubMeshOf(node.SubMeshes, color).Indices, block);
        node.nVertexCount = static_cast<std::uint32_t>(vertices.size());
        node.VertexData.resize(vertices.size() * sizeof(ModelVertex));
        std::memcpy(node.VertexData.data(), vertices.data(), node.VertexData.size());
        file.Nodes.push_back(node);
    }
    return file;
}

ModelFile DemoChest(float a_fHalf, std::uint32_t a_nAnim)
{
    const FigureColor wood{0.55f, 0.33f, 0.15f}, band{0.36f, 0.36f, 0.40f}, gold{0.95f, 0.80f, 0.20f};
    const float w = a_fHalf, d = a_fHalf * 0.7f, fBottom = -a_fHalf, fRim = a_fHalf * 0.1f, fLid = a_fHalf * 0.6f;
    // Node 0 the body, node 1 the lid about its hinge along the back's top edge (-Y).
    std::vector<std::pair<FigureColor, Block>> body = {
        {wood, {{-w, -d, fBottom}, {w, d, fRim}}},
        {band, {{-w - 0.3f, -d - 0.3f, fBottom + 2}, {-w + 2.5f, d + 0.3f, fRim}}},
        {band, {{w - 2.5f, -d - 0.3f, fBottom + 2}, {w + 0.3f, d + 0.3f, fRim}}},
        {gold, {{-1.5f, d, fRim - 4}, {1.5f, d + 0.8f, fRim}}}};
    std::vector<std::pair<FigureColor, Block>> lid = {
        {wood, {{-w, 0, 0}, {w, 2 * d, fLid}}},
        {band, {{-w - 0.3f, -0.3f, -0.3f}, {-w + 2.5f, 2 * d + 0.3f, fLid + 0.3f}}},
        {band, {{w - 2.5f, -0.3f, -0.3f}, {w + 0.3f, 2 * d + 0.3f, fLid + 0.3f}}},
        {gold, {{-1.5f, 2 * d, 0}, {1.5f, 2 * d + 0.8f, 2.5f}}}};
    ModelFile file = StaticModel({body, lid});
    file.NodeVectors = {{0, 0, 0}, {0, -d, fRim}};
    file.bBox = true;
    for (int i = 0; i < 8; ++i)
        file.Box[i] = {(i & 1) ? a_fHalf : -a_fHalf, (i & 2) ? a_fHalf : -a_fHalf, (i & 4) ? a_fHalf : -a_fHalf};
    AppendActs(file, {{0, {0}, 4, false}, {1, {0, 1}, 8, true}, {2, {1}, 4, true}}, a_nAnim);
    return file;
}

ModelFile DemoSlab(float a_fHalfX, float a_fHalfY, float a_fHalfZ, const FigureColor& a_Color,
                   const std::vector<std::uint32_t>& a_Acts, std::uint32_t a_nAnim)
{
    ModelFile file = StaticModel({{{a_Color, {{-a_fHalfX, -a_fHalfY, -a_fHalfZ}, {a_fHalfX, a_fHalfY, a_fHalfZ}}}}});
    file.NodeVectors = {{0, 0, 0}};
    file.bBox = true;
    for (int i = 0; i < 8; ++i)
        file.Box[i] = {(i & 1) ? a_fHalfX : -a_fHalfX, (i & 2) ? a_fHalfY : -a_fHalfY, (i & 4) ? a_fHalfZ : -a_fHalfZ};
    std::vector<FigureAct> acts;
    for (const std::uint32_t nAct : a_Acts)
        acts.push_back({nAct, {0, 1}, 4, false});
    AppendActs(file, acts, a_nAnim);
    return file;
}

}  // namespace datagen
