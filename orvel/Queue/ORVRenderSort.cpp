// The drawing orders of the render queue's two lists, in close to linear time and exactly the
// orders of the simple quadratic scans over the lists. Opaque: one pass over a table of textures
// finds each entry's group, a second emits the groups at their leaders. Blended: a radix sort of
// (priority, eye depth) keys, after which the entries of one key are put in the order the scan's
// swaps leave them in.
#include <cstdint>
#include <cstring>

#include "orvel/Queue/ORVRenderList.h"

namespace {

constexpr unsigned short kNone = 0xFFFF;
static_assert(ORV_MAX_RENDER < kNone);

// Open addressing over the textures of one list: a power of two at least twice a full list.
constexpr unsigned int kSlotBits = 11;
constexpr unsigned int kSlots = 1u << kSlotBits;
static_assert(kSlots >= 2 * ORV_MAX_RENDER);

enum Role : unsigned char {
    kAlone,   // drawn by itself where it stands
    kLeader,  // the first entry of its texture with a texture bit: its group follows it
    kMember,  // a later entry of a leader's texture: drawn in the leader's group
};

struct TextureSlot {
    unsigned int stamp;  // the sort that filled the slot; others are empty
    int texture;
    unsigned short leader;  // kNone until an entry with a texture bit
    unsigned short tail;    // the last entry of the leader's group
};

constexpr unsigned int kWords = (ORV_MAX_RENDER + 63) / 64;

// Static, like the lists, so that sorting allocates nothing.
struct SortSpace {
    TextureSlot slots[kSlots];
    unsigned int stamp;
    Role role[ORV_MAX_RENDER];
    unsigned short next[ORV_MAX_RENDER];  // the next entry of a group
    unsigned short work[ORV_MAX_RENDER];
    uint64_t keys[2][ORV_MAX_RENDER];
    unsigned short entries[2][ORV_MAX_RENDER];
    unsigned short position[ORV_MAX_RENDER];  // the scan's work position of each entry
    unsigned short at[ORV_MAX_RENDER];        // the entry at each work position
    uint64_t marked[kWords];                  // work positions of one key's entries
};

SortSpace s_Sort;

TextureSlot& SlotOf(int a_nTexture)
{
    SortSpace& sort = s_Sort;
    unsigned int nSlot = (static_cast<uint32_t>(a_nTexture) * 2654435761u) >> (32 - kSlotBits);
    for (;;) {
        TextureSlot& slot = sort.slots[nSlot];
        if (slot.stamp != sort.stamp) {
            slot = {sort.stamp, a_nTexture, kNone, kNone};
            return slot;
        }
        if (slot.texture == a_nTexture)
            return slot;
        nSlot = (nSlot + 1) & (kSlots - 1);
    }
}

// Empties the table of textures.
void NewStamp()
{
    SortSpace& sort = s_Sort;
    if (++sort.stamp == 0) {
        std::memset(sort.slots, 0, sizeof sort.slots);
        sort.stamp = 1;
    }
}

// The group of a leader with ORVFVF_TEX2: the entry at a is drawn, then every later one with its
// second texture, each moving the entry passed over first into its place.
unsigned int EmitBySecondTexture(ORVRenderList& a_rList, unsigned int a_nLeader, unsigned int k)
{
    SortSpace& sort = s_Sort;
    unsigned int n = 0;
    for (unsigned int j = a_nLeader; j != kNone; j = sort.next[j])
        sort.work[n++] = static_cast<unsigned short>(j);
    for (unsigned int a = 0; a < n;) {
        const unsigned int nTexture2 = a_rList.entries[sort.work[a]].texture2;
        a_rList.order[k++] = sort.work[a];
        unsigned int c = 0;
        for (unsigned int b = a + 1; b < n; ++b) {
            if (a_rList.entries[sort.work[b]].texture2 == nTexture2) {
                a_rList.order[k++] = sort.work[b];
                sort.work[b] = sort.work[a + c + 1];
                ++c;
            }
        }
        a += c + 1;
    }
    return k;
}

// Eye depths in the order of their values as unsigned numbers; -0 is 0, and a depth that is not a
// number comes after every other.
uint32_t DepthKey(float a_fDepth)
{
    if (a_fDepth != a_fDepth)
        return 0xFFFFFFFFu;
    if (a_fDepth == 0.0f)
        a_fDepth = 0.0f;
    uint32_t nBits;
    std::memcpy(&nBits, &a_fDepth, sizeof nBits);
    return (nBits & 0x80000000u) ? ~nBits : nBits | 0x80000000u;
}

// Stable radix sort of the first a_nCount keys of keys[0] with their entries, a byte at a time,
// passing over the bytes that are the same in every key. Returns the array that holds the result.
unsigned int RadixSort(unsigned int a_nCount)
{
    SortSpace& sort = s_Sort;
    uint64_t nAny = 0, nAll = ~uint64_t{0};
    for (unsigned int i = 0; i < a_nCount; ++i) {
        nAny |= sort.keys[0][i];
        nAll &= sort.keys[0][i];
    }
    const uint64_t nVarying = nAny ^ nAll;
    unsigned int nFrom = 0;
    for (unsigned int nShift = 0; nShift < 64; nShift += 8) {
        if (((nVarying >> nShift) & 0xFF) == 0)
            continue;
        unsigned int counts[256] = {};
        for (unsigned int i = 0; i < a_nCount; ++i)
            ++counts[(sort.keys[nFrom][i] >> nShift) & 0xFF];
        unsigned int nStart = 0;
        for (unsigned int& nCount : counts) {
            const unsigned int nHere = nCount;
            nCount = nStart;
            nStart += nHere;
        }
        const unsigned int nTo = 1 - nFrom;
        for (unsigned int i = 0; i < a_nCount; ++i) {
            const uint64_t nKey = sort.keys[nFrom][i];
            const unsigned int nAt = counts[(nKey >> nShift) & 0xFF]++;
            sort.keys[nTo][nAt] = nKey;
            sort.entries[nTo][nAt] = sort.entries[nFrom][i];
        }
        nFrom = nTo;
    }
    return nFrom;
}

// The scan's step k: a_nEntry is drawn k-th, and the entry at work position k takes its place.
void Take(ORVRenderList& a_rList, unsigned int a_nEntry, unsigned int k)
{
    SortSpace& sort = s_Sort;
    a_rList.order[k] = a_nEntry;
    const unsigned short nPosition = sort.position[a_nEntry];
    const unsigned short nMoved = sort.at[k];
    sort.at[nPosition] = nMoved;
    sort.position[nMoved] = nPosition;
}

}  // namespace

