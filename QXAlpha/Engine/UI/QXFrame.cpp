#include "QXAlpha/Engine/UI/QXFrame.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/UI/QXFrameMedia.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// The decoration words as the frame reads them.
enum DecorationWord {
    kAnchor = 0,
    kX = 1,
    kY = 2,
    kWidth = 3,
    kHeight = 4,
    kKind = 5,
    kResource = 6,
    kSecond = 7,
    kColorTable = 8,
    kDepth = 9,
};

constexpr int kDepthStepsPerLevel = 40;
constexpr float kDepthStep = 0.0001f;
constexpr int kNameDepth = -3;
// The root UI object's own level: its windows sit one below it.
constexpr int kRootLevel = 0;

struct ScreenPlace {
    const QXFrameSize& Pos;
    const QXFrameSize& Size;
};

// The point of a frame of that size an anchor measures from; an anchor outside 1..9 measures from
// the frame's corner (0, 0).
void AnchorPoint(int32_t a_nAnchor, int32_t a_nSx, int32_t a_nSy, int32_t* a_pX, int32_t* a_pY)
{
    struct Point {
        int32_t x, y;
    };
    const Point points[9] = {
        {0, 0},         {a_nSx, 0},         {0, a_nSy},
        {a_nSx, a_nSy}, {a_nSx / 2, 0},     {a_nSx / 2, a_nSy},
        {0, a_nSy / 2}, {a_nSx, a_nSy / 2}, {a_nSx / 2, a_nSy / 2},
    };
    const Point point = a_nAnchor >= 1 && a_nAnchor <= 9 ? points[a_nAnchor - 1] : Point{0, 0};
    *a_pX = point.x;
    *a_pY = point.y;
}

// The matrix a node keeps pushed while its children draw: a rule object's container's, a visual
// object's own; null for any other node.
const ORVMatrix* MatrixForChildren(const QXGameObj2* a_pNode)
{
    if (const auto* pRule = dynamic_cast<const QXRuleObject*>(a_pNode))
        return &pRule->GetVObject()->GetMatrix();
    if (const auto* pVisual = dynamic_cast<const QXVObject*>(a_pNode))
        return &pVisual->GetMatrix();
    return nullptr;
}

// The matrix a node is drawn in: those its ancestors keep pushed.
ORVMatrix MatrixAbove(const QXGameObj2* a_pNode)
{
    ORVMatrix above;
    above.SetIdentity();
    for (const QXGameObj2* pNode = a_pNode->m_pParent; pNode != nullptr; pNode = pNode->m_pParent) {
        if (const ORVMatrix* pMatrix = MatrixForChildren(pNode))
            above = *pMatrix * above;
    }
    return above;
}

// The depths (z, nearer is less) at which the visual objects of a tree draw: the least in fNear,
// the greatest in fFar. With bShownOnly hidden objects are passed over as drawing passes over them
// (their children draw by themselves); pSkip and its tree are passed over.
struct DepthSpan {
    const QXGameObj2* pSkip;
    bool bShownOnly;
    float fNear = std::numeric_limits<float>::infinity();
    float fFar = -std::numeric_limits<float>::infinity();

    // a_rAbove: the matrix a_pNode is drawn in.
    void Visit(const QXGameObj2* a_pNode, const ORVMatrix& a_rAbove)
    {
        const ORVMatrix* pForChildren = MatrixForChildren(a_pNode);
        if (a_pNode == pSkip || pForChildren == nullptr)
            return;
        const ORVMatrix here = a_rAbove * *pForChildren;
        if (const auto* pRule = dynamic_cast<const QXRuleObject*>(a_pNode)) {
            if (!bShownOnly || pRule->IsHidden() == 0)
                Visit(pRule->GetVObject(), a_rAbove);
        } else if (const auto* pVisual = static_cast<const QXVObject*>(a_pNode);
                   !bShownOnly || pVisual->IsHidden() == 0) {
            const float fDepth = (here * pVisual->GetMatrix2()).m[14];
            fNear = std::min(fNear, fDepth);
            fFar = std::max(fFar, fDepth);
        }
        for (const QXGameObj2* pChild = a_pNode->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext)
            Visit(pChild, here);
    }
};

}  // namespace

QXFrame::QXFrame(QXGameObj2* a_pParent, int a_ID) : QXRuleObject(0, a_pParent, a_ID)
{
    ResetFrame(a_pParent);
}

QXFrame::QXFrame(int32_t a_nX, int32_t a_nY, int32_t a_nScreen, QXGameObj2* a_pParent, int a_ID)
    : QXRuleObject(0, a_pParent, a_ID)
{
    ResetFrame(a_pParent);
    Build(a_nX, a_nY, a_nScreen);
}

QXFrame::~QXFrame()
{
    ClearRegions();
    ClearName();
}

