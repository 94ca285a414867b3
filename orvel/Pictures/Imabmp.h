// Windows bitmaps (picture type 0) on engine file handles.
//
// Reading accepts data with or without the 14-byte file header, the 40-byte header (and the
// longer ones that extend it) and the 12-byte older one, at 1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed or with colour masks. A header is refused when its colour count exceeds 2^depth
// (256 above 8 bits), when its image size does not cover the padded rows, when the size is absurd
// or more than the data holds, or when the pixels are cut short.
#pragma once

#include "platform/cimage/CImageImpl.h"

class CImageBMP : public CImageImpl {
public:
    CImageBMP() : CImageImpl(CXIMAGE_FORMAT_BMP) {}

    int ReadFile(CFILE* fp) override;
    int SaveFile(CFILE* fp) override;
    int ReadFile(const char* imageFileName) override;
    int SaveFile(const char* imageFileName) override;
    bool CanSave() const override { return true; }

private:
    bool Read(CFILE* fp);
};
