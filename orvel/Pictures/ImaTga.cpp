#include "orvel/Pictures/ImaTga.h"

#include <cstring>

#include "orvel/Pictures/ImaBytes.h"
#include "orvel/Pictures/ImaPlainFile.h"
#include "platform/pivrel/Exception.h"

int CImageTGA::ReadFile(CFILE* fp)
{
    ASSERT(fp);
    if (Read(fp))
        return 1;
    Clear();
    return 0;
}

bool CImageTGA::Read(CFILE* fp)
{
    Clear();
    // ID length 0, no colour map, image type 2, then empty colour-map fields and origin.
    static const uint8_t expected[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t head[12];
    if (Cfread(head, 1, sizeof head, fp) != sizeof head || std::memcmp(head, expected, sizeof head) != 0)
        return false;
    uint8_t size[6];
    if (Cfread(size, 1, sizeof size, fp) != sizeof size)
        return false;
    const int32_t nWidth = ImaGet16(size), nHeight = ImaGet16(size + 2);
    const int nDepth = size[4];
    if (nWidth <= 0 || nHeight <= 0 || (nDepth != 24 && nDepth != 32))
        return false;
    // Each file row fills the start of a stored row; the stored rows are padded to 4 bytes.
    const uint32_t nRow = static_cast<uint32_t>(nWidth) * static_cast<uint32_t>(nDepth / 8);
    if (static_cast<uint64_t>(nRow) * static_cast<uint64_t>(nHeight) > ImaBytesLeft(fp) ||
        !Create(nWidth, nHeight, nDepth))
        return false;
    for (int32_t y = 0; y < nHeight; ++y) {
        if (Cfread(GetRow(y), 1, nRow, fp) != nRow)
            return false;
    }
    return true;
}

int CImageTGA::ReadFile(const char* imageFileName)
{
    ASSERT(imageFileName);
    CFilePtr pFile = ImaOpenPlain(imageFileName, "rb");
    return pFile != nullptr ? ReadFile(pFile.get()) : 0;
}
