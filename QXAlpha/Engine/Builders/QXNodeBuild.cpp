// Building the node tree: choosing each node's splitter and partitioning the polygons by its plane.
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "QXAlpha/Engine/Bsp/QXNode.h"
#include "platform/pivrel/Exception.h"

#include <cstdlib>

// Builds a whole subtree by recursion. The list must not be empty, and the chosen splitter stays
// in this node, so neither child is handed it again. Cutting can still make a child's list longer
// than its parent's.
QXNode::QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, std::vector<QXPoly>& a_rPolyList, int a_nDepth)
    : m_pTree(a_pTree), m_pParent(a_pParent), m_Poly(a_pTree), m_Plane(a_pTree), m_nLeaf(0)
{
    // Taken before the children are built, so a parent's index is lower than those of its
    // children, and the front subtree is numbered before the back one.
    m_nIndex = m_pTree->m_nNodeCounter++;
    ASSERT(a_rPolyList.size());
    // The children sit one level lower; the game refuses to load a deeper tree than this.
    if (a_nDepth >= QXBSP_MAX_DEPTH) {
        SystemError error;
        error.PushMessagef("The collision tree grows deeper than the %d levels the game loads.", QXBSP_MAX_DEPTH);
        throw error;
    }

    const int nSplitter = ChooseSplitter(a_rPolyList);
    m_Poly = a_rPolyList[static_cast<size_t>(nSplitter)];
    m_Plane = QXPlane(m_pTree, m_Poly);
    ORVVector3 splitterNormal;
    m_Poly.GetNormal(&splitterNormal, 0);

    std::vector<QXPoly> frontList, backList;
    for (size_t i = 0; i < a_rPolyList.size(); ++i) {
        if (i == static_cast<size_t>(nSplitter))
            continue;
        const QXPoly& poly = a_rPolyList[i];
        switch (m_Plane.ClassifyPoly(poly)) {
        case QXPLANE_FRONT:
            frontList.push_back(poly);
            break;
        case QXPLANE_BACK:
            backList.push_back(poly);
            break;
        case QXPLANE_SPANNING: {
            std::vector<QXPoly> frontPieces, backPieces;
            m_Plane.SplitPoly(poly, &frontPieces, &backPieces);
            // The first piece takes the split face's place; every other one is a face more.
            bool bFirst = true;
            for (std::vector<QXPoly>* pPieces : {&frontPieces, &backPieces})
                for (const QXPoly& piece : *pPieces) {
                    // bFirst spans both lists, so a triangle cut into one front and two back
                    // pieces counts two extra faces, not one for each side.
                    if (!bFirst)
                        m_pTree->CountBrushFace(piece);
                    bFirst = false;
                }
            frontList.insert(frontList.end(), frontPieces.begin(), frontPieces.end());
            backList.insert(backList.end(), backPieces.begin(), backPieces.end());
            break;
        }
        default: {
            // Only a face turned the same way shares the node; one facing away lies behind it.
            ORVVector3 normal;
            // The comparison is exact, component by component, with no tolerance.
            poly.GetNormal(&normal, 0);
            if (normal.x == splitterNormal.x && normal.y == splitterNormal.y && normal.z == splitterNormal.z)
                m_Coplanar.push_back(poly);
            else
                backList.push_back(poly);
            break;
        }
        }
    }

    // An empty side still gets a child, made by the constructor that takes a side number (0 front,
    // 1 back). This ends the recursion and leaves both child pointers set.
    if (frontList.empty())
        m_pFront = std::make_unique<QXNode>(m_pTree, this, 0);
    else
        m_pFront = std::make_unique<QXNode>(m_pTree, this, frontList, a_nDepth + 1);
    frontList = {};
    if (backList.empty())
        m_pBack = std::make_unique<QXNode>(m_pTree, this, 1);
    else
        m_pBack = std::make_unique<QXNode>(m_pTree, this, backList, a_nDepth + 1);
}

// Returns the list index of the sampled polygon whose plane cuts the fewest other sampled ones.
// Polygons between the steps are neither tried nor counted.
int QXNode::ChooseSplitter(const std::vector<QXPoly>& a_rPolyList) const
{
    const int n = static_cast<int>(a_rPolyList.size());
    if (n <= 1)
        return 0;
    const float fStep = static_cast<float>(n) * m_pTree->m_fSplitterPercent / 100.0f;
    // The step is a percentage of the list, held between 1 and n. With 200 polygons and 5 percent
    // it is 10, so 20 candidates are each tested against the other 19. The lower bound keeps the
    // loops moving, and a larger percentage means fewer candidates.
    const int nStep = fStep < 1.0f ? 1 : fStep >= static_cast<float>(n) ? n : static_cast<int>(fStep);

    // Balance weighs nothing: the cost is the number of polygons the plane would cut.
    const float fBalance = 0.0f;
    int nBest = 0;
    float fBestCost = 0.0f;
    for (int i = 0; i < n; i += nStep) {
        const QXPlane plane(m_pTree, a_rPolyList[static_cast<size_t>(i)]);
        int nFront = 0, nBack = 0, nSpanning = 0;
        for (int j = 0; j < n; j += nStep) {
            if (j == i)
                continue;
            switch (plane.ClassifyPoly(a_rPolyList[static_cast<size_t>(j)])) {
            case QXPLANE_FRONT:
                ++nFront;
                break;
            case QXPLANE_BACK:
                ++nBack;
                break;
            case QXPLANE_SPANNING:
                ++nSpanning;
                break;
            default:
                break;
            }
        }
        // With fBalance at 0, 3 in front, 7 behind and 2 cut cost 0 * 4 + 100 * 2 = 200.
        const float fCost = fBalance * static_cast<float>(std::abs(nFront - nBack)) +
                            (100.0f - fBalance) * static_cast<float>(nSpanning);
        // Candidate 0 sets the first best cost, because no cost can be below the initial 0. The
        // strict comparison keeps the earliest candidate on a tie.
        if (i == 0 || fCost < fBestCost) {
            nBest = i;
            fBestCost = fCost;
        }
    }
    return nBest;
}
