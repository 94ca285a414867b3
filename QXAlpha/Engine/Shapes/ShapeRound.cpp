/*
 * Rasterises circles and ellipses by walking one quarter of the rim and mirroring it into a closed
 * ring that starts at the top and runs by way of the right side. Set works out the box and centre,
 * then calls Build, which fills the outline and the row spans; an ellipse with an angle is then
 * turned by Rotate. Point tests use the distance or the ellipse formula, not the rasterised
 * pixels, so the two can differ at the rim.
 */
#include "QXAlpha/Engine/Shapes/ShapeRound.h"

#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

// Points of one quarter in walking order, held in 32 bits so that the mirroring sums do not wrap
// before the final cut to 16.
struct Quarter {
    std::vector<int32_t> x, y;

    void Add(int32_t a_nX, int32_t a_nY)
    {
        x.push_back(a_nX);
        y.push_back(a_nY);
    }
    int32_t Count() const { return static_cast<int32_t>(x.size()); }
};

// The whole outline from a quarter walked from the top toward the right (circle and tall ellipse).
void MirrorTopQuarter(const Quarter& a_rQ, int32_t a_nCX, int32_t a_nCY, std::vector<int16_t>& a_rX,
                      std::vector<int16_t>& a_rY)
{
    const int32_t nq = a_rQ.Count();
    std::vector<int32_t> x(4 * static_cast<size_t>(nq)), y(4 * static_cast<size_t>(nq));
    for (int32_t k = 0; k < nq; ++k) {
        x[k] = a_rQ.x[k];
        y[k] = a_rQ.y[k];
    }
    // Right to bottom: the quarter is read backward so that the ring stays joined. The + 1 puts
    // the lower half next to the upper one instead of on it, so the middle row is not doubled:
    // with a centre y of 10, row 10 mirrors to 11.
    for (int32_t k = 0; k < nq; ++k) {
        x[nq + k] = a_rQ.x[nq - 1 - k];
        y[nq + k] = 2 * a_nCY - a_rQ.y[nq - 1 - k] + 1;
    }
    for (int32_t k = 0; k < nq; ++k) {
        x[2 * nq + k] = 2 * a_nCX - a_rQ.x[k] - 1;
        y[2 * nq + k] = y[2 * nq - 1 - k];
    }
    for (int32_t k = 0; k < nq; ++k) {
        x[3 * nq + k] = x[3 * nq - 1 - k];
        y[3 * nq + k] = a_rQ.y[nq - 1 - k];
    }
    a_rX.assign(x.begin(), x.end());
    a_rY.assign(y.begin(), y.end());
}

// The whole outline from a quarter walked from the left toward the top (wide ellipse).
void MirrorLeftQuarter(const Quarter& a_rQ, int32_t a_nCX, int32_t a_nCY, std::vector<int16_t>& a_rX,
                       std::vector<int16_t>& a_rY)
{
    const int32_t nq = a_rQ.Count();
    std::vector<int32_t> x(4 * static_cast<size_t>(nq)), y(4 * static_cast<size_t>(nq));
    for (int32_t k = 0; k < nq; ++k) {
        // The walked quarter is the last arc here, so it is first flipped to the right and read
        // backward. The ring then starts at the top and runs the same way round as the one from
        // MirrorTopQuarter.
        x[k] = 2 * a_nCX - a_rQ.x[nq - 1 - k];
        y[k] = a_rQ.y[nq - 1 - k];
    }
    for (int32_t k = 0; k < nq; ++k) {
        x[nq + k] = x[nq - 1 - k];
        y[nq + k] = 2 * a_nCY - y[nq - 1 - k] + 1;
    }
    for (int32_t k = 0; k < nq; ++k) {
        x[2 * nq + k] = 2 * a_nCX - x[k] - 1;
        y[2 * nq + k] = y[2 * nq - 1 - k];
    }
    for (int32_t k = 0; k < nq; ++k) {
        x[3 * nq + k] = a_rQ.x[k];
        y[3 * nq + k] = a_rQ.y[k];
    }
    a_rX.assign(x.begin(), x.end());
    a_rY.assign(y.begin(), y.end());
}

}  // namespace

QXCircle::QXCircle(QXShortPoint a_Centre, int32_t a_nRadius)
{
    Set(a_Centre, a_nRadius);
}

