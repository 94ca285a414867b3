/*
 * Turns a picture file into a renderer texture and, for AddORVTexture, into a counted record of
 * the texture table. The picture is decoded, resampled to a square whose side the renderer
 * accepts, and uploaded by the path for its depth of 8, 24 or 32 bits. Each path picks an internal
 * format by asking the renderer what it supports. ORVLoadTexture returns a renderer texture name
 * and AddORVTexture a table handle; the two must not be mixed, though both use -1 for failure.
 */
#include "orvel/Tables/ORVTextureLoad.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "orvel/Files/ORVFile.h"
#include "orvel/Pictures/ImaPlainFile.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVTextureSize.h"
#include "orvel/Pictures/CImage.h"

namespace {

// Counted from the position after the four type bytes, so the picture data starts at byte 32.
constexpr uint32_t TEXTURE_HEADER_SKIP = 28;

// The picture of a texture file or a named picture file, or null when it does not decode.
std::unique_ptr<CImage> ReadPicture(uint32_t a_nId, const char* a_szPath)
{
    auto pImage = std::make_unique<CImage>();
    // A named file is read from its start, without the type bytes and header of a numbered one;
    // the number is not used.
    if (a_szPath != nullptr)
        return pImage->ReadFile(a_szPath, CXIMAGE_FORMAT_UNKNOWN) ? std::move(pImage) : nullptr;

    char szName[32];
    // Number 37 gives Txrs\0037.txr. The largest number has ten digits and makes 19 characters,
    // which fits the buffer.
    std::snprintf(szName, sizeof szName, "Txrs\\%04u.txr", a_nId);
    CFilePtr pFile(Cfopen(szName, "rb"));
    uint8_t type[4] = {0, 0, 0, 0};
    if (Cfread(type, 1, 4, pFile.get()) != 4)
        return nullptr;
    // The type is stored low byte first: 2, 0, 0, 0 is 2. The last byte is widened to unsigned
    // before the shift so that it cannot run into the sign bit.
    const uint32_t nType = type[0] | (type[1] << 8) | (type[2] << 16) | (static_cast<uint32_t>(type[3]) << 24);
    // A preload buffer reports a seek past its end instead of throwing.
    if (Cfseek(pFile.get(), TEXTURE_HEADER_SKIP, 1) < 0)
        return nullptr;
    return pImage->ReadFile(pFile.get(), static_cast<int>(nType)) ? std::move(pImage) : nullptr;
}

// Only a 32-bit TGA counts as having alpha; a 32-bit picture of another format is still uploaded
// by Upload32 but reports 0.
int AlphaOf(const CImage& a_Image)
{
    return a_Image.GetFileType() == CXIMAGE_FORMAT_TGA && a_Image.GetDepth() == 32 ? 1 : 0;
}

// The upload call: with mip-maps the mip-map builder, else level 0 only.
void Upload(ORVEL* orvel, int a_bMipmaps, ORVint a_nInternal, uint32_t a_nSide, ORVenum a_nFormat, const void* a_pData)
{
    const ORVsizei nSide = static_cast<ORVsizei>(a_nSide);
    if (a_bMipmaps)
        orvel->orvBuild2DMipmaps(GL_TEXTURE_2D, a_nInternal, nSide, nSide, a_nFormat, GL_UNSIGNED_BYTE, a_pData);
    else
        orvel->orvTexImage2D(GL_TEXTURE_2D, 0, a_nInternal, nSide, nSide, 0, a_nFormat, GL_UNSIGNED_BYTE, a_pData);
}

// Blue, green, red pixels as red, green, blue, 255.
std::vector<uint8_t> BgrToRgba(const std::vector<uint8_t>& a_Bgr)
{
    // Three bytes become four: 10, 20, 30 turns into 30, 20, 10, 255.
    std::vector<uint8_t> rgba(a_Bgr.size() / 3 * 4);
    for (size_t i = 0, j = 0; i < a_Bgr.size(); i += 3, j += 4) {
        rgba[j] = a_Bgr[i + 2];
        rgba[j + 1] = a_Bgr[i + 1];
        rgba[j + 2] = a_Bgr[i];
        rgba[j + 3] = 255;
    }
    return rgba;
}

// Tries the 5-bit formats before the 8-bit ones. Formats with an alpha channel get pixels expanded
// to an opaque alpha, and the last one is used without asking.
void Upload24(ORVEL* orvel, const CImage& a_Image, int a_bMipmaps, uint32_t a_nSide)
{
    std::vector<uint8_t> bgr(static_cast<size_t>(a_nSide) * a_nSide * 3);
    ResampleImage(bgr.data(), a_nSide, a_nSide, &a_Image);
    if (orvel->CheckTextureFormat(GL_RGB5))
        Upload(orvel, a_bMipmaps, GL_RGB5, a_nSide, GL_BGR_EXT, bgr.data());
    else if (orvel->CheckTextureFormat(GL_RGB5_A1))
        Upload(orvel, a_bMipmaps, GL_RGB5_A1, a_nSide, GL_RGBA, BgrToRgba(bgr).data());
    else if (orvel->CheckTextureFormat(GL_RGB8))
        Upload(orvel, a_bMipmaps, GL_RGB8, a_nSide, GL_BGR_EXT, bgr.data());
    else
        Upload(orvel, a_bMipmaps, GL_RGBA8, a_nSide, GL_RGBA, BgrToRgba(bgr).data());
}

// The picture's palette as 256 entries of red, green, blue, alpha; a_Key is the one colour that
// gets alpha 0 (black for the colour-index format, pure green otherwise).
std::vector<uint8_t> PaletteTable(const CImage& a_Image, const uint8_t a_Key[3])
{
    // Without a palette all entries stay black, so a black key makes them all transparent and a
    // green key leaves them all opaque.
    std::vector<uint8_t> table(256 * 4, 0);
    const CImagePalette* pPalette = a_Image.GetPalette();
    for (int i = 0; i < 256; ++i) {
        uint8_t* pEntry = &table[static_cast<size_t>(i) * 4];
        if (pPalette != nullptr)
            pPalette->GetRGB(i, &pEntry[0], &pEntry[1], &pEntry[2]);
        // The match is by colour and not by index, so several entries of the key colour all become
        // transparent.
        const bool bKey = pEntry[0] == a_Key[0] && pEntry[1] == a_Key[1] && pEntry[2] == a_Key[2];
        pEntry[3] = bKey ? 0 : 255;
    }
    return table;
}

// Resamples palette indices, then either uploads them with a colour table or expands them to RGBA.
// The choice also changes which colour is transparent.
void Upload8(ORVEL* orvel, const CImage& a_Image, int a_bMipmaps, uint32_t a_nSide)
{
    std::vector<uint8_t> indices(static_cast<size_t>(a_nSide) * a_nSide);
    ResampleImage(indices.data(), a_nSide, a_nSide, &a_Image);
    const ORVsizei nSide = static_cast<ORVsizei>(a_nSide);
    // The indexed format is used only without mip-maps; with them the pixels are expanded first,
    // so the mip-map builder works on colours and not on indices.
    if (!a_bMipmaps && orvel->CheckTextureFormat(GL_COLOR_INDEX8_EXT)) {
        static const uint8_t black[3] = {0, 0, 0};
        orvel->orvTexImage2D(GL_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, nSide, nSide, 0, GL_COLOR_INDEX, GL_UNSIGNED_BYTE,
                             indices.data());
        const std::vector<uint8_t> table = PaletteTable(a_Image, black);
        orvel->orvColorTableEXT(GL_TEXTURE_2D, GL_RGBA8, 256, GL_RGBA, GL_UNSIGNED_BYTE, table.data());
        return;
    }
    // The key must match exactly: 0, 255, 0 gets alpha 0, while 0, 254, 0 stays opaque.
    static const uint8_t green[3] = {0, 255, 0};
    const std::vector<uint8_t> table = PaletteTable(a_Image, green);
    std::vector<uint8_t> rgba(indices.size() * 4);
    // Index 5 copies the four table bytes from 20 on.
    for (size_t i = 0; i < indices.size(); ++i)
        std::copy_n(&table[static_cast<size_t>(indices[i]) * 4], 4, &rgba[i * 4]);
    const ORVint nInternal = orvel->CheckTextureFormat(GL_RGB5_A1) ? GL_RGB5_A1 : GL_RGBA8;
    Upload(orvel, a_bMipmaps, nInternal, a_nSide, GL_RGBA, rgba.data());
}

void Upload32(ORVEL* orvel, const CImage& a_Image, int a_bMipmaps, uint32_t a_nSide, int a_nAlphaMode)
{
    std::vector<uint8_t> bgra(static_cast<size_t>(a_nSide) * a_nSide * 4);
    ResampleImage(bgra.data(), a_nSide, a_nSide, &a_Image);
    // RGBA4 is the fallback. Alpha mode 1 prefers one bit of alpha and goes on to RGBA8 when that
    // format is not supported.
    ORVint nInternal = GL_RGBA4;
    if (a_nAlphaMode == 1 && orvel->CheckTextureFormat(GL_RGB5_A1))
        nInternal = GL_RGB5_A1;
    else if (orvel->CheckTextureFormat(GL_RGBA8))
        nInternal = GL_RGBA8;
    Upload(orvel, a_bMipmaps, nInternal, a_nSide, GL_BGRA_EXT, bgra.data());
}

}  // namespace

