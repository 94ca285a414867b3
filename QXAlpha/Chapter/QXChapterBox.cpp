/*
 * Passes on only the parent, and transforms the container before processing it so the tick sees
 * current transforms.
 */
#include "QXAlpha/Chapter/QXChapterBox.h"

#include "QXAlpha/Engine/Visual/QXVObject.h"

QXChapterBox::QXChapterBox(QXGameObj2* a_pParent, float /*a_fX*/, float /*a_fY*/, float /*a_fZ*/)
    : QXChapterObj(a_pParent)
{}

void QXChapterBox::Process()
{
    m_pVisualObject->TransformTree();
    m_pVisualObject->ProcessTree();
}