void QXFrame::ResetFrame(QXGameObj2* a_pParent)
{
    m_nLevel = 0;
    m_nDepthBase = 0;
    m_bWholeScreen = false;
    m_nSizeX = 0;
    m_nSizeY = 0;
    m_nOffsetX = 0;
    m_nOffsetY = 0;
    m_pVNameObj = nullptr;
    std::memset(m_pDecoration, 0, sizeof(m_pDecoration));
    if (a_pParent == nullptr)
        return;
    // The type ids of frames and windows, held by a frame: another rule object may carry one too.
    const auto* pFrame = dynamic_cast<const QXFrame*>(a_pParent);
    if (a_pParent->m_ID >= QX_FRAME_TYPE_FIRST && a_pParent->m_ID <= QX_FRAME_TYPE_LAST && pFrame != nullptr)
        m_nLevel = pFrame->m_nLevel - 1;
    else if (a_pParent->m_ID == QXWINDOWSYSTEM_ID)
        m_nLevel = kRootLevel - 1;
}

void QXFrame::Build(int32_t a_nX, int32_t a_nY, int32_t a_nScreen)
{
    if (a_nScreen == -1)
        return;
    QXFrameData data;
    data.Load(a_nScreen);
    const QXFrameLayout* pLayout = data.GetLayout();
    // The record's first pair places the screen and its own region; the second is its size.
    std::optional<ScreenPlace> place;
    if (pLayout != nullptr)
        place.emplace(ScreenPlace{pLayout->Size, pLayout->Size2});
    const ScreenPlace* pScr = place ? &*place : nullptr;
    ASSERT(pScr != NULL);
    const QXFrameSize& Pos = pScr->Pos;
    const QXFrameSize& Size = pScr->Size;
    m_nOffsetX = Pos.sx;
    m_nOffsetY = Pos.sy;

    SetVisualPositionVec(ORVVector3(static_cast<float>(a_nX + Pos.sx), static_cast<float>(a_nY + Pos.sy), 0.0f));
    for (int i = 0; i < QX_FRAME_DECORATIONS; ++i) {
        m_pDecoration[i] = nullptr;
        if (pLayout->Deco[i].byUsed == 1)
            m_pDecoration[i] = MakeDecoration(pLayout->Deco[i], Pos.sx, Pos.sy);
    }
    if (pLayout->byData == 1) {
        ASSERT(pScr->Size.sx > 0 && pScr->Size.sy > 0);
        // Kept as stored screens have it: the left and top are the offset again, the right and
        // bottom the size, both measured from the position that already holds the offset.
        const QXRect region(Pos.sx, Pos.sy, Size.sx, Size.sy);
        AddRegion(&region);
    }
    m_nSizeX = static_cast<int16_t>(Size.sx);
    m_nSizeY = static_cast<int16_t>(Size.sy);
    for (int i = 0; i < QX_FRAME_DECORATIONS; ++i) {
        if (m_pDecoration[i] == nullptr)
            continue;
        const int32_t* pWord = pLayout->Deco[i].nWord;
        int32_t nX = 0, nY = 0;
        AnchorPoint(pWord[kAnchor], Size.sx, Size.sy, &nX, &nY);
        m_pDecoration[i]->SetPosition(static_cast<float>(nX + pWord[kX]), static_cast<float>(nY + pWord[kY]),
                                      GetDepth(ClampStep(pWord[kDepth])));
    }
    TransformTree();
}

QXVObject* QXFrame::MakeDecoration(const QXFrameDecoration& a_Deco, int32_t a_nOffsetX, int32_t a_nOffsetY)
{
    const int32_t* pWord = a_Deco.nWord;
    QXVObject* pContainer = m_pVObject.get();
    const QXFrameMedia& media = GetFrameMedia();
    switch (pWord[kKind]) {
    case QXDECO_SPRITE:
    case QXDECO_SPRITE2:
        if (media.pMakeSprite == nullptr)
            return nullptr;
        return media.pMakeSprite(pWord[kResource], static_cast<int16_t>(pWord[kSecond]), pContainer);
    case QXDECO_FORBIDDEN:
        // No screen may use this kind: it stops the game.
        ASSERT(0);
        return nullptr;
    case QXDECO_PICTURE: {
        auto* pBgr = new QXVBgrObj(pWord[kResource], pContainer, QX_FRAME_PICTURE_TYPE);
        ASSERT(pBgr != NULL);
        const QXBgrObj* pPicture = pBgr->GetBgrObj();
        if (a_Deco.byData == 1 && pPicture != nullptr) {
            for (int32_t n = 0; n < pPicture->nRect; ++n) {
                const int32_t* pRect = pPicture->pRect[n].Value;
                const int32_t nDx = pWord[kX] + a_nOffsetX;
                const int32_t nDy = pWord[kY] + a_nOffsetY;
                const QXRect region(pRect[0] + nDx, pRect[1] + nDy, pRect[2] + nDx, pRect[3] + nDy);
                AddRegion(&region);
            }
        }
        return pBgr;
    }
    case QXDECO_PANEL: {
        QXWinDiData colors;
        colors.Load(pWord[kColorTable]);
        return new QXVBoxObj(0, 0, 0, static_cast<float>(pWord[kWidth]), static_cast<float>(pWord[kHeight]), 0,
                             colors.GetEntry(0), colors.GetEntry(1), colors.GetEntry(2), colors.GetEntry(3), pContainer,
                             QX_FRAME_PANEL_TYPE);
    }
    case QXDECO_SOUND: {
        if (media.pMakeSound == nullptr)
            return nullptr;
        QXVObject* pSnd = media.pMakeSound(pWord[kResource], pWord[kSecond], pContainer);
        ASSERT(pSnd != NULL);
        return pSnd;
    }
    default:
        ErrorWarning("Unknow Frame Decoration Format");
        return nullptr;
    }
}

