// JPEG pictures (picture type 1) on engine file handles, through libjpeg.
//
// Reading gives an 8-bit picture: a greyscale JPEG with a 256-step grey palette, any other with
// its colours quantized to at most 128. Writing stores baseline RGB at the quality set (30 unless
// changed). Errors inside libjpeg end the call with 0 and leave their text in GetLastMessage, as
// do warnings (a stream cut short still gives a picture); a file-layer failure is rethrown to the
// caller once libjpeg has been left.
#pragma once

#include "platform/cimage/CImageImpl.h"

class CImageJPG : public CImageImpl {
public:
    CImageJPG() : CImageImpl(CXIMAGE_FORMAT_JPG) {}

    int ReadFile(CFILE* fp) override;
    int SaveFile(CFILE* fp) override;
    // Both open the name through the file layer.
    int ReadFile(const char* imageFileName) override;
    int SaveFile(const char* imageFileName) override;
    bool CanSave() const override { return true; }

    void SetQuality(int a_nQuality) { m_nQuality = a_nQuality; }
    int GetQuality() const { return m_nQuality; }

private:
    int m_nQuality = 30;
};
