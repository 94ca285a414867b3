// A 2-D panel of the interface: a rule object built from a numbered screen definition, with a layer
// number that turns into a depth, hit rectangles, a size, up to 15 decorations (pictures, coloured
// panels, flat sprites, sound effects) and an optional name text. Everything it shows is a child of
// its scale-first visual container, so deleting the frame deletes its looks.
//
// The frame's logical position has no depth; every call that places the container adds GetDepth()
// to z, so a changed level or depth base shows at the next of those calls.
#pragma once

#include <cstdint>
#include <vector>

#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/UI/QXRect.h"
#include "QXAlpha/Kernel/Base/QXSize.h"

class QXVFont2Obj;

// Type ids of frames and windows: a parent in this range hands its level down.
constexpr int QX_FRAME_TYPE_FIRST = 45;
constexpr int QX_FRAME_TYPE_LAST = 318;
// Type ids of what a frame makes.
constexpr int QX_FRAME_SPRITE_TYPE = 333;
constexpr int QX_FRAME_PICTURE_TYPE = 332;
constexpr int QX_FRAME_PANEL_TYPE = 326;
constexpr int QX_FRAME_SOUND_TYPE = 344;
constexpr int QX_FRAME_NAME_TYPE = 341;
// Decoration kinds of a screen definition.
enum QXFrameDecorationKind : int32_t {
    QXDECO_SPRITE = 0,
    QXDECO_SPRITE2 = 1,
    QXDECO_FORBIDDEN = 2,
    QXDECO_PICTURE = 3,
    QXDECO_PANEL = 4,
    QXDECO_SOUND = 5,
};

class QXFrame : public QXRuleObject {
public:
    // Without screen definition: size 0 x 0, no decorations, no regions, at the origin.
    QXFrame(QXGameObj2* a_pParent, int a_ID);
    // Built from screen definition a_nScreen at (a_nX, a_nY); -1 means none.
    QXFrame(int32_t a_nX, int32_t a_nY, int32_t a_nScreen, QXGameObj2* a_pParent, int a_ID);
    ~QXFrame() override;

    void Render() override;
    void SetVisualPosition(float a_fX, float a_fY, float a_fZ) override;
    void SetVisualPositionVec(const ORVVector3& a_rV) override;
    virtual void MoveVisualPosition(float a_fX, float a_fY, float a_fZ);

    void AddRegion(const QXRect* a_pRect);
    void ClearRegions();
    // 1 when the point lies in a region moved by the frame's world position, or anywhere on the
    // screen (edges included) while the frame hears the whole screen.
    int32_t IsInRegion(int32_t a_nX, int32_t a_nY) const;
    // The frame hears the pointer anywhere on the screen, wherever it stands and however it moves:
    // the input catchers that take a button from any point of the screen.
    void SetWholeScreen(bool a_bWholeScreen) { m_bWholeScreen = a_bWholeScreen; }
    bool IsWholeScreen() const { return m_bWholeScreen; }
    // One name text at a time, drawn just above the frame.
    void SetName(const char* a_pName);
    void ClearName();

    float GetDepth() const { return GetDepthAt(m_nLevel, 0); }
    float GetDepth(int32_t a_nOffset) const { return GetDepthAt(m_nLevel, a_nOffset); }
    // (level x 40 + depth base + offset) x 0.0001: 40 depth steps per layer.
    float GetDepthAt(int32_t a_nLevel, int32_t a_nOffset) const;
    void SetDepthBase(int32_t a_nBase) { m_nDepthBase = a_nBase; }
    void UpdateVisualPosition();
    // Moves the frame nearer, when it must, until all it draws stands a layer in front of all that
    // a_pBeneath shows now, however deep its windows nest: a box opened over a window covers what of
    // the window lies under it. A nested frame stands its own level's depth in front of its parent's
    // container, so a window's rows and their texts lie far nearer than the window's level tells;
    // the frame measures them. a_pBeneath may hold the frame: the frame's own tree is passed over.
    void StandInFrontOf(const QXGameObj2* a_pBeneath);

    void PlayDecorationSounds();
    void StopDecorationSounds();

    int32_t GetLevel() const { return m_nLevel; }
    int32_t GetDepthBase() const { return m_nDepthBase; }
    QXSize GetSize() const { return QXSize(m_nSizeX, m_nSizeY); }
    // The screen definition's offset (Pos): the container stands there, the regions count it in.
    int32_t GetOffsetX() const { return m_nOffsetX; }
    int32_t GetOffsetY() const { return m_nOffsetY; }
    const std::vector<QXRect>& GetRegions() const { return m_Regions; }
    QXVObject* GetDecoration(int32_t a_nSlot) const { return m_pDecoration[a_nSlot]; }
    QXVFont2Obj* GetNameObj() const { return m_pVNameObj; }

protected:
    void Build(int32_t a_nX, int32_t a_nY, int32_t a_nScreen);

    int32_t m_nLevel;
    int32_t m_nDepthBase;
    std::vector<QXRect> m_Regions;  // tried in the order they were added
    bool m_bWholeScreen;
    int16_t m_nSizeX;
    int16_t m_nSizeY;
    int32_t m_nOffsetX;
    int32_t m_nOffsetY;
    QXVObject* m_pDecoration[QX_FRAME_DECORATIONS];  // children of the container, not owned here
    QXVFont2Obj* m_pVNameObj;                        // a child of the container

private:
    void ResetFrame(QXGameObj2* a_pParent);
    QXVObject* MakeDecoration(const QXFrameDecoration& a_Deco, int32_t a_nOffsetX, int32_t a_nOffsetY);
    void ForEachSound(void (*a_pCall)(QXVObject*));
};
