// D3DX: start-up, error names, matrix stacks and texture loading with format conversion.
#include <cstring>

#include "D3D7Fixture.h"

namespace {

TEST(D3DXCoreTest, StartUpNestsAndShutDownNeedsAStart)
{
    // This relies on no earlier test in the process having left D3DX started.
    EXPECT_EQ(D3DXUninitialize(), D3DXERR_NOTINITIALIZED);
    ASSERT_EQ(D3DXInitialize(), S_OK);
    ASSERT_EQ(D3DXInitialize(), S_OK);
    // Starts are counted: two starts take two shutdowns, and only the third one is refused.
    EXPECT_EQ(D3DXUninitialize(), S_OK);
    EXPECT_EQ(D3DXUninitialize(), S_OK);
    EXPECT_EQ(D3DXUninitialize(), D3DXERR_NOTINITIALIZED);
}

TEST(D3DXCoreTest, ErrorNamesAreSymbolic)
{
    struct Case {
        HRESULT code;
        const char* name;
    };
    const Case cases[] = {
        {E_FAIL, "E_FAIL"},
        {DDERR_SURFACELOST, "DDERR_SURFACELOST"},
        {DDERR_WASSTILLDRAWING, "DDERR_WASSTILLDRAWING"},
        {DDERR_NOTLOCKED, "DDERR_NOTLOCKED"},
        {D3DERR_SCENE_IN_SCENE, "D3DERR_SCENE_IN_SCENE"},
        {MakeHResult(0x12345678u), "Unrecognized error: 0x12345678"},
    };
    for (const Case& c : cases) {
        char text[256];
        ASSERT_EQ(D3DXGetErrorString(c.code, sizeof text, text), S_OK);
        EXPECT_STREQ(text, c.name);
    }
    // Seven bytes hold six characters and the terminator, so the name is cut after the underscore
    // and the call still succeeds.
    char small[7];
    ASSERT_EQ(D3DXGetErrorString(DDERR_SURFACELOST, sizeof small, small), S_OK);
    EXPECT_STREQ(small, "DDERR_");
}

TEST(D3DXCoreTest, MatrixStackPushesPopsAndKeepsItsLastEntry)
{
    ComPtr<ID3DXMatrixStack> stack;
    ASSERT_EQ(D3DXCreateMatrixStack(0, stack.Put()), S_OK);
    // A new stack begins with one identity matrix.
    EXPECT_EQ(stack->GetTop()->_11, 1.0f);
    D3DMATRIX translate{};
    translate._11 = translate._22 = translate._33 = translate._44 = 1.0f;
    // Direct3D multiplies row vectors from the left, so the translation sits in the fourth row.
    translate._41 = 5.0f;
    ASSERT_EQ(stack->LoadMatrix(&translate), S_OK);
    ASSERT_EQ(stack->Push(), S_OK);
    D3DMATRIX scale{};
    scale._11 = scale._22 = scale._33 = 2.0f;
    scale._44 = 1.0f;
    // The local product puts the new matrix on the left. The offset therefore stays 5; in the
    // opposite order it would be scaled to 10.
    ASSERT_EQ(stack->MultMatrixLocal(&scale), S_OK);
    // scale x translate: a point is scaled, then moved.
    EXPECT_EQ(stack->GetTop()->_11, 2.0f);
    EXPECT_EQ(stack->GetTop()->_41, 5.0f);
    ASSERT_EQ(stack->Pop(), S_OK);
    EXPECT_EQ(stack->GetTop()->_11, 1.0f);
    EXPECT_EQ(stack->GetTop()->_41, 5.0f);
    // The last entry cannot be popped. The call reports an error and the matrix stays as it was.
    EXPECT_EQ(stack->Pop(), D3DXERR_STACKEMPTY);
    EXPECT_EQ(stack->GetTop()->_41, 5.0f);
}

TEST(D3DXCoreTest, SurfaceFormatsListThirtyTwoBitsFirst)
{
    D3DX_SURFACEFORMAT format = D3DX_SF_UNKNOWN;
    ASSERT_EQ(D3DXGetSurfaceFormat(D3DX_DEFAULT, nullptr, D3DX_SC_TEXTURE, 0, &format), S_OK);
    EXPECT_EQ(format, D3DX_SF_X8R8G8B8);
    // An index past the end of the list ends the enumeration with an error, which is how a caller
    // knows where to stop.
    EXPECT_EQ(D3DXGetSurfaceFormat(D3DX_DEFAULT, nullptr, D3DX_SC_TEXTURE, 100, &format), DDERR_NOTFOUND);
}

// Adds a windowed device and one texture to the base fixture. The texture belongs to this class,
// so ReleaseAll in the base does not know it and TearDown has to drop it first, while the device
// and display object still exist.
class D3DXTextureTest : public D3D7Test {
protected:
    void SetUp() override
    {
        D3D7Test::SetUp();
        CreateWindowed();
    }
    void TearDown() override
    {
        m_texture.Reset();
        D3D7Test::TearDown();
    }

