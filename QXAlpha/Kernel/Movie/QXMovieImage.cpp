/*
 * Cuts one movie frame buffer into textures and turns each into a quad for the render queue.
 * OpenImage computes the tile layout, allocates the buffers and creates black textures; later
 * draws refresh them through UploadTile and record each tile's non-black rectangle with FindLit.
 * QueueTileXZ and QueueTileXY then write four vertices into the tile's own slot of the shared
 * vertex array and register them, the latter cropping to that rectangle when the blend lets black
 * vanish. CloseImage gives back the texture names and the memory.
 */
#include "QXAlpha/Kernel/Movie/QXMovieImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/movie/Bink.h"
#include "platform/pivrel/Exception.h"

namespace {

// A position and one texture coordinate pair take 3 + 2 floats, so this format and
// kFloatsPerVertex must change together.
constexpr ORVuint kTileVertexFormat = ORVFVF_XYZ | ORVFVF_TEX1;
constexpr int kFloatsPerVertex = 5;

// The first of a_Formats the renderer accepts, else GL_RGBA4.
template <size_t N>
uint32_t ChooseFormat(const uint32_t (&a_Formats)[N])
{
    // The order of a_Formats is the order of preference; the GL_RGBA4 fallback is returned without
    // asking the renderer.
    for (uint32_t nFormat : a_Formats)
        if (gOrvel->CheckTextureFormat(nFormat))
            return nFormat;
    return GL_RGBA4;
}

// Texels kept around a tile's lit part: the linear filter reads one texel to either side, so the
// screen outside the kept part samples black alone.
constexpr uint32_t kLitMargin = 2;

// The quad of one tile: (x, y), (x, y + h), (x + w, y), (x + w, y + h) as a strip, in the plane
// a_bXY chooses (else x-z); with a_pPart, only those texels of the tile's w x h.
void FillQuad(QXMovieImage* a_pImage, uint32_t a_nTile, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
              float a_fWidth, float a_fHeight, bool a_bXY, const QXMovieLit* a_pPart = nullptr)
{
    float fLeft = a_fX, fTop = a_fY;
    float fRight = a_fX + a_fWidth * a_fXScale;
    float fBottom = a_fY + a_fHeight * a_fYScale;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Positions and texture coordinates are cut at the same texels, so cropping does not shift or
    // stretch the picture: with x 100, scale 2, width 256 and left 64, the left edge moves to 228
    // and u0 becomes 0.25.
    if (a_pPart != nullptr) {
        const auto at = [](float a_fStart, float a_fScale, uint32_t a_nTexel) {
            return a_fStart + static_cast<float>(a_nTexel) * a_fScale;
        };
        fLeft = at(a_fX, a_fXScale, a_pPart->left);
        fRight = at(a_fX, a_fXScale, a_pPart->right);
        fTop = at(a_fY, a_fYScale, a_pPart->top);
        fBottom = at(a_fY, a_fYScale, a_pPart->bottom);
        u0 = static_cast<float>(a_pPart->left) / a_fWidth;
        u1 = static_cast<float>(a_pPart->right) / a_fWidth;
        v0 = static_cast<float>(a_pPart->top) / a_fHeight;
        v1 = static_cast<float>(a_pPart->bottom) / a_fHeight;
    }
    const float corners[4][4] = {
        {fLeft, fTop, u0, v0}, {fLeft, fBottom, u0, v1}, {fRight, fTop, u1, v0}, {fRight, fBottom, u1, v1}};
    // Each tile has 20 floats (4 vertices of 5), so tile 3 starts at float 60 and no quad
    // overwrites another tile's.
    float* pVertex = a_pImage->pVertex.get() + static_cast<size_t>(a_nTile) * 4 * kFloatsPerVertex;
    for (const auto& corner : corners) {
        pVertex[0] = corner[0];
        pVertex[1] = a_bXY ? corner[1] : 0.0f;
        pVertex[2] = a_bXY ? 0.0f : corner[1];
        pVertex[3] = corner[2];
        pVertex[4] = corner[3];
        pVertex += kFloatsPerVertex;
    }
}

void QueueQuad(QXMovieImage* a_pImage, uint32_t a_nTile, const ORVMatrix& a_rMatrix, uint32_t a_nBlend,
               uint32_t a_nAlphaPercent, uint32_t a_nEffect, uint32_t a_nEffectPercent)
{
    // 4 * a_nTile is the vertex where FillQuad put this tile, so FillQuad has to run first.
    ORVRegRender(kTileVertexFormat, GL_TRIANGLE_STRIP, a_pImage->pVertex.get(), 4 * a_nTile, 4, -1,
                 static_cast<int>(a_pImage->pNames[a_nTile]), 0, a_nBlend, a_nAlphaPercent, a_nEffect, a_nEffectPercent,
                 a_rMatrix, 0);
}

}  // namespace

