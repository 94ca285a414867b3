/*
 * Keeps the list of range areas on a battle map and answers whether a point lies in them.
 * AttachRange turns a size in tiles into a hit region and, on request, a marker model; both are
 * owned by the list entry and vanish with it. IsInsideRanges moves the point to each centre
 * itself, while callers of IsInRange must pass one already relative to the area. The static
 * functions turn distances into tiles and TP and use no state of the level.
 */
#include "QXAlpha/Battle/Level/QXBLevel.h"

#include <algorithm>
#include <cmath>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "platform/pivrel/Exception.h"

namespace {

// Models that show the areas.
constexpr int32_t kMoveCircleModel = 335;
constexpr int32_t kMoveCircleRingModel = 350;
constexpr int32_t kCircleModel = 337;
constexpr int32_t kOneClassCircleModel = 338;
constexpr int32_t kBoxModel = 331;
// A move area lies on the ground; an ability area floats over the holder, above a tile's height.
constexpr float kGroundHeight = 1.0f;
// 22 units: two tiles of 10 plus 2.
constexpr float kOverHeight = 2 * QX_BTL_TILE + 2;
constexpr float kBoxHalfWidth = 25.0f;
constexpr float kBoxMargin = 5.0f;
constexpr float kBoxScaleX = 5.0f;  // the box model is 10 wide
constexpr int32_t kDexPerTile = 20;

// The order of the tests matters: a box keeps its model whatever its key, and the one-class key
// wins over the shape. A move area of the second circle kind falls through to the plain circle.
int32_t MarkerModel(int32_t a_nKind, int32_t a_nKey)
{
    if (a_nKind == QXBRS_BOX)
        return kBoxModel;
    if (a_nKey == QXBRK_ABILITY_ONE)
        return kOneClassCircleModel;
    if (a_nKind == QXBRS_CIRCLE && a_nKey == QXBRK_MOVE)
        return kMoveCircleModel;
    return kCircleModel;
}

std::unique_ptr<QXVObs3Obj> MakeMarker(const QXBRangeInfo& a_rInfo, QXRuleObject* a_pAttach, const ORVVector3& a_rAt)
{
    const int32_t nKind = a_rInfo.nKind;
    const auto fTiles = static_cast<float>(a_rInfo.nTiles);
    auto pMarker =
        std::make_unique<QXVObs3Obj>(MarkerModel(nKind, a_rInfo.nKey), 0, a_pAttach->GetVObject(), QXOID_VOBS3);
    pMarker->SetPosition(a_rAt);
    // A box marker is 50 units wide, twice kBoxHalfWidth. The extra half tile in its length equals
    // the 5 units of kBoxMargin by which the region passes its last tile. Circles take twice the
    // tiles because the count is a radius.
    if (nKind == QXBRS_BOX)
        pMarker->SetScale(kBoxScaleX, fTiles + 0.5f, 1);
    else if (nKind == QXBRS_CIRCLE && a_rInfo.nKey == QXBRK_MOVE)
        pMarker->SetScale2(2 * fTiles, 2 * fTiles, 1);
    else
        pMarker->SetScale(2 * fTiles, 2 * fTiles, 1);
    pMarker->TransformTree();
    pMarker->Process();
    if (nKind == QXBRS_CIRCLE && a_rInfo.nKey == QXBRK_MOVE) {
        // The ring belongs to the marker's tree and goes with it.
        auto* pRing = new QXVObs3Obj(kMoveCircleRingModel, 0, pMarker.get(), QXOID_VOBS3);
        pRing->TransformTree();
        pRing->Process();
    }
    return pMarker;
}

}  // namespace

