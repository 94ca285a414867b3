// GIF pictures (picture type 2) on engine file handles, decoded by the kit's GIF decoder; the
// bytes come through 16384-byte reads of the handle. There is no writer.
#pragma once

#include "platform/cimage/CImageImpl.h"

class CImageGIF : public CImageImpl {
public:
    CImageGIF() : CImageImpl(CXIMAGE_FORMAT_GIF) {}

    int ReadFile(CFILE* fp) override;
    // Opens the name through the file layer (roots, packs, preloaded buffers).
    int ReadFile(const char* imageFileName) override;
};
