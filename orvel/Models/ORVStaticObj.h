// The simple static model: a static mesh whose nodes move as rigid parts with the bone animation
// of the same node tree. Render poses the nodes for a frame and queues every submesh (one draw per
// light-map page of a light-mapped node), priority 0. Textures are given afterwards per scene
// material with SetMaterialTexture.
//
// Made empty, loaded with LoadFrom, rendered any number of times, and destroyed, which drops the
// object's references. A second LoadFrom gives back what the first one took. Render needs a loaded
// object. An object owns its pose array and is not copied.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVEL.h"

struct MAXScene;
struct MAXNodeTree;

class ORVStaticObj {
public:
    explicit ORVStaticObj(ORVEL* a_pOrvel);
    ORVStaticObj(const ORVStaticObj&) = delete;
    ORVStaticObj& operator=(const ORVStaticObj&) = delete;
    virtual ~ORVStaticObj();

    // The static mesh and the bone animation of resource number a_nId built from the tree. Throws
    // SystemError for a scene the builders cannot use.
    virtual void LoadFrom(unsigned int a_nId, MAXScene* a_pScene, MAXNodeTree* a_pTree);
    // There is no file form of these objects: both do nothing.
    virtual void LoadFrom(unsigned int a_nId, const char* a_szPath);
    virtual void SaveTo(const char* a_szPath);
    virtual void Render(int a_nFrame);

    // Gives every submesh drawn with scene material a_nMaterial the texture a_nTexture
    // ("Txrs\%04d.txr", or the picture at a_szPath when not null). A material index outside every
    // node's range changes nothing; a material that already names the texture loads nothing.
    void SetMaterialTexture(int a_nMaterial, unsigned int a_nTexture, char* a_szPath);

private:
    void Unload();  // gives back what LoadFrom took

public:
    ORVEL* m_pOrvel;
    int m_nMesh;            // static-mesh handle, -1 before LoadFrom
    int m_nBoneAnim;        // bone-animation handle, -1 before LoadFrom
    ORVMatrix m_WorldMat;   // placement of the whole object; identity at construction
    ORVMatrix* m_pBoneMat;  // the absolute pose of the last Render, one matrix per bone
    int m_bAnimTranslate;   // 0: every bone but bone 0 keeps its rest offset and only turns
};
