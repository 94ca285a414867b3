#include "QXAlpha/Engine/QXSceneLightMaps.h"

#include "QXAlpha/Kernel/QXError.h"
#include "orvel/ORVFile.h"

#include <string>

QXLightMapPage* AttachSceneLightMaps(MAXScene* /*a_pScene*/, const char* a_szScenePath, int* a_pnCount)
{
    if (a_pnCount != nullptr)
        *a_pnCount = 0;
    if (a_szScenePath == nullptr)
        return nullptr;
    std::string strPatch = a_szScenePath;
    if (strPatch.size() < 3)
        return nullptr;
    strPatch.replace(strPatch.size() - 3, 3, "lmp");
    if (ORVFileExist(strPatch.c_str()) == 0)
        return nullptr;
    // The light-map set's reader belongs to the world maps, which do not read sets yet.
    DebugPrint("AttachSceneLightMaps: %s is not read yet; the scene keeps no light maps\n", strPatch.c_str());
    return nullptr;
}

void ReleaseSceneLightMaps(MAXScene* /*a_pScene*/, QXLightMapPage* a_pPages, int /*a_nCount*/)
{
    // Nothing is attached while sets are not read.
    (void)a_pPages;
}
