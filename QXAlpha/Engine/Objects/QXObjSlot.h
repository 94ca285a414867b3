// The reference-counted slot table of one resource kind. Slot i holds a kind record whose first
// member is its key (int32_t nKey, the resource number) and a count of holders; 0 means free. The
// first holder of a resource gets the slot's own record; each further holder gets a copy record
// that the table owns until it is given back, so a shared resource is read once.
//
// The kind's two free routines are given at construction: the copy routine runs on a copy record
// before the table deletes it, the object routine on the slot's own record when its count reaches 0.
// A free slot keeps the key and contents it had last (slots never used have key 0).
//
// The table has no lock: one thread uses it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

// What the object manager keeps of every table, whatever its record type.
class QXObjSlotBase {
public:
    virtual ~QXObjSlotBase() = default;

    int32_t GetKind() const { return m_nKind; }
    uint32_t GetSlotCount() const { return m_nObjSlot; }
    // Slot a_nSlot's count of holders.
    uint32_t GetRef(int32_t a_nSlot) const
    {
        CheckSlot(a_nSlot);
        return m_pObjSlotRef[a_nSlot];
    }
    // For kinds that settle their own counts (sprite sets free acts one by one).
    void SetRef(int32_t a_nSlot, uint32_t a_nRef)
    {
        CheckSlot(a_nSlot);
        m_pObjSlotRef[a_nSlot] = a_nRef;
    }
    // 1 when the slot has more than one holder.
    int32_t IsShared(int32_t a_nSlot) const { return GetRef(a_nSlot) > 1 ? 1 : 0; }
    // Slots in use now.
    uint32_t GetUsedCount() const
    {
        return m_pObjSlotRef
                   ? static_cast<uint32_t>(std::count_if(m_pObjSlotRef.get(), m_pObjSlotRef.get() + m_nObjSlot,
                                                         [](uint32_t n) { return n > 0; }))
                   : 0;
    }
    bool IsInitialized() const { return m_pObjSlotRef != nullptr; }

    // The first free slot from 0 up, now with count 1 (its key is not written). With none, the
    // critical error naming the kind.
    int32_t GetObjFreeSlot()
    {
        ASSERT(m_pObjSlotRef != NULL);
        for (uint32_t i = 0; i < m_nObjSlot; ++i) {
            if (m_pObjSlotRef[i] == 0) {
                m_pObjSlotRef[i] = 1;
                return static_cast<int32_t>(i);
            }
        }
        ErrorCritical(" Object Slot Not Found! - GetObjFreeSlot[ %d ]", m_nKind);
    }

protected:
    void CheckSlot(int32_t a_nSlot) const
    {
        ASSERT(a_nSlot >= 0);
        ASSERT(static_cast<uint32_t>(a_nSlot) < m_nObjSlot);
    }

    int32_t m_nKind = 0;
    uint32_t m_nObjSlot = 0;
    std::unique_ptr<uint32_t[]> m_pObjSlotRef;
};

template <class T>
class QXObjSlot : public QXObjSlotBase {
public:
    using FreeRoutine = std::function<void(T*)>;

    QXObjSlot(FreeRoutine a_pFreeObj, FreeRoutine a_pFreeCopy)
        : m_pFreeObj(std::move(a_pFreeObj)), m_pFreeCopy(std::move(a_pFreeCopy))
    {}

    // a_nSlot records and counts, all zero.
    void Init(int32_t a_nKind, int32_t a_nSlot)
    {
        ASSERT(m_pObjSlot == NULL);
        ASSERT(m_pObjSlotRef == NULL);
        ASSERT(a_nSlot > 0);
        m_nKind = a_nKind;
        m_nObjSlot = static_cast<uint32_t>(a_nSlot);
        m_pObjSlot = std::make_unique<T[]>(m_nObjSlot);
        m_pObjSlotRef = std::make_unique<uint32_t[]>(m_nObjSlot);
        ASSERT(m_pObjSlot != NULL);
        ASSERT(m_pObjSlotRef != NULL);
    }

