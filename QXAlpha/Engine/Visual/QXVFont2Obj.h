// A line of text: the pieces of a rendered text record drawn from their texture slots, one quad
// each, through a visible rectangle that can hide part of it (the talk box reveals its text by
// widening it). The text lies in its own pixels from the object's origin, x right and y down.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"

class QXVFont2Obj : public QXVObject {
public:
    // The text rendered now with the font system's current set and colour; the text record (and
    // its slots) goes back with the object.
    QXVFont2Obj(const char* a_szText, QXGameObj2* a_pParent, int a_ID);

    // Queues every piece that meets the visible rectangle, cut to it.
    void Render() override;

    // Corners of the visible rectangle in text pixels: from the minimum up to (not including) the
    // maximum. At first the whole proportional measure of the text.
    void SetClipMin(int32_t a_nX, int32_t a_nY) { m_ClipMin = Point(a_nX, a_nY); }
    void SetClipMax(int32_t a_nX, int32_t a_nY) { m_ClipMax = Point(a_nX, a_nY); }
    // A word kept for the owner; the kind never reads it.
    void SetUserWord(int32_t a_nWord) { m_nUserWord = a_nWord; }
    // Handed to the render queue with every piece: blend 2, alpha 0, filter 0 at 100 at first.
    void SetBlend(uint32_t a_nBlend, uint32_t a_nAlphaPercent)
    {
        m_nBlend = a_nBlend;
        m_nAlphaPercent = a_nAlphaPercent;
    }
    void SetFilter(uint32_t a_nFilter, uint32_t a_nFilterPercent)
    {
        m_nFilter = a_nFilter;
        m_nFilterPercent = a_nFilterPercent;
    }

    const QXFontObj* GetFontObj() const { return m_pFontObj.get(); }
    const QXPoint& GetClipMin() const { return m_ClipMin; }
    const QXPoint& GetClipMax() const { return m_ClipMax; }
    int32_t GetUserWord() const { return m_nUserWord; }
    // The four vertices of piece a_nWord as its last draw left them.
    const QXTexVertex* GetVertices(int32_t a_nWord) const { return m_pVertex.get() + 4 * a_nWord; }

private:
    static QXPoint Point(int32_t a_nX, int32_t a_nY)
    {
        QXPoint point;
        point.x = a_nX;
        point.y = a_nY;
        return point;
    }

    QXObjHolder<QXFontObj> m_pFontObj;
    QXPoint m_ClipMin;
    QXPoint m_ClipMax;
    int32_t m_nUserWord = 0;
    std::unique_ptr<QXTexVertex[]> m_pVertex;
    uint32_t m_nBlend = 2;
    uint32_t m_nAlphaPercent = 0;
    uint32_t m_nFilter = 0;
    uint32_t m_nFilterPercent = 100;
};
