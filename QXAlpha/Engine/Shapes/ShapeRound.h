// The round shapes: a circle by centre and radius, and an ellipse by its bounding rectangle,
// optionally turned. The outline is one quarter walked point by point and mirrored into the others.
#pragma once

#include "QXAlpha/Engine/Shapes/QXShape.h"

class QXCircle : public QXShape {
public:
    // a_nRadius up to 32767; a radius of 0 or less gives an empty shape.
    QXCircle(QXShortPoint a_Centre, int32_t a_nRadius);

    void Set(QXShortPoint a_Centre, int32_t a_nRadius);
    void Build() override;
    // Exactly a_nRadius from the centre.
    int OnOutline(QXShortPoint a_P) const override;
    // Nearer than the radius.
    int Contains(QXShortPoint a_P) const override;
    void MoveX(int16_t a_nD) override;
    void MoveY(int16_t a_nD) override;

    QXShortPoint m_Centre;
    int32_t m_nRadius = 0;
    QXShapeSpans m_Spans;  // row j is y = centre.y - radius + 1 + j
};

class QXEllipse : public QXShape {
public:
    // The rectangle's corners in any order; a_nAngle in degrees turns the outline (0: none).
    QXEllipse(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1, int32_t a_nAngle = 0);

    void Set(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1);
    void Build() override;
    // Turns the outline about the box's middle; the box then holds the turned outline. The spans
    // stay unturned.
    void Rotate(int32_t a_nAngle);
    int OnOutline(QXShortPoint a_P) const override;
    int Contains(QXShortPoint a_P) const override;
    void MoveX(int16_t a_nD) override;
    void MoveY(int16_t a_nD) override;
    // u^2 / a^2 + v^2 / b^2 of the point, turned back by the angle: 1 on the outline.
    double Value(QXShortPoint a_P) const;

    QXShortPoint m_Centre;
    QXShapeSpans m_Spans;
    int32_t m_nAngle = 0;
};
