// The static model engine object: the nodes of the record's static mesh follow the bones of the
// acts' animations (node n follows bone n) with keys blended element-wise, every submesh queued
// with the effect and tint values that act events and the owner set, and an optional weapon trail.
//
// The static mesh is shared by every holder of the model, so a texture that an act event swaps in
// is kept per object (one texture per submesh, counted over all nodes) and the mesh is never written.
#pragma once

#include <memory>
#include <vector>

#include "QXAlpha/Engine/Models/QXObs3Pose.h"
#include "orvel/Models/ORVObsStatic.h"

class QXObsListener;
struct QXObs3Obj;

class QXObs3Static : public ORVObsStatic {
public:
    // a_pOwner is not used.
    QXObs3Static(QXObsListener* a_pOwner, QXObs3Obj* a_pObj);
    ~QXObs3Static() override;
    QXObs3Static(const QXObs3Static&) = delete;
    QXObs3Static& operator=(const QXObs3Static&) = delete;

    void Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_nUnused, int a_nGeff, int a_nGeffLvl, int a_nCtn,
                int a_nCtnLvl) override;
    // The last act of that number.
    void SetSequence(unsigned int a_nAct) override;
    // Submesh m_Param[0], counted over all nodes, shows texture m_Param[2]; none outside the mesh.
    void ChangeTexture(OBS_SEQ_COMMAND* a_pCmd) override;

    ORVStaticMesh* Mesh() const { return reinterpret_cast<ORVStaticMesh*>(m_nMesh); }
    QXObs3Act* CurrentAct() const { return m_Seqs.ActOf(m_pCurSeq); }
    // The submesh of running number i over all nodes, or null; a_ppTexture receives this object's
    // texture of it.
    ORVSubMesh* SubMeshAt(int a_nIndex, int32_t** a_ppTexture = nullptr);
    uint32_t BoneCount() const { return static_cast<uint32_t>(m_AnimTM.size()); }

    // Set when the model hangs on another model; kind-5 events of that model then switch the trail.
    int32_t m_bAttached = 0;

private:
    QXObs3Seqs m_Seqs;
    std::vector<ORVMatrix> m_AnimTM;
    std::vector<int> m_Effects;
    std::vector<int32_t> m_Textures;  // per submesh over all nodes
};
