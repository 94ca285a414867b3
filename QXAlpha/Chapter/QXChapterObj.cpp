/*
 * Gives each chapter object a visual container without a parent; the object owns it, so its own
 * Process and Render must drive it.
 */
#include "QXAlpha/Chapter/QXChapterObj.h"

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "platform/pivrel/Exception.h"

QXChapterObj::QXChapterObj(QXGameObj2* a_pParent) : QXGameObj2(a_pParent, QXOID_CHAPTER_OBJ)
{
    m_pVisualObject = std::make_unique<QXVObject>(nullptr, QXOID_CHAPTER_OBJ);
    ASSERT(m_pVisualObject != NULL);
}

QXChapterObj::~QXChapterObj() = default;

void QXChapterObj::Process()
{
    m_pVisualObject->ProcessTree();
}

void QXChapterObj::Render()
{
    m_pVisualObject->RenderTree();
}
