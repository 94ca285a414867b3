#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"

#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "platform/pivrel/Exception.h"

#include <memory>

namespace {

constexpr unsigned int kNoTexture = 0xFFFFFFFFu;

// Blend codes 0 to 2 are the queue's own; any other draws opaque.
unsigned int BlendOf(const ORVMaterial& a_rMaterial)
{
    return a_rMaterial.blend <= 2 ? a_rMaterial.blend : 0;
}

}  // namespace

QXVBgrSetObj::QXVBgrSetObj(int32_t a_nMap, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID), m_pBrushObj(nullptr)
{
    // Held until the set piece stands, so that a failure below gives the map's slot back.
    const auto release = [](QXBrushObj* a_pObj) { g_pOM->ReleaseBrushObj(a_pObj); };
    std::unique_ptr<QXBrushObj, decltype(release)> pBrushObj(g_pOM->CreateBrushObj(a_nMap), release);
    ASSERT(pBrushObj != NULL);
    // Each pair hands its group over to a model object, which draws the group's light-mapped
    // vertices on its own skeleton from now on. Matching does not look at the draw flag, so two
    // pairs of one group make two models.
    QXBrushWorld& world = *pBrushObj->pWorld;
    for (size_t p = 0; p < world.PairGroups.size() && p < world.PairModels.size(); ++p) {
        const int32_t nGroup = world.PairGroups[p];
        if (nGroup < 0 || static_cast<size_t>(nGroup) >= world.Groups.size())
            continue;
        TakeOver(a_nMap, world, world.Groups[static_cast<size_t>(nGroup)], world.PairModels[p]);
    }
    m_pBrushObj = pBrushObj.release();
}

void QXVBgrSetObj::TakeOver(int32_t a_nMap, QXBrushWorld& a_rWorld, QXBrushGroup& a_rGroup, int32_t a_nModel)
{
    auto pModel = std::make_unique<QXVObs3Obj>(a_nModel, 0, this, QXOID_VOBS3);
    QXObs3Physique* pPhysique = pModel->m_pObs3->Physique();
    // A pair the model cannot take leaves its group to the set piece.
    const char* szRefusal = pPhysique ? pPhysique->LightMapRefusal(a_rGroup.pMesh) : "the model is not skinned";
    if (szRefusal != nullptr) {
        ErrorWarning("Map %04d: model %d cannot take its group over: %s.\n", a_nMap, a_nModel, szRefusal);
        return;
    }
    pPhysique->GetLightMap(a_rGroup.pMesh, a_rGroup.pAnim);
    // The pages' own textures, as this object draws them.
    const ORVMeshNode& node = a_rGroup.pMesh->meshnodes[0];
    for (uint32_t k = 0; k < node.submeshcount; ++k) {
        const int nKey = static_cast<int>(node.firstmaterial + k);
        std::vector<int64_t> textures;
        for (int n = 0; n < GetORVMaterial(node.submeshes[k].material)->lightmapcount; ++n) {
            const int nPage = a_rWorld.PageOfKey(nKey, n);
            textures.push_back(nPage < 0 ? -1
                                         : static_cast<int64_t>(a_rWorld.PageTextures[static_cast<size_t>(nPage)]));
        }
        pPhysique->SetLightMapPageTextures(k, textures);
    }
    a_rGroup.bDraw = 0;
    pModel.release();  // the tree owns it
}

QXVBgrSetObj::~QXVBgrSetObj()
{
    g_pOM->ReleaseBrushObj(m_pBrushObj);
}

void QXVBgrSetObj::Render()
{
    QXVDrawQueued(*this, [this](const ORVMatrix& a_rModelView) {
        // Left off: the light manager switches lighting on again for the draws that use lights.
        ORVRegDisable(GL_LIGHTING);
        m_nWork = 0;
        QXBrushWorld& world = *m_pBrushObj->pWorld;
        for (QXBrushGroup& group : world.Groups)
            if (group.bDraw)
                RenderGroup(world, group, a_rModelView);
    });
}

void QXVBgrSetObj::RenderGroup(const QXBrushWorld& a_rWorld, QXBrushGroup& a_rGroup, const ORVMatrix& a_rModelView)
{
    const ORVStaticMesh& mesh = *a_rGroup.pMesh;
    ORVBoneAnim& anim = *a_rGroup.pAnim;
    // The pose at time 0 is sample 0 whatever the frame counts are (a count of 0 is no divisor).
    // The loader keeps the bones no more than the nodes, so every bone has its node vector.
    for (uint32_t j = 0; j < anim.bonecount; ++j) {
        a_rGroup.Pose[j] = anim.keys[j][0];
        if (j >= 1) {
            a_rGroup.Pose[j].m[12] = mesh.nodepos[j].x;
            a_rGroup.Pose[j].m[13] = mesh.nodepos[j].y;
            a_rGroup.Pose[j].m[14] = mesh.nodepos[j].z;
        }
    }
    if (anim.bonecount > 0)
        MakeAbsoluteMatrix(anim.bones, 0, a_rGroup.Pose.data(), nullptr, anim.bonecount);

    for (uint32_t d = 0; d < mesh.nodecount; ++d) {
        const ORVMeshNode& node = mesh.meshnodes[d];
        if (node.submeshcount == 0)
            continue;
        // Node d moves with bone d; a node past the bones stays in the object's space.
        ORVMatrix model = a_rModelView;
        if (d < anim.bonecount)
            model = a_rModelView * a_rGroup.Pose[d];
        for (uint32_t k = 0; k < node.submeshcount; ++k) {
            const ORVSubMesh& sub = node.submeshes[k];
            if (sub.facecount == 0)
                continue;  // nothing to draw, and no index buffer
            const ORVMaterial& material = *GetORVMaterial(sub.material);
            const unsigned int nBlend = BlendOf(material);
            if (!(node.vertexformat & ORVFVF_TEX2)) {
                ORVRegRender(node.vertexformat, GL_TRIANGLES, node.vertexbuffer, sub.indexbuffer, 0, sub.facecount * 3,
                             sub.material, sub.texture, kNoTexture, nBlend, 0, 0, 0, model, 0);
                continue;
            }
            if (sub.lightmapfaces == nullptr)
                continue;
            // Each page's own texture, looked up by page rather than counted from the first name.
            const int nKey = static_cast<int>(node.firstmaterial + k);
            unsigned int nFirst = 0;
            for (int n = 0; n < material.lightmapcount; ++n) {
                const uint32_t t = sub.lightmapfaces[n];
                const int nPage = a_rWorld.PageOfKey(nKey, n);
                if (t == 0)
                    continue;
                if (nPage >= 0)
                    ORVRegRender(node.vertexformat, GL_TRIANGLES, node.vertexbuffer, sub.indexbuffer, nFirst, t * 3,
                                 sub.material, sub.texture, a_rWorld.PageTextures[static_cast<size_t>(nPage)], nBlend,
                                 0, 0, 0, model, 0);
                nFirst += t * 3;
            }
        }
    }
}
