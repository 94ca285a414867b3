// Light maps of a text scene: the world geometry fills and releases the light-map fields of the
// scene's mesh records from the scene's companion files ("lmp" and "lmc" in place of the scene
// path's last three characters). Until the light-map set itself is read, a scene with companion
// files is left unchanged like one without.
#pragma once

struct MAXScene;
struct QXLightMapPage;

// The light-map set's pages, their count through a_pnCount; null (and a count of 0) when the
// scene has no light maps, leaving the scene unchanged.
QXLightMapPage* AttachSceneLightMaps(MAXScene* a_pScene, const char* a_szScenePath, int* a_pnCount);
// Releases once what AttachSceneLightMaps attached; before the scene is deleted.
void ReleaseSceneLightMaps(MAXScene* a_pScene, QXLightMapPage* a_pPages, int a_nCount);
