/*
 * Works out a pixel line's kind, slope, box, size and pixel list from two points, a slope or an
 * angle. Each setter finishes with Build, which needs ends, kind, size and slope already in place.
 * Moves shift the stored results, while a turn or the flip of a sloped line builds the pixels
 * again. The intercepts are brought up to date only for sloped lines.
 */
#include "QXAlpha/Engine/Shapes/QXLine.h"

#include "QXAlpha/Engine/Shapes/StepAlong.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

QXLine::QXLine(QXShortPoint a_Start, QXShortPoint a_End)
{
    SetPoints(a_Start, a_End);
}

QXLine::QXLine(double a_fSlope, QXShortPoint a_Start, int16_t a_nLength)
{
    SetSlope(a_fSlope, a_Start, a_nLength);
}

QXLine::QXLine(QXShortPoint a_Start, double a_fAngle, int16_t a_nLength)
{
    SetAngle(a_Start, a_fAngle, a_nLength);
}

void QXLine::SetIntercepts(int32_t a_nX, int32_t a_nY)
{
    // Slope 2 through (2, 5) gives k = 1 and an x intercept of -0.5. The slope must not be 0, so
    // only sloped lines come here.
    m_fYIntercept = a_nY - a_nX * m_fSlope;
    m_fXIntercept = -m_fYIntercept / m_fSlope;
}

void QXLine::BoxFromEnds()
{
    m_nLeft = std::min(m_Start.x, m_End.x);
    m_nRight = std::max(m_Start.x, m_End.x);
    m_nTop = std::min(m_Start.y, m_End.y);
    m_nBottom = std::max(m_Start.y, m_End.y);
}

void QXLine::SetPoints(QXShortPoint a_Start, QXShortPoint a_End)
{
    m_Start = a_Start;
    m_End = a_End;
    m_fLength = ShortPointDistance(a_Start, a_End);
    // Both ends count: x from 3 to 7 is 5 pixels wide.
    m_nWidth = std::abs(a_Start.x - a_End.x) + 1;
    m_nHeight = std::abs(a_Start.y - a_End.y) + 1;
    BoxFromEnds();
    // Tested first because the slope divides by the x difference; a single point also ends up
    // vertical.
    if (m_nWidth == 1) {
        m_nType = QXLINE_VERTICAL;
    } else if (a_Start.y != a_End.y) {
        m_nType = QXLINE_SLOPED;
        m_fSlope = static_cast<double>(a_Start.y - a_End.y) / static_cast<double>(a_Start.x - a_End.x);
        SetIntercepts(a_Start.x, a_Start.y);
    } else {
        m_nType = QXLINE_HORIZONTAL;
    }
    Build();
}

void QXLine::SetSlope(double a_fSlope, QXShortPoint a_Start, int16_t a_nLength)
{
    m_Start = a_Start;
    m_End = StepAlongSlope(a_Start, a_fSlope, a_nLength);
    m_fSlope = a_fSlope;
    if (a_fSlope == 0) {
        m_nType = QXLINE_HORIZONTAL;
    } else {
        m_nType = QXLINE_SLOPED;
        SetIntercepts(a_Start.x, a_Start.y);
    }
    m_fLength = ShortPointDistance(m_Start, m_End);
    m_nWidth = std::abs(m_Start.x - m_End.x) + 1;
    m_nHeight = std::abs(m_Start.y - m_End.y) + 1;
    BoxFromEnds();
    Build();
}

void QXLine::SetAngle(QXShortPoint a_Start, double a_fAngle, int16_t a_nLength)
{
    const double c = ReduceHalfTurns(a_fAngle);
    m_Start = a_Start;
    // At 0.5 and 1.5 half turns the tangent has no finite value, so the end is set directly: from
    // (10, 10) with length 5 to (10, 15) or (10, 5).
    if (c == 0.5 || c == 1.5) {
        m_nType = QXLINE_VERTICAL;
        m_End.Set(a_Start.x, a_Start.y + (c == 0.5 ? a_nLength : -a_nLength));
    } else {
        m_fSlope = std::tan(c * QX_SHAPE_PI);
        m_End = StepAlongAngle(a_Start, c, a_nLength);
        if (m_fSlope == 0) {
            m_nType = QXLINE_HORIZONTAL;
        } else {
            m_nType = QXLINE_SLOPED;
            SetIntercepts(a_Start.x, a_Start.y);
        }
    }
    m_fLength = ShortPointDistance(m_Start, m_End);
    m_nWidth = std::abs(m_Start.x - m_End.x) + 1;
    m_nHeight = std::abs(m_Start.y - m_End.y) + 1;
    BoxFromEnds();
    Build();
}

