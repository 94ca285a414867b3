// The drawing orders of the render queue's two lists. Both give exactly the orders of the simple
// quadratic scans over the lists, in close to linear time: opaque groups are gathered along a chain
// of the entries of each texture, and each blended choice comes from a tournament tree.
#include <algorithm>

#include "orvel/Queue/ORVRenderList.h"

namespace {

constexpr unsigned int kNoEntry = ~0u;

// Leaves of the blended tournament tree: a power of two that holds a full list.
constexpr unsigned int kLeaves = 1024;
static_assert(ORV_MAX_RENDER <= kLeaves);

// Sort keys copied out of the entries, so that the loops run over small arrays; static, like the
// lists, so that sorting allocates nothing.
struct SortSpace {
    bool taken[ORV_MAX_RENDER];
    int texture[ORV_MAX_RENDER];
    unsigned int texture2[ORV_MAX_RENDER];
    unsigned int byTexture[ORV_MAX_RENDER];  // entries by texture, then queue order
    unsigned int next[ORV_MAX_RENDER];       // the next entry of the same texture, or kNoEntry
    unsigned int work[ORV_MAX_RENDER];
    unsigned int priority[ORV_MAX_RENDER];  // by work position
    float depth[ORV_MAX_RENDER];            // by work position
    unsigned short tree[2 * kLeaves];       // winning work position of each node; 1 is the root
};

SortSpace s_Sort;

// Links each entry to the next one of the same texture in queue order.
void ChainTextures(unsigned int a_nCount)
{
    SortSpace& sort = s_Sort;
    for (unsigned int i = 0; i < a_nCount; ++i)
        sort.byTexture[i] = i;
    std::sort(sort.byTexture, sort.byTexture + a_nCount, [&sort](unsigned int a_nA, unsigned int a_nB) {
        return sort.texture[a_nA] != sort.texture[a_nB] ? sort.texture[a_nA] < sort.texture[a_nB] : a_nA < a_nB;
    });
    for (unsigned int k = 0; k < a_nCount; ++k) {
        const unsigned int nEntry = sort.byTexture[k];
        const bool bMore = k + 1 < a_nCount && sort.texture[sort.byTexture[k + 1]] == sort.texture[nEntry];
        sort.next[nEntry] = bMore ? sort.byTexture[k + 1] : kNoEntry;
    }
}

// The blended choice at each step of a selection sort over the work list: the lowest key at the
// lowest work position.
class BlendTournament {
public:
    static constexpr unsigned short kEmpty = 0xFFFF;

    BlendTournament(SortSpace& a_rSort, unsigned int a_nCount) : m_rSort(a_rSort)
    {
        for (unsigned int p = 0; p < kLeaves; ++p)
            m_rSort.tree[kLeaves + p] = p < a_nCount ? static_cast<unsigned short>(p) : kEmpty;
        for (unsigned int n = kLeaves - 1; n >= 1; --n)
            m_rSort.tree[n] = Winner(m_rSort.tree[2 * n], m_rSort.tree[2 * n + 1]);
    }

    unsigned int Best() const { return m_rSort.tree[1]; }

    // The leaf of work position a_nPos now holds a_nEntry: that position, or kEmpty.
    void Set(unsigned int a_nPos, unsigned short a_nEntry)
    {
        unsigned int n = kLeaves + a_nPos;
        m_rSort.tree[n] = a_nEntry;
        for (n /= 2; n >= 1; n /= 2)
            m_rSort.tree[n] = Winner(m_rSort.tree[2 * n], m_rSort.tree[2 * n + 1]);
    }

private:
    // The left one unless the right one is strictly lower: of equal keys the lower position wins.
    unsigned short Winner(unsigned short a_nLeft, unsigned short a_nRight) const
    {
        if (a_nRight == kEmpty)
            return a_nLeft;
        if (a_nLeft == kEmpty)
            return a_nRight;
        const SortSpace& sort = m_rSort;
        const bool bRightLower =
            sort.priority[a_nRight] < sort.priority[a_nLeft] ||
            (sort.priority[a_nRight] == sort.priority[a_nLeft] && sort.depth[a_nRight] < sort.depth[a_nLeft]);
        return bRightLower ? a_nRight : a_nLeft;
    }

    SortSpace& m_rSort;
};

}  // namespace

void ORVSortOpaqueList(ORVRenderList& a_rList)
{
    SortSpace& sort = s_Sort;
    for (unsigned int i = 0; i < a_rList.count; ++i) {
        sort.taken[i] = false;
        sort.texture[i] = a_rList.entries[i].texture;
        sort.texture2[i] = a_rList.entries[i].texture2;
    }
    ChainTextures(a_rList.count);
    unsigned int k = 0;
    auto emit = [&](unsigned int a_nEntry) {
        a_rList.order[k++] = a_nEntry;
        sort.taken[a_nEntry] = true;
    };
    for (unsigned int i = 0; i < a_rList.count; ++i) {
        if (sort.taken[i])
            continue;
        const unsigned int nFormat = a_rList.entries[i].vertexformat;
        if (nFormat & ORVFVF_TEX2) {
            unsigned int n = 0;
            for (unsigned int j = i; j != kNoEntry; j = sort.next[j]) {
                if (!sort.taken[j])
                    sort.work[n++] = j;
            }
            // The entries of the second texture of the one at a are drawn next; the entries
            // passed over move into the places of those drawn.
            for (unsigned int a = 0; a < n;) {
                emit(sort.work[a]);
                unsigned int c = 0;
                for (unsigned int b = a + 1; b < n; ++b) {
                    if (sort.texture2[sort.work[b]] == sort.texture2[sort.work[a]]) {
                        emit(sort.work[b]);
                        sort.work[b] = sort.work[a + c + 1];
                        ++c;
                    }
                }
                a += c + 1;
            }
        } else if (nFormat & ORVFVF_TEX1) {
            emit(i);
            for (unsigned int j = sort.next[i]; j != kNoEntry; j = sort.next[j]) {
                if (!sort.taken[j])
                    emit(j);
            }
        } else {
            emit(i);
        }
    }
}

void ORVSortBlendList(ORVRenderList& a_rList, const float* a_pView)
{
    SortSpace& sort = s_Sort;
    for (unsigned int i = 0; i < a_rList.count; ++i) {
        const float* t = a_rList.entries[i].matrix.m;
        sort.work[i] = i;
        sort.priority[i] = a_rList.entries[i].priority;
        sort.depth[i] = a_pView[2] * t[12] + a_pView[6] * t[13] + a_pView[10] * t[14] + a_pView[14];
    }
    // The entry chosen at step k is drawn k-th, and the entry at work position k takes its place.
    BlendTournament tournament(sort, a_rList.count);
    for (unsigned int k = 0; k < a_rList.count; ++k) {
        const unsigned int nBest = tournament.Best();
        a_rList.order[k] = sort.work[nBest];
        if (nBest != k) {
            sort.work[nBest] = sort.work[k];
            sort.priority[nBest] = sort.priority[k];
            sort.depth[nBest] = sort.depth[k];
            tournament.Set(nBest, static_cast<unsigned short>(nBest));
        }
        tournament.Set(k, BlendTournament::kEmpty);
    }
}
