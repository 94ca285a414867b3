// The object manager's texture slot atlases and the 32-bit pictures uploaded into them.
#include <cstring>
#include <memory>
#include <new>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "orvel/Pictures/CImage.h"
#include "platform/cimage/CImagePalette.h"
#include "platform/pivrel/Exception.h"

// Pictures share large atlases, each divided into slots of one size and owned by the manager
// through a list. A picture is turned into 32-bit pixels, gets a free slot that wastes little, is
// uploaded into it and has its vertices mapped to that part of the atlas. A slot points back to
// its atlas, so putting, uploading and mapping need no search. Atlases must be created before a
// slot is asked for, and no slot may be used once they are released.
void QXObjManager::CreateTSlotBuffer(int32_t a_nWidth, int32_t a_nHeight, int32_t a_nSlotWidth, int32_t a_nSlotHeight)
{
    auto pBuffer = std::make_unique<QXTSlotBuffer>();
    pBuffer->Create(a_nWidth, a_nHeight, a_nSlotWidth, a_nSlotHeight);
    // The list holds plain pointers, so from here on ReleaseTSlotBuffers is what deletes the
    // buffer.
    m_TSlotBufferList.AddTail(pBuffer.release());
}

void QXObjManager::ReleaseTSlotBuffers()
{
    while (m_TSlotBufferList.GetCount() > 0) {
        std::unique_ptr<QXTSlotBuffer> pBuffer(static_cast<QXTSlotBuffer*>(m_TSlotBufferList.GetHead()));
        m_TSlotBufferList.RemoveHead();
        pBuffer->Destroy();
    }
}

// The index is the order of creation, since new buffers go to the tail; the list is walked from
// its head to reach it.
QXTSlotBuffer* QXObjManager::GetTSlotBuffer(int32_t a_nIndex) const
{
    ASSERT(a_nIndex >= 0 && a_nIndex < m_TSlotBufferList.GetCount());
    POSITION pos = m_TSlotBufferList.GetHeadPosition();
    for (int32_t i = 0; i < a_nIndex; ++i)
        m_TSlotBufferList.GetNext(pos);
    return static_cast<QXTSlotBuffer*>(m_TSlotBufferList.GetAt(pos));
}

// Looks through the atlases whose slots hold the size and have one free, and takes the best. The
// search only remembers candidates; the slot is taken once, after the loop.
QXTSlot* QXObjManager::GetTSlot(int32_t a_nWidth, int32_t a_nHeight)
{
    int64_t nBestWaste = -1;
    QXTSlot* pBestSlot = nullptr;
    QXTSlotBuffer* pBestBuffer = nullptr;
    for (POSITION pos = m_TSlotBufferList.GetHeadPosition(); pos != nullptr;) {
        auto* pBuffer = static_cast<QXTSlotBuffer*>(m_TSlotBufferList.GetNext(pos));
        const int32_t nSlotWidth = pBuffer->GetSlotWidth();
        const int32_t nSlotHeight = pBuffer->GetSlotHeight();
        if (nSlotWidth < a_nWidth || nSlotHeight < a_nHeight)
            continue;
        QXTSlot* pSlot = pBuffer->FindFreeSlot();
        if (pSlot == nullptr)
            continue;
        // The product of both margins: 100 x 100 in a 128 x 128 slot gives 28 * 28 = 784, while 64
        // x 64 in 64 x 256 gives 0 * 192 = 0 and ends the search. It is 64 bits wide so that large
        // margins do not overflow.
        const int64_t nWaste = static_cast<int64_t>(nSlotWidth - a_nWidth) * (nSlotHeight - a_nHeight);
        if (nWaste == 0) {
            // One side fits exactly: good enough, whatever the other side wastes.
            pBestSlot = pSlot;
            pBestBuffer = pBuffer;
            break;
        }
        // The strict comparison keeps the earlier buffer on a tie, so creation order decides
        // between equal slots.
        if (pBestSlot == nullptr || nWaste < nBestWaste) {
            nBestWaste = nWaste;
            pBestSlot = pSlot;
            pBestBuffer = pBuffer;
        }
    }
    if (pBestSlot == nullptr)
        ErrorCritical("Get Slot : Slot not found! - GetTSlot [ %d, %d ]", a_nWidth, a_nHeight);
    QXTSlot* pSlot = pBestBuffer->GetSlot();
    // GetSlot must hand out the very slot FindFreeSlot showed, or the choice above would not hold.
    ASSERT(pSlot == pBestSlot);
    return pSlot;
}

void QXObjManager::PutTSlot(QXTSlot* a_pSlot)
{
    ASSERT(a_pSlot != NULL);
    ASSERT(a_pSlot->pBuffer != NULL);
    a_pSlot->pBuffer->PutSlot(a_pSlot);
}

void QXObjManager::UploadTSlot(QXTSlot* a_pSlot, const QXSlotTexture* a_pTexture)
{
    ASSERT(a_pSlot != NULL);
    ASSERT(a_pSlot->pBuffer != NULL);
    ASSERT(a_pTexture != NULL);
    a_pSlot->pBuffer->Upload(a_pSlot, a_pTexture);
}

