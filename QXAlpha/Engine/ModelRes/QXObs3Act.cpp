/*
 * Reads, copies and frees the acts of a model. Reading fills an act's three parallel arrays key by
 * key, then hangs each event on the list of its key or on the act's always list. Copies duplicate
 * arrays and lists but take no references, so whoever frees acts says by a_pRelease whether
 * references go back. A failed read is cleared up by the same freeing code, which is why entries
 * are zeroed before they are filled.
 */
#include "QXAlpha/Engine/ModelRes/QXObs3Act.h"

#include <memory>

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/ModelRes/QXBoneAnimObj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Resources.h"
#include "platform/pivrel/Exception.h"

namespace {

// Sizes in the file: a key is two 4-byte words, an event fifteen, an act's head four.
constexpr uint32_t kKeyBytes = 8;
constexpr uint32_t kEventBytes = 60;
constexpr uint32_t kActHeadBytes = 16;

void FreeList(OBS_SEQ_COMMAND* a_pHead)
{
    while (a_pHead != nullptr) {
        OBS_SEQ_COMMAND* pNext = a_pHead->m_pNext;
        delete a_pHead;
        a_pHead = pNext;
    }
}

// ppTail points at the link to fill next, first pFirst and then the newest node's m_pNext, so the
// order is kept without a special case for the first node. The struct copy also brings the
// source's m_pNext, which is cleared at once so that the new list cannot run on into the old one.
OBS_SEQ_COMMAND* CopyList(const OBS_SEQ_COMMAND* a_pHead)
{
    OBS_SEQ_COMMAND* pFirst = nullptr;
    OBS_SEQ_COMMAND** ppTail = &pFirst;
    for (; a_pHead != nullptr; a_pHead = a_pHead->m_pNext) {
        *ppTail = new OBS_SEQ_COMMAND(*a_pHead);
        (*ppTail)->m_pNext = nullptr;
        ppTail = &(*ppTail)->m_pNext;
    }
    return pFirst;
}

// Appending at the end keeps the events of one key in file order. For an empty list the link to
// fill is the head itself, hence the reference.
void Append(OBS_SEQ_COMMAND*& a_rHead, OBS_SEQ_COMMAND* a_pCmd)
{
    OBS_SEQ_COMMAND** ppTail = &a_rHead;
    while (*ppTail != nullptr)
        ppTail = &(*ppTail)->m_pNext;
    *ppTail = a_pCmd;
}

// With a_pRelease null only the act's own memory goes and the borrowed references stay untouched.
void FreeAct(QXObs3Act& a_rAct, QXObs3Resources* a_pRelease)
{
    FreeList(a_rAct.pAlwaysCommand);
    a_rAct.pAlwaysCommand = nullptr;
    if (a_rAct.pKeyAnim == nullptr)
        return;
    // The loop includes entry nKeys, the closing key, which holds a reference of its own. After a
    // failed read the entries not reached are null and give nothing back.
    for (uint32_t k = 0; k <= a_rAct.nKeys; ++k) {
        if (a_pRelease != nullptr && a_rAct.pKeyAnim[k] != nullptr)
            a_pRelease->ReleaseBoneAnim(a_rAct.pKeyAnim[k]);
        FreeList(a_rAct.pKeyCommand[k]);
    }
    delete[] a_rAct.pKeyAnim;
    delete[] a_rAct.pKeySample;
    delete[] a_rAct.pKeyCommand;
    a_rAct.pKeyAnim = nullptr;
    a_rAct.pKeySample = nullptr;
    a_rAct.pKeyCommand = nullptr;
}

// The key goes out through a_rKey; a negative one sends the event to the always list. The
// unique_ptr frees the event if a later read or the key check throws.
OBS_SEQ_COMMAND* ReadEvent(QXGidReader& a_rIn, const QXObs3Act& a_rAct, int32_t& a_rKey)
{
    auto pCmd = std::make_unique<OBS_SEQ_COMMAND>();
    a_rKey = a_rIn.Int();
    a_rIn.Int();  // not used
    pCmd->m_nType = a_rIn.Int();
    for (int& n : pCmd->m_Param)
        n = a_rIn.Int();
    pCmd->m_pAttach = nullptr;
    pCmd->m_nTrigger = a_rIn.Int();
    int32_t place[6];
    for (int32_t& n : place)
        n = a_rIn.Int();
    for (int i = 0; i < 6; ++i)
        pCmd->m_fValue[i] = static_cast<float>(place[i]);
    ORVMatrix rotate;
    // Positions are stored in twentieths, so 50 becomes 2.5. The rotations are multiplied on after
    // the translation in the order x, y, z; another order would give another matrix.
    pCmd->m_Matrix.SetTranslate(pCmd->m_fValue[0] / 20.0f, pCmd->m_fValue[1] / 20.0f, pCmd->m_fValue[2] / 20.0f);
    rotate.SetRotateX(place[3]);
    pCmd->m_Matrix *= rotate;
    rotate.SetRotateY(place[4]);
    pCmd->m_Matrix *= rotate;
    rotate.SetRotateZ(place[5]);
    pCmd->m_Matrix *= rotate;
    // Entry K only closes the act; an event there or past it has no key to fire at.
    if (a_rKey >= 0 && static_cast<uint32_t>(a_rKey) >= a_rAct.nKeys)
        a_rIn.Fail("An act event names a key past the act's last.");
    // With 160 frames per key, an event at key 3 starts at frame 480; one with a negative key
    // starts at 0.
    pCmd->m_nStart = a_rKey < 0 ? 0 : static_cast<int>(static_cast<uint32_t>(a_rKey) * a_rAct.framepersample);
    pCmd->m_pNext = nullptr;
    return pCmd.release();
}

void ReadAct(QXGidReader& a_rIn, QXObs3Act& a_rAct, QXObs3Resources& a_rRes)
{
    a_rAct.nAct = static_cast<uint32_t>(a_rIn.Int());
    a_rAct.nLength = static_cast<uint32_t>(a_rIn.Int());
    a_rAct.framepersample = static_cast<uint32_t>(a_rIn.Int());
    const uint32_t nWords = static_cast<uint32_t>(a_rIn.Int());
    // The low 16 bits count the keys and anything above them means hold: 0x00010005 is five keys
    // with the last one held.
    const uint32_t nKeys = nWords & 0xFFFF;
    const bool bHold = (nWords >> 16) != 0;
    if (static_cast<uint64_t>(nKeys) * kKeyBytes > a_rIn.Left())
        a_rIn.Fail("An act has more keys than the file holds.");
    if (nKeys > 0) {
        a_rAct.pKeyAnim = new QXBoneAnimObj*[nKeys + 1]();
        a_rAct.pKeySample = new uint32_t[nKeys + 1]();
        a_rAct.pKeyCommand = new OBS_SEQ_COMMAND*[nKeys + 1]();
        // Set once the zeroed arrays exist and before the first key is read, so that FreeAct walks
        // every entry that may hold a reference if a key is refused.
        a_rAct.nKeys = nKeys;
        for (uint32_t k = 0; k < nKeys; ++k) {
            const int32_t nAnim = a_rIn.Int();
            a_rAct.pKeySample[k] = static_cast<uint32_t>(a_rIn.Int());
            a_rAct.pKeyAnim[k] = a_rRes.CreateBoneAnim(nAnim);
            if (a_rAct.pKeySample[k] > a_rAct.pKeyAnim[k]->pAnim->samplecount)
                a_rIn.Fail("An act key names a sample past its animation.");
        }
        // The closing key: key 0 again for a looping act, the last key held for the others.
        const uint32_t nFrom = bHold ? nKeys - 1 : 0;
        // The closing entry takes a second reference to the same animation, so every entry can be
        // released alike. With four keys, entry 4 repeats key 0, or key 3 when held.
        a_rAct.pKeyAnim[nKeys] = a_rRes.CreateBoneAnim(a_rAct.pKeyAnim[nFrom]->nKey);
        a_rAct.pKeySample[nKeys] = a_rAct.pKeySample[nFrom];
    }
    // An act without keys can still have events, but only with negative keys: ReadEvent refuses
    // key 0 when nKeys is 0, so the null pKeyCommand is not indexed.
    const int32_t nEvents = a_rIn.Count(kEventBytes, "An act has more events than the file holds.");
    for (int32_t e = 0; e < nEvents; ++e) {
        int32_t nKey = 0;
        OBS_SEQ_COMMAND* pCmd = ReadEvent(a_rIn, a_rAct, nKey);
        Append(nKey < 0 ? a_rAct.pAlwaysCommand : a_rAct.pKeyCommand[nKey], pCmd);
    }
}

}  // namespace

