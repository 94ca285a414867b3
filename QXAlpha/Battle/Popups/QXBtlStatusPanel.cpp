/*
 * Builds and clears a row of health bars. AddEntry picks a bar screen from the character's id and
 * kind, places a graph to the right of the bars already listed, fills it to the HP share and lists
 * it in m_Entries. That list sets the position of the next bar and is what Clear goes through, so
 * a refill has to call Clear before it adds again. The bars show the HP of the moment they were
 * added.
 */
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"

#include <cstdio>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kEntryWidth = 116;
constexpr int32_t kBarColors = 43;
constexpr int32_t kBarLayer = 1;
constexpr int kBarChannel = 48;
constexpr int kTextKind = 341;
constexpr float kTextX = 28.0f;
constexpr float kTextY = 20.0f;

// Bar screens by character id, of the acting character and of the others.
struct BarScreens {
    int32_t nChrID;
    int32_t nActing;
    int32_t nOther;
};
constexpr BarScreens kBarScreens[] = {{0, 215, 177}, {1, 218, 179}, {2, 219, 181}, {3, 217, 178},
                                      {4, 220, 182}, {5, 222, 184}, {6, 221, 183}, {20, 223, 185}};

// The bar screen, or -1 for a character without one.
int32_t BarScreen(int32_t a_nChrID, int32_t a_nKind)
{
    // Searched and not indexed, because the ids have a gap: 20 follows 6.
    for (const BarScreens& row : kBarScreens) {
        if (row.nChrID == a_nChrID)
            return a_nKind == 1 ? row.nActing : row.nOther;
    }
    return -1;
}

}  // namespace

QXBtlStatusPanel::QXBtlStatusPanel(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner,
                                   QXGameObj2* a_pParent, int a_ID)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID)
{}

QXBtlStatusPanel::~QXBtlStatusPanel()
{
    Clear();
}

void QXBtlStatusPanel::AddEntry(int32_t a_nKind, QXBChr* a_pChr)
{
    ASSERT(a_pChr != NULL);
    const int32_t nScreen = BarScreen(a_pChr->GetChrID(), a_nKind);
    if (nScreen == -1)
        return;
    const QXPoint offset = GetBottomLeftOffset();
    // Counts the bars listed, not the calls made, so a character skipped for want of a screen
    // leaves no gap. With two bars listed the third stands 2 * 116 = 232 to the right of the
    // offset.
    const int32_t nX = GetEntryCount() * kEntryWidth + offset.x;
    auto* pGraph = new QXWGraph(nScreen, kBarColors, kBarLayer, nX, offset.y, this, this, kBarChannel);
    ASSERT(pGraph != NULL);
    const int32_t nMaxHP = a_pChr->GetMaxHP();
    // A whole percentage, rounded down: 250 of 400 HP gives 25000 / 400 = 62. The product is taken
    // in 64 bits so that a large HP times 100 cannot overflow.
    const auto nShare = nMaxHP > 0 ? static_cast<int32_t>(static_cast<int64_t>(a_pChr->GetHP()) * 100 / nMaxHP) : 0;
    pGraph->SetFill(nShare, 100);
    pGraph->Update();
    if (a_nKind == 1) {
        char szText[32];
        std::snprintf(szText, sizeof(szText), "%4d / %4d", a_pChr->GetHP(), nMaxHP);
        auto* pNumber = new QXVFont2Obj(szText, pGraph->GetVObject(), kTextKind);
        ASSERT(pNumber != NULL);
        pNumber->SetPosition(kTextX, kTextY, 0.0f);
    }
    pGraph->TransformTree();
    m_Entries.push_back(Entry{a_nKind, pGraph, a_pChr});
}

void QXBtlStatusPanel::Clear()
{
    for (const Entry& entry : m_Entries) {
        const Entry* pInfo = &entry;
        ASSERT(pInfo != NULL);
        ASSERT(pInfo->pWin != NULL);
        delete pInfo->pWin;
    }
    m_Entries.clear();
}
