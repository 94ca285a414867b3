// The one holder of reference-counted (COM-style) objects: any type with AddRef and Release.
// Copying adds a reference, resetting or destroying releases one. A creation call's result
// already carries the reference it is given, so it is taken over without AddRef: through Put()
// as the call's out-parameter, or through Attach().
#pragma once

#include <cstddef>
#include <utility>

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Shares an object someone else holds: adds a reference.
    explicit ComPtr(T* a_pObject) : m_pObject(a_pObject) { AddRef(); }
    ComPtr(const ComPtr& a_Other) : m_pObject(a_Other.m_pObject) { AddRef(); }
    ComPtr(ComPtr&& a_Other) noexcept : m_pObject(std::exchange(a_Other.m_pObject, nullptr)) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& a_Other)
    {
        ComPtr(a_Other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& a_Other) noexcept
    {
        ComPtr(std::move(a_Other)).Swap(*this);
        return *this;
    }
    ComPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    // Takes over a reference the caller owns (a creation result) without adding one.
    static ComPtr Attach(T* a_pObject)
    {
        ComPtr held;
        held.m_pObject = a_pObject;
        return held;
    }
    // Hands a new reference to a caller's out-parameter (a Get… call of the interface).
    template <class U>
    void CopyTo(U** a_ppOut) const
    {
        AddRef();
        *a_ppOut = m_pObject;
    }
    // Gives the reference up to the caller, who must release it.
    [[nodiscard]] T* Detach() { return std::exchange(m_pObject, nullptr); }

    void Reset()
    {
        if (T* pObject = std::exchange(m_pObject, nullptr))
            pObject->Release();
    }
    // Releases what is held and lends the slot to a call that creates an object.
    T** Put()
    {
        Reset();
        return &m_pObject;
    }
    // The same for calls that take the result as void** (QueryInterface, creation by GUID).
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    void Swap(ComPtr& a_Other) noexcept { std::swap(m_pObject, a_Other.m_pObject); }

private:
    void AddRef() const
    {
        if (m_pObject)
            m_pObject->AddRef();
    }

    T* m_pObject = nullptr;
};
