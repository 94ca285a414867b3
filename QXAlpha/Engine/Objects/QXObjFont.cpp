// The rendered-text kind: texts measured and drawn by the font system, uploaded in pieces into the
// texture slot atlases.
#include <cstring>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjSlotKind.h"
#include "platform/pivrel/Exception.h"

QX_DEFINE_OBJ_SLOT_KIND(Font, QXFontObj)

void CopyRect(int32_t a_nSrcWidth, int32_t a_nSrcHeight, const uint32_t* a_pSrc, int32_t a_nX, int32_t a_nY,
              int32_t a_nWidth, int32_t a_nHeight, uint32_t* a_pDest)
{
    ASSERT(a_nX >= 0 && a_nY >= 0 && a_nWidth >= 0 && a_nHeight >= 0);
    ASSERT(a_nX + a_nWidth <= a_nSrcWidth && a_nY + a_nHeight <= a_nSrcHeight);
    // Source rows are a_nSrcWidth pixels apart, while the destination is packed at a_nWidth pixels
    // a row.
    for (int32_t i = 0; i < a_nHeight; ++i)
        std::memcpy(a_pDest + static_cast<size_t>(i) * a_nWidth,
                    a_pSrc + static_cast<size_t>(a_nY + i) * a_nSrcWidth + a_nX, sizeof(uint32_t) * a_nWidth);
}

QXFontSystem* QXObjManager::GetFontSystem()
{
    if (m_pFontSystem == nullptr) {
        m_pFontSystem = std::make_unique<QXFontSystem>();
        m_pFontSystem->SetFontSet(0);
    }
    return m_pFontSystem.get();
}

QXFontObj* QXObjManager::CreateFontObj(int32_t a_nID, int32_t a_nParam, const char* a_szString)
{
    QXResTicket ticket;
    if (!TakeRequest(QXKIND_FONT, a_nID, ticket))
        return LoadFontObj(a_nID, a_nParam, a_szString);
    return LoadFontObj(ticket.nNumber, ticket.nParam, a_szString);
}

QXFontObj* QXObjManager::LoadFontObj(int32_t /*a_nID*/, int32_t /*a_nParam*/, const char* a_szString)
{
    const int32_t nSlot = GetObjFreeSlotFont();
    QXFontObj* pObj = SlotObjFont(nSlot);
    ASSERT(pObj != NULL);
    *pObj = QXFontObj();
    pObj->nKey = nSlot;
    // A null or empty text gives a record with its key alone; its length of 0 makes FreeFontObj
    // skip the string.
    if (a_szString == nullptr || a_szString[0] == '\0')
        return pObj;

    pObj->nLength = static_cast<int32_t>(std::strlen(a_szString));
    pObj->pString = std::make_unique<char[]>(static_cast<size_t>(pObj->nLength) + 1);
    ASSERT(pObj->pString != NULL);
    // The end mark is not copied: make_unique has zeroed the array, and its extra last byte stays
    // 0.
    std::memcpy(pObj->pString.get(), a_szString, static_cast<size_t>(pObj->nLength));

    QXFontSystem* pFS = GetFontSystem();
    const QXSize fixed = pFS->GetTextSizeFixed(pObj->pString.get());
    const QXSize text = pFS->GetTextSize(pObj->pString.get());
    pObj->nFixedWidth = fixed.sx;
    pObj->nFixedHeight = fixed.sy;
    pObj->nTextWidth = text.sx;
    pObj->nTextHeight = text.sy;
    const int32_t W = fixed.sx;
    const int32_t H = fixed.sy;
    // Fonts without cells measure nothing: such a text keeps its string but has no pieces.
    if (W <= 0 || H <= 0)
        return pObj;

    // Sized by the fixed measure, not the text measure, and cleared first, so pixels the font
    // system leaves alone stay 0.
    std::vector<uint32_t> texture(static_cast<size_t>(W) * H, 0);
    pFS->DrawText(pObj->pString.get(), texture.data(), W);

    // Rounds up: with pieces 256 wide, a size of 256 needs one piece and 257 needs two.
    const auto Pieces = [](int32_t a_nSize) {
        return a_nSize / QX_FONT_PIECE_WIDTH + (a_nSize % QX_FONT_PIECE_WIDTH != 0 ? 1 : 0);
    };
    pObj->nWord = Pieces(W) * Pieces(H);
    ASSERT(pObj->nWord > 0);
    pObj->pWord = std::make_unique<QXFontWord[]>(static_cast<size_t>(pObj->nWord));
    ASSERT(pObj->pWord != NULL);

    std::vector<uint32_t> bits;
    int32_t x = 0;
    int32_t j = 0;
    // Cuts the drawn text from left to right, each piece at full height. A width of 600 gives
    // pieces at 0, 256 and 512 that are 256, 256 and 88 wide.
    for (int32_t nLeft = W; nLeft > 0; ++j) {
        const int32_t w = nLeft > QX_FONT_PIECE_WIDTH ? QX_FONT_PIECE_WIDTH : nLeft;
        bits.assign(static_cast<size_t>(w) * H, 0);
        CopyRect(W, H, texture.data(), x, 0, w, H, bits.data());
        QXFontWord& word = pObj->pWord[j];
        word = {GetTSlot(w, H), x, 0, w, H};
        // The picture is built on the pixels in bits, so the upload must come before the next
        // round refills them.
        QXSlotTexture* pPicture = MakeTexture32(w, H, reinterpret_cast<uint8_t*>(bits.data()));
        UploadTSlot(word.pSlot, pPicture);
        FreeTexture32(pPicture);
        x += w;
        nLeft -= w;
    }
    return pObj;
}

// Carries the key only. The string and the pieces have a single owner, and a second record with
// the same atlas slots would put them back twice.
QXFontObj* QXObjManager::CopyFontObj(QXFontObj* a_pObj)
{
    auto pCopy = std::make_unique<QXFontObj>();
    pCopy->nKey = a_pObj->nKey;
    return ObjSlotFont()->AdoptCopy(std::move(pCopy));
}

void QXObjManager::ReleaseFontObj(QXFontObj* a_pObj)
{
    PutObjSlotFont(a_pObj);
}

void QXObjManager::FreeFontObj(QXFontObj* a_pObj)
{
    // A text the fonts could not measure has a string but no pieces, so the two are freed
    // independently.
    if (a_pObj->nLength > 0) {
        ASSERT(a_pObj->pString != NULL);
        a_pObj->pString.reset();
    }
    // The atlas slots go back before the piece array, which holds the only pointers to them here.
    for (int32_t j = 0; j < a_pObj->nWord; ++j)
        if (a_pObj->pWord[j].pSlot != nullptr)
            PutTSlot(a_pObj->pWord[j].pSlot);
    a_pObj->pWord.reset();
    a_pObj->nWord = 0;
}

void QXObjManager::FreeFontCopy(QXFontObj* /*a_pObj*/) {}