// Sizes a remnant's texture: 100 gives 128, and 0 has to stay 0 because it means there is no
// remnant. The tile size must keep remnants at or under 1024, the largest result.
uint32_t NextPow2(uint32_t a_n)
{
    if (a_n <= 2)
        return a_n;
    for (uint32_t n = 4; n <= 512; n *= 2)
        if (n >= a_n)
            return n;
    return 1024;
}

QXMovieImage* OpenImage(uint32_t a_nWidth, uint32_t a_nHeight, int32_t a_bAlpha, uint32_t a_nTile)
{
    // Until release() the unique_ptr owns the image, so an early return frees what was allocated.
    std::unique_ptr<QXMovieImage> pImage(new (std::nothrow) QXMovieImage);
    if (pImage == nullptr || a_nTile == 0)
        return nullptr;
    QXMovieImage& image = *pImage;
    image.width = a_nWidth;
    image.height = a_nHeight;
    image.alpha = a_bAlpha;
    image.tile = a_nTile;
    image.bpp = a_bAlpha ? 4 : 3;
    // For 641 pixels of 3 bytes, 1923 bytes round up to a pitch of 1936.
    image.pitch = (a_nWidth * image.bpp + 15) / 16 * 16;
    // A 640 x 480 movie with tile 256 has 2 full tiles across and 1 down, remnants of 128 and 224
    // held in textures of 128 and 256, and 3 * 2 = 6 textures.
    image.tiles_across = a_nWidth / a_nTile;
    image.tiles_down = a_nHeight / a_nTile;
    image.remnant_width = a_nWidth % a_nTile;
    image.remnant_height = a_nHeight % a_nTile;
    image.remnant_tex_width = NextPow2(image.remnant_width);
    image.remnant_tex_height = NextPow2(image.remnant_height);
    image.total_textures = ((a_nWidth + a_nTile - 1) / a_nTile) * ((a_nHeight + a_nTile - 1) / a_nTile);
    image.surface_type = a_bAlpha ? BINKSURFACE32RA : BINKSURFACE24R;
    image.format = a_bAlpha ? GL_RGBA : GL_RGB;
    image.pitch_pixels = image.pitch / image.bpp;

    // MakeTile reads whole textures from this buffer, and a padded remnant can exceed the picture:
    // 5 x 5 pixels use an 8 x 8 texture, so at 3 bytes a pixel the buffer holds 24 * 8 bytes
    // instead of 16 * 5.
    const size_t nBuffer = static_cast<size_t>(std::max(image.remnant_tex_width * image.bpp, image.pitch)) *
                           std::max(image.remnant_tex_height, a_nHeight);
    image.pPixels.reset(new (std::nothrow) uint8_t[nBuffer]);
    image.pNames.reset(new (std::nothrow) ORVuint[std::max<uint32_t>(image.total_textures, 1)]);
    image.pLit.reset(new (std::nothrow) QXMovieLit[std::max<uint32_t>(image.total_textures, 1)]);
    if (image.pPixels == nullptr || image.pNames == nullptr || image.pLit == nullptr)
        return nullptr;
    ASSERT(image.total_textures > 0);
    QXMovieImage* rad_image = &image;
    rad_image->pVertex.reset(
        new (std::nothrow) float[static_cast<size_t>(image.total_textures) * 4 * kFloatsPerVertex]);
    ASSERT(rad_image->pVertex);

    if (a_bAlpha == 1) {
        const uint32_t formats[] = {GL_RGB5_A1, GL_RGBA8};
        image.internal_format = ChooseFormat(formats);
    } else {
        // Formats without alpha come first, the smaller one leading; those with alpha are
        // fallbacks.
        const uint32_t formats[] = {GL_RGB5, GL_RGB8, GL_RGB5_A1, GL_RGBA8};
        image.internal_format = ChooseFormat(formats);
    }

    image.dirty = 0;
    std::memset(image.pPixels.get(), 0, nBuffer);
    // 0 is never a generated name, so clearing the last slot first shows afterwards whether
    // orvGenTextures filled the array.
    image.pNames[image.total_textures - 1] = 0;
    gOrvel->orvGenTextures(static_cast<ORVsizei>(image.total_textures), image.pNames.get());
    if (image.pNames[image.total_textures - 1] == 0)
        return nullptr;

    // Each texture is filled from the start of the zeroed buffer, not from its tile's place, which
    // keeps the read inside the buffer and leaves the textures black until the first upload.
    WalkTiles(image, 0, 0, 1, 1, [&](const QXMovieTile& a_Tile) {
        MakeTile(image.pNames[a_Tile.nIndex], image.pitch, image.bpp, a_Tile.nQuadWidth, a_Tile.nQuadHeight,
                 image.format, image.internal_format, image.pPixels.get());
    });
    return pImage.release();
}

