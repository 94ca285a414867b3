// The pose of a frame and skinning on the processor.
#include "orvel/MeshBuild/ORVSkinning.h"

#include <cstring>

unsigned int ORVSkinStride(unsigned int a_nVertexFormat)
{
    // Three position floats, then either a normal and one coordinate pair (32 bytes) or two pairs
    // (28).
    return (a_nVertexFormat & ORVFVF_NORMAL) ? 32u : 28u;
}

void ORVPoseAtFrame(const ORVBoneAnim* a_pAnim, unsigned int a_nFrame, const ORVVector3* a_pOffsets, ORVMatrix* a_pPose)
{
    const unsigned int nStep = a_pAnim->framepersample;
    // With 20 frames, 5 per sample, frame 33 becomes 13: sample 2, sub-step 3, so the pose is (3 x
    // key 3 + 2 x key 2) / 5. Neither totalframe nor framepersample may be 0.
    const unsigned int nTime = a_nFrame % a_pAnim->totalframe;
    const unsigned int nSample = nTime / nStep;
    const unsigned int nSub = nTime % nStep;
    for (uint32_t i = 0; i < a_pAnim->bonecount; ++i) {
        const ORVMatrix* pKeys = a_pAnim->keys[i];
        // Between samples the next key is read too, so the last sample needs one key after it;
        // that key repeats the first and closes the loop.
        if (nSub == 0)
            a_pPose[i] = pKeys[nSample];
        else
            a_pPose[i] =
                (pKeys[nSample + 1] * static_cast<float>(nSub) + pKeys[nSample] * static_cast<float>(nStep - nSub)) /
                static_cast<float>(nStep);
        // Offsets replace the animated translation except for bone 0, which keeps its own and so
        // can move the whole mesh.
        if (a_pOffsets != nullptr && i != 0) {
            a_pPose[i].m[12] = a_pOffsets[i].x;
            a_pPose[i].m[13] = a_pOffsets[i].y;
            a_pPose[i].m[14] = a_pOffsets[i].z;
        }
    }
}

// The pose must hold absolute matrices, not the parent-relative ones ORVPoseAtFrame gives. Only
// the 12 position bytes of a vertex are written; the rest of the stride stays as the caller left
// it.
void ORVSkinVertices(const ORVPhyMesh* a_pMesh, const ORVMatrix* a_pPose, void* a_pVertices)
{
    const size_t nStride = ORVSkinStride(a_pMesh->vertexformat);
    auto* pOut = static_cast<unsigned char*>(a_pVertices);
    for (uint32_t v = 0; v < a_pMesh->vertexcount; ++v, pOut += nStride) {
        const float* p = a_pMesh->vertices[v].position;
        const float* a = a_pPose[a_pMesh->bone1[v]].m;
        float q[3];
        if (a_pMesh->bone2[v] == 0xFFFF) {
            // One bone: the first weight is not applied.
            for (int r = 0; r < 3; ++r)
                q[r] = a[r] * p[0] + a[4 + r] * p[1] + a[8 + r] * p[2] + a[12 + r];
        } else {
            // The two matrices scaled and added element by element, then the point transformed.
            const float* b = a_pPose[a_pMesh->bone2[v]].m;
            const float w1 = a_pMesh->weight1[v], w2 = a_pMesh->weight2[v];
            for (int r = 0; r < 3; ++r) {
                const float c0 = a[r] * w1 + b[r] * w2;
                const float c1 = a[4 + r] * w1 + b[4 + r] * w2;
                const float c2 = a[8 + r] * w1 + b[8 + r] * w2;
                const float c3 = a[12 + r] * w1 + b[12 + r] * w2;
                q[r] = c0 * p[0] + c1 * p[1] + c2 * p[2] + c3;
            }
        }
        std::memcpy(pOut, q, sizeof(q));
    }
}
