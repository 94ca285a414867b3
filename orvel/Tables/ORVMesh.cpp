/*
 * Owns the five resource tables and stamps out the operations of each kind from one macro. An
 * operation only forwards to its table, where the slot search, the handle check and the counting
 * are done. The tables are globals built at start-up, so static constructors of other source files
 * cannot count on them. Freeing a record frees the record alone; the arrays it points to are the
 * business of the delete operations.
 */
#include "orvel/Tables/ORVMesh.h"

#include "orvel/Tables/ORVMeshTables.h"

ORVResourceTable<ORVMaterial> Materials(ORV_MATERIAL_SLOTS, ORV_MATERIAL_STEP, ORV_TABLE_TEXTS(Materials));
ORVResourceTable<ORVTexture> Textures(ORV_TEXTURE_SLOTS, ORV_TEXTURE_STEP, ORV_TABLE_TEXTS(Textures));
ORVResourceTable<ORVStaticMesh> Meshes(ORV_MESH_SLOTS, ORV_MESH_STEP, ORV_TABLE_TEXTS(Meshes));
ORVResourceTable<ORVPhyMesh> PhyMeshes(ORV_PHYMESH_SLOTS, ORV_PHYMESH_STEP, ORV_TABLE_TEXTS(PhyMeshes));
ORVResourceTable<ORVBoneAnim> BoneAnims(ORV_BONEANIM_SLOTS, ORV_BONEANIM_STEP, ORV_TABLE_TEXTS(BoneAnims));

// ---- the five operations of each kind ------------------------------------------------------------

#define ORV_TABLE_OPERATIONS(Kind, Table)    \
    int CreateORV##Kind(uint32_t a_nId)      \
    {                                        \
        return Table.Create(a_nId);          \
    }                                        \
    int FindORV##Kind(uint32_t a_nId)        \
    {                                        \
        return Table.Find(a_nId);            \
    }                                        \
    ORV##Kind* GetORV##Kind(int a_nHandle)   \
    {                                        \
        return Table.Get(a_nHandle);         \
    }                                        \
    uint32_t AddRefORV##Kind(int a_nHandle)  \
    {                                        \
        return Table.AddRef(a_nHandle);      \
    }                                        \
    uint32_t ReleaseORV##Kind(int a_nHandle) \
    {                                        \
        return Table.Release(a_nHandle);     \
    }

// Kind is pasted into the function and record names: Material with Materials gives
// CreateORVMaterial, which calls Materials.Create.
ORV_TABLE_OPERATIONS(Material, Materials)
ORV_TABLE_OPERATIONS(Texture, Textures)
ORV_TABLE_OPERATIONS(StaticMesh, Meshes)
ORV_TABLE_OPERATIONS(PhyMesh, PhyMeshes)
ORV_TABLE_OPERATIONS(BoneAnim, BoneAnims)

int MakeORVMaterial(const ORVMaterial* a_pMaterial)
{
    // The number 0 lasts only until the copy below overwrites the whole record, id included.
    const int nHandle = CreateORVMaterial(0);
    ORVMaterial* pMaterial = GetORVMaterial(nHandle);
    *pMaterial = *a_pMaterial;
    // The copy brought the source's count along; the new record has one holder, whatever that was.
    pMaterial->refcount = 1;
    return nHandle;
}