    // Frees and deletes every copy still held (its own free routine first: a voice copy's stream
    // channel closes), then gives every used slot back once (a slot with several holders is only
    // counted down by one) and frees the arrays.
    void Destroy()
    {
        ASSERT(m_pObjSlot != NULL);
        ASSERT(m_pObjSlotRef != NULL);
        for (std::unique_ptr<T>& pCopy : m_Copies) {
            if (m_pFreeCopy)
                m_pFreeCopy(pCopy.get());
        }
        m_Copies.clear();
        for (uint32_t i = 0; i < m_nObjSlot; ++i) {
            if (m_pObjSlotRef[i] > 0)
                PutObjSlot(&m_pObjSlot[i]);
        }
        m_pObjSlot.reset();
        m_pObjSlotRef.reset();
        m_nObjSlot = 0;
    }

    // The slot of a_nKey with one more holder: the slot in use with that key, else the first free
    // slot, which takes the key. With neither, the critical error naming the kind.
    int32_t GetObjSlot(int32_t a_nKey)
    {
        ASSERT(m_pObjSlot != NULL);
        for (uint32_t i = 0; i < m_nObjSlot; ++i) {
            if (m_pObjSlotRef[i] > 0 && m_pObjSlot[i].nKey == a_nKey) {
                ++m_pObjSlotRef[i];
                return static_cast<int32_t>(i);
            }
        }
        for (uint32_t i = 0; i < m_nObjSlot; ++i) {
            if (m_pObjSlotRef[i] == 0) {
                m_pObjSlot[i].nKey = a_nKey;
                m_pObjSlotRef[i] = 1;
                return static_cast<int32_t>(i);
            }
        }
        ErrorCritical(" Object Slot Not Found! - GetObjSlot[ %d ]", m_nKind);
    }

    // Gives a record back, the slot's own or a copy: the slot in use with its key loses a holder;
    // a copy is freed and deleted; at count 0 the slot's record is freed. A record of no slot in
    // use is the critical error naming the kind.
    void PutObjSlot(T* a_pObj)
    {
        ASSERT(a_pObj != NULL);
        ASSERT(m_pObjSlot != NULL);
        const int32_t nSlot = FindUsedSlot(a_pObj->nKey);
        if (nSlot < 0)
            ErrorCritical(" Object Slot Not Found! - PutObjSlot[ %d ]", m_nKind);
        T* pOwn = &m_pObjSlot[nSlot];
        std::unique_ptr<T> pCopy;
        if (a_pObj != pOwn) {
            pCopy = TakeCopy(a_pObj);
            if (pCopy == nullptr)
                ErrorCritical(" Object Slot Not Found! - PutObjSlot[ %d ]", m_nKind);
        }
        --m_pObjSlotRef[nSlot];
        if (pCopy != nullptr && m_pFreeCopy)
            m_pFreeCopy(pCopy.get());
        if (m_pObjSlotRef[nSlot] == 0 && m_pFreeObj)
            m_pFreeObj(pOwn);
    }

    T* SlotObj(int32_t a_nSlot)
    {
        CheckSlot(a_nSlot);
        return &m_pObjSlot[a_nSlot];
    }

    // Keeps a new copy record until it is given back; returns it.
    T* AdoptCopy(std::unique_ptr<T> a_pCopy)
    {
        m_Copies.push_back(std::move(a_pCopy));
        return m_Copies.back().get();
    }
    size_t GetCopyCount() const { return m_Copies.size(); }

private:
    int32_t FindUsedSlot(int32_t a_nKey) const
    {
        for (uint32_t i = 0; i < m_nObjSlot; ++i) {
            if (m_pObjSlotRef[i] > 0 && m_pObjSlot[i].nKey == a_nKey)
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    std::unique_ptr<T> TakeCopy(T* a_pObj)
    {
        auto it = std::find_if(m_Copies.begin(), m_Copies.end(), [a_pObj](const auto& p) { return p.get() == a_pObj; });
        if (it == m_Copies.end())
            return nullptr;
        std::unique_ptr<T> pCopy = std::move(*it);
        m_Copies.erase(it);
        return pCopy;
    }

    FreeRoutine m_pFreeObj;
    FreeRoutine m_pFreeCopy;
    std::unique_ptr<T[]> m_pObjSlot;
    std::vector<std::unique_ptr<T>> m_Copies;
};
