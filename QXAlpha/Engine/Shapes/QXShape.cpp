/*
 * Serves the pixel outline and bounding box common to the shapes, and the left and right ends kept
 * per row. Outline x and y lie in two parallel arrays read with one index, so they must stay
 * equally long. Outline and box are moved by separate calls, and a moving shape has to make both.
 */
#include "QXAlpha/Engine/Shapes/QXShape.h"

#include "platform/pivrel/Exception.h"

#include <algorithm>

QXShortPoint QXShape::GetOutlinePoint(int32_t a_i) const
{
    ASSERT(a_i >= 0 && a_i < GetOutlineCount());
    return MakeShortPoint(m_X[static_cast<size_t>(a_i)], m_Y[static_cast<size_t>(a_i)]);
}

QXShortPoint QXShape::RandomOutlinePoint() const
{
    ASSERT(GetOutlineCount() > 0);
    return GetOutlinePoint(RandomBelow(GetOutlineCount()));
}

std::vector<QXShortPoint> QXShape::SubOutline(double a_fFrom, double a_fTo, int32_t a_nForward, int32_t* a_pCount) const
{
    std::vector<QXShortPoint> points;
    *a_pCount = 0;
    const int32_t n = GetOutlineCount();
    if (n == 0)
        return points;
    // Shares outside 0 .. 1 would index past the outline; they are held at its ends.
    const int32_t i0 = TruncToInt(std::clamp(a_fFrom, 0.0, 1.0) * (n - 1));
    const int32_t i1 = TruncToInt(std::clamp(a_fTo, 0.0, 1.0) * (n - 1));
    // Equal indices give an empty list, neither one point nor the whole round.
    if (i0 == i1)
        return points;
    auto take = [&](int32_t a_i) { points.push_back(GetOutlinePoint(a_i)); };
    // The outline is treated as a closed ring. With 9 points, 0.75 to 0.25 is index 6 to 2:
    // forward takes 6, 7, 8, 0, 1, 2, backward 6, 5, 4, 3, 2.
    if (a_nForward) {
        if (i0 < i1) {
            for (int32_t i = i0; i <= i1; ++i)
                take(i);
        } else {
            for (int32_t i = i0; i < n; ++i)
                take(i);
            for (int32_t i = 0; i <= i1; ++i)
                take(i);
        }
    } else {
        if (i0 > i1) {
            for (int32_t i = i0; i >= i1; --i)
                take(i);
        } else {
            for (int32_t i = i0; i >= 0; --i)
                take(i);
            for (int32_t i = n - 1; i >= i1; --i)
                take(i);
        }
    }
    *a_pCount = static_cast<int32_t>(points.size());
    return points;
}

void QXShape::PlotOutline(int16_t* a_pBuffer, int32_t a_nWidth, int32_t a_nHeight, int16_t a_nColour,
                          int32_t a_nFirstHalf) const
{
    // A quick way out for a shape clear of the buffer; one partly inside is clipped pixel by pixel
    // below.
    if (a_nWidth < m_nLeft || m_nRight < 0 || a_nHeight < m_nTop || m_nBottom < 0)
        return;
    const int32_t n = GetOutlineCount();
    // The halves share no point: of 5 points the first takes 0 and 1, the second 2 to 4.
    const int32_t nFrom = a_nFirstHalf ? 0 : n / 2;
    const int32_t nTo = a_nFirstHalf ? n / 2 : n;
    for (int32_t i = nFrom; i < nTo; ++i) {
        const int32_t x = m_X[static_cast<size_t>(i)], y = m_Y[static_cast<size_t>(i)];
        if (x >= 0 && x < a_nWidth && y >= 0 && y < a_nHeight)
            a_pBuffer[static_cast<size_t>(y) * static_cast<size_t>(a_nWidth) + static_cast<size_t>(x)] = a_nColour;
    }
}

void QXShape::ClearOutline()
{
    m_X.clear();
    m_Y.clear();
}

void QXShape::AddOutlinePoint(int32_t a_nX, int32_t a_nY)
{
    m_X.push_back(static_cast<int16_t>(a_nX));
    m_Y.push_back(static_cast<int16_t>(a_nY));
}

void QXShape::MoveOutlineX(int16_t a_nD)
{
    for (int16_t& x : m_X)
        x = static_cast<int16_t>(x + a_nD);
}

void QXShape::MoveOutlineY(int16_t a_nD)
{
    for (int16_t& y : m_Y)
        y = static_cast<int16_t>(y + a_nD);
}

void QXShape::MoveBoxX(int16_t a_nD)
{
    m_nLeft += a_nD;
    m_nRight += a_nD;
}

void QXShape::MoveBoxY(int16_t a_nD)
{
    m_nTop += a_nD;
    m_nBottom += a_nD;
}

void QXShapeSpans::Reset(int32_t a_nRows, int16_t a_nLeft, int16_t a_nRight)
{
    // A negative count would turn huge as size_t, so it becomes no rows.
    const size_t nRows = static_cast<size_t>(std::max(a_nRows, 0));
    left.assign(nRows, a_nLeft);
    right.assign(nRows, a_nRight);
}

void QXShapeSpans::Set(int32_t a_nRow, int32_t a_nLeft, int32_t a_nRight)
{
    // A row outside the table is ignored, not added.
    if (!HasRow(a_nRow))
        return;
    left[static_cast<size_t>(a_nRow)] = static_cast<int16_t>(a_nLeft);
    right[static_cast<size_t>(a_nRow)] = static_cast<int16_t>(a_nRight);
}

void QXShapeSpans::Widen(int32_t a_nRow, int32_t a_nX)
{
    if (!HasRow(a_nRow))
        return;
    // For the first x to set both ends, the row has to start reversed, for example left 1000 and
    // right -1: x 5 gives 5 .. 5, then 9 gives 5 .. 9.
    int16_t& l = left[static_cast<size_t>(a_nRow)];
    int16_t& r = right[static_cast<size_t>(a_nRow)];
    l = static_cast<int16_t>(std::min<int32_t>(l, a_nX));
    r = static_cast<int16_t>(std::max<int32_t>(r, a_nX));
}

void QXShapeSpans::MoveX(int16_t a_nD)
{
    for (int16_t& x : left)
        x = static_cast<int16_t>(x + a_nD);
    for (int16_t& x : right)
        x = static_cast<int16_t>(x + a_nD);
}
