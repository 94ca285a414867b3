// One background picture as a textured rectangle from (0, 0) to the picture's size, the picture's
// top row at the top (y = height).
#pragma once

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"

struct QXBgrObj;

class QXVBgrObj : public QXVObject {
public:
    // The picture from the object manager ("Bgr\%04d.bgr").
    QXVBgrObj(int32_t a_nPicture, QXGameObj2* a_pParent, int a_ID);
    // Gives the picture back.
    ~QXVBgrObj() override;

    void Render() override;

    const QXBgrObj* GetBgrObj() const { return m_pBgrObj; }
    const QXTexVertex* GetVertices() const { return m_Vertex; }

private:
    QXBgrObj* m_pBgrObj;
    QXTexVertex m_Vertex[4];
};
