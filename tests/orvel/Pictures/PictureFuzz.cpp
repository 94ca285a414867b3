// libFuzzer target: CImage::ReadFile on a handle over the input, the picture type chosen by the
// first byte (BMP, JPEG, GIF, TGA). A read may fail; it must never crash or overrun.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "orvel/Files/ORVFile.h"
#include "orvel/Pictures/CImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize < 2)
        return 0;
    static const int types[4] = {CXIMAGE_FORMAT_BMP, CXIMAGE_FORMAT_JPG, CXIMAGE_FORMAT_GIF, CXIMAGE_FORMAT_TGA};
    const int nType = types[a_pData[0] % 4];
    // A stream handle over the bytes, as the file layer makes one for a plain file.
    CFILE file{};
    file.Type = FT_FILE;
    file.pStream = fmemopen(const_cast<uint8_t*>(a_pData + 1), a_nSize - 1, "rb");
    if (file.pStream == nullptr)
        return 0;
    file.nLast = static_cast<uint32_t>(a_nSize - 2);
    CImage image;
    if (image.ReadFile(&file, nType) == 1) {
        // Touch the whole picture, so that a wrong size shows.
        const uint8_t* pPixels = image.GetRawImage();
        const size_t nBytes = static_cast<size_t>(image.GetEffWidth()) * static_cast<size_t>(image.GetHeight());
        uint8_t nSum = 0;
        for (size_t i = 0; i < nBytes; ++i)
            nSum = static_cast<uint8_t>(nSum + pPixels[i]);
        volatile uint8_t nKeep = nSum;
        (void)nKeep;
    }
    std::fclose(file.pStream);
    return 0;
}