    std::vector<uint8_t> LockedBytes()
    {
        DDSURFACEDESC2 desc = MakeDesc(0, 0);
        EXPECT_EQ(m_texture->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
        // Copies pitch times height bytes, so any padding at the row ends is included. The copy is
        // needed because the surface memory may not be used after Unlock.
        std::vector<uint8_t> copy(bytes, bytes + desc.lPitch * static_cast<LONG>(desc.dwHeight));
        m_texture->Unlock(nullptr);
        return copy;
    }

    ComPtr<IDirectDrawSurface7> m_texture;
};

TEST_F(D3DXTextureTest, RequirementsStayWithinTheDevice)
{
    D3DDEVICEDESC7 caps{};
    ASSERT_EQ(m_device->GetCaps(&caps), D3D_OK);
    // All three values are both input and output. A width of twice the limit is cut to the limit,
    // height 0 becomes 256, and the unknown format 99 is replaced by A8R8G8B8.
    DWORD w = caps.dwMaxTextureWidth * 2, h = 0;
    D3DX_SURFACEFORMAT format = static_cast<D3DX_SURFACEFORMAT>(99);
    ASSERT_EQ(D3DXCheckTextureRequirements(m_device.Get(), nullptr, &w, &h, &format), S_OK);
    EXPECT_EQ(w, caps.dwMaxTextureWidth);
    EXPECT_EQ(h, 256u);
    EXPECT_EQ(format, D3DX_SF_A8R8G8B8);
    // A request the device can meet comes back unchanged.
    format = D3DX_SF_R5G5B5;
    w = h = 64;
    ASSERT_EQ(D3DXCheckTextureRequirements(m_device.Get(), nullptr, &w, &h, &format), S_OK);
    EXPECT_EQ(format, D3DX_SF_R5G5B5);
    EXPECT_EQ(w, 64u);
}

// Texels are brought into the texture's format: 8-bit channels cut to 5 bits.
TEST_F(D3DXTextureTest, LoadConvertsIntoTheTexturesFormat)
{
    // The create call takes these by pointer and may adjust them, so they have to be variables.
    DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 2, h = 1;
    D3DX_SURFACEFORMAT format = D3DX_SF_R5G5B5;
    ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &format, nullptr, m_texture.Put(), nullptr), S_OK);
    const uint8_t bgr[6] = {0xFF, 0x00, 0x80, 0x08, 0x10, 0xF8};  // blue 255, red 128; blue 8, green 16, red 248
    ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), D3DX_DEFAULT, bgr, nullptr, D3DX_SF_R8G8B8,
                                        D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
              S_OK);
    const std::vector<uint8_t> bytes = LockedBytes();
    // The texel is put together low byte first.
    const uint16_t first = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    const uint16_t second = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    // The top bit is unused in this format and masked out. Red 0x80 keeps 16 of 31, so the first
    // texel is 0x401F; the second is 0x7C41 from red 31, green 2 and blue 1.
    EXPECT_EQ(first & 0x7FFF, (0x80 >> 3) << 10 | 0x1F);
    EXPECT_EQ(second & 0x7FFF, (0xF8 >> 3) << 10 | (0x10 >> 3) << 5 | (0x08 >> 3));
}

