// The picture object: one picture held by its per-format implementation (CImageImpl).
//
// Reading, writing and making a picture choose the implementation by picture type among the
// engine's readers and writers in this folder, which read and write engine file handles. The
// picture kit (platform/cimage) provides the picture's storage, palettes and the GIF decoder.
//
// Decoding keeps no state outside the call: pictures may be read on several threads at once, each
// thread with its own CImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/cimage/CImageImpl.h"
#include "platform/cimage/CImagePalette.h"

class CImage {
public:
    CImage();
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    // 1 when the picture was read from the handle's current position; 0 for type -1, a type the
    // kit cannot read, or a picture that does not decode (the image then holds no picture).
    int ReadFile(CFILE* fp, int a_nType);
    // 1 when the picture was written at the handle's current position; 0 without a picture, for
    // type -1 or a type without a writer (the image stays as it was).
    int SaveFile(CFILE* fp, int a_nType);
    // By name; type -1 takes the type from the name's extension (BMP, JPG, GIF, XPM, PNG, TGA).
    int ReadFile(const char* imageFileName, int a_nType = CXIMAGE_FORMAT_UNKNOWN);
    int SaveFile(const char* imageFileName, int a_nType);
    // A new picture of that type with every pixel 0 (see CImageImpl::Create); false when the type
    // has no implementation or the size is refused.
    bool Create(int32_t a_nWidth, int32_t a_nHeight, int a_nDepth, int a_nType);

    // The type of a file name's extension, any case; -1 for another.
    static int TypeFromName(const char* a_szName);

    bool IsValid() const { return m_pImpl != nullptr && m_pImpl->HasImage(); }
    int32_t GetWidth() const { return IsValid() ? m_pImpl->GetWidth() : 0; }
    int32_t GetHeight() const { return IsValid() ? m_pImpl->GetHeight() : 0; }
    int GetDepth() const { return IsValid() ? m_pImpl->GetDepth() : 0; }
    uint32_t GetEffWidth() const { return IsValid() ? m_pImpl->GetEffWidth() : 0; }
    uint8_t* GetRawImage() const { return IsValid() ? m_pImpl->GetRawImage() : nullptr; }
    CImagePalette* GetPalette() const { return IsValid() ? m_pImpl->GetPalette() : nullptr; }
    int GetFileType() const { return m_pImpl != nullptr ? m_pImpl->GetType() : CXIMAGE_FORMAT_UNKNOWN; }
    // The last decoder message of the picture's implementation, "" when none.
    std::string GetLastError() const { return m_pImpl != nullptr ? m_pImpl->GetLastMessage() : std::string(); }
    CImageImpl* GetImplementation() const { return m_pImpl.get(); }

private:
    // A new implementation of a type, or null when there is none.
    [[nodiscard]] static std::unique_ptr<CImageImpl> MakeImplementation(int a_nType);
    // The implementation that reads a type: the one held when it is of that type, else a new one
    // in its place; null (and the image as it was) when the type has none.
    CImageImpl* Reader(int a_nType);
    // The implementation that writes a type, a new one taking over the picture when the type
    // changes; null (and the picture where it was) when the type has no writer. Needs a picture.
    CImageImpl* Writer(int a_nType);

    std::unique_ptr<CImageImpl> m_pImpl;
};
