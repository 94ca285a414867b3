// A texture slot atlas: one renderer texture cut into equal rectangles, so that small pictures
// built at run time (rendered texts, sprite frames) share a few textures instead of one each.
// Slots are numbered row by row; pixels left over at the right or bottom belong to no slot.
// Game thread only; every renderer call goes through gOrvel.
#pragma once

#include <cstdint>
#include <memory>

class QXTSlotBuffer;

// One slot of an atlas.
struct QXTSlot {
    int32_t nIndex = 0;                // position in the atlas's slot array
    int32_t bUsed = 0;                 // 1 while handed out
    float u = 0, v = 0;                // texture coordinates of the top-left corner
    int32_t x = 0, y = 0;              // pixel position of the top-left corner
    QXTSlotBuffer* pBuffer = nullptr;  // the atlas that owns the slot
};

constexpr uint32_t QX_SLOT_TEXTURE_RGBA = 0x1908;  // GL_RGBA

// A 32-bit picture to upload: rows packed without gaps, bytes red, green, blue, alpha.
struct QXSlotTexture {
    uint32_t nFormat = QX_SLOT_TEXTURE_RGBA;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    uint8_t* pBuffer = nullptr;
    int32_t bOwn = 0;  // 1 when the record owns pBuffer (allocated with new[])
};

class QXTSlotBuffer {
public:
    // No texture (name -1) and no slots.
    QXTSlotBuffer();
    ~QXTSlotBuffer();
    QXTSlotBuffer(const QXTSlotBuffer&) = delete;
    QXTSlotBuffer& operator=(const QXTSlotBuffer&) = delete;

    // A cleared width x height RGBA texture without mip-maps, then its slots; returns their number.
    // A texture the renderer cannot make is a warning, and the atlas keeps the name -1.
    int32_t Create(int32_t a_nWidth, int32_t a_nHeight, int32_t a_nSlotWidth, int32_t a_nSlotHeight);
    int32_t CreateSlots(int32_t a_nSlotWidth, int32_t a_nSlotHeight);
    // The free slot of lowest index, now in use; null when all are in use.
    QXTSlot* GetSlot();
    // The slot GetSlot would take, without taking it, or null.
    QXTSlot* FindFreeSlot();
    // Marks a slot of this atlas free again. A slot of no index here is a critical error; giving
    // back a slot that is not in use is a failed precondition.
    void PutSlot(QXTSlot* a_pSlot);
    int32_t HasFreeSlot() const { return m_nUsed < m_nSlot ? 1 : 0; }
    int32_t IsSlotUsed(const QXTSlot* a_pSlot) const { return a_pSlot->bUsed; }
    // Copies the picture into the texture at the slot's position; the picture must fit the slot.
    void Upload(QXTSlot* a_pSlot, const QXSlotTexture* a_pTexture);
    // Deletes the texture and the slots; a second call does nothing.
    void Destroy();

    int32_t GetTexture() const { return m_nTexture; }
    int32_t GetSlotWidth() const { return m_nSlotWidth; }
    int32_t GetSlotHeight() const { return m_nSlotHeight; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int32_t GetSlotCount() const { return m_nSlot; }
    int32_t GetUsedCount() const { return m_nUsed; }
    int32_t GetSlotsPerRow() const { return m_nAllocSlotWidth; }
    int32_t GetRows() const { return m_nAllocSlotHeight; }
    // Slot a_nIndex (0 to GetSlotCount() - 1).
    QXTSlot* GetSlotAt(int32_t a_nIndex);

private:
    int32_t m_nTexture = -1;
    int32_t m_nSlotWidth = 0;
    int32_t m_nSlotHeight = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nSlot = 0;
    std::unique_ptr<QXTSlot[]> m_pSlot;
    int32_t m_nAllocSlotWidth = 0;
    int32_t m_nAllocSlotHeight = 0;
    int32_t m_nUsed = 0;
};
