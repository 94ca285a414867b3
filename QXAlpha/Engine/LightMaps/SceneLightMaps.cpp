/*
 * Packs a scene's light-map patches into atlas pages and ties the scene's meshes to them. The
 * build packs, writes and re-reads the atlas, checks that the per-face table reaches every mesh,
 * and only then hands out slices of two shared arrays, a running offset deciding where each mesh's
 * slice starts. The first mesh found in meshnames order carries the arrays' starts, so the freeing
 * walk depends on that order being unchanged and on the scene still being alive.
 */
#include "QXAlpha/Engine/LightMaps/SceneLightMaps.h"

#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Scene/MAXSceneObjects.h"
#include "platform/pivrel/Exception.h"

#include <cstdint>
#include <memory>
#include <string>

// The table's UV entries are handed to the meshes as MAXTexVertex pointers, so one QXLightMapUV
// must span exactly three of them.
static_assert(sizeof(QXLightMapUV) == 3 * sizeof(MAXTexVertex) && alignof(QXLightMapUV) == alignof(MAXTexVertex));

namespace {

// The path needs at least three characters, or size() - 3 would wrap round; BuildSceneLightMaps
// checks this first. "hall.orv" with "lmp" gives "hall.lmp".
std::string CompanionPath(const char* a_szScenePath, const char* a_szExt)
{
    std::string strPath = a_szScenePath;
    strPath.replace(strPath.size() - 3, 3, a_szExt);
    return strPath;
}

// Looked for where the file layer opens a data name: a relative name under the work root, once
// one is set.
bool DataFileExists(const std::string& a_strName)
{
    const bool bAbsolute = !a_strName.empty() && (a_strName[0] == '/' || a_strName[0] == '\\');
    const std::string strPath = bAbsolute || WorkDir[0] == '\0' ? a_strName : std::string(WorkDir) + a_strName;
    return ORVFileExist(strPath.c_str()) != 0;
}

MAXMesh* MeshOf(const MAXScene& a_rScene, const std::string& a_strName)
{
    return static_cast<MAXMesh*>(a_rScene.GetNode(a_strName));
}

// Mesh records read one entry per face from their offset on, and the offset moves by the
// texture-face count; the table must hold every entry any record reads.
bool TableCovers(const MAXScene& a_rScene, int a_nFaceKeys)
{
    // 64 bits, so that the running sum cannot overflow before it is compared.
    int64_t nOffset = 0;
    for (const std::string& strName : a_rScene.meshnames) {
        const MAXMesh* pMesh = MeshOf(a_rScene, strName);
        if (pMesh == nullptr)
            continue;
        // A record may read more entries than it advances by, so both counts are tested. With 10
        // keys, an offset of 6, 5 faces and 4 texture faces, 6 + 5 > 10 refuses the table although
        // the offset would only reach 10.
        if (nOffset + pMesh->numfaces > a_nFaceKeys || nOffset + pMesh->numtvfaces > a_nFaceKeys)
            return false;
        nOffset += pMesh->numtvfaces;
    }
    return true;
}

}  // namespace

QXLightMapPage* BuildSceneLightMaps(MAXScene* a_pScene, const char* a_szScenePath, int* a_pnCount)
{
    if (a_pScene == nullptr || a_szScenePath == nullptr || std::char_traits<char>::length(a_szScenePath) < 3)
        return nullptr;
    const std::string strPatch = CompanionPath(a_szScenePath, "lmp");
    if (!DataFileExists(strPatch))
        return nullptr;
    auto pSet = std::make_unique<QXLightMapSet>(strPatch.c_str());
    const std::string strAtlas = CompanionPath(a_szScenePath, "lmc");
    pSet->Pack();
    pSet->WriteAtlasFile(strAtlas.c_str());
    pSet->ReadAtlasFile(strAtlas.c_str());

    if (!TableCovers(*a_pScene, pSet->GetFaceKeyCount())) {
        SystemError error;
        error.PushMessagef("Light Map File Error : %s", strAtlas.c_str());
        error.PushMessage("The atlas holds fewer face keys than the scene has faces.");
        throw error;
    }
    QXLightMapFaceTable* pTable = pSet->BuildFaceTable();
    int nOffset = 0;
    bool bBound = false;
    for (const std::string& strName : a_pScene->meshnames) {
        MAXMesh* pMesh = MeshOf(*a_pScene, strName);
        if (pMesh == nullptr)
            continue;
        // Meshes with 12 and 8 texture faces start at entries 0 and 12; a third would start at 20.
        pMesh->lightmapindices = pTable->pPages + nOffset;
        pMesh->lightmapcoords = reinterpret_cast<MAXTexVertex*>(pTable->pUVs + nOffset);
        nOffset += pMesh->numtvfaces;
        bBound = true;
    }
    // The first mesh record holds the arrays' starts, from which they are freed; without one
    // nothing would.
    if (bBound) {
        pTable->pPages = nullptr;
        pTable->pUVs = nullptr;
    }
    FreeLightMapFaceTable(pTable);

    if (a_pnCount != nullptr)
        *a_pnCount = pSet->GetPageCount();
    return pSet->TakePages();
}

void FreeSceneLightMaps(MAXScene* a_pScene, QXLightMapPage* a_pPages, int a_nCount)
{
    if (a_pScene != nullptr) {
        bool bFirst = true;
        for (const std::string& strName : a_pScene->meshnames) {
            MAXMesh* pMesh = MeshOf(*a_pScene, strName);
            if (pMesh == nullptr)
                continue;
            if (bFirst) {
                delete[] pMesh->lightmapindices;
                delete[] reinterpret_cast<QXLightMapUV*>(pMesh->lightmapcoords);
                bFirst = false;
            }
            // Later records point into the middle of the arrays just freed, so they are cleared
            // and not deleted.
            pMesh->lightmapindices = nullptr;
            pMesh->lightmapcoords = nullptr;
        }
    }
    FreeLightMapPages(a_pPages, a_nCount);
}
