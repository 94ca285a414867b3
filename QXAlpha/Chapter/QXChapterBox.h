// A box of the chapter prototype's navigation and town scenes. It stands at the origin whatever
// position it is made with: the prototype never placed its boxes.
#pragma once

#include "QXAlpha/Chapter/QXChapterObj.h"

class QXChapterBox : public QXChapterObj {
public:
    QXChapterBox(QXGameObj2* a_pParent, float a_fX, float a_fY, float a_fZ);

    // Transforms the container, then ticks it.
    void Process() override;
};
