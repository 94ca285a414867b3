// Reference counting and the lives of objects that depend on one another.
#include "D3D7Fixture.h"

namespace {

class ObjectLifeTest : public D3D7Test {};

TEST_F(ObjectLifeTest, CountsFollowAddRefAndRelease)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    EXPECT_EQ(m_dd->AddRef(), 2u);
    EXPECT_EQ(m_dd->Release(), 1u);
    IDirect3D7* d3d = nullptr;
    ASSERT_EQ(m_dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d)), S_OK);
    EXPECT_EQ(m_dd->AddRef(), 3u);  // the 3-D object holds the display object
    m_dd->Release();
    EXPECT_EQ(d3d->Release(), 0u);
    EXPECT_EQ(m_dd->AddRef(), 2u);
    m_dd->Release();
    void* none = nullptr;
    EXPECT_EQ(m_dd->QueryInterface(IID_IDirectDrawSurface7, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(m_dd.Detach()->Release(), 0u);
}

// The one holder: a copy adds a reference, a reset or the end of a copy gives one back, a
// creation result is taken over as it is, and a move hands the reference on.
TEST_F(ObjectLifeTest, HolderAddsOnCopyAndReleasesOnReset)
{
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    auto count = [this] {
        m_dd->AddRef();
        return m_dd->Release();
    };
    EXPECT_EQ(count(), 1u);
    {
        ComPtr<IDirectDraw7> copy = m_dd;
        EXPECT_EQ(copy.Get(), m_dd.Get());
        EXPECT_EQ(count(), 2u);
        ComPtr<IDirectDraw7> moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(count(), 2u);
        ComPtr<IDirectDraw7> assigned;
        assigned = moved;
        EXPECT_EQ(count(), 3u);
        assigned = assigned;  // a self-assignment keeps the count
        EXPECT_EQ(count(), 3u);
        assigned.Reset();
        EXPECT_EQ(count(), 2u);
        IDirectDraw7* out = nullptr;
        moved.CopyTo(&out);
        EXPECT_EQ(count(), 3u);
        auto attached = ComPtr<IDirectDraw7>::Attach(out);
        EXPECT_EQ(count(), 3u);
    }
    EXPECT_EQ(count(), 1u);
    // Put gives back what was held before the slot is filled again.
    ComPtr<IDirectDraw7> second;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, second.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ComPtr<IDirectDraw7> holder = second;
    EXPECT_EQ(second->AddRef(), 3u);
    second->Release();
    ASSERT_EQ(DirectDrawCreateEx(nullptr, holder.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    EXPECT_EQ(second->AddRef(), 2u);
    second->Release();
    EXPECT_NE(holder.Get(), second.Get());
}

TEST_F(ObjectLifeTest, DeviceHoldsItsTargetAndTextures)
{
    CreateWindowed();
    EXPECT_EQ(m_back->AddRef(), 3u);  // ours, the device's, this one
    m_back->Release();
    DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 8, h = 8;
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, nullptr, nullptr, &texture, nullptr), S_OK);
    ASSERT_EQ(m_device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(texture->Release(), 1u);  // still on stage 0
    IDirectDrawSurface7* current = nullptr;
    ASSERT_EQ(m_device->GetTexture(0, &current), D3D_OK);
    EXPECT_EQ(current, texture);
    current->Release();
    ASSERT_EQ(m_device->SetTexture(0, nullptr), D3D_OK);
}

// The flip chain's back buffer goes with its primary even though the driver never releases
// the reference GetAttachedSurface gave it; the leak checker of the sanitised build holds us
// to that.
TEST_F(ObjectLifeTest, FlipChainGoesWithItsPrimary)
{
    ASSERT_NE(MakeWindow(0, 0, 200, 150), nullptr);
    ASSERT_EQ(DirectDrawCreateEx(nullptr, m_dd.PutVoid(), IID_IDirectDraw7, nullptr), DD_OK);
    ASSERT_EQ(m_dd->SetCooperativeLevel(m_window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    ASSERT_EQ(m_dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    DDSURFACEDESC2 desc = MakeDesc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                   DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE);
    desc.dwBackBufferCount = 1;
    ASSERT_EQ(m_dd->CreateSurface(&desc, m_primary.Put(), nullptr), DD_OK);
    DDSCAPS2 caps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(m_primary->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_EQ(m_dd->QueryInterface(IID_IDirect3D7, m_d3d.PutVoid()), DD_OK);
    ASSERT_EQ(m_d3d->CreateDevice(IID_IDirect3DTnLHalDevice, back, m_device.Put()), D3D_OK);
    EXPECT_EQ(m_primary->AddRef(), 3u);  // the device keeps the chain through its front
    m_primary->Release();
}

// Objects released after their display object are lost, not gone: their calls fail cleanly.
TEST_F(ObjectLifeTest, SurfacesOutlivingTheDisplayObjectAreLost)
{
    CreateWindowed();
    DWORD flags = D3DX_TEXTURE_NOMIPMAP;
    IDirectDrawSurface7* texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, nullptr, nullptr, nullptr, nullptr, &texture, nullptr), S_OK);
    IDirectDrawSurface7* back = m_back.Get();
    back->AddRef();
    ReleaseAll();
    EXPECT_EQ(texture->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC2 desc = MakeDesc(0, 0);
    EXPECT_EQ(back->Lock(nullptr, &desc, 0, nullptr), DDERR_SURFACELOST);
    void* dd = nullptr;
    EXPECT_EQ(back->GetDDInterface(&dd), DDERR_SURFACELOST);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(back->Release(), 0u);
}

TEST_F(ObjectLifeTest, MatrixStacksAndVertexBuffersAreCounted)
{
    ID3DXMatrixStack* stack = nullptr;
    ASSERT_EQ(D3DXCreateMatrixStack(0, &stack), S_OK);
    EXPECT_EQ(stack->AddRef(), 2u);
    EXPECT_EQ(stack->Release(), 1u);
    EXPECT_EQ(stack->Release(), 0u);
    CreateWindowed();
    D3DVERTEXBUFFERDESC desc{sizeof desc, D3DVBCAPS_SYSTEMMEMORY, D3DFVF_VERTEX, 4};
    IDirect3DVertexBuffer7* vb = nullptr;
    ASSERT_EQ(m_d3d->CreateVertexBuffer(&desc, &vb, 0), D3D_OK);
    EXPECT_EQ(vb->Release(), 0u);
}

}  // namespace
