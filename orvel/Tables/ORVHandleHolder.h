// One counted reference on an engine resource (ORVMesh.h), given back through the kind's delete
// operation when the holder goes, so that a reference taken on the way into a record is not lost
// when a later step throws. Move-only; -1 is the holder of nothing. release() hands the reference
// on to whoever keeps the handle from then on.
#pragma once

#include <type_traits>
#include <utility>

#include "orvel/Tables/ORVMesh.h"

template <auto Delete>
class ORVHandleHolder {
public:
    // Textures and meshes give back renderer objects at their last reference: their holder keeps
    // the renderer beside the handle.
    static constexpr bool kWithRenderer = std::is_invocable_v<decltype(Delete), ORVEL*, int>;

    ORVHandleHolder() = default;
    ORVHandleHolder(ORVEL* a_pOrvel, int a_nHandle) requires kWithRenderer : m_pOrvel(a_pOrvel), m_nHandle(a_nHandle) {}
    explicit ORVHandleHolder(int a_nHandle) requires(!kWithRenderer) : m_nHandle(a_nHandle) {}
    ORVHandleHolder(ORVHandleHolder&& a_Other) noexcept
        : m_pOrvel(a_Other.m_pOrvel), m_nHandle(std::exchange(a_Other.m_nHandle, -1))
    {}
    ORVHandleHolder& operator=(ORVHandleHolder&& a_Other)
    {
        if (this != &a_Other) {
            reset();
            m_pOrvel = a_Other.m_pOrvel;
            m_nHandle = std::exchange(a_Other.m_nHandle, -1);
        }
        return *this;
    }
    ORVHandleHolder(const ORVHandleHolder&) = delete;
    ORVHandleHolder& operator=(const ORVHandleHolder&) = delete;
    ~ORVHandleHolder() { reset(); }

    int get() const { return m_nHandle; }
    explicit operator bool() const { return m_nHandle != -1; }

    // The handle, no longer given back here.
    [[nodiscard]] int release() { return std::exchange(m_nHandle, -1); }

    // Gives the reference back now; the holder then holds nothing.
    void reset()
    {
        const int nHandle = std::exchange(m_nHandle, -1);
        if (nHandle == -1)
            return;
        if constexpr (kWithRenderer)
            Delete(m_pOrvel, nHandle);
        else
            Delete(nHandle);
    }

private:
    ORVEL* m_pOrvel = nullptr;
    int m_nHandle = -1;
};

using ORVMaterialHolder = ORVHandleHolder<&ReleaseORVMaterial>;
using ORVTextureHolder = ORVHandleHolder<&DeleteORVTexture>;
using ORVStaticMeshHolder = ORVHandleHolder<&DeleteORVStaticMesh>;
using ORVPhyMeshHolder = ORVHandleHolder<&DeletePhyMesh>;
using ORVBoneAnimHolder = ORVHandleHolder<&DeleteBoneAnim>;
