// Targa pictures (picture type 5) on engine file handles: uncompressed true colour (image type 2)
// at 24 or 32 bits per pixel, without an ID field or colour map. Rows are taken in file order as
// the picture's bottom-up rows. There is no writer.
#pragma once

#include "platform/cimage/CImageImpl.h"

class CImageTGA : public CImageImpl {
public:
    CImageTGA() : CImageImpl(CXIMAGE_FORMAT_TGA) {}

    int ReadFile(CFILE* fp) override;
    int ReadFile(const char* imageFileName) override;

private:
    bool Read(CFILE* fp);
};
