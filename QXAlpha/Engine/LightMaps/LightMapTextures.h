// Atlas pages as renderer textures: one texture per page, in page order, so that a page's texture
// is looked up by its index rather than computed from the first page's name (a renderer need not
// hand out consecutive names). The first internal format the renderer accepts of 16-bit RGB,
// 16-bit RGB with 1-bit alpha, 24-bit RGB and 32-bit RGBA is used; the formats with alpha get a
// copy of the texels in blue, green, red, alpha order with alpha 255. Linear filtering, clamped at
// the edges.
#pragma once

#include "orvel/Renderer/ORVEL.h"

#include <vector>

struct QXLightMapPage;

// A page of side 0 still gets its (empty) texture name, keeping the names in page order.
std::vector<ORVuint> UploadLightMapPages(ORVEL* a_pOrvel, const QXLightMapPage* a_pPages, int a_nCount);
void DeleteLightMapTextures(ORVEL* a_pOrvel, std::vector<ORVuint>& a_rNames);
