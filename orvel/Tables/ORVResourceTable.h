// The table behind each kind of engine resource (ORVMesh.h): a growable array of owned records,
// an empty slot holding none. Create takes the lowest empty slot and grows the table by its step
// only when every slot is taken; the table never shrinks. Records begin with `id` and `refcount`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The assertion texts of a table, naming it as the engine's code names its table objects.
struct ORVTableTexts {
    const char* szSizeCheck;  // "handle < Materials.size()"
    const char* szSlotCheck;  // "Materials[handle] != NULL"
};
#define ORV_TABLE_TEXTS(table)                                  \
    ORVTableTexts                                               \
    {                                                           \
        "handle < " #table ".size()", #table "[handle] != NULL" \
    }

// Raises the table's assertion when the handle is not in range or its slot is empty.
void ORVCheckHandle(bool a_bInRange, bool a_bFilled, const ORVTableTexts& a_Texts);

template <class T>
class ORVResourceTable {
public:
    ORVResourceTable(size_t a_nSlots, size_t a_nStep, ORVTableTexts a_Texts)
        : m_Slots(a_nSlots), m_nStep(a_nStep), m_Texts(a_Texts)
    {}
    ORVResourceTable(const ORVResourceTable&) = delete;
    ORVResourceTable& operator=(const ORVResourceTable&) = delete;

    size_t size() const { return m_Slots.size(); }

    int Create(uint32_t a_nId)
    {
        size_t nSlot = 0;
        while (nSlot < m_Slots.size() && m_Slots[nSlot] != nullptr)
            ++nSlot;
        if (nSlot == m_Slots.size())
            m_Slots.resize(m_Slots.size() + m_nStep);
        m_Slots[nSlot] = std::make_unique<T>();
        m_Slots[nSlot]->id = a_nId;
        m_Slots[nSlot]->refcount = 1;
        return static_cast<int>(nSlot);
    }

    int Find(uint32_t a_nId) const
    {
        for (size_t nSlot = 0; nSlot < m_Slots.size(); ++nSlot) {
            if (m_Slots[nSlot] != nullptr && m_Slots[nSlot]->id == a_nId)
                return static_cast<int>(nSlot);
        }
        return -1;
    }

    T* Get(int a_nHandle) const
    {
        // A negative handle taken as unsigned is beyond every table.
        const bool bInRange = static_cast<uint32_t>(a_nHandle) < m_Slots.size();
        ORVCheckHandle(bInRange, bInRange && m_Slots[static_cast<size_t>(a_nHandle)] != nullptr, m_Texts);
        return m_Slots[static_cast<size_t>(a_nHandle)].get();
    }

    uint32_t AddRef(int a_nHandle) { return static_cast<uint32_t>(++Get(a_nHandle)->refcount); }

    uint32_t Release(int a_nHandle)
    {
        const int32_t nCount = --Get(a_nHandle)->refcount;
        if (nCount == 0)
            m_Slots[static_cast<size_t>(a_nHandle)].reset();
        return static_cast<uint32_t>(nCount);
    }

private:
    std::vector<std::unique_ptr<T>> m_Slots;
    size_t m_nStep;
    ORVTableTexts m_Texts;
};