QXBLevel::QXBLevel(int32_t a_nMapID, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXFLevel(a_nMapID, a_pDealer, a_pParent, a_ID)
{}

QXBLevel::~QXBLevel()
{
    ClearRanges();
}

// An area with the same key is not replaced. Attaching a second move area narrows the ground,
// since IsInsideRanges asks for both.
void QXBLevel::AttachRange(QXRuleObject* a_pActor, float a_fX, float a_fY, float /*a_fZ*/, QXRuleObject* a_pAttach,
                           int32_t a_nKey, int32_t a_nKind, int32_t a_nTiles, int32_t a_bShow)
{
    ASSERT(a_pActor != NULL);
    ASSERT(a_pAttach != NULL);
    auto pInfo = std::make_unique<QXBRangeInfo>();
    ASSERT(pInfo != NULL);
    pInfo->nKey = a_nKey;
    pInfo->nKind = a_nKind;
    ORVVector3 vMarkerAt(0, 0, 0);
    // A move marker is set at the given point, an ability marker straight above its holder,
    // whatever x and y say. The region's centre below uses x and y for either.
    if (a_nKey == QXBRK_MOVE)
        vMarkerAt = ORVVector3(a_fX, a_fY, kGroundHeight);
    else if (a_nKey == QXBRK_ABILITY || a_nKey == QXBRK_ABILITY_ONE)
        vMarkerAt = ORVVector3(0, 0, kOverHeight);
    else
        ASSERT(0);
    pInfo->vCenter = ORVVector3(a_fX, a_fY, 0);
    pInfo->nTiles = a_nTiles;

    const float fReach = QX_BTL_TILE * static_cast<float>(a_nTiles);
    switch (a_nKind) {
    case QXBRS_CIRCLE:
    case QXBRS_CIRCLE2: {
        auto pCircle = std::make_unique<QXCircleRegion>(fReach, fReach, fReach);
        ASSERT(pCircle != NULL);
        pInfo->pRegion = std::move(pCircle);
        break;
    }
    case QXBRS_BOX: {
        // The box runs forward along y from the centre. For 3 tiles it spans x from -25 to 25, y
        // from -5 to 35 and z from 0 to 10.
        auto pBox = std::make_unique<QXBoxRegion>(-kBoxHalfWidth, -kBoxMargin, 0, kBoxHalfWidth, fReach + kBoxMargin,
                                                  QX_BTL_TILE);
        ASSERT(pBox != NULL);
        pInfo->pRegion = std::move(pBox);
        break;
    }
    // The region stays null here. IsInRange accepts that, but IsInsideRanges asserts a region, so
    // a move area needs one of the shapes above.
    default:
        break;
    }
    // Made before the list takes pInfo, which is empty after the move.
    if (a_bShow == 1 && a_nKind >= QXBRS_CIRCLE && a_nKind <= QXBRS_BOX)
        pInfo->pMarker = MakeMarker(*pInfo, a_pAttach, vMarkerAt);
    m_RangeList.push_back(std::move(pInfo));
}

void QXBLevel::RemoveRange(int32_t a_nKey)
{
    std::erase_if(m_RangeList,
                  [a_nKey](const std::unique_ptr<QXBRangeInfo>& a_pInfo) { return a_pInfo->nKey == a_nKey; });
}

void QXBLevel::ClearRanges()
{
    m_RangeList.clear();
}

int QXBLevel::IsInsideRanges(float a_fX, float a_fY, float a_fZ)
{
    for (const std::unique_ptr<QXBRangeInfo>& pInfo : m_RangeList) {
        if (pInfo->nKey != QXBRK_MOVE)
            continue;
        ASSERT(pInfo->pRegion != NULL);
        // With a centre of (100, 50, 0), the point (120, 50, 0) is tested as (20, 0, 0), with a
        // radius of 0. The first area that misses it refuses the move.
        const ORVVector3 v = ORVVector3(a_fX, a_fY, a_fZ) - pInfo->vCenter;
        if (pInfo->pRegion->HitTest(v.x, v.y, v.z, 0) == 0)
            return 0;
    }
    return 1;
}

int QXBLevel::IsInRange(int32_t a_nKey, float a_fX, float a_fY, float a_fZ, float a_fRadius)
{
    for (const std::unique_ptr<QXBRangeInfo>& pInfo : m_RangeList) {
        if (pInfo->nKey != a_nKey)
            continue;
        // Here one fitting area is enough, unlike the move test, which needs them all. The null
        // test must come first because HitTest is called through the pointer.
        if (pInfo->pRegion == nullptr || pInfo->pRegion->HitTest(a_fX, a_fY, a_fZ, a_fRadius) == 1)
            return 1;
    }
    return 0;
}

int32_t QXBLevel::GetMoveRangeTiles(int32_t a_nDex)
{
    // Whole division drops the rest: a Dex of 59 gives 2 tiles and 60 gives 3.
    return std::max(a_nDex / kDexPerTile, 1);
}

int32_t QXBLevel::GetMoveTiles(const ORVVector3& a_rFrom, const ORVVector3& a_rTo, int32_t a_nMaxTP, int32_t a_nDex)
{
    const int32_t nTiles = GetTileDistanceCeil(a_rFrom, a_rTo);
    const int32_t nMyTile = GetMoveRangeTiles(a_nDex);
    ASSERT(nMyTile > 0);
    // 25 units are 3 started tiles. With a Dex of 80 (4 tiles) and a maximum of 100 TP, each costs
    // 25, so the move costs 75. Nothing caps the result: 5 tiles would cost 125, which the caller
    // must compare with the TP at hand.
    const float fPerTile = static_cast<float>(a_nMaxTP) / static_cast<float>(nMyTile);
    return static_cast<int32_t>(std::ceil(static_cast<float>(nTiles) * fPerTile));
}

float QXBLevel::GetTileDistance(const ORVVector3& a_rFrom, const ORVVector3& a_rTo)
{
    // Height is left out, so a slope costs no more than level ground.
    const ORVVector3 vFrom(a_rFrom.x, a_rFrom.y, 0);
    const ORVVector3 vTo(a_rTo.x, a_rTo.y, 0);
    return (vTo - vFrom).Length() / QX_BTL_TILE;
}

int32_t QXBLevel::GetTileDistanceCeil(const ORVVector3& a_rFrom, const ORVVector3& a_rTo)
{
    // A distance of 20 units is 2 tiles and 21 is 3; standing still is 0 and costs nothing.
    return static_cast<int32_t>(std::ceil(GetTileDistance(a_rFrom, a_rTo)));
}
