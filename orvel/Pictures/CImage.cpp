/*
 * Chooses the per-format object that holds a picture and forwards reading, writing and creation to
 * it. Reads go through Reader, which may replace the held object before decoding; writes go
 * through Writer, which moves the picture into an object of the target format. Both get new
 * objects from MakeImplementation, whose null result for a format without an implementation ends
 * the call with 0.
 */
#include "orvel/Pictures/CImage.h"

#include <cstring>
#include <strings.h>

#include "orvel/Pictures/ImaTga.h"
#include "orvel/Pictures/Imabmp.h"
#include "orvel/Pictures/Imagif.h"
#include "orvel/Pictures/Imajpg.h"
#include "platform/pivrel/Exception.h"

CImage::CImage() = default;
CImage::~CImage() = default;

int CImage::TypeFromName(const char* a_szName)
{
    if (a_szName == nullptr)
        return CXIMAGE_FORMAT_UNKNOWN;
    // Only the text after the last dot counts: "a.b.TGA" is TGA, while "pic." and a dot in a
    // folder name match nothing.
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

std::unique_ptr<CImageImpl> CImage::MakeImplementation(int a_nType)
{
    switch (a_nType) {
    case CXIMAGE_FORMAT_BMP:
        return std::make_unique<CImageBMP>();
    case CXIMAGE_FORMAT_JPG:
        return std::make_unique<CImageJPG>();
    case CXIMAGE_FORMAT_GIF:
        return std::make_unique<CImageGIF>();
    case CXIMAGE_FORMAT_TGA:
        return std::make_unique<CImageTGA>();
    // XPM and PNG end here: TypeFromName knows their extensions, but reading or creating them
    // fails.
    default:
        return nullptr;
    }
}

CImageImpl* CImage::Reader(int a_nType)
{
    if (m_pImpl == nullptr || m_pImpl->GetType() != a_nType) {
        std::unique_ptr<CImageImpl> pImpl = MakeImplementation(a_nType);
        if (pImpl == nullptr)
            return nullptr;
        // The former object and its picture are gone from here on, even if the decoding that
        // follows fails.
        m_pImpl = std::move(pImpl);
    }
    return m_pImpl.get();
}

CImageImpl* CImage::Writer(int a_nType)
{
    // Dereferences m_pImpl unchecked, so both SaveFile versions test IsValid first.
    if (m_pImpl->GetType() == a_nType)
        return m_pImpl->CanSave() ? m_pImpl.get() : nullptr;
    std::unique_ptr<CImageImpl> pNew = MakeImplementation(a_nType);
    if (pNew == nullptr || !pNew->CanSave())
        return nullptr;
    // Runs only once the new object is known to be able to save; before this point a refusal
    // leaves the picture untouched. Afterwards the image keeps the new type, even if the write
    // itself fails.
    pNew->TakeOver(*m_pImpl);
    m_pImpl = std::move(pNew);
    return m_pImpl.get();
}

int CImage::ReadFile(CFILE* fp, int a_nType)
{
    ASSERT(fp);
    if (a_nType == CXIMAGE_FORMAT_UNKNOWN)
        return 0;
    CImageImpl* pReader = Reader(a_nType);
    return pReader != nullptr ? pReader->ReadFile(fp) : 0;
}

int CImage::ReadFile(const char* imageFileName, int a_nType)
{
    ASSERT(imageFileName);
    if (a_nType == CXIMAGE_FORMAT_UNKNOWN)
        a_nType = TypeFromName(imageFileName);
    // A type still unknown here needs no test of its own, as no implementation is made for it.
    CImageImpl* pReader = Reader(a_nType);
    return pReader != nullptr ? pReader->ReadFile(imageFileName) : 0;
}

int CImage::SaveFile(CFILE* fp, int a_nType)
{
    ASSERT(fp);
    if (!IsValid() || a_nType == CXIMAGE_FORMAT_UNKNOWN)
        return 0;
    CImageImpl* pWriter = Writer(a_nType);
    return pWriter != nullptr ? pWriter->SaveFile(fp) : 0;
}

int CImage::SaveFile(const char* imageFileName, int a_nType)
{
    ASSERT(imageFileName);
    if (a_nType == CXIMAGE_FORMAT_UNKNOWN)
        a_nType = TypeFromName(imageFileName);
    if (!IsValid() || a_nType == CXIMAGE_FORMAT_UNKNOWN)
        return 0;
    CImageImpl* pWriter = Writer(a_nType);
    return pWriter != nullptr ? pWriter->SaveFile(imageFileName) : 0;
}

bool CImage::Create(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth, int a_nType)
{
    // Built aside, so a refused size leaves the current picture in place.
    std::unique_ptr<CImageImpl> pImpl = MakeImplementation(a_nType);
    if (pImpl == nullptr || !pImpl->Create(a_nWidth, a_nHeight, a_nDepth))
        return false;
    m_pImpl = std::move(pImpl);
    return true;
}
