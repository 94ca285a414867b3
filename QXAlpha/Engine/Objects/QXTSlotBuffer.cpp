/*
 * Cuts one texture into equal cells and lends them out. Create makes the cleared texture and then
 * the slot table; after that a caller takes a slot, uploads a picture into it and later puts it
 * back. The used flags and m_nUsed must change together, since HasFreeSlot looks only at the
 * counter. Slots are handed out as pointers into the table, so they are dead once Destroy has run.
 */
#include "QXAlpha/Engine/Objects/QXTSlotBuffer.h"

#include <vector>

#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

QXTSlotBuffer::QXTSlotBuffer() = default;

QXTSlotBuffer::~QXTSlotBuffer()
{
    Destroy();
}

int32_t QXTSlotBuffer::Create(int32_t a_nWidth, int32_t a_nHeight, int32_t a_nSlotWidth, int32_t a_nSlotHeight)
{
    ASSERT(a_nWidth > 0 && a_nHeight > 0);
    // Preset to the failure value, so a call that leaves the name untouched is noticed below.
    ORVuint nName = static_cast<ORVuint>(-1);
    gOrvel->orvGenTextures(1, &nName);
    m_nTexture = static_cast<int32_t>(nName);
    if (m_nTexture == -1)
        ErrorWarning("Texture slot buffer generation failed!");
    gOrvel->orvBindTexture(GL_TEXTURE_2D, nName);
    // Four bytes per pixel, multiplied as size_t: 256 x 256 takes 262144 bytes.
    const std::vector<uint8_t> Zero(static_cast<size_t>(a_nWidth) * static_cast<size_t>(a_nHeight) * 4, 0);
    gOrvel->orvTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a_nWidth, a_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, Zero.data());
    // The default minifying filter expects mip-maps, and this texture has level 0 only; nearest
    // sampling also does not blend in texels of a neighbouring slot.
    gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gOrvel->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The size must be set before CreateSlots, which divides it into cells.
    m_nWidth = a_nWidth;
    m_nHeight = a_nHeight;
    return CreateSlots(a_nSlotWidth, a_nSlotHeight);
}

int32_t QXTSlotBuffer::CreateSlots(int32_t a_nSlotWidth, int32_t a_nSlotHeight)
{
    ASSERT(a_nSlotWidth > 0);
    ASSERT(a_nSlotHeight > 0);
    // The table is built once; Destroy must clear it before it can be built again.
    ASSERT(m_pSlot == NULL);
    m_nSlotWidth = a_nSlotWidth;
    m_nSlotHeight = a_nSlotHeight;
    // Whole cells only: a width of 256 with slots 100 wide gives 2 columns and leaves 56 pixels
    // over.
    m_nAllocSlotWidth = m_nWidth / a_nSlotWidth;
    m_nAllocSlotHeight = m_nHeight / a_nSlotHeight;
    ASSERT(m_nAllocSlotWidth > 0);
    ASSERT(m_nAllocSlotHeight > 0);
    m_nSlot = m_nAllocSlotWidth * m_nAllocSlotHeight;
    ASSERT(m_nSlot > 0);
    m_pSlot = std::make_unique<QXTSlot[]>(static_cast<size_t>(m_nSlot));
    ASSERT(m_pSlot != NULL);
    m_nUsed = 0;
    // One slot's share of the texture: 100 of 256 pixels is 0.390625, which is u for column 1,
    // where x is 100.
    const float fU = static_cast<float>(m_nSlotWidth) / static_cast<float>(m_nWidth);
    const float fV = static_cast<float>(m_nSlotHeight) / static_cast<float>(m_nHeight);
    int32_t i = 0;
    for (int32_t row = 0; row < m_nAllocSlotHeight; ++row) {
        for (int32_t col = 0; col < m_nAllocSlotWidth; ++col, ++i) {
            QXTSlot& slot = m_pSlot[i];
            slot.nIndex = i;
            slot.bUsed = 0;
            slot.u = fU * static_cast<float>(col);
            slot.v = fV * static_cast<float>(row);
            slot.x = col * m_nSlotWidth;
            slot.y = row * m_nSlotHeight;
            slot.pBuffer = this;
        }
    }
    return m_nSlot;
}

QXTSlot* QXTSlotBuffer::FindFreeSlot()
{
    for (int32_t i = 0; i < m_nSlot; ++i) {
        if (m_pSlot[i].bUsed == 0)
            return &m_pSlot[i];
    }
    return nullptr;
}

QXTSlot* QXTSlotBuffer::GetSlot()
{
    QXTSlot* pSlot = FindFreeSlot();
    if (pSlot != nullptr) {
        pSlot->bUsed = 1;
        ++m_nUsed;
    }
    return pSlot;
}

void QXTSlotBuffer::PutSlot(QXTSlot* a_pSlot)
{
    ASSERT(a_pSlot != NULL);
    for (int32_t i = 0; i < m_nSlot; ++i) {
        // The match is by index alone, so a slot must go back to the atlas its pBuffer names.
        if (m_pSlot[i].nIndex == a_pSlot->nIndex) {
            // A second give-back would count the atlas below its real use.
            ASSERT(m_pSlot[i].bUsed == 1);
            m_pSlot[i].bUsed = 0;
            --m_nUsed;
            return;
        }
    }
    ErrorCritical("Put Slot : Slot not found!");
}

void QXTSlotBuffer::Upload(QXTSlot* a_pSlot, const QXSlotTexture* a_pTexture)
{
    ASSERT(a_pSlot != NULL);
    ASSERT(a_pTexture != NULL);
    // A picture larger than the slot would overwrite its neighbours' pictures.
    ASSERT(a_pTexture->nWidth >= 0 && a_pTexture->nWidth <= m_nSlotWidth);
    ASSERT(a_pTexture->nHeight >= 0 && a_pTexture->nHeight <= m_nSlotHeight);
    gOrvel->orvBindTexture(GL_TEXTURE_2D, static_cast<ORVuint>(m_nTexture));
    // Only the picture's own rectangle is written; with a smaller picture the rest of the slot
    // keeps its earlier pixels.
    gOrvel->orvTexSubImage2D(GL_TEXTURE_2D, 0, a_pSlot->x, a_pSlot->y, a_pTexture->nWidth, a_pTexture->nHeight,
                             a_pTexture->nFormat, GL_UNSIGNED_BYTE, a_pTexture->pBuffer);
}

void QXTSlotBuffer::Destroy()
{
    if (m_nTexture != -1) {
        // The renderer may already be gone; then only the name is forgotten.
        if (gOrvel != nullptr) {
            const ORVuint nName = static_cast<ORVuint>(m_nTexture);
            gOrvel->orvDeleteTextures(1, &nName);
        }
        m_nTexture = -1;
    }
    if (m_nSlot > 0) {
        ASSERT(m_pSlot != NULL);
        m_pSlot.reset();
        // With a count of 0, FindFreeSlot returns null and a repeated Destroy skips this block.
        m_nSlot = 0;
    }
}

// The slot is returned whether or not it is in use, and its state is left as it was.
QXTSlot* QXTSlotBuffer::GetSlotAt(int32_t a_nIndex)
{
    ASSERT(a_nIndex >= 0 && a_nIndex < m_nSlot);
    return &m_pSlot[a_nIndex];
}