void QXCircle::Set(QXShortPoint a_Centre, int32_t a_nRadius)
{
    ASSERT(a_nRadius <= 32767);
    m_Centre = a_Centre;
    m_nRadius = a_nRadius;
    // The span rows run from centre.y - r + 1 to centre.y + r - 1, which makes 2r - 1; the box
    // below reaches one pixel further on each side.
    m_nWidth = m_nHeight = 2 * a_nRadius - 1;
    m_nLeft = a_Centre.x - a_nRadius;
    m_nRight = a_Centre.x + a_nRadius;
    m_nTop = a_Centre.y - a_nRadius;
    m_nBottom = a_Centre.y + a_nRadius;
    Build();
}

void QXCircle::Build()
{
    ClearOutline();
    m_Spans.Reset(m_nHeight, 0, 0);
    const int32_t r = m_nRadius;
    if (r <= 0)
        return;
    const int32_t cx = m_Centre.x, cy = m_Centre.y;
    Quarter q;
    q.Add(cx, cy - r + 1);
    // Walk right until the point is r away, then down a row, until the middle row is done.
    for (int32_t a = 1, i = r - 1; i >= 0;) {
        q.Add(cx + a, cy - i);
        // One step right adds at most 1 to the distance, so its whole part cannot jump over r and
        // the walk always ends. For r = 3 at i = 2, a = 2 gives 2.83 and goes on, a = 3 gives 3.61
        // and closes rows 4 and 0 with cx - 3 to cx + 3.
        if (TruncToInt(std::sqrt(static_cast<double>(a) * a + static_cast<double>(i) * i)) == r) {
            m_Spans.Set(r - 1 + i, cx - a, cx + a);
            m_Spans.Set(r - 1 - i, cx - a, cx + a);
            --i;
        } else {
            ++a;
        }
    }
    MirrorTopQuarter(q, cx, cy, m_X, m_Y);
}

int QXCircle::OnOutline(QXShortPoint a_P) const
{
    // Compares the exact distance, so a drawn pixel can fail: with radius 3 the outline holds (cx
    // + 3, cy - 1), which is 3.16 away.
    return ShortPointDistance(a_P, m_Centre) == m_nRadius ? 1 : 0;
}

int QXCircle::Contains(QXShortPoint a_P) const
{
    return ShortPointDistance(a_P, m_Centre) < m_nRadius ? 1 : 0;
}

void QXCircle::MoveX(int16_t a_nD)
{
    m_Centre.x = static_cast<int16_t>(m_Centre.x + a_nD);
    MoveBoxX(a_nD);
    MoveOutlineX(a_nD);
    m_Spans.MoveX(a_nD);
}

void QXCircle::MoveY(int16_t a_nD)
{
    m_Centre.y = static_cast<int16_t>(m_Centre.y + a_nD);
    MoveBoxY(a_nD);
    // Span rows count from the centre, so only the centre, box and outline move here.
    MoveOutlineY(a_nD);
}

QXEllipse::QXEllipse(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1, int32_t a_nAngle) : m_nAngle(a_nAngle)
{
    Set(a_nX0, a_nY0, a_nX1, a_nY1);
}

void QXEllipse::Set(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1)
{
    m_nLeft = std::min(a_nX0, a_nX1);
    m_nRight = std::max(a_nX0, a_nX1);
    m_nTop = std::min(a_nY0, a_nY1);
    m_nBottom = std::max(a_nY0, a_nY1);
    // At least two pixels each way, so that neither half-axis is 0.
    if (m_nLeft == m_nRight)
        ++m_nRight;
    if (m_nTop == m_nBottom)
        ++m_nBottom;
    m_nWidth = m_nRight - m_nLeft + 1;
    m_nHeight = m_nBottom - m_nTop + 1;
    ASSERT(m_nWidth <= 65536 && m_nHeight <= 65536);
    m_Centre.Set(m_nLeft + m_nWidth / 2, m_nTop + m_nHeight / 2);
    Build();
    // Build draws from the unturned size, so turning has to come after it. Rotate replaces the box
    // but leaves m_nWidth and m_nHeight, which Value needs unturned.
    if (m_nAngle != 0)
        Rotate(m_nAngle);
}

