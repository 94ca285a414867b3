// Integer 2-D area shapes for screen and grid areas. Each kind rasterises itself once, when it is
// made, into an outline (points in drawing order) and, for the filled kinds, the leftmost and
// rightmost x of each row; it then answers point tests, moves by whole pixels, hands out outline
// points and plots its outline into a 16-bit pixel buffer.
#pragma once

#include "QXAlpha/Engine/Shapes/QXShortPoint.h"
#include "QXAlpha/Kernel/Base/QXObject.h"

#include <cstdint>
#include <vector>

class QXShape : public QXObject {
public:
    QXShape() = default;
    ~QXShape() override = default;

    // Rasterises the outline and the spans.
    virtual void Build() {}
    virtual int OnOutline(QXShortPoint) const { return 1; }
    virtual int Contains(QXShortPoint) const { return 1; }
    virtual void MoveX(int16_t) {}
    virtual void MoveY(int16_t) {}
    // Kept for the kinds' sake; no kind draws through it.
    virtual void Draw(int32_t, int32_t, int32_t, int16_t) {}

    int32_t GetOutlineCount() const { return static_cast<int32_t>(m_X.size()); }
    QXShortPoint GetOutlinePoint(int32_t a_i) const;

    // An outline point chosen by the game's random numbers; the outline must not be empty.
    QXShortPoint RandomOutlinePoint() const;
    // The outline from share a_fFrom to share a_fTo of its length (0 .. 1, ends included), walking
    // forward or backward and wrapping round its end; empty when both shares fall on one point.
    std::vector<QXShortPoint> SubOutline(double a_fFrom, double a_fTo, int32_t a_nForward, int32_t* a_pCount) const;
    // Writes a_nColour at the first (a_nFirstHalf set) or second half of the outline points that
    // fall inside the buffer of a_nWidth x a_nHeight pixels, rows a_nWidth apart.
    void PlotOutline(int16_t* a_pBuffer, int32_t a_nWidth, int32_t a_nHeight, int16_t a_nColour,
                     int32_t a_nFirstHalf) const;

    // The outline, in drawing order.
    std::vector<int16_t> m_X;
    std::vector<int16_t> m_Y;
    // The bounding box, inclusive, and the size each kind gives it.
    int32_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    int32_t m_nWidth = 0, m_nHeight = 0;

protected:
    void ClearOutline();
    void AddOutlinePoint(int32_t a_nX, int32_t a_nY);
    void MoveOutlineX(int16_t a_nD);
    void MoveOutlineY(int16_t a_nD);
    void MoveBoxX(int16_t a_nD);
    void MoveBoxY(int16_t a_nD);
};

// Per-row leftmost and rightmost x of a filled shape; rows outside the table are ignored.
struct QXShapeSpans {
    std::vector<int16_t> left, right;

    void Reset(int32_t a_nRows, int16_t a_nLeft, int16_t a_nRight);
    void Set(int32_t a_nRow, int32_t a_nLeft, int32_t a_nRight);
    void Widen(int32_t a_nRow, int32_t a_nX);
    void MoveX(int16_t a_nD);
    bool HasRow(int32_t a_nRow) const { return a_nRow >= 0 && a_nRow < static_cast<int32_t>(left.size()); }
};
