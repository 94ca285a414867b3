// The skinned model engine object: poses the skeleton from the model record's acts, blends from the
// last drawn pose when the act changes, skins on the processor into a vertex buffer of its own and
// queues every submesh with the effect and tint values that act events and the owner set. It also
// plays morph sets, runs the secondary-motion objects and can take over the light-mapped mesh of a
// world group.
//
// The mesh field holds the record's skinned-mesh record itself. The object owns its vertex buffer,
// index buffers (written into the record's submesh array, which is this object's own), bone, blend
// and effect arrays and dynamics objects; the mesh, materials, textures, acts and animations stay
// the record's.
#pragma once

#include <memory>
#include <vector>

#include "QXAlpha/Engine/Models/QXObs3Pose.h"
#include "orvel/Models/ORVObsPhysique.h"
#include "orvel/Renderer/ORVELTypes.h"

class QXObsListener;
struct QXObs3Obj;

class QXObs3Physique : public ORVObsPhysique {
public:
    // a_pOwner is not used.
    QXObs3Physique(QXObsListener* a_pOwner, QXObs3Obj* a_pObj);
    ~QXObs3Physique() override;
    QXObs3Physique(const QXObs3Physique&) = delete;
    QXObs3Physique& operator=(const QXObs3Physique&) = delete;

    void Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_nUnused, int a_nGeff, int a_nGeffLvl, int a_nCtn,
                int a_nCtnLvl) override;
    void SetSequence(unsigned int a_nAct) override;
    // A submesh outside the mesh changes nothing.
    void ChangeTexture(OBS_SEQ_COMMAND* a_pCmd) override;
    // The layout of a light-mapped node this object can take over: position and two texture pairs.
    static constexpr unsigned int LIGHTMAP_FORMAT = ORVFVF_XYZ | ORVFVF_TEX2;
    static constexpr uint32_t LIGHTMAP_STRIDE = 28;

    // Why GetLightMap cannot take over the mesh's node 0, or null when it can: the node must be of
    // the light-mapped layout, hold at least this model's vertices and as many submeshes.
    const char* LightMapRefusal(const ORVStaticMesh* a_pMesh) const;
    // Takes over node 0 of a light-mapped static mesh; a_pAnim is not used. The object then draws
    // a mesh of its own made from the record's and the node's, so that the other holders of the
    // model and the record's final free see nothing of it. An added vertex takes the skin of the
    // first old vertex at the same x and y (neither z 0); without one it stays on vertex 0's first
    // bone at its own position.
    void GetLightMap(ORVStaticMesh* a_pMesh, ORVBoneAnim* a_pAnim) override;
    void VertexAnimation(int a_nKey, float a_fWeight) override;
    // After GetLightMap: the renderer texture of each light-map page of submesh a_nSubMesh, in
    // page order (a renderer's names for one key's pages need not follow each other); -1 leaves
    // a page undrawn. Without them a page is the material's first page texture + its index.
    void SetLightMapPageTextures(uint32_t a_nSubMesh, const std::vector<int64_t>& a_Textures);

    ORVPhyMesh* Mesh() const { return reinterpret_cast<ORVPhyMesh*>(m_nMesh); }
    // The record's act of the current sequence, or null.
    QXObs3Act* CurrentAct() const { return m_Seqs.ActOf(m_pCurSeq); }
    uint32_t BoneCount() const { return static_cast<uint32_t>(m_AnimTM.size()); }

private:
    void Pose(const QXObs3Act& a_rAct, const QXObs3Frame& a_rFrame, uint32_t a_nCount);
    void Blend(const ORVBoneAnim& a_rAnim, uint32_t a_nCount);
    void Skin(const ORVPhyMesh& a_rMesh);
    // Queues a light-mapped submesh of the adopted mesh by its page textures; false when it has none.
    bool QueueOwnPages(uint32_t a_nSubMesh);

    QXObs3Seqs m_Seqs;
    std::vector<ORVMatrix> m_AnimTM;
    std::vector<ORVMatrix> m_BlendMat;
    std::vector<int> m_Effects;  // m_pGeff, m_pGeffLvl, m_pCtn and m_pCtnLvl, one block of M each
    std::vector<int> m_UseDyn;
    std::vector<ORVVector3> m_BasePos;
    std::vector<std::unique_ptr<ORVDynamics>> m_Dynamics;

    // The mesh this object draws after the light-map adoption: a record of its own with its own
    // vertex, bone, weight, submesh, index and page arrays, so that the model record and every
    // other holder of the model stay as they were. Its materials hold one reference each.
    struct OwnMesh {
        ORVPhyMesh mesh{};
        std::vector<ORVPhyVertex> vertices;
        std::vector<uint16_t> bone1, bone2;
        std::vector<float> weight1, weight2;
        std::vector<ORVPhySubMesh> submeshes;
        std::vector<std::vector<uint16_t>> indices;
        std::vector<std::vector<uint32_t>> pages;
        std::vector<std::vector<int64_t>> pageTextures;
    };
    std::unique_ptr<OwnMesh> m_pOwnMesh;
    ORVPhyMesh* m_pRecordMesh = nullptr;
};