void CloseImage(QXMovieImage* a_pImage)
{
    if (a_pImage == nullptr || a_pImage->pNames == nullptr)
        return;
    // Takes ownership, so the structure and its arrays are freed on return, after the texture
    // names have been read for deletion.
    std::unique_ptr<QXMovieImage> rad_image(a_pImage);
    gOrvel->orvDeleteTextures(static_cast<ORVsizei>(rad_image->total_textures), rad_image->pNames.get());
    ASSERT(rad_image->pVertex != NULL);
}

void MakeTile(ORVuint a_nName, uint32_t a_nPitch, uint32_t a_nBpp, uint32_t a_nWidth, uint32_t a_nHeight,
              uint32_t a_nFormat, uint32_t a_nInternalFormat, const void* a_pPixels)
{
    gOrvel->orvBindTexture(GL_TEXTURE_2D, a_nName);
    // Clamping keeps a tile's edge from blending with its opposite edge. Only level 0 is supplied
    // below, so the minifying filter must not be one that uses mipmaps.
    gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gOrvel->orvTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gOrvel->orvPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<ORVint>(a_nPitch / a_nBpp));
    // Rows start at any byte: 1 is the alignment that fits every pitch.
    gOrvel->orvPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Allocates the full texture; UploadTile later replaces the picture's part alone, so the
    // padding of a remnant tile stays black.
    gOrvel->orvTexImage2D(GL_TEXTURE_2D, 0, static_cast<ORVint>(a_nInternalFormat), static_cast<ORVsizei>(a_nWidth),
                          static_cast<ORVsizei>(a_nHeight), 0, a_nFormat, GL_UNSIGNED_BYTE, a_pPixels);
    // Unpack settings outlive the call; 0 and 4 are the GL defaults, put back so that later
    // uploads do not inherit this row layout.
    gOrvel->orvPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gOrvel->orvPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

QXMovieLit FindLit(const uint8_t* a_pPixels, uint32_t a_nPitch, uint32_t a_nBpp, uint32_t a_nWidth, uint32_t a_nHeight)
{
    // Left and top start at the far edges so that the first lit pixel pulls them in; a lone pixel
    // at (10, 20) gives left 10, top 20, right 11, bottom 21.
    QXMovieLit lit{a_nWidth, a_nHeight, 0, 0};
    for (uint32_t y = 0; y < a_nHeight; ++y) {
        const uint8_t* pPixel = a_pPixels + static_cast<size_t>(y) * a_nPitch;
        for (uint32_t x = 0; x < a_nWidth; ++x, pPixel += a_nBpp) {
            // Only the three colour bytes count; a fourth alpha byte is ignored.
            if ((pPixel[0] | pPixel[1] | pPixel[2]) == 0)
                continue;
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x + 1);
            lit.top = std::min(lit.top, y);
            // Rows are visited downwards, so the latest lit row is the lowest and needs no max.
            lit.bottom = y + 1;
        }
    }
    // An all-black tile must come back as zeros, because QueueTileXY tests right for 0.
    return lit.right == 0 ? QXMovieLit{} : lit;
}

bool BlackAddsNothing(uint32_t a_nBlend)
{
    // ONE + ONE, SRC_COLOR + ONE, ONE_MINUS_DST_COLOR + ONE, ONE_MINUS_DST_COLOR +
    // ONE_MINUS_SRC_COLOR, DST_COLOR + ONE: a black source keeps the screen's colour.
    return a_nBlend >= 4 && a_nBlend <= 8;
}

