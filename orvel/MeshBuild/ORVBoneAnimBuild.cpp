// Bone animations of text scenes, and the parent-relative to absolute pose.
#include <cstdint>
#include <vector>

#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVMeshBuildSupport.h"
#include "orvel/Scene/MAXScene.h"

namespace {

// Keys of one animation at most (a gigabyte of matrices): a frame range that asks for more is
// not an animation this engine plays.
constexpr uint64_t kMaxKeys = uint64_t{1} << 24;

// The parent's world matrix at sample s: the nearest ancestor with a sample s, times the rest
// matrices of the ancestors below it down to the parent; without one, the rest matrices from the
// root down.
ORVMatrix ParentWorldAt(const ORVTreeNodes& a_rTree, const ORVBone* a_pBones, uint32_t a_nParent, int32_t a_nSample)
{
    std::vector<uint32_t> path;  // from the parent up to (not including) the sampled ancestor
    int64_t nAncestor = a_nParent;
    for (;;) {
        const MAXNode* pNode = a_rTree.Nodes[static_cast<size_t>(nAncestor)];
        if (a_nSample < pNode->tmsamplecount)
            break;
        path.push_back(static_cast<uint32_t>(nAncestor));
        if (nAncestor == 0) {
            nAncestor = -1;
            break;
        }
        nAncestor = a_pBones[nAncestor].parent;
    }
    ORVMatrix world;
    if (nAncestor >= 0)
        world = a_rTree.Nodes[static_cast<size_t>(nAncestor)]->tmsamples[a_nSample];
    else
        world.SetIdentity();
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        world = world * a_rTree.Rest[*it];
    return world;
}

}  // namespace

int LoadBoneAnim(unsigned int a_nId, MAXScene* a_pScene, MAXNodeTree* a_pTree)
{
    const int nFound = FindORVBoneAnim(a_nId);
    if (nFound >= 0) {
        AddRefORVBoneAnim(nFound);
        return nFound;
    }

    const ORVTreeNodes tree = ORVNodesOfTree(a_pScene, a_pTree);
    const char* szName = tree.Nodes[0]->name.c_str();
    const int64_t nStep = a_pScene->framepersample;
    const int64_t nFirst = a_pScene->firstframe, nLast = a_pScene->lastframe;
    if (nStep <= 0)
        ORVMeshBuildError(szName, "the scene's frame step is %lld", static_cast<long long>(nStep));
    if (nLast < nFirst)
        ORVMeshBuildError(szName, "the scene's last frame %lld is before its first %lld", static_cast<long long>(nLast),
                          static_cast<long long>(nFirst));
    const int64_t nSamples = (nLast - nFirst + nStep) / nStep;
    const uint32_t nBones = static_cast<uint32_t>(tree.Nodes.size());
    if (static_cast<uint64_t>(nStep * nSamples) > UINT32_MAX || static_cast<uint64_t>(nSamples + 1) * nBones > kMaxKeys)
        ORVMeshBuildError(szName, "%lld samples of %lld frames for %u bones are more than an animation holds",
                          static_cast<long long>(nSamples), static_cast<long long>(nStep), nBones);

    const int nHandle = CreateORVBoneAnim(a_nId);
    ORVBuildGuard guard([nHandle] { DeleteBoneAnim(nHandle); });
    ORVBoneAnim* pAnim = GetORVBoneAnim(nHandle);
    pAnim->framepersample = static_cast<uint32_t>(nStep);
    pAnim->samplecount = static_cast<uint32_t>(nSamples);
    pAnim->totalframe = static_cast<uint32_t>(nStep * nSamples);
    pAnim->keys = ORVMeshArray<ORVMatrix*>(nBones);
    pAnim->bones = ORVMeshArray<ORVBone>(nBones);
    pAnim->bonecount = nBones;  // the arrays are there for the clean-up from here on

    for (uint32_t i = 0; i < nBones; ++i) {
        const MAXNode* pNode = tree.Nodes[i];
        ORVBone& rBone = pAnim->bones[i];
        if (!pNode->parentname.empty())
            rBone.parent = a_pTree->indices.at(pNode->parentname);
        rBone.children = ORVMeshArray<uint32_t>(pNode->childnames.size());
        for (const std::string& strChild : pNode->childnames) {
            const auto it = a_pTree->indices.find(strChild);
            if (it == a_pTree->indices.end())
                ORVMeshBuildError(pNode->name.c_str(), "child \"%s\" is not in the node tree", strChild.c_str());
            rBone.children[rBone.childcount++] = static_cast<uint32_t>(it->second);
        }
    }

    for (uint32_t i = 0; i < nBones; ++i) {
        const MAXNode* pNode = tree.Nodes[i];
        ORVMatrix* pKeys = ORVMeshArray<ORVMatrix>(pAnim->samplecount + 1);
        pAnim->keys[i] = pKeys;
        for (int32_t s = 0; s < static_cast<int32_t>(pAnim->samplecount); ++s) {
            if (pNode->parentname.empty())
                pKeys[s] = s < pNode->tmsamplecount ? pNode->tmsamples[s] : pNode->tm;
            else if (s < pNode->tmsamplecount)
                pKeys[s] = ~ParentWorldAt(tree, pAnim->bones, static_cast<uint32_t>(pAnim->bones[i].parent), s) *
                           pNode->tmsamples[s];
            else
                pKeys[s] = tree.Rest[i];
        }
        pKeys[pAnim->samplecount] = pKeys[0];
    }
    guard.Keep();
    return nHandle;
}

void MakeAbsoluteMatrix(ORVBone* a_pBones, unsigned int a_nIndex, ORVMatrix* a_pMatrices, ORVMatrix* a_pParent,
                        unsigned int a_nBoneCount)
{
    if (a_nIndex >= a_nBoneCount)
        return;
    // Depth first with a stack of our own, so that a long chain of bones cannot exhaust the call
    // stack; every bone depends on its parent only, so the order among siblings does not matter.
    if (a_pParent != nullptr)
        a_pMatrices[a_nIndex] = *a_pParent * a_pMatrices[a_nIndex];
    // A tree of n bones has n - 1 children: a walk that meets more has gone round a loop of the
    // children lists (or met a bone twice), and stops there.
    unsigned int nLeft = a_nBoneCount - 1;
    thread_local std::vector<unsigned int> stack;
    stack.clear();
    stack.push_back(a_nIndex);
    while (!stack.empty()) {
        const unsigned int nBone = stack.back();
        stack.pop_back();
        const ORVBone& rBone = a_pBones[nBone];
        for (uint32_t c = 0; c < rBone.childcount; ++c) {
            const unsigned int nChild = rBone.children[c];
            if (nChild >= a_nBoneCount)
                continue;
            if (nLeft == 0)
                return;
            --nLeft;
            a_pMatrices[nChild] = a_pMatrices[nBone] * a_pMatrices[nChild];
            stack.push_back(nChild);
        }
    }
}
