// libFuzzer target of the scene reader. Each input is written to a file and loaded with
// LoadMAXScene, and again through the reader with 7-byte blocks; a SystemError is a valid outcome.
// Every loaded scene must keep what the reader promises the mesh builders, and both loads must
// agree; anything else stops the run.
#include "orvel/Files/ORVFile.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "orvel/Scene/MAXSceneReader.h"
#include "platform/win32/Win32MessageBox.h"
#include "tests/support/FuzzInput.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Answers a message box at once, so that no run waits for a user.
int CountBox(const char*, const char*, uint32_t)
{
    return IDOK;
}

// Checks the counts before the loops use them. With no vertices every index fails, so a list of
// faces then has to be empty.
void CheckFaces(const MAXArray<MAXFace>& a_rFaces, std::int32_t a_nFaces, std::int32_t a_nVertices)
{
    FuzzRequire(a_nFaces >= 0 && a_nVertices >= 0);
    for (std::int32_t f = 0; f < a_nFaces; ++f) {
        for (std::int32_t v : a_rFaces[f].v)
            FuzzRequire(v >= 0 && v < a_nVertices);
    }
}

// The reference is passed apart from the mesh, because the frames of an animation are checked
// against the reference of the animation.
void CheckMesh(const MAXScene& a_Scene, const MAXMesh& a_Mesh, std::int32_t a_nMaterialRef)
{
    CheckFaces(a_Mesh.facelist, a_Mesh.numfaces, a_Mesh.numvertex);
    CheckFaces(a_Mesh.tfacelist, a_Mesh.numtvfaces, a_Mesh.numtvertex);
    CheckFaces(a_Mesh.cfacelist, a_Mesh.numcvfaces, a_Mesh.numcvertex);
    // 0 is valid even without a material list. There are then no tables to read, nSubs is 0, and
    // the check below accepts only index 0.
    FuzzRequire(a_nMaterialRef == 0 || (a_nMaterialRef > 0 && a_nMaterialRef < a_Scene.materialrefcount));
    const std::int32_t nSubs = a_Scene.materialrefcount > 0 ? a_Scene.submaterialcount[a_nMaterialRef] : 0;
    for (std::int32_t f = 0; f < a_Mesh.numfaces; ++f)
        FuzzRequire(a_Mesh.mtlids[f] >= 0 && a_Mesh.mtlids[f] < std::max(1, nSubs));
    // Touch every entry, so the sanitizer sees any array shorter than its count.
    volatile float fSum = 0.0f;
    for (std::int32_t v = 0; v < a_Mesh.numvertex; ++v)
        fSum = fSum + a_Mesh.vertexlist[v].x;
    // Normals may be missing on a mesh with faces. If present, there are three for each face,
    // mirrored copies included.
    for (std::int32_t i = 0; a_Mesh.normals != nullptr && i < 3 * a_Mesh.numfaces; ++i)
        fSum = fSum + a_Mesh.normals[i].z;
    for (std::int32_t v = 0; v < a_Mesh.numtvertex; ++v)
        fSum = fSum + a_Mesh.tvertlist[v].v;
    for (std::int32_t v = 0; v < a_Mesh.numcvertex; ++v)
        fSum = fSum + a_Mesh.cvertlist[v].b;
}

void CheckScene(const MAXScene& a_Scene)
{
    FuzzRequire(a_Scene.materialrefcount == 0 || a_Scene.materialcount >= 1);
    for (std::int32_t r = 0; r < a_Scene.materialrefcount; ++r) {
        const std::int32_t nStart = a_Scene.submaterialstart[r];
        const std::int32_t nCount = a_Scene.submaterialcount[r];
        // A material with no sub-materials still needs one record. With start 1, count 0 and 2
        // records, 1 + 1 <= 2 holds.
        FuzzRequire(nStart >= 0 && nCount >= 0 && nStart + std::max(1, nCount) <= a_Scene.materialcount);
    }
    for (const std::string& strName : a_Scene.meshnames) {
        // The cast relies on the name lists holding only records of their own kind.
        const auto& mesh = static_cast<const MAXMesh&>(*a_Scene.GetNode(strName));
        CheckMesh(a_Scene, mesh, mesh.materialref);
    }
    for (const std::string& strName : a_Scene.physiquemeshnames) {
        const auto& skin = static_cast<const MAXPhysiqueMesh&>(*a_Scene.GetNode(strName));
        CheckMesh(a_Scene, skin, skin.materialref);
        for (std::int32_t v = 0; skin.linkcounts != nullptr && v < skin.numvertex; ++v) {
            FuzzRequire(skin.linkcounts[v] >= 0);
            // 255 is the length to which the reader cuts names.
            for (std::int32_t l = 0; l < skin.linkcounts[v]; ++l)
                FuzzRequire(skin.linkbones[v][l].size() <= 255);
        }
    }
    for (const std::string& strName : a_Scene.animmeshnames) {
        const auto& anim = static_cast<const MAXAnimMesh&>(*a_Scene.GetNode(strName));
        CheckMesh(a_Scene, anim, anim.materialref);
        // Frames that the file did not supply have counts of 0 and pass.
        for (std::int32_t i = 0; i < anim.framecount; ++i)
            CheckMesh(a_Scene, anim.frames[i], anim.materialref);
    }
    for (const std::string& strName : a_Scene.lightnames) {
        const auto& light = static_cast<const MAXLight&>(*a_Scene.GetNode(strName));
        FuzzRequire(light.keycount >= 0 && (light.keycount == 0) == (light.keys == nullptr));
    }
    for (const std::string& strName : a_Scene.cameranames) {
        const auto& camera = static_cast<const MAXCamera&>(*a_Scene.GetNode(strName));
        FuzzRequire(camera.keycount >= 0 && (camera.keycount == 0) == (camera.keys == nullptr));
    }
    std::size_t nInTrees = 0;
    for (const auto& pTree : a_Scene.trees) {
        // Equal sizes mean that no name occurs twice in a tree.
        FuzzRequire(pTree->names.size() == pTree->indices.size());
        nInTrees += pTree->names.size();
    }
    // Nodes in a parent cycle are in no tree, so the trees may hold fewer nodes than the scene.
    FuzzRequire(nInTrees == a_Scene.nodetrees.size() && nInTrees <= a_Scene.nodes.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer calls this once before the first input, so the sink is in place for all loads.
    SetMessageBoxSink(&CountBox);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_nSize)
{
    const std::string strPath = WriteFuzzInput("fuzz.orv", a_pData, a_nSize).string();

    // Stays 0 when the first load fails.
    std::size_t nNodes = 0;
    const bool bLoaded = FuzzRead<Exception>([&] {
        const auto pScene = LoadMAXScene(strPath.c_str());
        CheckScene(*pScene);
        nNodes = pScene->nodes.size();
    });
    CFILE* pFile = Cfopen(strPath.c_str(), "rt");
    const bool bRead = FuzzRead<Exception>([&] {
        // Blocks of 7 bytes cut words and numbers at many places, so a fault at a block edge shows
        // as a difference between the loads.
        const auto pScene = ReadMAXScene(pFile, 7);
        FuzzRequire(pScene->nodes.size() == nNodes);
    });
    FuzzRequire(bRead == bLoaded);
    // The file was opened here and is closed here, also after a failed read, since FuzzRead
    // returns in that case too.
    Cfclose(pFile);
    return 0;
}
