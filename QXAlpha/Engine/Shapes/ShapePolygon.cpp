/*
 * Builds filled quadrilaterals and triangles from line sides and tests points against them. Set
 * takes the box from the corners and makes the sides, then Build runs over the side pixels to find
 * the ends of each row. Build reads both the box and the sides, so they must be ready before it.
 * Outline tests ask the sides, while inside tests read the box and the row table.
 */
#include "QXAlpha/Engine/Shapes/ShapePolygon.h"

#include <algorithm>

namespace {

template <size_t N>
void BoxOfCorners(QXShape& a_rShape, const std::array<QXShortPoint, N>& a_rCorner)
{
    a_rShape.m_nLeft = a_rShape.m_nRight = a_rCorner[0].x;
    a_rShape.m_nTop = a_rShape.m_nBottom = a_rCorner[0].y;
    for (const QXShortPoint& p : a_rCorner) {
        a_rShape.m_nLeft = std::min<int32_t>(a_rShape.m_nLeft, p.x);
        a_rShape.m_nRight = std::max<int32_t>(a_rShape.m_nRight, p.x);
        a_rShape.m_nTop = std::min<int32_t>(a_rShape.m_nTop, p.y);
        a_rShape.m_nBottom = std::max<int32_t>(a_rShape.m_nBottom, p.y);
    }
    // Both ends belong to the box, hence the + 1: x from 3 to 7 gives a width of 5.
    a_rShape.m_nWidth = a_rShape.m_nRight - a_rShape.m_nLeft + 1;
    a_rShape.m_nHeight = a_rShape.m_nBottom - a_rShape.m_nTop + 1;
}

// One row per pixel row of the box, as tall as the shape is.
template <size_t N>
void SpansOfSides(QXShapeSpans& a_rSpans, const QXShape& a_rShape,
                  const std::array<std::unique_ptr<QXLine>, N>& a_rSide)
{
    // Each row starts inverted, left above right, so a row that got no side pixel would hold no x
    // at all in InSpans.
    a_rSpans.Reset(a_rShape.m_nHeight, 30000, -30000);
    for (const auto& pSide : a_rSide)
        for (int32_t i = 0; i < pSide->GetOutlineCount(); ++i) {
            const QXShortPoint p = pSide->GetOutlinePoint(i);
            a_rSpans.Widen(p.y - a_rShape.m_nTop, p.x);
        }
}

template <size_t N>
int OnAnySide(const std::array<std::unique_ptr<QXLine>, N>& a_rSide, QXShortPoint a_P)
{
    for (const auto& pSide : a_rSide)
        if (pSide->OnOutline(a_P))
            return 1;
    return 0;
}

int InSpans(const QXShapeSpans& a_rSpans, const QXShape& a_rShape, QXShortPoint a_P)
{
    if (a_P.y < a_rShape.m_nTop || a_P.y > a_rShape.m_nBottom)
        return 0;
    const int32_t nRow = a_P.y - a_rShape.m_nTop;
    if (!a_rSpans.HasRow(nRow))
        return 0;
    const size_t i = static_cast<size_t>(nRow);
    // A row counts as filled from end to end, so a notch in the side of a concave quadrilateral is
    // inside too.
    return a_rSpans.left[i] <= a_P.x && a_P.x <= a_rSpans.right[i] ? 1 : 0;
}

}  // namespace

QXQuad::QXQuad(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2, QXShortPoint a_P3)
{
    Set(a_P0, a_P1, a_P2, a_P3);
}

void QXQuad::Set(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2, QXShortPoint a_P3)
{
    m_Corner = {a_P0, a_P1, a_P2, a_P3};
    BoxOfCorners(*this, m_Corner);
    // The corners come in two pairs, not round the rim: p0 lies opposite p3. (0,0), (9,0), (0,5),
    // (9,5) gives a rectangle; the same corners given round the rim would make two sides cross.
    m_pSide[0] = std::make_unique<QXLine>(a_P0, a_P2);
    m_pSide[1] = std::make_unique<QXLine>(a_P0, a_P1);
    m_pSide[2] = std::make_unique<QXLine>(a_P1, a_P3);
    m_pSide[3] = std::make_unique<QXLine>(a_P2, a_P3);
    Build();
}

void QXQuad::Build()
{
    SpansOfSides(m_Spans, *this, m_pSide);
}

int QXQuad::OnOutline(QXShortPoint a_P) const
{
    return OnAnySide(m_pSide, a_P);
}

int QXQuad::Contains(QXShortPoint a_P) const
{
    return InSpans(m_Spans, *this, a_P);
}

void QXQuad::MoveX(int16_t a_nD)
{
    for (auto& pSide : m_pSide)
        pSide->MoveX(a_nD);
    MoveBoxX(a_nD);
    m_Spans.MoveX(a_nD);
}

void QXQuad::MoveY(int16_t a_nD)
{
    for (auto& pSide : m_pSide)
        pSide->MoveY(a_nD);
    // Rows are counted from m_nTop, so the span table needs no change for a vertical move.
    MoveBoxY(a_nD);
}

QXTriangle::QXTriangle(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2)
{
    Set(a_P0, a_P1, a_P2);
}

void QXTriangle::Set(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2)
{
    m_Corner = {a_P0, a_P1, a_P2};
    BoxOfCorners(*this, m_Corner);
    m_pSide[0] = std::make_unique<QXLine>(a_P0, a_P1);
    m_pSide[1] = std::make_unique<QXLine>(a_P1, a_P2);
    m_pSide[2] = std::make_unique<QXLine>(a_P2, a_P0);
    Build();
}

void QXTriangle::Build()
{
    SpansOfSides(m_Spans, *this, m_pSide);
}

int QXTriangle::OnOutline(QXShortPoint a_P) const
{
    return OnAnySide(m_pSide, a_P);
}

int QXTriangle::Contains(QXShortPoint a_P) const
{
    return InSpans(m_Spans, *this, a_P);
}

void QXTriangle::MoveX(int16_t a_nD)
{
    for (auto& pSide : m_pSide)
        pSide->MoveX(a_nD);
    MoveBoxX(a_nD);
    // The spans hold absolute x values, so they must follow the sides and the box or Contains
    // would test the old place.
    m_Spans.MoveX(a_nD);
}

void QXTriangle::MoveY(int16_t a_nD)
{
    for (auto& pSide : m_pSide)
        pSide->MoveY(a_nD);
    MoveBoxY(a_nD);
}
