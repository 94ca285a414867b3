// Ownership of the layer's reference-counted objects: one reference, given back by Release.
#pragma once

#include <memory>

#include "platform/d3d7/wintypes.h"

struct ComRelease {
    void operator()(IUnknown* a_pObject) const
    {
        if (a_pObject != nullptr)
            a_pObject->Release();
    }
};

template <class T>
using ComPtr = std::unique_ptr<T, ComRelease>;
