/*
 * Sends light-map pages to the renderer and takes them back out. UploadLightMapPages creates and
 * binds a texture per page, and UploadPage then fills whichever texture is bound, so the bind has
 * to come first. The caller owns the returned names and ends their life with
 * DeleteLightMapTextures.
 */
#include "QXAlpha/Engine/LightMaps/LightMapTextures.h"

#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "orvel/Renderer/ORVELEnums.h"

#include <cstdint>

namespace {

// Reads 3 tightly packed bytes per texel and writes 4: the texel 10, 20, 30 becomes 30, 20, 10,
// 255.
std::vector<uint8_t> BgraCopy(const uint8_t* a_pRgb, size_t a_nTexels)
{
    std::vector<uint8_t> bgra(a_nTexels * 4);
    for (size_t i = 0; i < a_nTexels; ++i) {
        bgra[4 * i] = a_pRgb[3 * i + 2];
        bgra[4 * i + 1] = a_pRgb[3 * i + 1];
        bgra[4 * i + 2] = a_pRgb[3 * i];
        bgra[4 * i + 3] = 255;
    }
    return bgra;
}

void UploadPage(ORVEL* a_pOrvel, const QXLightMapPage& a_rPage)
{
    const ORVsizei nSide = a_rPage.nSide;
    const size_t nTexels = static_cast<size_t>(nSide) * static_cast<size_t>(nSide);
    auto upload = [&](ORVint a_nInternal, ORVenum a_nFormat, const void* a_pData) {
        a_pOrvel->orvTexImage2D(GL_TEXTURE_2D, 0, a_nInternal, nSide, nSide, 0, a_nFormat, GL_UNSIGNED_BYTE, a_pData);
    };
    // A BgraCopy result is a temporary that lives until its upload statement ends, so the pointer
    // holds for the whole call.
    if (a_pOrvel->CheckTextureFormat(GL_RGB5))
        upload(GL_RGB5, GL_RGB, a_rPage.pTexels);
    else if (a_pOrvel->CheckTextureFormat(GL_RGB5_A1))
        upload(GL_RGB5_A1, GL_BGRA, BgraCopy(a_rPage.pTexels, nTexels).data());
    else if (a_pOrvel->CheckTextureFormat(GL_RGB8))
        upload(GL_RGB8, GL_RGB, a_rPage.pTexels);
    else
        upload(GL_RGBA8, GL_BGRA, BgraCopy(a_rPage.pTexels, nTexels).data());
}

}  // namespace

std::vector<ORVuint> UploadLightMapPages(ORVEL* a_pOrvel, const QXLightMapPage* a_pPages, int a_nCount)
{
    std::vector<ORVuint> names;
    for (int i = 0; i < a_nCount; ++i) {
        ORVuint nName = 0;
        a_pOrvel->orvGenTextures(1, &nName);
        a_pOrvel->orvBindTexture(GL_TEXTURE_2D, nName);
        names.push_back(nName);
        // The name is already in the list, so skipping page 1 of three still leaves page 2 at
        // index 2.
        if (a_pPages[i].nSide <= 0 || a_pPages[i].pTexels == nullptr)
            continue;
        UploadPage(a_pOrvel, a_pPages[i]);
        // Only level 0 is uploaded, and OpenGL's default minifying filter wants mipmaps; without
        // this the texture would be incomplete.
        a_pOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        a_pOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        a_pOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        a_pOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    }
    return names;
}

void DeleteLightMapTextures(ORVEL* a_pOrvel, std::vector<ORVuint>& a_rNames)
{
    if (!a_rNames.empty())
        a_pOrvel->orvDeleteTextures(static_cast<ORVsizei>(a_rNames.size()), a_rNames.data());
    // Emptying the list makes a second call delete nothing.
    a_rNames.clear();
}
