// Creation steps of the renderer object that only fail when the Direct3D layer runs out: the
// layer's makers of matrix stacks and vertex buffers are taken over here, in the test program, so
// that one call can be made to fail while every other call goes to the layer.
#include <dlfcn.h>

#include <string>

#include "tests/support/DriverTestSupport.h"
#include "platform/d3d7/Direct3D/VertexBuffer.h"
#include "platform/d3d7/d3dx7.h"
#include "platform/pivrel/Exception.h"

namespace {

// Which call of each maker fails (1 for the first); 0 lets every call through.
int g_nFailStackCall = 0;
int g_nFailBufferCall = 0;

template <class Proc>
Proc NextDefinition(const char* a_szMangledName)
{
    return reinterpret_cast<Proc>(dlsym(RTLD_NEXT, a_szMangledName));
}

bool FailsNow(int& a_nFailCall)
{
    return a_nFailCall > 0 && --a_nFailCall == 0;
}

}  // namespace

HRESULT D3DXCreateMatrixStack(DWORD a_dwFlags, ID3DXMatrixStack** a_ppStack)
{
    if (FailsNow(g_nFailStackCall))
        return E_OUTOFMEMORY;
    using Proc = HRESULT (*)(DWORD, ID3DXMatrixStack**);
    static const Proc pNext = NextDefinition<Proc>("_Z21D3DXCreateMatrixStackjPP16ID3DXMatrixStack");
    return pNext(a_dwFlags, a_ppStack);
}

HRESULT d3d7::VertexBuffer::Create(const D3DVERTEXBUFFERDESC& a_Desc, IDirect3DVertexBuffer7** a_ppOut)
{
    if (FailsNow(g_nFailBufferCall))
        return E_OUTOFMEMORY;
    using Proc = HRESULT (*)(const D3DVERTEXBUFFERDESC&, IDirect3DVertexBuffer7**);
    static const Proc pNext =
        NextDefinition<Proc>("_ZN4d3d712VertexBuffer6CreateERK19D3DVERTEXBUFFERDESCPP22IDirect3DVertexBuffer7");
    return pNext(a_Desc, a_ppOut);
}

namespace {

std::string CreateError(const ORVCreateInfo& a_Info)
{
    try {
        std::unique_ptr<ORVEL> pOrvel(CreateOrvel(&a_Info));
        return "an object was made";
    } catch (const Exception& e) {
        return e.GetText();
    }
}

struct FailedMaker {
    int* pnFailCall;
    int nCall;
    const char* szError;
};

// Each of the two vertex buffers and three matrix stacks fails creation with its step, and what was
// made is undone (the sanitised build's leak checker watches the rest).
TEST_F(D3DOrvelTest, MissingVertexBufferOrMatrixStackFailsCreationWithItsStep)
{
    const FailedMaker cases[] = {
        {&g_nFailBufferCall, 1, "E_OUTOFMEMORY - CreateVertexBuffer"},
        {&g_nFailBufferCall, 2, "E_OUTOFMEMORY - CreateVertexBuffer"},
        {&g_nFailStackCall, 1, "E_OUTOFMEMORY - CreateMatrixStacks"},
        {&g_nFailStackCall, 3, "E_OUTOFMEMORY - CreateMatrixStacks"},
    };
    const ORVCreateInfo info = Request(m_hWnd, 0, 16);
    for (const FailedMaker& c : cases) {
        *c.pnFailCall = c.nCall;
        EXPECT_EQ(CreateError(info), c.szError) << c.nCall;
        EXPECT_EQ(*c.pnFailCall, 0) << "the maker was not reached: " << c.nCall;
        *c.pnFailCall = 0;
    }
    m_pOrvel.reset(CreateOrvel(&info));
    EXPECT_EQ(m_pOrvel->UpdateFrame(), 1);
}

}  // namespace