TEST_F(D3DXTextureTest, LoadIntoARectangleLeavesTheRest)
{
    DWORD flags = D3DX_TEXTURE_NOMIPMAP, w = 4, h = 4;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &format, nullptr, m_texture.Put(), nullptr), S_OK);
    const uint32_t texels[2] = {0xFF112233, 0xFF445566};
    // Right and bottom are exclusive, so this covers x 1 and 2 in row 2, exactly the two source
    // texels.
    RECT rect{1, 2, 3, 3};
    ASSERT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), D3DX_DEFAULT, texels, nullptr,
                                        D3DX_SF_A8R8G8B8, D3DX_DEFAULT, &rect, D3DX_FT_POINT),
              S_OK);
    const std::vector<uint8_t> bytes = LockedBytes();
    auto texel = [&](int x, int y) {
        uint32_t v;
        // The row step of 16 is 4 texels of 4 bytes and holds only while the pitch has no padding.
        std::memcpy(&v, &bytes[static_cast<size_t>(y) * 16 + static_cast<size_t>(x) * 4], 4);
        return v;
    };
    EXPECT_EQ(texel(1, 2), 0xFF112233u);
    EXPECT_EQ(texel(2, 2), 0xFF445566u);
    // The neighbours to the left and above must still hold the zeros of a new texture.
    EXPECT_EQ(texel(0, 2), 0u);
    EXPECT_EQ(texel(1, 1), 0u);
    // The right edge of 5 passes the texture's width of 4, and the whole load is refused, not
    // clipped.
    RECT outside{3, 3, 5, 4};
    EXPECT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), 0, texels, nullptr, D3DX_SF_A8R8G8B8,
                                        D3DX_DEFAULT, &outside, D3DX_FT_POINT),
              DDERR_INVALIDRECT);
    // The texture was made without mipmaps, so level 0 is the only one and level 1 is an invalid
    // parameter.
    EXPECT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), m_texture.Get(), 1, texels, nullptr, D3DX_SF_A8R8G8B8,
                                        D3DX_DEFAULT, nullptr, D3DX_FT_POINT),
              DDERR_INVALIDPARAMS);
}

TEST_F(D3DXTextureTest, LuminanceAndAlphaFormatsLoad)
{
    for (D3DX_SURFACEFORMAT format : {D3DX_SF_L8, D3DX_SF_A8, D3DX_SF_A8L8, D3DX_SF_A4R4G4B4, D3DX_SF_A1R5G5B5}) {
        DWORD flags = 0, w = 4, h = 4;
        D3DX_SURFACEFORMAT made = format;
        ComPtr<IDirectDrawSurface7> texture;
        ASSERT_EQ(D3DXCreateTexture(m_device.Get(), &flags, &w, &h, &made, nullptr, texture.Put(), nullptr), S_OK);
        // The format must come back as asked. A substitute would make the load below test a
        // conversion and not this format.
        EXPECT_EQ(made, format);
        // The formats here take at most 2 bytes per texel, so 16 texels need 32 bytes and the
        // buffer of 64 is ample.
        std::vector<uint8_t> data(64, 0x7F);
        EXPECT_EQ(D3DXLoadTextureFromMemory(m_device.Get(), texture.Get(), D3DX_DEFAULT, data.data(), nullptr, format,
                                            D3DX_DEFAULT, nullptr, D3DX_FT_LINEAR),
                  S_OK);
    }
}

}  // namespace
