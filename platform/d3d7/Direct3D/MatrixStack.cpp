// The D3DX matrix stack.
#include <vector>

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/GL/Matrix.h"
#include "platform/d3d7/d3dx7.h"

namespace d3d7 {

namespace {

// The vector holds at least one matrix from construction on, which is why the methods may use
// back() without a test.
class MatrixStack final : public ComObject<ID3DXMatrixStack> {
public:
    MatrixStack() : m_stack{Identity()} {}

    HRESULT Push() override
    {
        m_stack.push_back(m_stack.back());
        return S_OK;
    }
    HRESULT Pop() override
    {
        // The last matrix is never removed.
        if (m_stack.size() <= 1)
            return D3DXERR_STACKEMPTY;
        m_stack.pop_back();
        return S_OK;
    }
    HRESULT LoadIdentity() override
    {
        m_stack.back() = Identity();
        return S_OK;
    }
    HRESULT LoadMatrix(const D3DMATRIX* matrix) override
    {
        if (!matrix)
            return D3DXERR_NULLPOINTER;
        m_stack.back() = *matrix;
        return S_OK;
    }
    HRESULT MultMatrixLocal(const D3DMATRIX* matrix) override
    {
        if (!matrix)
            return D3DXERR_NULLPOINTER;
        // The new matrix goes on the left and so acts before those already there: with a move by
        // 10 on top, a local scale of 2 takes x = 1 to 12.
        m_stack.back() = Multiply(*matrix, m_stack.back());
        return S_OK;
    }
    // Points into the vector, so a later Push() or Pop() may leave it dangling.
    D3DMATRIX* GetTop() override { return &m_stack.back(); }

private:
    ~MatrixStack() override = default;
    std::vector<D3DMATRIX> m_stack;
};

}  // namespace

}  // namespace d3d7

HRESULT D3DXCreateMatrixStack(DWORD, ID3DXMatrixStack** out)
{
    if (!out)
        return D3DXERR_NULLPOINTER;
    *out = new d3d7::MatrixStack;
    return S_OK;
}
