// A placeholder of the chapter prototype: a game object that ticks and draws a visual container of
// its own. The prototype's boxes and scene placeholders are these.
#pragma once

#include <memory>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"

class QXVObject;

// The placeholders' kind in the game-object tree.
constexpr int QXOID_CHAPTER_OBJ = -1;

class QXChapterObj : public QXGameObj2 {
public:
    explicit QXChapterObj(QXGameObj2* a_pParent);
    ~QXChapterObj() override;

    // The container's ProcessTree.
    void Process() override;
    // The container's RenderTree.
    void Render() override;

    QXVObject* GetVisualObject() const { return m_pVisualObject.get(); }

protected:
    std::unique_ptr<QXVObject> m_pVisualObject;
};
