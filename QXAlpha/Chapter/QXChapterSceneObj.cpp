/*
 * Asserts the file name before copying it, as std::string cannot take null.
 */
#include "QXAlpha/Chapter/QXChapterSceneObj.h"

#include "platform/pivrel/Exception.h"

QXChapterSceneObj::QXChapterSceneObj(QXGameObj2* a_pParent, const char* a_szSceneFile) : QXChapterObj(a_pParent)
{
    ASSERT(a_szSceneFile != NULL);
    m_strSceneFile = a_szSceneFile;
}
