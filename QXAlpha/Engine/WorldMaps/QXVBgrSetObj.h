// The static set pieces of a world map: the map's mesh groups (QXBrushObj.h) drawn in their first
// animation pose with their light maps. A group whose draw flag is cleared (a model object has
// taken it over) is not drawn. A pair whose model cannot take its group over is skipped with a
// warning, and the set piece goes on drawing the group.
#pragma once

#include "QXAlpha/Engine/Visual/QXVObject.h"

#include <cstdint>

struct QXBrushObj;
struct QXBrushGroup;
struct QXBrushWorld;
class ORVMatrix;

class QXVBgrSetObj : public QXVObject {
public:
    // Map a_nMap from the object manager ("Map\%04d.wrd").
    QXVBgrSetObj(int32_t a_nMap, QXGameObj2* a_pParent, int a_ID);
    // Gives the map back.
    ~QXVBgrSetObj() override;

    void Render() override;

    QXBrushObj* GetBrushObj() const { return m_pBrushObj; }

private:
    // Hands the group to a new model object of the pair; a refused pair leaves the group as it is.
    void TakeOver(int32_t a_nMap, QXBrushWorld& a_rWorld, QXBrushGroup& a_rGroup, int32_t a_nModel);
    void RenderGroup(const QXBrushWorld& a_rWorld, QXBrushGroup& a_rGroup, const ORVMatrix& a_rModelView);

    int32_t m_nWork = 0;
    QXBrushObj* m_pBrushObj;
};
