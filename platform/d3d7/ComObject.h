// Reference counting shared by the layer's objects (internal).
#pragma once

#include <memory>

#include "platform/d3d7/wintypes.h"

namespace d3d7 {

// Implements AddRef/Release over an interface; the object deletes itself at count 0.
template <class Interface>
class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override
    {
        const ULONG n = --m_nRefs;
        if (n == 0)
            OnFinalRelease();
        return n;
    }
    HRESULT QueryInterface(REFIID riid, void** ppvObj) override
    {
        if (!ppvObj)
            return E_POINTER;
        *ppvObj = nullptr;
        if (riid == IID_IUnknown || IsOwnInterface(riid)) {
            AddRef();
            *ppvObj = static_cast<Interface*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG RefCount() const { return m_nRefs; }

protected:
    ~ComObject() override = default;
    virtual bool IsOwnInterface(REFIID) const { return false; }
    // Objects whose life is tied to another (a flip chain's back buffer) override this.
    virtual void OnFinalRelease() { delete this; }

private:
    ULONG m_nRefs = 1;
};

// Holds the one reference of an object being made; Release frees it if making fails.
struct ReleaseDeleter {
    template <class T>
    void operator()(T* object) const
    {
        object->Release();
    }
};
template <class T>
using Owned = std::unique_ptr<T, ReleaseDeleter>;

} // namespace d3d7
