// A node of the collision tree: an inner node splits space by its splitter polygon's plane and
// owns a front and a back child; a leaf is solid or empty space.
#pragma once

#include "QXAlpha/Engine/Bsp/QXPlane.h"
#include "QXAlpha/Engine/Bsp/QXPoly.h"

#include <cstdint>
#include <memory>
#include <vector>

class QXBSPTree;
class QXGidReader;
struct CFILE;

class QXNode {
public:
    // A solid or empty leaf.
    QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, int32_t a_nSolid);
    // An inner node split by the polygon, over an empty front leaf and a solid back leaf.
    QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, const QXPoly& a_rSplitter);
    // Builds the subtree of the polygons (not empty): the splitter's plane divides the others into
    // a front and a back list, spanning ones cut in two; a_nDepth is this node's depth below the
    // head, and a subtree deeper than the loader accepts throws SystemError.
    QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, std::vector<QXPoly>& a_rPolyList, int a_nDepth = 0);
    // Reads a node record and its subtrees; a_nDepth is this node's depth below the head.
    QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, QXGidReader& a_rReader, int a_nDepth);
    ~QXNode();

    QXNode(const QXNode&) = delete;
    QXNode& operator=(const QXNode&) = delete;

    void Save(CFILE* a_pFile) const;

    // 1 when the point lies in solid space; points on a plane go to the front.
    int TestPoint(const ORVVector3& a_rPoint) const;
    // 1 when any part of the segment lies in solid space. The tree's hit node becomes the node
    // whose plane the segment crossed where it first entered solid space, or the solid leaf's
    // parent when the segment starts in solid space.
    int TestSegment(const ORVVector3& a_rA, const ORVVector3& a_rB);
    // Takes the polygon down by its side of each plane to a leaf and splits the leaf by it.
    // Spanning and coplanar polygons stop without effect.
    void Insert(const QXPoly& a_rPoly);
    void CollectBackToFront(std::vector<QXPoly*>& a_rList, const ORVVector3& a_rEye);
    // The first node below whose plane separates the tree's two query points: recorded as the hit
    // node and 1; reaching a leaf gives its solidity.
    int FindSplitNode();
    // Index of the polygon whose plane spans the fewest of the sampled others (the first of equals).
    int ChooseSplitter(const std::vector<QXPoly>& a_rPolyList) const;

    bool IsLeaf() const { return m_nLeaf != 0; }

    QXBSPTree* m_pTree;
    std::unique_ptr<QXNode> m_pFront;
    std::unique_ptr<QXNode> m_pBack;
    QXNode* m_pParent;
    QXPoly m_Poly;
    QXPlane m_Plane;
    int32_t m_nLeaf = 1;
    int32_t m_nSolid = 0;
    int32_t m_nIndex = 0;
    std::vector<QXPoly> m_Coplanar;

private:
    struct SegmentHit;

    void Split(const QXPoly& a_rSplitter);
    // One piece of the tested segment; a_pCutA and a_pCutB are the nodes whose planes cut off
    // its ends (null for an end of the whole segment).
    int TestPiece(const ORVVector3& a_rA, const ORVVector3& a_rB, QXNode* a_pCutA, QXNode* a_pCutB, SegmentHit& a_rHit);
};
