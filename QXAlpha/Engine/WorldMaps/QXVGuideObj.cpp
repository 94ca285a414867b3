/*
 * Ties the lifetime of a collision tree to a game object and takes no part in drawing or ticking.
 */
#include "QXAlpha/Engine/WorldMaps/QXVGuideObj.h"

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

QXVGuideObj::QXVGuideObj(int a_nGuide, QXGameObj2* a_pParent)
    : QXVObject(0, 0, 0, a_pParent, QXOID_GUIDE), m_pTree(std::make_unique<QXBSPTree>(gOrvel, a_nGuide))
{
    ASSERT(m_pTree != NULL);
}

QXVGuideObj::~QXVGuideObj()
{
    // Release needs the live tree, so it comes before the delete.
    m_pTree->Release();
    m_pTree.reset();
}