// Returns a renderer texture name that the caller must keep and give back; no table record is
// made. The new texture is still bound on return.
int ORVLoadTexture(ORVEL* orvel, CImage* a_pImage, int a_bMipmaps, uint32_t a_nQuality, int* a_pAlpha, int a_nAlphaMode)
{
    const int nDepth = a_pImage->GetDepth();
    // Tested before a name is generated, so a refused picture leaves nothing behind in the
    // renderer.
    if (!a_pImage->IsValid() || (nDepth != 8 && nDepth != 24 && nDepth != 32))
        return -1;
    ORVuint nName = 0;
    orvel->orvGenTextures(1, &nName);
    // The uploads and filter settings below act on the bound texture, so this must come first.
    orvel->orvBindTexture(GL_TEXTURE_2D, nName);

    // One side serves both directions, so a 256 by 64 picture also ends up square. The renderer
    // then has the last word on the size.
    uint32_t nSide = GetTextureSize(static_cast<uint32_t>(a_pImage->GetWidth()),
                                    static_cast<uint32_t>(a_pImage->GetHeight()), a_nQuality);
    nSide = orvel->GetSuitableTextureSize(nSide, nSide);
    if (nDepth == 24)
        Upload24(orvel, *a_pImage, a_bMipmaps, nSide);
    else if (nDepth == 8)
        Upload8(orvel, *a_pImage, a_bMipmaps, nSide);
    else
        Upload32(orvel, *a_pImage, a_bMipmaps, nSide, a_nAlphaMode);

    const ORVint nFilter = a_bMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    // OpenGL's default minifying filter reads mip-maps, so a texture with level 0 alone needs this
    // set to be complete.
    orvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nFilter);
    orvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nFilter);
    if (a_pAlpha != nullptr)
        *a_pAlpha = AlphaOf(*a_pImage);
    return static_cast<int>(nName);
}

