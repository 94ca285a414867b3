// The picture object's operations that choose a per-format implementation: reading and writing
// by handle or by name, and making a picture of a type.
#include "platform/cimage/CImage.h"

#include "orvel/Pictures/ImaTga.h"
#include "orvel/Pictures/Imabmp.h"
#include "orvel/Pictures/Imagif.h"
#include "orvel/Pictures/Imajpg.h"
#include "platform/pivrel/Exception.h"

// The one place that ties type numbers to classes; a new format has to be added here before it can
// be read, saved to or created.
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
    default:
        return nullptr;
    }
}

int CImage::ReadFile(CFILE* fp, int a_nType)
{
    ASSERT(fp);
    // A handle carries no name to take a type from, so the caller has to give one.
    if (a_nType == CXIMAGE_FORMAT_UNKNOWN)
        return 0;
    // An object already of the right type is reused. Otherwise it is replaced before decoding, so
    // the earlier picture is lost even when the read then fails; a type without an implementation
    // returns 0 before that and keeps it.
    if (m_pImpl == nullptr || m_pImpl->GetType() != a_nType) {
        std::unique_ptr<CImageImpl> pImpl = MakeImplementation(a_nType);
        if (pImpl == nullptr)
            return 0;
        m_pImpl = std::move(pImpl);
    }
    return m_pImpl->ReadFile(fp);
}

int CImage::ReadFile(const char* imageFileName, int a_nType)
{
    ASSERT(imageFileName);
    // A name with an unlisted extension stays unknown and then fails in MakeImplementation.
    if (a_nType == CXIMAGE_FORMAT_UNKNOWN)
        a_nType = TypeFromName(imageFileName);
    if (m_pImpl == nullptr || m_pImpl->GetType() != a_nType) {
        std::unique_ptr<CImageImpl> pImpl = MakeImplementation(a_nType);
        if (pImpl == nullptr)
            return 0;
        m_pImpl = std::move(pImpl);
    }
    return m_pImpl->ReadFile(imageFileName);
}

namespace {

// The implementation that writes a_nType, taking over the picture when the type changes; null
// (and the picture where it was) when the type has no writer.
CImageImpl* Writer(std::unique_ptr<CImageImpl>& a_pImpl, int a_nType, std::unique_ptr<CImageImpl> (*a_pMake)(int))
{
    // The held pointer comes in by reference because a change of type replaces it. It must not be
    // null, which the IsValid test in both callers ensures.
    if (a_pImpl->GetType() == a_nType)
        return a_pImpl->CanSave() ? a_pImpl.get() : nullptr;
    std::unique_ptr<CImageImpl> pNew = a_pMake(a_nType);
    if (pNew == nullptr || !pNew->CanSave())
        return nullptr;
    // The picture moves before the old object is destroyed by the assignment below; reversing the
    // two would lose it.
    pNew->TakeOver(*a_pImpl);
    a_pImpl = std::move(pNew);
    return a_pImpl.get();
}

}  // namespace

int CImage::SaveFile(CFILE* fp, int a_nType)
{
    ASSERT(fp);
    if (!IsValid() || a_nType == CXIMAGE_FORMAT_UNKNOWN)
        return 0;
    // MakeImplementation is private to the class, so this member passes it to the free function as
    // a pointer.
    CImageImpl* pWriter = Writer(m_pImpl, a_nType, MakeImplementation);
    return pWriter != nullptr ? pWriter->SaveFile(fp) : 0;
}

int CImage::SaveFile(const char* imageFileName, int a_nType)
{
    ASSERT(imageFileName);
    if (a_nType == CXIMAGE_FORMAT_UNKNOWN)
        a_nType = TypeFromName(imageFileName);
    // Tested after the type is taken from the name, so an unknown extension returns 0 with the
    // picture unchanged.
    if (!IsValid() || a_nType == CXIMAGE_FORMAT_UNKNOWN)
        return 0;
    CImageImpl* pWriter = Writer(m_pImpl, a_nType, MakeImplementation);
    return pWriter != nullptr ? pWriter->SaveFile(imageFileName) : 0;
}

bool CImage::Create(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth, int a_nType)
{
    std::unique_ptr<CImageImpl> pImpl = MakeImplementation(a_nType);
    if (pImpl == nullptr || !pImpl->Create(a_nWidth, a_nHeight, a_nDepth))
        return false;
    // Reached only after the new picture exists; a failure above keeps the old one.
    m_pImpl = std::move(pImpl);
    return true;
}