void QXReadObs3Acts(QXGidReader& a_rIn, QXObs3Act*& a_rActs, int32_t& a_rCount, QXObs3Resources& a_rRes)
{
    a_rActs = nullptr;
    a_rCount = 0;
    const int32_t nActs = a_rIn.Int();
    if (nActs < 1)
        return;
    // An act takes at least its head and a 4-byte event count, so 10 acts need 200 bytes. Testing
    // this first keeps a bad count from asking for a huge array.
    if (static_cast<uint64_t>(nActs) * (kActHeadBytes + 4) > a_rIn.Left())
        a_rIn.Fail("The act count is larger than the file.");
    auto* pActs = new QXObs3Act[static_cast<uint32_t>(nActs)];
    int32_t nRead = 0;
    try {
        for (; nRead < nActs; ++nRead)
            ReadAct(a_rIn, pActs[nRead], a_rRes);
    } catch (...) {
        // The act that threw may already hold references, so it is counted in: a failure in act 2
        // frees acts 0 to 2.
        QXFreeObs3Acts(pActs, nRead < nActs ? nRead + 1 : nActs, &a_rRes);
        throw;
    }
    a_rActs = pActs;
    a_rCount = nActs;
}

QXObs3Act* QXCopyObs3Acts(const QXObs3Act* a_pActs, int32_t a_nCount)
{
    if (a_pActs == nullptr || a_nCount < 1)
        return nullptr;
    auto* pCopy = new QXObs3Act[static_cast<uint32_t>(a_nCount)];
    for (int32_t i = 0; i < a_nCount; ++i) {
        const QXObs3Act& rFrom = a_pActs[i];
        QXObs3Act& rTo = pCopy[i];
        rTo.nAct = rFrom.nAct;
        rTo.nLength = rFrom.nLength;
        rTo.framepersample = rFrom.framepersample;
        rTo.nKeys = rFrom.nKeys;
        rTo.pAlwaysCommand = CopyList(rFrom.pAlwaysCommand);
        if (rFrom.nKeys == 0)
            continue;
        const uint32_t n = rFrom.nKeys + 1;
        rTo.pKeyAnim = new QXBoneAnimObj*[n];
        rTo.pKeySample = new uint32_t[n];
        rTo.pKeyCommand = new OBS_SEQ_COMMAND*[n];
        for (uint32_t k = 0; k < n; ++k) {
            // Borrowed without a new reference, so a copy must be freed with a null a_pRelease.
            rTo.pKeyAnim[k] = rFrom.pKeyAnim[k];
            rTo.pKeySample[k] = rFrom.pKeySample[k];
            rTo.pKeyCommand[k] = CopyList(rFrom.pKeyCommand[k]);
        }
    }
    return pCopy;
}

void QXFreeObs3Acts(QXObs3Act* a_pActs, int32_t a_nCount, QXObs3Resources* a_pRelease)
{
    if (a_pActs == nullptr)
        return;
    for (int32_t i = 0; i < a_nCount; ++i)
        FreeAct(a_pActs[i], a_pRelease);
    delete[] a_pActs;
}
