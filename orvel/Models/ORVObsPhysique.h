// The skinned model object: quaternion key interpolation, a 25-tick blend from the pose shown
// last when the sequence changes, secondary-motion objects (ORVDynamics) that take over submeshes,
// and morph sets that move vertices of the shared skinned mesh.
//
// Besides the base's arrays the creator provides the vertex buffer (the skinned mesh's format and
// vertex count), optionally the blend buffer (one matrix per bone), usedyn (one entry per
// submesh), the secondary-motion list and the morph sets with their base positions.
#pragma once

#include "orvel/Models/ORVObs.h"

#include <vector>

class ORVDynamics;
struct ORVStaticMesh;
struct ORVBoneAnim;

constexpr int ORV_OBS_BLEND_TICKS = 25;

class ORVObsPhysique : public ORVObs {
public:
    explicit ORVObsPhysique(ORVEL* a_pOrvel);
    // A copy holds the same secondary-motion objects in a list of its own.
    ORVObsPhysique(const ORVObsPhysique&) = default;
    ORVObsPhysique& operator=(const ORVObsPhysique&) = default;
    // Gives the submeshes its texture commands changed their own textures back.
    ~ORVObsPhysique() override;

    // One tick: the tick counter, the secondary motion while it is on, the pose blend.
    void ProcessTime() override;
    void Render(int a_nFrame, ORVMatrix* a_pMatrix, int a_bSwordLight, int a_nGeff, int a_nGeffLvl, int a_nCtn,
                int a_nCtnLvl) override;
    // A sequence of another id gives the submeshes their own textures back first.
    void SetSequence(unsigned int a_nId) override;
    // The submesh of the shared skinned mesh takes the texture (holding a reference) until the
    // sequence changes; an index past its submeshes changes nothing.
    void ChangeTexture(OBS_SEQ_COMMAND* a_pCmd) override;
    // Merges a light-mapped static mesh into this object's skinned mesh; anim is not used.
    virtual void GetLightMap(ORVStaticMesh* a_pMesh, ORVBoneAnim* a_pAnim);
    // Applies the morph set of that key with the weight: 0 restores the base positions, 1 writes
    // the targets. Requires morph sets.
    virtual void VertexAnimation(int a_nKey, float a_fWeight);

    void SetDynamicUse(int a_bOn) { m_bDynamicUse = a_bOn; }
    // Initialize of every secondary-motion object, whatever the switch.
    void ResetDynamic();
    // The first morph set of that key, or null. Requires morph sets.
    OBS_VERTEX_ANIM_SET* GetVertexAnimSet(int a_nKey);

    int m_nTick;
    std::vector<ORVDynamics*> m_DynList;  // in the order added; not owned
    int* usedyn;                          // per submesh: non-zero when a secondary-motion object draws it
    int m_bDynamicUse;
    unsigned int m_nVertexBuffer;  // -1 for none
    ORVMatrix* m_pBlendMat;        // one per bone: the parent-relative pose of the last Render
    int m_nBlendTick;
    int m_nSample;  // of the last Render; -1 until a pose was shown
    int m_nSubFrame;
    int m_nVertexAnim;
    OBS_VERTEX_ANIM_SET* m_pVertexAnim;
    int m_nCurVertexAnim;
    ORVVector3* m_pBasePos;  // one rest position per skinned-mesh vertex

protected:
    void EndPoseBlend() override;

private:
    // The texture of the skinned mesh's submesh, or null past the last.
    int* TextureSlot(int a_nSubMesh) const;
    void RestoreTextures();
};
