// Reference counting shared by the layer's objects (internal).
#pragma once

#include "platform/d3d7/wintypes.h"
#include "platform/win32/Win32ComPtr.h"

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
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || IsOwnInterface(iid)) {
            AddRef();
            *out = static_cast<Interface*>(this);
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

}  // namespace d3d7
