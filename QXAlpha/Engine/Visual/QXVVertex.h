// The vertex layouts the flat visual kinds queue, and the draw pattern they share: unless hidden,
// the object's matrices pushed around one queued draw under the current model-view matrix.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVELTypes.h"

// ORVFVF_XYZ | ORVFVF_TEX1: position and one texture coordinate pair.
struct QXTexVertex {
    float x, y, z;
    float u, v;
};
static_assert(sizeof(QXTexVertex) == 20);
constexpr ORVuint QX_TEX_VERTEX = ORVFVF_XYZ | ORVFVF_TEX1;

// ORVFVF_XYZ | ORVFVF_DIFFUSE: position and a colour, bytes red, green, blue, alpha.
struct QXColorVertex {
    float x, y, z;
    uint8_t Color[4];
};
static_assert(sizeof(QXColorVertex) == 16);
constexpr ORVuint QX_COLOR_VERTEX = ORVFVF_XYZ | ORVFVF_DIFFUSE;

// A colour given as three bytes (red, green, blue, as a colour table entry holds them), opaque.
struct QXVColor {
    QXVColor() = default;
    explicit QXVColor(const uint8_t* a_pRGB) : Bytes{a_pRGB[0], a_pRGB[1], a_pRGB[2], 255} {}
    uint8_t Bytes[4] = {0, 0, 0, 255};
};

inline void SetColorVertex(QXColorVertex& a_rVertex, float a_fX, float a_fY, float a_fZ, const QXVColor& a_rColor)
{
    a_rVertex = {a_fX, a_fY, a_fZ, {a_rColor.Bytes[0], a_rColor.Bytes[1], a_rColor.Bytes[2], a_rColor.Bytes[3]}};
}

// Unless the object is hidden: its local and second matrices pushed, a_Draw called with the
// model-view matrix they give, the matrices popped.
template <class F>
void QXVDrawQueued(QXVObject& a_rObject, F&& a_Draw)
{
    if (a_rObject.IsHidden())
        return;
    a_rObject.PushMatrix();
    a_rObject.PushMatrix2();
    ORVMatrix modelView;
    GetModelViewMatrix(modelView.m);
    a_Draw(modelView);
    a_rObject.PopMatrix2();
    a_rObject.PopMatrix();
}
