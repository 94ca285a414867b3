// Texture loading: a picture from a texture file "Txrs\%04d.txr" or a named picture file, turned
// into a square renderer texture no larger than the texture-detail level allows.
//
// A texture file holds the picture type (uint32, 0 BMP, 1 JPEG, 2 GIF, 5 TGA), 28 bytes that are
// not read, and then the picture. Quality is the texture-detail level: 0, 1 or 2 (larger levels
// count as 2). Alpha mode 1 makes a 32-bit picture prefer the 1-bit-alpha format. After an upload
// the new texture stays bound to GL_TEXTURE_2D. Game thread only.
#pragma once

#include <cstdint>

#include "orvel/Renderer/ORVEL.h"

class CImage;

// The texture of resource number a_nId through the texture table: a second request for a number
// already there only adds a reference and reads nothing. -1 when the picture cannot be read (no
// texture and no table slot are left behind); a missing texture file throws SystemError.
[[nodiscard]] int AddORVTexture(ORVEL* orvel, uint32_t a_nId, int a_bMipmaps, uint32_t a_nQuality, char* a_szPath,
                                int a_nAlphaMode);

// The same outside the table: a bare renderer texture name, -1 when the picture cannot be read.
// a_pAlpha (may be null) receives 1 for a 32-bit TGA picture, else 0.
[[nodiscard]] int ORVLoadTexture(ORVEL* orvel, uint32_t a_nId, int a_bMipmaps, uint32_t a_nQuality, char* a_szPath,
                                 int* a_pAlpha, int a_nAlphaMode);

// A picture the caller has decoded. -1, with no renderer texture made, for an empty picture or a
// depth other than 8, 24 or 32 bits.
[[nodiscard]] int ORVLoadTexture(ORVEL* orvel, CImage* a_pImage, int a_bMipmaps, uint32_t a_nQuality, int* a_pAlpha,
                                 int a_nAlphaMode);
