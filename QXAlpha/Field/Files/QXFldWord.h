// A runtime word of a field record: one pointer-sized slot that holds an object made while the field
// runs (a placed sound, an open message box) or, for some kinds, a small integer state. The record's
// kind decides which; the word is empty (null, 0) after loading.
#pragma once

#include <cstdint>

class QXFldWord {
public:
    template <class T>
    T* GetObject() const
    {
        return reinterpret_cast<T*>(m_nWord);
    }
    void SetObject(void* a_pObject) { m_nWord = reinterpret_cast<std::uintptr_t>(a_pObject); }

    int32_t GetInt() const { return static_cast<int32_t>(static_cast<std::intptr_t>(m_nWord)); }
    void SetInt(int32_t a_nValue) { m_nWord = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(a_nValue)); }

    bool IsEmpty() const { return m_nWord == 0; }
    void Clear() { m_nWord = 0; }

private:
    std::uintptr_t m_nWord = 0;
};
