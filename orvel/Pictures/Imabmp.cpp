/*
 * Reads a bitmap stream into the picture held by the base class and writes that picture back out.
 * The overloads taking a name open the file and pass it to those taking a handle. Reading takes
 * the parts in stream order: optional file header, info header with its masks, colour table,
 * pixels. Sizes are checked against the data left before the picture is created, and a failure at
 * any step ends in Clear and 0. Writing builds all headers and the table in one buffer and puts
 * the stored rows behind it unchanged.
 */
#include "orvel/Pictures/Imabmp.h"

#include <vector>

#include "orvel/Pictures/ImaBytes.h"
#include "orvel/Pictures/ImaPlainFile.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr uint16_t BMP_SIGNATURE = 19778;  // "BM"
constexpr uint32_t FILE_HEADER_SIZE = 14, INFO_HEADER_SIZE = 40, CORE_HEADER_SIZE = 12, MAX_HEADER_SIZE = 124;
constexpr uint32_t BI_BITFIELDS = 3;

// The fields of the header the reader uses, from either header form.
struct BmpHeader {
    uint32_t nSize = 0;
    int32_t nWidth = 0, nHeight = 0;
    // The 12-byte header has none of the last three, so they stay 0 there: no compression, image
    // size not stated, colour count left to the depth.
    uint32_t nDepth = 0, nCompression = 0, nImageSize = 0, nColors = 0;
    uint32_t masks[3] = {0, 0, 0};
    bool bMasks = false;
};

// Reads the header after the file header; false on a short read or a size no bitmap has.
bool ReadHeader(CFILE* fp, BmpHeader& a_Header)
{
    uint8_t bytes[MAX_HEADER_SIZE] = {};
    if (Cfread(bytes, 1, INFO_HEADER_SIZE, fp) != INFO_HEADER_SIZE)
        return false;
    a_Header.nSize = ImaGet32(bytes);
    if (a_Header.nSize == CORE_HEADER_SIZE) {
        a_Header.nWidth = ImaGet16(bytes + 4);
        a_Header.nHeight = ImaGet16(bytes + 6);
        a_Header.nDepth = ImaGet16(bytes + 10);
        // The 28 bytes read beyond the short header belong to the colour table or the pixels, so
        // they are given back.
        Cfseek(fp, -static_cast<int32_t>(INFO_HEADER_SIZE - CORE_HEADER_SIZE), 1);
        return true;
    }
    // Both bounds matter: a smaller size would make nRest wrap, and a larger one would overrun the
    // 124-byte buffer.
    if (a_Header.nSize < INFO_HEADER_SIZE || a_Header.nSize > MAX_HEADER_SIZE)
        return false;
    const uint32_t nRest = a_Header.nSize - INFO_HEADER_SIZE;
    if (nRest > 0 && Cfread(bytes + INFO_HEADER_SIZE, 1, nRest, fp) != nRest)
        return false;
    a_Header.nWidth = static_cast<int32_t>(ImaGet32(bytes + 4));
    a_Header.nHeight = static_cast<int32_t>(ImaGet32(bytes + 8));
    a_Header.nDepth = ImaGet16(bytes + 14);
    a_Header.nCompression = ImaGet32(bytes + 16);
    a_Header.nImageSize = ImaGet32(bytes + 20);
    a_Header.nColors = ImaGet32(bytes + 32);
    if (a_Header.nCompression == BI_BITFIELDS) {
        // The masks follow a 40-byte header and are part of the longer ones.
        uint8_t* pMasks = bytes + INFO_HEADER_SIZE;
        // A header of 52 bytes or more has already brought the masks in at offset 40. Behind a
        // 40-byte one they are the next 12 bytes of the stream, so this read also moves the handle
        // on to the colour table.
        if (a_Header.nSize < INFO_HEADER_SIZE + 12 && Cfread(pMasks, 1, 12, fp) != 12)
            return false;
        for (int i = 0; i < 3; ++i)
            a_Header.masks[i] = ImaGet32(pMasks + 4 * i);
        a_Header.bMasks = true;
    }
    return true;
}

}  // namespace

int CImageBMP::ReadFile(CFILE* fp)
{
    ASSERT(fp);
    if (Read(fp))
        return 1;
    Clear();
    return 0;
}

