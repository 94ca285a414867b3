// The straight-sided filled shapes: a quadrilateral and a triangle, each made of line sides whose
// pixels give the leftmost and rightmost x of every row. They keep no outline of their own.
#pragma once

#include "QXAlpha/Engine/Shapes/QXLine.h"

#include <array>
#include <memory>

class QXQuad : public QXShape {
public:
    QXQuad(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2, QXShortPoint a_P3);

    void Set(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2, QXShortPoint a_P3);
    void Build() override;
    int OnOutline(QXShortPoint a_P) const override;
    int Contains(QXShortPoint a_P) const override;
    void MoveX(int16_t a_nD) override;
    void MoveY(int16_t a_nD) override;

    std::array<QXShortPoint, 4> m_Corner;
    // p0-p2, p0-p1, p1-p3, p2-p3.
    std::array<std::unique_ptr<QXLine>, 4> m_pSide;
    QXShapeSpans m_Spans;  // row j is y = top + j
};

class QXTriangle : public QXShape {
public:
    QXTriangle(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2);

    void Set(QXShortPoint a_P0, QXShortPoint a_P1, QXShortPoint a_P2);
    void Build() override;
    int OnOutline(QXShortPoint a_P) const override;
    int Contains(QXShortPoint a_P) const override;
    void MoveX(int16_t a_nD) override;
    void MoveY(int16_t a_nD) override;

    std::array<QXShortPoint, 3> m_Corner;
    // p0-p1, p1-p2, p2-p0.
    std::array<std::unique_ptr<QXLine>, 3> m_pSide;
    QXShapeSpans m_Spans;
};
