// The ground of a battle map: a field level with the range areas shown around the current actor,
// which accept or refuse a move or a target, and the conversion of distances into tiles of 10 units
// and of tiles into the TP a move costs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Level/QXBRangeInfo.h"
#include "QXAlpha/Field/Level/QXFLevel.h"

class QXRuleObject;

constexpr float QX_BTL_TILE = 10.0f;  // units of one tile

class QXBLevel : public QXFLevel {
public:
    QXBLevel(int32_t a_nMapID, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXBLevel() override;

    // Builds an area of a_nTiles around (x, y) and lists it after the others; with a_bShow 1 its
    // model is made in the holder's visual container. The z is not used. Keys other than 0, 1 and 3
    // are refused.
    void AttachRange(QXRuleObject* a_pActor, float a_fX, float a_fY, float a_fZ, QXRuleObject* a_pAttach,
                     int32_t a_nKey, int32_t a_nKind, int32_t a_nTiles, int32_t a_bShow);
    // Deletes every area with the key, its region and its model.
    void RemoveRange(int32_t a_nKey);
    void ClearRanges();

    // 1 when every move area holds the point (relative to the area's centre); 1 without any.
    int IsInsideRanges(float a_fX, float a_fY, float a_fZ);
    // 1 when some area of the key has no region or its region holds the sphere at the point as
    // passed (not moved by the centre).
    int IsInRange(int32_t a_nKey, float a_fX, float a_fY, float a_fZ, float a_fRadius);

    // The tiles a whole TP budget buys.
    static int32_t GetMoveRangeTiles(int32_t a_nDex);
    // The TP cost of a horizontal move: every started tile costs max TP / (Dex / 20). A Dex below
    // 20 moves as one tile of range, so that such a character can still walk and be priced.
    static int32_t GetMoveTiles(const ORVVector3& a_rFrom, const ORVVector3& a_rTo, int32_t a_nMaxTP, int32_t a_nDex);
    static float GetTileDistance(const ORVVector3& a_rFrom, const ORVVector3& a_rTo);
    static int32_t GetTileDistanceCeil(const ORVVector3& a_rFrom, const ORVVector3& a_rTo);

    int32_t GetRangeCount() const { return static_cast<int32_t>(m_RangeList.size()); }
    const QXBRangeInfo& GetRange(int32_t a_nIndex) const { return *m_RangeList.at(static_cast<size_t>(a_nIndex)); }

protected:
    std::vector<std::unique_ptr<QXBRangeInfo>> m_RangeList;  // in the order they were attached
};