void ORVSortOpaqueList(ORVRenderList& a_rList)
{
    SortSpace& sort = s_Sort;
    NewStamp();
    const unsigned int n = a_rList.count;
    for (unsigned int i = 0; i < n; ++i) {
        const RENDERINFO& entry = a_rList.entries[i];
        TextureSlot& slot = SlotOf(entry.texture);
        sort.next[i] = kNone;
        if (slot.leader != kNone) {
            sort.role[i] = kMember;
            sort.next[slot.tail] = static_cast<unsigned short>(i);
            slot.tail = static_cast<unsigned short>(i);
        } else if (entry.vertexformat & (ORVFVF_TEX1 | ORVFVF_TEX2)) {
            sort.role[i] = kLeader;
            slot.leader = slot.tail = static_cast<unsigned short>(i);
        } else {
            sort.role[i] = kAlone;
        }
    }
    unsigned int k = 0;
    for (unsigned int i = 0; i < n; ++i) {
        if (sort.role[i] == kAlone) {
            a_rList.order[k++] = i;
        } else if (sort.role[i] == kLeader) {
            if (a_rList.entries[i].vertexformat & ORVFVF_TEX2) {
                k = EmitBySecondTexture(a_rList, i, k);
            } else {
                for (unsigned int j = i; j != kNone; j = sort.next[j])
                    a_rList.order[k++] = j;
            }
        }
    }
}

// The scan takes at each step the first entry of the lowest key in its work list, so the entries
// of one key are drawn by the work positions they hold when that key's turn comes; those positions
// do not change during the turn (only the entry passed over moves, and it has a higher key).
void ORVSortBlendList(ORVRenderList& a_rList, const float* a_pView)
{
    SortSpace& sort = s_Sort;
    const unsigned int n = a_rList.count;
    if (n == 0)
        return;
    for (unsigned int i = 0; i < n; ++i) {
        const RENDERINFO& entry = a_rList.entries[i];
        const float* t = entry.matrix.m;
        const float fDepth = a_pView[2] * t[12] + a_pView[6] * t[13] + a_pView[10] * t[14] + a_pView[14];
        sort.keys[0][i] = (static_cast<uint64_t>(entry.priority) << 32) | DepthKey(fDepth);
        sort.entries[0][i] = static_cast<unsigned short>(i);
        sort.position[i] = static_cast<unsigned short>(i);
        sort.at[i] = static_cast<unsigned short>(i);
    }
    const unsigned int r = RadixSort(n);
    const uint64_t* keys = sort.keys[r];
    const unsigned short* entries = sort.entries[r];
    unsigned int k = 0;
    for (unsigned int g = 0; g < n;) {
        unsigned int h = g + 1;
        while (h < n && keys[h] == keys[g])
            ++h;
        if (h - g == 1) {
            Take(a_rList, entries[g], k++);
            g = h;
            continue;
        }
        for (unsigned int j = g; j < h; ++j) {
            const unsigned int p = sort.position[entries[j]];
            sort.marked[p / 64] |= uint64_t{1} << (p % 64);
        }
        unsigned int m = 0;
        for (unsigned int w = k / 64; w < kWords && m < h - g; ++w) {
            for (uint64_t bits = sort.marked[w]; bits != 0; bits &= bits - 1)
                sort.work[m++] = sort.at[64 * w + static_cast<unsigned int>(__builtin_ctzll(bits))];
            sort.marked[w] = 0;
        }
        for (unsigned int j = 0; j < m; ++j)
            Take(a_rList, sort.work[j], k++);
        g = h;
    }
}