void QXEllipse::Build()
{
    ClearOutline();
    m_Spans.Reset(m_nHeight + 10, 0, 0);
    const int32_t a = m_nWidth / 2, b = m_nHeight / 2;
    const int32_t cx = m_Centre.x, cy = m_Centre.y;
    const double fA2 = static_cast<double>(a) * a, fB2 = static_cast<double>(b) * b;
    // True while the sum is at least 1 and below 2, the first pixel on or past the rim; inside the
    // rim the sum truncates to 0.
    auto onRim = [&](int32_t x, int32_t y) {
        return TruncToInt(static_cast<double>(x) * x / fA2 + static_cast<double>(y) * y / fB2) == 1;
    };
    Quarter q;
    if (b >= a) {
        for (int32_t e = 0, j = b - 1; j >= 0 && e <= a;) {
            q.Add(cx + e, cy - j);
            // The tall walk goes right until it meets the rim, then down a row. For a = b = 4 at j
            // = 3, e = 2 gives 13/16 and goes on, e = 3 gives 18/16 and closes rows 6 and 0.
            if (onRim(e, j)) {
                m_Spans.Set(b - 1 + j, cx - e, cx + e);
                m_Spans.Set(b - 1 - j, cx - e, cx + e);
                --j;
            } else {
                ++e;
            }
        }
        MirrorTopQuarter(q, cx, cy, m_X, m_Y);
    } else {
        for (int32_t n = a - 1, j = 0; n >= 0 && j <= b;) {
            q.Add(cx - n, cy - j);
            if (onRim(n, j)) {
                --n;
            } else {
                // The wide walk climbs while it is still inside and steps toward the centre once
                // on the rim, so the last inside pixel ends the row. The middle row is b here, but
                // b - 1 in the tall case.
                m_Spans.Set(b + j, cx - n, cx + n);
                m_Spans.Set(b - j, cx - n, cx + n);
                ++j;
            }
        }
        MirrorLeftQuarter(q, cx, cy, m_X, m_Y);
    }
}

void QXEllipse::Rotate(int32_t a_nAngle)
{
    const int32_t ox = (m_nLeft + m_nRight) / 2, oy = (m_nTop + m_nBottom) / 2;
    const float t = static_cast<float>(a_nAngle) * kPi / 180.0f;
    const double s = std::sin(t), c = std::cos(t);
    m_nLeft = m_nRight = ox;
    m_nTop = m_nBottom = oy;
    for (size_t i = 0; i < m_X.size(); ++i) {
        const double dx = m_X[i] - ox, dy = m_Y[i] - oy;
        // Adding 0.5 before the cut rounds coordinates that are not negative to the nearest pixel.
        // At 90 degrees a point 4 to the right of the middle lands 4 rows above it.
        const int32_t x = TruncToInt(s * dy + c * dx + ox + 0.5);
        const int32_t y = TruncToInt(c * dy - s * dx + oy + 0.5);
        m_X[i] = static_cast<int16_t>(x);
        m_Y[i] = static_cast<int16_t>(y);
        m_nLeft = std::min(m_nLeft, x);
        m_nRight = std::max(m_nRight, x);
        m_nTop = std::min(m_nTop, y);
        m_nBottom = std::max(m_nBottom, y);
    }
}

double QXEllipse::Value(QXShortPoint a_P) const
{
    // The halves are whole-number divisions, as in Build, so both work with the same axes: a width
    // of 11 gives 5.
    const double a = m_nWidth / 2, b = m_nHeight / 2;
    const int32_t cx = m_Centre.x, cy = m_Centre.y;
    double u = cx - a_P.x, v = cy - a_P.y;
    if (m_nAngle != 0) {
        const float t = static_cast<float>(m_nAngle) * kPi / 180.0f;
        const double s = std::sin(-t), c = std::cos(-t);
        // Turning the point by the opposite angle lets the unturned formula serve a turned
        // ellipse.
        u = cx - TruncToInt(s * (a_P.y - cy) + c * (a_P.x - cx) + cx);
        v = cy - TruncToInt(c * (a_P.y - cy) - s * (a_P.x - cx) + cy);
    }
    return u * u / (a * a) + v * v / (b * b);
}

int QXEllipse::OnOutline(QXShortPoint a_P) const
{
    return Value(a_P) == 1.0 ? 1 : 0;
}

int QXEllipse::Contains(QXShortPoint a_P) const
{
    return Value(a_P) < 1.0 ? 1 : 0;
}

void QXEllipse::MoveX(int16_t a_nD)
{
    m_Centre.x = static_cast<int16_t>(m_Centre.x + a_nD);
    MoveBoxX(a_nD);
    MoveOutlineX(a_nD);
    m_Spans.MoveX(a_nD);
}

void QXEllipse::MoveY(int16_t a_nD)
{
    m_Centre.y = static_cast<int16_t>(m_Centre.y + a_nD);
    MoveBoxY(a_nD);
    MoveOutlineY(a_nD);
}
