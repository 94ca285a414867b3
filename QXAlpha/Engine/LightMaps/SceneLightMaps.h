// Light maps of a text scene. Beside a scene "x.orv" lies its patch file "x.lmp" (the last three
// characters of the scene's path replaced); building packs the patches into an atlas, writes it as
// "x.lmc", reads it back and points the light-map fields of the scene's mesh records at a per-face
// table: face keys are running numbers over the mesh records in meshnames order, each record
// taking numtvfaces keys.
#pragma once

struct MAXScene;
struct QXLightMapPage;

// The atlas pages, their count through a_pnCount; null, with the count and the scene untouched,
// when the scene has no patch file. An atlas with fewer face keys than the mesh records need
// throws SystemError naming it, before any record is changed.
QXLightMapPage* BuildSceneLightMaps(MAXScene* a_pScene, const char* a_szScenePath, int* a_pnCount);
// Releases what BuildSceneLightMaps made: the per-face table bound to the mesh records (whose
// light-map fields are cleared) and the pages with their faces and texels. Before the scene is
// deleted.
void FreeSceneLightMaps(MAXScene* a_pScene, QXLightMapPage* a_pPages, int a_nCount);