void QXLine::Build()
{
    ClearOutline();
    const int32_t n = std::max(m_nWidth, m_nHeight);
    if (n <= 0)
        return;
    m_X.assign(static_cast<size_t>(n), 0);
    m_Y.assign(static_cast<size_t>(n), 0);
    auto put = [&](int32_t i, int32_t x, int32_t y) {
        m_X[static_cast<size_t>(i)] = static_cast<int16_t>(x);
        m_Y[static_cast<size_t>(i)] = static_cast<int16_t>(y);
    };
    const int32_t sx = m_Start.x, sy = m_Start.y;
    if (m_nType == QXLINE_HORIZONTAL) {
        const int32_t step = m_End.x < sx ? -1 : 1;
        for (int32_t i = 0; i < m_nWidth && i < n; ++i)
            put(i, sx + step * i, sy);
    } else if (m_nType == QXLINE_VERTICAL) {
        const int32_t step = m_End.y < sy ? -1 : 1;
        for (int32_t i = 0; i < m_nHeight && i < n; ++i)
            put(i, sx, sy + step * i);
    } else if (m_nWidth < m_nHeight) {
        // Steep: a row a step, x accumulated as the file's walk does it.
        const double fStep = sy < m_End.y ? 1 / m_fSlope : -1 / m_fSlope;
        const int32_t nStep = sy < m_End.y ? 1 : -1;
        // From (0, 0) to (2, 4) x grows by 0.5 a row: 0.5, 1.0 and 1.5 are cut to 0, 1 and 1, and
        // the ends are put in afterwards.
        double x = sx + fStep;
        for (int32_t i = 1; i <= m_nHeight - 2; ++i, x += fStep)
            put(i, TruncToInt(x), sy + nStep * i);
    } else {
        // Lines at 45 degrees come here too, as width equals height. y changes by the slope per
        // column, with its sign turned when walking toward smaller x.
        const double fStep = sx < m_End.x ? m_fSlope : -m_fSlope;
        const int32_t nStep = sx < m_End.x ? 1 : -1;
        double y = sy + fStep;
        for (int32_t i = 1; i <= m_nWidth - 2; ++i, y += fStep)
            put(i, sx + nStep * i, TruncToInt(y));
    }
    // Written last, so both ends are exact whatever the walk rounded; a single pixel has both at
    // index 0.
    put(0, sx, sy);
    put(n - 1, m_End.x, m_End.y);
}

int QXLine::OnOutline(QXShortPoint a_P) const
{
    if (a_P.x < m_nLeft || a_P.x > m_nRight || a_P.y < m_nTop || a_P.y > m_nBottom)
        return 0;
    // The box of a horizontal or vertical line is one pixel thick, so being inside it is enough.
    if (m_nType != QXLINE_SLOPED)
        return 1;
    return a_P.y == TruncToInt(m_fSlope * a_P.x + m_fYIntercept) ? 1 : 0;
}

void QXLine::MoveX(int16_t a_nD)
{
    m_Start.x = static_cast<int16_t>(m_Start.x + a_nD);
    m_End.x = static_cast<int16_t>(m_End.x + a_nD);
    MoveBoxX(a_nD);
    MoveOutlineX(a_nD);
    if (m_nType == QXLINE_SLOPED) {
        m_fXIntercept += a_nD;
        // From y = m (x - d) + k: with slope 2, a move by 3 lowers k by 6.
        m_fYIntercept -= m_fSlope * a_nD;
    }
}

void QXLine::MoveY(int16_t a_nD)
{
    m_Start.y = static_cast<int16_t>(m_Start.y + a_nD);
    m_End.y = static_cast<int16_t>(m_End.y + a_nD);
    MoveBoxY(a_nD);
    MoveOutlineY(a_nD);
    if (m_nType == QXLINE_SLOPED) {
        m_fYIntercept += a_nD;
        m_fXIntercept -= a_nD / m_fSlope;
    }
}

void QXLine::FlipX()
{
    if (m_nType != QXLINE_SLOPED)
        return;
    // Swapping only the x values mirrors the line inside its own box, so box and size stay valid:
    // (0, 0)-(4, 2) becomes (4, 0)-(0, 2).
    std::swap(m_Start.x, m_End.x);
    m_fSlope = -m_fSlope;
    SetIntercepts(m_Start.x, m_Start.y);
    Build();
}

void QXLine::FlipY()
{
    FlipX();
}

void QXLine::Transpose()
{
    Turn(false);
}

void QXLine::Rotate90()
{
    Turn(true);
}

void QXLine::Turn(bool a_bNegate)
{
    // The middle is taken before anything changes, since the new ends are laid around it. Start
    // ends up on the left, or at the smaller y for a vertical line, whichever way the line ran
    // before.
    const int32_t cx = (m_Start.x + m_End.x) / 2, cy = (m_Start.y + m_End.y) / 2;
    if (m_nType == QXLINE_HORIZONTAL) {
        m_nType = QXLINE_VERTICAL;
    } else if (m_nType == QXLINE_VERTICAL) {
        m_nType = QXLINE_HORIZONTAL;
    } else {
        m_fSlope = (a_bNegate ? -1 : 1) / m_fSlope;
        SetIntercepts(cx, cy);
    }
    std::swap(m_nWidth, m_nHeight);
    const int32_t w = m_nWidth, h = m_nHeight;
    if (m_nType == QXLINE_HORIZONTAL) {
        m_Start.Set(cx - w / 2, cy);
        m_End.Set(cx - w / 2 + w, cy);
    } else if (m_nType == QXLINE_VERTICAL) {
        m_Start.Set(cx, cy - h / 2);
        m_End.Set(cx, cy - h / 2 + h);
    } else {
        const int32_t nStartX = cx - w / 2;
        if (m_fSlope > 0) {
            m_Start.Set(nStartX, cy - h / 2);
            m_End.Set(nStartX + w, cy - h / 2 + h);
        } else {
            m_Start.Set(nStartX, cy + h / 2);
            m_End.Set(nStartX + w, cy + h / 2 - h);
        }
    }
    BoxFromEnds();
    Build();
}
