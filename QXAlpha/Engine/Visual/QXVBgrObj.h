// One background picture as a textured rectangle of the picture's size, the picture's top row at
// the top (y = height), half a unit up and left of (0, 0): in the screen's view of one unit a pixel
// each texel shows as one pixel.
#pragma once

#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"

class QXVBgrObj : public QXVObject {
public:
    // The picture from the object manager ("Bgr\%04d.bgr"), given back with the object.
    QXVBgrObj(int32_t a_nPicture, QXGameObj2* a_pParent, int a_ID);

    void Render() override;

    const QXBgrObj* GetBgrObj() const { return m_pBgrObj.get(); }
    const QXTexVertex* GetVertices() const { return m_Vertex; }

private:
    QXObjHolder<QXBgrObj> m_pBgrObj;
    QXTexVertex m_Vertex[4];
};
