// The simple skinned model: a skinned mesh and the bone animation of the same scene, played by
// frame number. Render poses the bones for the frame, skins the vertices on the processor into the
// object's own vertex buffer and queues one draw per submesh (priority 0).
//
// Made empty, loaded with LoadFrom, rendered any number of times with frames the caller advances,
// and destroyed, which drops the object's references and deletes its vertex buffer. A second
// LoadFrom gives back what the first one took. Render needs a loaded object. An object owns its
// pose array and vertex buffer and is not copied.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Tables/ORVMesh.h"

struct MAXScene;
struct MAXPhysiqueMesh;

class ORVPhysiqueObj {
public:
    explicit ORVPhysiqueObj(ORVEL* a_pOrvel);
    ORVPhysiqueObj(const ORVPhysiqueObj&) = delete;
    ORVPhysiqueObj& operator=(const ORVPhysiqueObj&) = delete;
    virtual ~ORVPhysiqueObj();

    // The animation and the skinned mesh of resource number a_nId (the bone tree is the one of the
    // first linked vertex's first bone), the pose array and the vertex buffer. The scene must stay
    // alive during the call only. Throws SystemError for a scene the builders cannot use.
    virtual void LoadFrom(unsigned int a_nId, MAXScene* a_pScene, MAXPhysiqueMesh* a_pMesh);
    // There is no file form of these objects: both do nothing.
    virtual void LoadFrom(unsigned int a_nId, const char* a_szPath);
    virtual void SaveTo(const char* a_szPath);
    virtual void Render(int a_nFrame);

    // Gives the submesh of scene material a_nIndex the texture a_nTexture ("Txrs\%04d.txr", or the
    // picture at a_szPath when not null); an index outside the mesh's submeshes changes nothing,
    // and nothing is loaded when the material already names that texture.
    void SetMaterialTexture(int a_nIndex, unsigned int a_nTexture, char* a_szPath);
    // Plays another animation from the next Render: takes a reference on a_nHandle, then drops the
    // previous one. Asserts that it has the bone count of the animation it replaces.
    void SetBoneAnim(int a_nHandle);
    // Merges the light-mapped static mesh into the skinned mesh (ORVMergeLightMap); afterwards the
    // object stands where the first key of bone 0 of a_pAnim puts it.
    void GetLightMap(ORVStaticMesh* a_pMesh, ORVBoneAnim* a_pAnim);

private:
    void Unload();  // gives back what LoadFrom took

public:
    ORVEL* m_pOrvel;
    int m_nMesh;                   // skinned-mesh handle, -1 none
    int m_nBoneAnim;               // bone-animation handle, -1 none
    ORVMatrix m_WorldMat;          // given to the render queue; identity at construction
    ORVMatrix* m_pBoneMat;         // the pose of the last Render, one matrix per bone
    unsigned int m_nVertexBuffer;  // the skinned vertices, -1 none
    int m_bAnimTranslate;          // 0: every bone but bone 0 keeps its rest offset and only turns
};