int ORVLoadTexture(ORVEL* orvel, uint32_t a_nId, int a_bMipmaps, uint32_t a_nQuality, char* a_szPath, int* a_pAlpha,
                   int a_nAlphaMode)
{
    std::unique_ptr<CImage> pImage = ReadPicture(a_nId, a_szPath);
    if (pImage == nullptr)
        return -1;
    return ORVLoadTexture(orvel, pImage.get(), a_bMipmaps, a_nQuality, a_pAlpha, a_nAlphaMode);
}

// Each successful call takes one reference, to be given back with DeleteORVTexture.
int AddORVTexture(ORVEL* orvel, uint32_t a_nId, int a_bMipmaps, uint32_t a_nQuality, char* a_szPath, int a_nAlphaMode)
{
    // The search is by number alone: when it is found, the path, quality, mip-map and alpha
    // arguments have no effect.
    const int nFound = FindORVTexture(a_nId);
    if (nFound >= 0) {
        AddRefORVTexture(nFound);
        return nFound;
    }
    std::unique_ptr<CImage> pImage = ReadPicture(a_nId, a_szPath);
    if (pImage == nullptr)
        return -1;
    const int nName = ORVLoadTexture(orvel, pImage.get(), a_bMipmaps, a_nQuality, nullptr, a_nAlphaMode);
    if (nName == -1)
        return -1;
    // The record is made last, so a picture that fails to decode or upload leaves no slot taken.
    // It starts with a count of 1, which is the caller's reference.
    const int nHandle = CreateORVTexture(a_nId);
    ORVTexture* pTexture = GetORVTexture(nHandle);
    pTexture->texname = static_cast<uint32_t>(nName);
    pTexture->alpha = AlphaOf(*pImage);
    return nHandle;
}