// Rewrites the vertex in place, so it must be called once per vertex, with u and v still relative
// to the picture.
void QXObjManager::MapSlotUV(int32_t a_nWidth, int32_t a_nHeight, float* a_pVertex, const QXTSlot* a_pSlot)
{
    ASSERT(a_pVertex != NULL);
    ASSERT(a_pSlot != NULL && a_pSlot->pBuffer != NULL);
    const float fWidth = static_cast<float>(a_pSlot->pBuffer->GetWidth());
    const float fHeight = static_cast<float>(a_pSlot->pBuffer->GetHeight());
    float& u = a_pVertex[6];
    float& v = a_pVertex[7];
    // With a 64-wide picture in a 1024-wide atlas, a u of 1 becomes the slot's u + 64 / 1024 = u +
    // 0.0625.
    u = a_pSlot->u + static_cast<float>(a_nWidth) * u / fWidth;
    v = a_pSlot->v + static_cast<float>(a_nHeight) * v / fHeight;
}

// The texture only borrows the pixels: with bOwn 0 FreeTexture32 leaves them to the caller, who
// must keep them alive as long as the texture.
QXSlotTexture* QXObjManager::MakeTexture32(int32_t a_nWidth, int32_t a_nHeight, uint8_t* a_pPixels)
{
    auto* pTexture = new QXSlotTexture;
    pTexture->nWidth = a_nWidth;
    pTexture->nHeight = a_nHeight;
    pTexture->pBuffer = a_pPixels;
    pTexture->bOwn = 0;
    return pTexture;
}

void QXObjManager::FreeTexture32(QXSlotTexture* a_pTexture)
{
    if (a_pTexture == nullptr)
        return;
    if (a_pTexture->bOwn == 1)
        delete[] a_pTexture->pBuffer;
    delete a_pTexture;
}

// Returns a new texture that owns its pixels as red, green, blue, alpha, to be given to
// FreeTexture32, or null for an invalid picture.
QXSlotTexture* QXObjManager::ImageToTexture32(const CImage* a_pImage)
{
    ASSERT(a_pImage != NULL);
    if (!a_pImage->IsValid())
        return nullptr;
    const int32_t nWidth = a_pImage->GetWidth();
    const int32_t nHeight = a_pImage->GetHeight();
    const size_t nPixels = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    std::unique_ptr<uint8_t[]> pOut(new (std::nothrow) uint8_t[nPixels * 4]);
    ASSERT(pOut != NULL);
    const uint8_t* pRaw = a_pImage->GetRawImage();
    const size_t nStride = a_pImage->GetEffWidth();
    uint8_t* pDest = pOut.get();
    switch (a_pImage->GetDepth()) {
    case 24:
        // Stored rows are padded to 4 bytes; each pixel is blue, green, red.
        for (int32_t y = 0; y < nHeight; ++y) {
            // The row start is computed from the stride, as a 5-pixel row has 15 bytes of colour
            // but takes 16; the output has no padding, so pDest just runs on.
            const uint8_t* pRow = pRaw + static_cast<size_t>(y) * nStride;
            for (int32_t x = 0; x < nWidth; ++x, pDest += 4) {
                pDest[0] = pRow[x * 3 + 2];
                pDest[1] = pRow[x * 3 + 1];
                pDest[2] = pRow[x * 3 + 0];
                pDest[3] = 255;
            }
        }
        break;
    case 8: {
        // The palette's pure green is the transparent colour.
        uint8_t Colors[256][4] = {};
        const CImagePalette* pPalette = a_pImage->GetPalette();
        for (int i = 0; i < 256; ++i) {
            uint8_t r = 0, g = 0, b = 0;
            if (pPalette != nullptr)
                pPalette->GetRGB(i, &r, &g, &b);
            // Without a palette the colours stay 0, which makes every pixel opaque black.
            Colors[i][0] = r;
            Colors[i][1] = g;
            Colors[i][2] = b;
            Colors[i][3] = (r == 0 && g == 255 && b == 0) ? 0 : 255;
        }
        for (int32_t y = 0; y < nHeight; ++y) {
            const uint8_t* pRow = pRaw + static_cast<size_t>(y) * nStride;
            for (int32_t x = 0; x < nWidth; ++x, pDest += 4)
                std::memcpy(pDest, Colors[pRow[x]], 4);
        }
        break;
    }
    default: {
        // Other depths are taken as they are stored, as far as they go.
        const size_t nRaw = static_cast<size_t>(nStride) * static_cast<size_t>(nHeight);
        std::memset(pDest, 0, nPixels * 4);
        // The smaller size bounds the copy on both sides. A 10 x 10 picture with 20-byte rows
        // fills 200 of the 400 bytes, and the rest stays zero.
        std::memcpy(pDest, pRaw, std::min(nRaw, nPixels * 4));
        break;
    }
    }
    QXSlotTexture* pTexture = MakeTexture32(nWidth, nHeight, pOut.release());
    // The pixels were released from pOut, so the texture must own them or nobody would delete
    // them.
    pTexture->bOwn = 1;
    return pTexture;
}
