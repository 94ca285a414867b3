/*
 * Maps a file name's extension to a picture type code, ignoring case, and gives
 * CXIMAGE_FORMAT_UNKNOWN for a null name, a missing dot or an unlisted extension.
 */
#include "platform/cimage/CImage.h"

#include <cstring>
#include <strings.h>

CImage::CImage() = default;
CImage::~CImage() = default;

int CImage::TypeFromName(const char* a_szName)
{
    if (a_szName == nullptr)
        return CXIMAGE_FORMAT_UNKNOWN;
    // The last dot counts: "a.bmp.tga" is a TGA.
    const char* pDot = std::strrchr(a_szName, '.');
    if (pDot == nullptr)
        return CXIMAGE_FORMAT_UNKNOWN;
    static const struct {
        const char* szExt;
        int nType;
    } types[] = {{"bmp", CXIMAGE_FORMAT_BMP}, {"jpg", CXIMAGE_FORMAT_JPG}, {"gif", CXIMAGE_FORMAT_GIF},
                 {"xpm", CXIMAGE_FORMAT_XPM}, {"png", CXIMAGE_FORMAT_PNG}, {"tga", CXIMAGE_FORMAT_TGA}};
    for (const auto& type : types) {
        if (strcasecmp(pDot + 1, type.szExt) == 0)
            return type.nType;
    }
    return CXIMAGE_FORMAT_UNKNOWN;
}
