/*
 * Decodes a GIF through giflib into a bottom-up 8-bit picture. CImageDecodeGif walks the file's
 * records in order: a graphic control extension sets the transparent index, and a following image
 * descriptor hands over to DecodeImage, which creates the picture, fills its palette and reads its
 * rows. Bytes arrive through GifInput, which also records the first four for the signature check.
 * A read error ends the walk but does not discard a picture already made.
 */
#include "platform/cimage/CImageGif.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>

#include "platform/cimage/CImageImpl.h"

namespace {

// Carried as giflib's user data. The first bytes are copied aside as they pass because the
// callback has no way to go back and read them again.
struct GifSource {
    CImageReadFunc pRead;
    void* pUser;
    uint8_t signature[4];
    int nSignature;
};

int GifInput(GifFileType* a_pGif, GifByteType* a_pDest, int a_nSize)
{
    auto* pSource = static_cast<GifSource*>(a_pGif->UserData);
    const int nRead = a_nSize > 0 ? pSource->pRead(pSource->pUser, a_pDest, a_nSize) : 0;
    // The count lives in the source, so the signature fills correctly even when the bytes arrive
    // over several short reads.
    for (int i = 0; i < nRead && pSource->nSignature < 4; ++i)
        pSource->signature[pSource->nSignature++] = a_pDest[i];
    return nRead;
}

// Lets the unique_ptr close the giflib handle on each return path.
struct GifCloser {
    void operator()(GifFileType* a_pGif) const
    {
        int nError = 0;
        DGifCloseFile(a_pGif, &nError);
    }
};

void FillPalette(CImageImpl& a_Image, const ColorMapObject* a_pMap, int a_nTransparent)
{
    CImagePalette* pPalette = a_Image.GetPalette();
    if (a_pMap == nullptr || pPalette == nullptr)
        return;
    const int nCount = a_pMap->ColorCount < 256 ? a_pMap->ColorCount : 256;
    for (int i = 0; i < nCount; ++i)
        pPalette->SetRGB(i, a_pMap->Colors[i].Red, a_pMap->Colors[i].Green, a_pMap->Colors[i].Blue);
    // Without a transparent index, entries past the colour table keep the black they got from
    // Create.
    if (a_nTransparent < 0)
        return;
    pPalette->SetRGB(a_nTransparent, 0, 0, 0);
    bool bWhite = false;
    for (int i = 0; i < 256; ++i) {
        if (i >= nCount)
            pPalette->SetRGB(i, 255, 255, 255);
        uint8_t r = 0, g = 0, b = 0;
        pPalette->GetRGB(i, &r, &g, &b);
        bWhite = bWhite || (r == 255 && g == 255 && b == 255);
    }
    // With a full table of 256 colours and no white, this overwrites the picture's own entry 255.
    if (!bWhite)
        pPalette->SetRGB(255, 255, 255, 255);
}

// Decodes the image whose descriptor was just read; false when no picture could be made. Rows
// that the data does not reach stay 0; a_bBroken then tells that nothing more can be read.
bool DecodeImage(GifFileType* a_pGif, CImageImpl& a_Image, int a_nTransparent, bool& a_bBroken)
{
    const GifImageDesc& desc = a_pGif->Image;
    // Create drops the previous image and zeroes the pixels, which is why rows never reached read
    // as index 0.
    if (!a_Image.Create(desc.Width, desc.Height, 8))
        return false;
    FillPalette(a_Image, desc.ColorMap != nullptr ? desc.ColorMap : a_pGif->SColorMap, a_nTransparent);

    // Interlaced images come in four passes over every 8th, 8th, 4th and 2nd row.
    static const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    // For an interlaced height of 10 the passes visit rows 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int nPasses = desc.Interlace ? 4 : 1;
    for (int nPass = 0; nPass < nPasses; ++nPass) {
        const int nStart = desc.Interlace ? starts[nPass] : 0, nStep = desc.Interlace ? steps[nPass] : 1;
        for (int y = nStart; y < desc.Height; y += nStep) {
            // The first row of the file is the top of the picture: the last stored row.
            if (DGifGetLine(a_pGif, a_Image.GetRow(desc.Height - 1 - y), desc.Width) == GIF_ERROR) {
                // Still true, as a picture exists; the flag is what stops the caller's record
                // loop.
                a_bBroken = true;
                return true;
            }
        }
    }
    return true;
}

}  // namespace

int CImageDecodeGif(CImageImpl& a_Image, CImageReadFunc a_pRead, void* a_pUser)
{
    a_Image.Clear();
    // Must be declared before pGif: giflib keeps its address, and reverse destruction closes the
    // handle first.
    GifSource source{a_pRead, a_pUser, {0, 0, 0, 0}, 0};
    int nError = 0;
    std::unique_ptr<GifFileType, GifCloser> pGif(DGifOpen(&source, GifInput, &nError));
    // DGifOpen has already read the file header, so the signature is filled by now.
    if (pGif == nullptr || source.nSignature < 4 || std::memcmp(source.signature, "GIF8", 4) != 0)
        return 0;

    int nTransparent = -1;
    bool bBroken = false;
    while (!bBroken) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(pGif.get(), &type) == GIF_ERROR)
            break;
        if (type == EXTENSION_RECORD_TYPE) {
            int nCode = 0;
            GifByteType* pBlock = nullptr;
            if (DGifGetExtension(pGif.get(), &nCode, &pBlock) == GIF_ERROR)
                break;
            if (nCode == GRAPHICS_EXT_FUNC_CODE) {
                if (pBlock == nullptr || pBlock[0] != 4) {
                    a_Image.Clear();
                    return 0;
                }
                // Bit 0 of the flags tells whether the index in byte 4 counts. The value stays in
                // force for later images until another such extension replaces it.
                nTransparent = (pBlock[1] & 1) != 0 ? pBlock[4] : -1;
            }
            // The remaining sub-blocks must be consumed up to the null one, or the next record
            // type would be read from inside the extension.
            while (pBlock != nullptr && !bBroken)
                bBroken = DGifGetExtensionNext(pGif.get(), &pBlock) == GIF_ERROR;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(pGif.get()) == GIF_ERROR)
                break;
            if (!DecodeImage(pGif.get(), a_Image, nTransparent, bBroken)) {
                a_Image.Clear();
                return 0;
            }
        } else {
            break;
        }
    }
    return a_Image.HasImage() ? 1 : 0;
}
