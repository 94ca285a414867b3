// A movie image: the pixel buffer a movie's frames are decoded into, cut into textures of at most
// tile × tile pixels with power-of-two sides, uploaded when a new frame is in the buffer and drawn
// as one textured quad per tile through the render queue.
//
// Tiles are numbered row by row from the top left: each row of full tiles, then that row's tile of
// the remnant column; the remnant row comes last, its corner tile at the very end.
//
// Drawn with a blend under which black adds nothing, a tile is drawn only where its last upload was
// not black (and not at all when it was black throughout): the picture is the same, and a movie of
// words on black laid over the screen does not blend the whole screen.
#pragma once

#include <cstdint>
#include <memory>

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVELTypes.h"

// The part of a tile that is not black, in texels from its top left, right and bottom exclusive;
// empty (right 0) when the whole tile is black.
struct QXMovieLit {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct QXMovieImage {
    std::unique_ptr<float[]> pVertex;  // 4 vertices per tile: x, y, z, u, v
    uint32_t total_textures = 0;
    uint32_t pitch = 0;  // bytes per row of pixels: width × bpp up to a multiple of 16
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t alpha = 0;          // 1 with an alpha channel
    uint32_t bpp = 0;           // bytes per pixel: 4 with alpha, else 3
    uint32_t tiles_across = 0;  // full tiles
    uint32_t tiles_down = 0;
    uint32_t remnant_tex_width = 0;  // power-of-two size of the last column and row; 0 when none
    uint32_t remnant_tex_height = 0;
    uint32_t remnant_width = 0;  // width mod tile, height mod tile
    uint32_t remnant_height = 0;
    uint32_t tile = 0;
    uint32_t surface_type = 0;  // for BinkCopyToBuffer
    uint32_t format = 0;        // GL_RGBA or GL_RGB
    uint32_t internal_format = 0;
    std::unique_ptr<ORVuint[]> pNames;  // total_textures driver texture names
    std::unique_ptr<uint8_t[]> pPixels;
    std::unique_ptr<QXMovieLit[]> pLit;  // per tile, as last uploaded
    int32_t dirty = 0;                   // 1 when pPixels holds a frame not yet in the textures
    uint32_t pitch_pixels = 0;           // pitch / bpp
};

// n for 0, 1 and 2; else the smallest of 4, 8, ..., 512 not below n; 1024 above 512.
uint32_t NextPow2(uint32_t a_n);

// Null when the memory or the renderer's texture names cannot be had.
QXMovieImage* OpenImage(uint32_t a_nWidth, uint32_t a_nHeight, int32_t a_bAlpha, uint32_t a_nTile);
void CloseImage(QXMovieImage* a_pImage);

// Creates the texture a_nName from a_pPixels (rows of a_nPitch bytes).
void MakeTile(ORVuint a_nName, uint32_t a_nPitch, uint32_t a_nBpp, uint32_t a_nWidth, uint32_t a_nHeight,
              uint32_t a_nFormat, uint32_t a_nInternalFormat, const void* a_pPixels);
// The part of a_nWidth x a_nHeight pixels (rows a_nPitch bytes apart, a_nBpp bytes a pixel, red,
// green and blue first) that is not black.
QXMovieLit FindLit(const uint8_t* a_pPixels, uint32_t a_nPitch, uint32_t a_nBpp, uint32_t a_nWidth, uint32_t a_nHeight);
// True for the blends under which a black source leaves the screen as it is.
bool BlackAddsNothing(uint32_t a_nBlend);
// Replaces the content of the bound texture from rows of a_nRowLength pixels.
void UploadTile(const void* a_pPixels, uint32_t a_nRowLength, uint32_t a_nWidth, uint32_t a_nHeight,
                uint32_t a_nFormat);

// Fill the tile's four vertices with a quad of a_fWidth × a_fHeight at (a_fX, a_fY), in the x-z
// or the x-y plane, and queue it; QueueTileXY leaves black out under the blends where it adds
// nothing.
void QueueTileXZ(QXMovieImage* a_pImage, uint32_t a_nTile, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                 float a_fWidth, float a_fHeight, const ORVMatrix& a_rMatrix);
void QueueTileXY(QXMovieImage* a_pImage, uint32_t a_nTile, float a_fX, float a_fY, float a_fXScale, float a_fYScale,
                 float a_fWidth, float a_fHeight, const ORVMatrix& a_rMatrix, uint32_t a_nBlend,
                 uint32_t a_nAlphaPercent, uint32_t a_nEffect, uint32_t a_nEffectPercent);
// The outline of one tile in immediate mode: white edges, red diagonals.
void DrawTileOutline(float a_fX, float a_fY, float a_fXScale, float a_fYScale, float a_fWidth, float a_fHeight);

// One tile as a draw walks them: its index, place, quad size, and the part of the buffer it shows.
struct QXMovieTile {
    uint32_t nIndex;
    float fX, fY;
    uint32_t nQuadWidth, nQuadHeight;      // the texture's size
    uint32_t nUploadWidth, nUploadHeight;  // the picture's part of it
    const uint8_t* pPixels;
};
// Calls a_Visit for every tile in tile order, starting at (a_fX, a_fY) and stepping tile × scale.
template <class Visit>
void WalkTiles(const QXMovieImage& a_rImage, float a_fX, float a_fY, float a_fXScale, float a_fYScale, Visit a_Visit)
{
    const float fStepAcross = static_cast<float>(a_rImage.tile) * a_fXScale;
    const float fStepDown = static_cast<float>(a_rImage.tile) * a_fYScale;
    const uint32_t nTileBytes = a_rImage.tile * a_rImage.bpp;
    const size_t nRowOfTiles = static_cast<size_t>(a_rImage.pitch) * a_rImage.tile;
    const uint8_t* pRow = a_rImage.pPixels.get();
    uint32_t nIndex = 0;
    float fY = a_fY;
    const auto visitRow = [&](uint32_t a_nQuadHeight, uint32_t a_nUploadHeight) {
        const uint8_t* pPixel = pRow;
        float fX = a_fX;
        for (uint32_t i = 0; i < a_rImage.tiles_across; ++i) {
            a_Visit(
                QXMovieTile{nIndex++, fX, fY, a_rImage.tile, a_nQuadHeight, a_rImage.tile, a_nUploadHeight, pPixel});
            fX += fStepAcross;
            pPixel += nTileBytes;
        }
        if (a_rImage.remnant_width != 0)
            a_Visit(QXMovieTile{nIndex++, fX, fY, a_rImage.remnant_tex_width, a_nQuadHeight, a_rImage.remnant_width,
                                a_nUploadHeight, pPixel});
    };
    for (uint32_t j = 0; j < a_rImage.tiles_down; ++j) {
        visitRow(a_rImage.tile, a_rImage.tile);
        fY += fStepDown;
        pRow += nRowOfTiles;
    }
    if (a_rImage.remnant_height != 0)
        visitRow(a_rImage.remnant_tex_height, a_rImage.remnant_height);
}