bool CImageBMP::Read(CFILE* fp)
{
    Clear();
    // The picture may begin anywhere in the stream; the pixel offset counts from here, not from
    // the start of the file.
    const uint32_t nStart = Cftell(fp);
    uint8_t fileHeader[FILE_HEADER_SIZE];
    if (Cfread(fileHeader, 1, FILE_HEADER_SIZE, fp) != FILE_HEADER_SIZE)
        return false;
    // Stays 0 without a file header, and then the pixels are taken right behind the colour table.
    uint32_t nOffset = 0;
    if (ImaGet16(fileHeader) == BMP_SIGNATURE)
        nOffset = ImaGet32(fileHeader + 10);
    else if (Cfseek(fp, static_cast<int32_t>(nStart), 0) < 0)
        return false;

    BmpHeader header;
    if (!ReadHeader(fp, header))
        return false;
    const uint64_t nRow = RowBytes(header.nWidth, static_cast<int>(header.nDepth));
    if (nRow == 0 || header.nHeight <= 0 || header.nHeight > CIMAGE_MAX_SIDE)
        return false;
    // Widened to 64 bits, so that large sides cannot wrap the product before it is compared.
    const uint64_t nNeeded = nRow * static_cast<uint64_t>(header.nHeight);
    if (header.nImageSize != 0 && header.nImageSize < nNeeded)
        return false;
    // A depth of 4 allows 16 colours. The cap also bounds the table below at 256 entries of 4
    // bytes.
    const uint32_t nMaxColors = header.nDepth <= 8 ? 1u << header.nDepth : 256u;
    uint32_t nColors = header.nColors;
    if (nColors == 0 && header.nDepth <= 8)
        nColors = nMaxColors;
    if (nColors > nMaxColors)
        return false;

    const uint32_t nEntry = header.nSize == CORE_HEADER_SIZE ? 3 : 4;
    std::vector<uint8_t> table(nColors * nEntry);
    // Above 8 bits the entries are read only to step over them; no palette is made from them.
    if (!table.empty() && Cfread(table.data(), 1, static_cast<uint32_t>(table.size()), fp) != table.size())
        return false;

    if (nOffset != 0) {
        // The sum is formed in 64 bits, so a huge offset fails the comparison instead of wrapping
        // to a small one.
        if (static_cast<uint64_t>(nStart) + nOffset > ImaLength(fp) ||
            Cfseek(fp, static_cast<int32_t>(nStart + nOffset), 0) < 0)
            return false;
    }
    // The data left is compared first, so a header that promises more pixels than there are costs
    // no allocation.
    if (nNeeded > ImaBytesLeft(fp) || !Create(header.nWidth, header.nHeight, static_cast<int>(header.nDepth)))
        return false;
    if (Cfread(GetRawImage(), 1, static_cast<uint32_t>(nNeeded), fp) != nNeeded)
        return false;

    if (header.bMasks)
        SetMasks(header.masks);
    if (header.nDepth <= 8) {
        auto pPalette = std::make_unique<CImagePalette>(static_cast<int>(nColors));
        for (uint32_t i = 0; i < nColors; ++i) {
            const uint8_t* pEntry = table.data() + i * nEntry;
            // Table entries run blue, green, red, hence the reversed indices.
            pPalette->SetRGB(static_cast<int>(i), pEntry[2], pEntry[1], pEntry[0]);
        }
        SetPalette(std::move(pPalette));
    }
    return true;
}

int CImageBMP::SaveFile(CFILE* fp)
{
    ASSERT(fp);
    if (!HasImage())
        return 0;
    // One colour count for the table, the header and both sizes of the file header.
    const CImagePalette* pPalette = GetPalette();
    const uint32_t nColors = GetDepth() <= 8 && pPalette != nullptr ? static_cast<uint32_t>(pPalette->GetSize()) : 0;
    const uint32_t* pMasks = GetMasks();
    const uint32_t nMaskBytes = pMasks != nullptr ? 12 : 0;
    // Without masks, 256 colours give 14 + 40 + 0 + 1024 = 1078, and 2 colours give 62.
    const uint32_t nOffset = FILE_HEADER_SIZE + INFO_HEADER_SIZE + nMaskBytes + 4 * nColors;

    // Zero filled, so the header fields not set below and the fourth byte of each table entry are
    // written as 0.
    std::vector<uint8_t> head(nOffset, 0);
    ImaPut16(head.data(), BMP_SIGNATURE);
    ImaPut32(head.data() + 2, nOffset + GetImageSize());
    ImaPut32(head.data() + 10, nOffset);
    uint8_t* pInfo = head.data() + FILE_HEADER_SIZE;
    ImaPut32(pInfo, INFO_HEADER_SIZE);
    ImaPut32(pInfo + 4, static_cast<uint32_t>(GetWidth()));
    ImaPut32(pInfo + 8, static_cast<uint32_t>(GetHeight()));
    ImaPut16(pInfo + 12, 1);
    ImaPut16(pInfo + 14, static_cast<uint32_t>(GetDepth()));
    ImaPut32(pInfo + 16, pMasks != nullptr ? BI_BITFIELDS : 0);
    ImaPut32(pInfo + 20, GetImageSize());
    ImaPut32(pInfo + 32, nColors);
    uint8_t* pTable = pInfo + INFO_HEADER_SIZE;
    for (uint32_t i = 0; pMasks != nullptr && i < 3; ++i)
        ImaPut32(pTable + 4 * i, pMasks[i]);
    pTable += nMaskBytes;
    for (uint32_t i = 0; i < nColors; ++i)
        pPalette->GetRGB(static_cast<int>(i), pTable + 4 * i + 2, pTable + 4 * i + 1, pTable + 4 * i);
    Cfwrite(head.data(), 1, static_cast<uint32_t>(head.size()), fp);
    Cfwrite(GetRawImage(), 1, GetImageSize(), fp);
    return 1;
}

int CImageBMP::ReadFile(const char* imageFileName)
{
    ASSERT(imageFileName);
    CFilePtr pFile = ImaOpenPlain(imageFileName, "rb");
    return pFile != nullptr ? ReadFile(pFile.get()) : 0;
}

int CImageBMP::SaveFile(const char* imageFileName)
{
    ASSERT(imageFileName);
    // Checked before the file is opened for writing, so a call without a picture leaves an
    // existing file alone.
    if (!HasImage())
        return 0;
    CFilePtr pFile = ImaOpenPlain(imageFileName, "wb");
    return SaveFile(pFile.get());
}
