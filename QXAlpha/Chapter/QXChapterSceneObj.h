// The placeholder of a chapter scene: it keeps the name of the scene file it stands for and loads
// nothing; otherwise a plain chapter object.
#pragma once

#include <string>

#include "QXAlpha/Chapter/QXChapterObj.h"

class QXChapterSceneObj : public QXChapterObj {
public:
    QXChapterSceneObj(QXGameObj2* a_pParent, const char* a_szSceneFile);

    const std::string& GetSceneFile() const { return m_strSceneFile; }

private:
    std::string m_strSceneFile;
};