void UploadTile(const void* a_pPixels, uint32_t a_nRowLength, uint32_t a_nWidth, uint32_t a_nHeight, uint32_t a_nFormat)
{
    // Rows are a multiple of 16 bytes apart: alignment 8 rounds the row length up to the pitch.
    gOrvel->orvPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<ORVint>(a_nRowLength));
    // A pitch of 1936 with 3-byte pixels gives a row length of 645, or 1935 bytes, which this
    // alignment raises to 1936.
    gOrvel->orvPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    gOrvel->orvTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<ORVsizei>(a_nWidth), static_cast<ORVsizei>(a_nHeight),
                             a_nFormat, GL_UNSIGNED_BYTE, a_pPixels);
    gOrvel->orvPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gOrvel->orvPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void QueueTileXZ(QXMovieImage* a_pImage, uint32_t a_nTile, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                 float a_fWidth, float a_fHeight, const ORVMatrix& a_rMatrix)
{
    FillQuad(a_pImage, a_nTile, a_fX, a_fY, a_fXScale, a_fYScale, a_fWidth, a_fHeight, false);
    QueueQuad(a_pImage, a_nTile, a_rMatrix, ORV_BLEND_ALPHA, 100, 0, 100);
}

void QueueTileXY(QXMovieImage* a_pImage, uint32_t a_nTile, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                 float a_fWidth, float a_fHeight, const ORVMatrix& a_rMatrix, uint32_t a_nBlend,
                 uint32_t a_nAlphaPercent, uint32_t a_nEffect, uint32_t a_nEffectPercent)
{
    // Under the other blends black can change the screen, so the full quad is needed.
    if (!BlackAddsNothing(a_nBlend)) {
        FillQuad(a_pImage, a_nTile, a_fX, a_fY, a_fXScale, a_fYScale, a_fWidth, a_fHeight, true);
    } else {
        const QXMovieLit& lit = a_pImage->pLit[a_nTile];
        // pLit starts out empty, so before the first upload nothing is queued here either, which
        // matches the black textures.
        if (lit.right == 0)
            return;
        const auto width = static_cast<uint32_t>(a_fWidth);
        const auto height = static_cast<uint32_t>(a_fHeight);
        // The comparison guards the unsigned subtraction, which would wrap for a left or top below
        // 2. A lit part from 100 to 120 widens to 98 to 122, and the far sides stop at the
        // texture's edge.
        const QXMovieLit part{lit.left > kLitMargin ? lit.left - kLitMargin : 0,
                              lit.top > kLitMargin ? lit.top - kLitMargin : 0, std::min(lit.right + kLitMargin, width),
                              std::min(lit.bottom + kLitMargin, height)};
        FillQuad(a_pImage, a_nTile, a_fX, a_fY, a_fXScale, a_fYScale, a_fWidth, a_fHeight, true, &part);
    }
    QueueQuad(a_pImage, a_nTile, a_rMatrix, a_nBlend, a_nAlphaPercent, a_nEffect, a_nEffectPercent);
}

void DrawTileOutline(float a_fX, float a_fY, float a_fXScale, float a_fYScale, float a_fWidth, float a_fHeight)
{
    const float fRight = a_fX + a_fWidth * a_fXScale;
    const float fBottom = a_fY + a_fHeight * a_fYScale;
    gOrvel->orvBegin(GL_LINES);
    gOrvel->orvColor4f(1, 1, 1, 1);
    const float edges[4][4] = {{a_fX, a_fY, fRight, a_fY},
                               {fRight, a_fY, fRight, fBottom},
                               {fRight, fBottom, a_fX, fBottom},
                               {a_fX, fBottom, a_fX, a_fY}};
    // GL_LINES takes vertices in pairs, so a corner is sent again for each edge that meets there.
    for (const auto& edge : edges) {
        gOrvel->orvVertex2f(edge[0], edge[1]);
        gOrvel->orvVertex2f(edge[2], edge[3]);
    }
    gOrvel->orvColor4f(1, 0, 0, 1);
    gOrvel->orvVertex2f(a_fX, a_fY);
    gOrvel->orvVertex2f(fRight, fBottom);
    gOrvel->orvVertex2f(fRight, a_fY);
    gOrvel->orvVertex2f(a_fX, fBottom);
    gOrvel->orvEnd();
}