void QXFrame::Render()
{
    if (IsHidden())
        return;
    QXRuleObject::Render();
}

void QXFrame::SetVisualPosition(float a_fX, float a_fY, float a_fZ)
{
    SetVisualPositionVec(ORVVector3(a_fX, a_fY, a_fZ));
}

void QXFrame::SetVisualPositionVec(const ORVVector3& a_rV)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalPosition = a_rV;
    UpdateVisualPosition();
}

void QXFrame::MoveVisualPosition(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(m_pVObject != NULL);
    m_vLocalPosition += ORVVector3(a_fX, a_fY, a_fZ);
    UpdateVisualPosition();
}

void QXFrame::UpdateVisualPosition()
{
    ASSERT(m_pVObject != NULL);
    m_pVObject->SetPosition(m_vLocalPosition.x, m_vLocalPosition.y, m_vLocalPosition.z + GetDepth());
}

void QXFrame::StandInFrontOf(const QXGameObj2* a_pBeneath)
{
    ASSERT(m_pVObject != NULL);
    if (a_pBeneath == nullptr)
        return;
    DepthSpan beneath{this, true};
    beneath.Visit(a_pBeneath, MatrixAbove(a_pBeneath));
    // All the frame's own pieces count, shown or not: a hover picture shown later must cover too.
    DepthSpan own{nullptr, false};
    own.Visit(this, MatrixAbove(this));
    // Nothing beneath, or nothing of its own, leaves the move infinite.
    const float fMove = beneath.fNear - kDepthStepsPerLevel * kDepthStep - own.fFar;
    if (fMove >= 0.0f)
        return;
    MoveVisualPosition(0, 0, fMove);
    TransformTree();
}

void QXFrame::AddRegion(const QXRect* a_pRect)
{
    ASSERT(a_pRect != NULL);
    m_Regions.push_back(*a_pRect);
}

void QXFrame::ClearRegions()
{
    m_Regions.clear();
}

int32_t QXFrame::IsInRegion(int32_t a_nX, int32_t a_nY) const
{
    if (m_bWholeScreen && QXRect(0, 0, g_CreateInfo.m_nWidth, g_CreateInfo.m_nHeight).IsInside(a_nX, a_nY))
        return 1;
    const float fX = m_vWorldPosition.x;
    const float fY = m_vWorldPosition.y;
    for (const QXRect& rect : m_Regions) {
        const QXRect moved(static_cast<int32_t>(static_cast<float>(rect.left) + fX),
                           static_cast<int32_t>(static_cast<float>(rect.top) + fY),
                           static_cast<int32_t>(static_cast<float>(rect.right) + fX),
                           static_cast<int32_t>(static_cast<float>(rect.bottom) + fY));
        if (moved.IsInside(a_nX, a_nY))
            return 1;
    }
    return 0;
}

void QXFrame::SetName(const char* a_pName)
{
    ClearName();
    ASSERT(strlen(a_pName) > 0);
    m_pVNameObj = new QXVFont2Obj(a_pName, m_pVObject.get(), QX_FRAME_NAME_TYPE);
    m_pVNameObj->SetPosition(0, 0, GetDepth(kNameDepth));
    // Placed at once: a name given after the frame's tree was last transformed (a row filled in
    // later) would otherwise draw at the container's own depth, behind the frame's panels.
    m_pVNameObj->Transform();
}

void QXFrame::ClearName()
{
    delete m_pVNameObj;
    m_pVNameObj = nullptr;
}

float QXFrame::GetDepthAt(int32_t a_nLevel, int32_t a_nOffset) const
{
    const int32_t nDepth = a_nLevel * kDepthStepsPerLevel + m_nDepthBase + a_nOffset;
    return static_cast<float>(nDepth) * kDepthStep;
}

void QXFrame::ForEachSound(void (*a_pCall)(QXVObject*))
{
    if (a_pCall == nullptr)
        return;
    for (QXVObject* pDeco : m_pDecoration) {
        if (pDeco != nullptr && pDeco->m_ID == QX_FRAME_SOUND_TYPE)
            a_pCall(pDeco);
    }
}

void QXFrame::PlayDecorationSounds()
{
    ForEachSound(GetFrameMedia().pPlaySound);
}

void QXFrame::StopDecorationSounds()
{
    ForEachSound(GetFrameMedia().pStopSound);
}
