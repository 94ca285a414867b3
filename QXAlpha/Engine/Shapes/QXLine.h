// A line segment of pixels: horizontal, vertical or sloped (y = m x + k). Made from two points,
// from a slope and a length, or from an angle (half turns) and a length.
#pragma once

#include "QXAlpha/Engine/Shapes/QXShape.h"

enum {
    QXLINE_SLOPED = 0,
    QXLINE_HORIZONTAL = 1,
    QXLINE_VERTICAL = 2,
};

class QXLine : public QXShape {
public:
    QXLine(QXShortPoint a_Start, QXShortPoint a_End);
    QXLine(double a_fSlope, QXShortPoint a_Start, int16_t a_nLength);
    QXLine(QXShortPoint a_Start, double a_fAngle, int16_t a_nLength);

    void SetPoints(QXShortPoint a_Start, QXShortPoint a_End);
    void SetSlope(double a_fSlope, QXShortPoint a_Start, int16_t a_nLength);
    void SetAngle(QXShortPoint a_Start, double a_fAngle, int16_t a_nLength);
    // The pixels from start to end, one per step along the longer side.
    void Build() override;
    // Inside the box and, for a sloped line, on y = trunc(m x + k).
    int OnOutline(QXShortPoint a_P) const override;
    void MoveX(int16_t a_nD) override;
    void MoveY(int16_t a_nD) override;

    // Mirror a sloped line left to right (both names do the same).
    void FlipX();
    void FlipY();
    // Turn about the middle: the slope becomes 1 / m (Transpose) or -1 / m (Rotate90); a
    // horizontal line becomes vertical and a vertical one horizontal.
    void Transpose();
    void Rotate90();

    int32_t m_nType = QXLINE_SLOPED;
    QXShortPoint m_Start, m_End;
    double m_fSlope = 0;
    double m_fXIntercept = 0;  // -k / m
    double m_fYIntercept = 0;  // k
    double m_fLength = 0;

private:
    void SetIntercepts(int32_t a_nX, int32_t a_nY);
    void BoxFromEnds();
    void Turn(bool a_bNegate);
};
