// The guide object: holds the collision tree of a field map for the life of the field level and
// draws nothing.
#pragma once

#include "QXAlpha/Engine/Visual/QXVObject.h"

#include <memory>

class QXBSPTree;

constexpr int QXOID_GUIDE = 352;

class QXVGuideObj : public QXVObject {
public:
    // Loads "Gid\%04d.gid" of the guide number with the renderer object; a missing or bad file ends
    // with the tree loader's error.
    explicit QXVGuideObj(int a_nGuide, QXGameObj2* a_pParent = nullptr);
    // Gives the tree's buffers back, then deletes it.
    ~QXVGuideObj() override;

    std::unique_ptr<QXBSPTree> m_pTree;
};
