/*
 * Draws a box face by face with immediate renderer calls. The corners are read anew at each
 * Render, so an owner may change them between frames without rebuilding anything.
 */
#include "QXAlpha/Engine/Visual/QXVCubeObj.h"

#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"

QXVCubeObj::QXVCubeObj(float a_fX0, float a_fY0, float a_fZ0, float a_fX1, float a_fY1, float a_fZ1, float a_fX,
                       float a_fY, float a_fZ, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(a_fX, a_fY, a_fZ, a_pParent, a_ID), m_vCorner0(a_fX0, a_fY0, a_fZ0), m_vCorner1(a_fX1, a_fY1, a_fZ1)
{
    TransformTree();
}

void QXVCubeObj::Render()
{
    // Tested before the first push, so the early return leaves the matrix stack balanced.
    if (IsHidden())
        return;
    // Does nothing when RenderTree already holds the local matrix; the second matrix is pushed in
    // either case.
    PushMatrix();
    PushMatrix2();
    const float x0 = m_vCorner0.x, y0 = m_vCorner0.y, z0 = m_vCorner0.z;
    const float x1 = m_vCorner1.x, y1 = m_vCorner1.y, z1 = m_vCorner1.z;
    struct Face {
        float Color[3];
        float Vertex[4][3];
    };
    // Opposite faces follow each other: z0 and z1, x0 and x1, y0 and y1. Each quad lists its
    // corners around the edge, not in the zigzag of a strip.
    const Face faces[6] = {
        {{0, 15, 0}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
        {{15, 0.5f, 0}, {{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}},
        {{15, 0, 0}, {{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}},
        {{15, 15, 0}, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
        {{0, 0, 15}, {{x0, y0, z0}, {x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}}},
        {{15, 0, 15}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}},
    };
    gOrvel->orvDisable(GL_BLEND);
    gOrvel->orvBegin(GL_QUADS);
    for (const Face& face : faces) {
        gOrvel->orvColor3f(face.Color[0], face.Color[1], face.Color[2]);
        for (const auto& v : face.Vertex)
            gOrvel->orvVertex3f(v[0], v[1], v[2]);
    }
    gOrvel->orvEnd();
    PopMatrix2();
    PopMatrix();
}
