// A bar graph: a window whose screen definition gives at least one hit region, showing one
// coloured bar that fills a percentage of that first region's width and height from its top-left
// corner. The battle's gauges set the fill from a stat over its maximum; owners may set the bar's
// blend mode and alpha percent directly.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXWindow.h"

class QXVBoxObj;

class QXWGraph : public QXWindow {
public:
    // The window from the screen definition, then the bar from colour table a_nColorTable (corner
    // colours in entries 0 to 3), shown full. a_nLayer 1 puts the bar just below the window's own
    // depth, any other value just above it.
    QXWGraph(int32_t a_nScreen, int32_t a_nColorTable, int32_t a_nLayer, int32_t a_nX, int32_t a_nY,
             QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);

    void CreateBar(int32_t a_nColorTable, int32_t a_nLayer);
    // Percentages of the region's width and height; the bar changes at the next Update only.
    void SetFill(int32_t a_nFillX, int32_t a_nFillY)
    {
        m_nFillX = a_nFillX;
        m_nFillY = a_nFillY;
    }
    // Resizes the bar to the fill, truncating toward zero.
    void Update();

    int32_t GetFillX() const { return m_nFillX; }
    int32_t GetFillY() const { return m_nFillY; }
    // A child of the visual container; null until built.
    QXVBoxObj* GetBarObj() const { return m_pBarObj; }

protected:
    int32_t m_nFillX;
    int32_t m_nFillY;
    QXVBoxObj* m_pBarObj;  // owned by the visual container

private:
    const QXRect* FirstRegion() const { return m_Regions.empty() ? nullptr : &m_Regions.front(); }
};
