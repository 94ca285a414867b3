// The ground of a field or battle map as a game object: it shows the map's world geometry, answers
// the collision questions of the mode's sweeps against the map's collision tree, and holds the
// map's decorations by key. Characters and active objects of the map are its children.
//
// A level of map -1 has no ground: it draws nothing and every collision question answers free.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Field/Level/QXFDecor.h"
#include "QXAlpha/Field/Level/QXFObjGroup.h"
#include "orvel/Math/ORVVector.h"

class QXVBgrSetObj;
class QXVGuideObj;

constexpr int QXOID_FLEVEL = 27;

class QXFLevel : public QXFObjGroup {
public:
    // The world geometry of map a_nMapID and the collision tree its map record names.
    QXFLevel(int32_t a_nMapID, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    // The decorations, then the map, then the children.
    ~QXFLevel() override;

    // Messages to the level are never taken.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    // 1 when the point lies in solid space.
    virtual int TestPoint(float a_fX, float a_fY, float a_fZ);
    // 1 when any part of the segment passes through solid space; the tree keeps the node hit.
    virtual int TestSegment(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2);
    // The plane normal of the node the last segment hit; (0, 0, 0) when it hit nothing.
    ORVVector3 GetHitNormal() const;

    // A new decoration group (type id 26, a child of the level) with one visual made by
    // QXFDecor::AddObject, listed after the others; returns the key. Keys are not checked: a key
    // added twice makes two entries.
    int32_t AddDecor(int32_t a_nKind, int32_t a_nKey, int32_t a_nID, int32_t a_nAct, int32_t a_nLoops,
                     const ORVVector3& a_rPosition, const ORVVector3& a_rRotation);
    // The visual of the oldest entry with the key; null when there is none or it shows nothing.
    QXVObject* FindDecor(int32_t a_nKey) const;
    // Deletes every entry with the key.
    void RemoveDecor(int32_t a_nKey);
    void ClearDecor();

protected:
    struct DecorEntry {
        int32_t nKey;
        std::unique_ptr<QXFDecor> pGroup;
    };

    // Both are children of the visual container; null for map -1.
    std::unique_ptr<QXVBgrSetObj> m_pBrush;
    std::unique_ptr<QXVGuideObj> m_pGuide;
    std::vector<DecorEntry> m_DecorList;  // in the order they were added
};
