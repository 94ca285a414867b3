// The driver's vertex and index buffers: made, locked and freed by handle, drawn as triangle lists.
// Locks hand out the buffer's own memory, so what a lock wrote is there at the next one.
#include <cstdint>
#include <cstring>

#include "OrvD3DDrv/D3DDrvError.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

namespace {

template <class Record>
int FreeSlot(const std::unique_ptr<Record> (&a_Table)[D3DDRV_MAX_BUFFERS])
{
    for (int i = 0; i < D3DDRV_MAX_BUFFERS; ++i)
        if (!a_Table[i])
            return i;
    return -1;
}

template <class Record>
Record* RecordOf(std::unique_ptr<Record> (&a_Table)[D3DDRV_MAX_BUFFERS], ORVuint a_nHandle)
{
    return a_nHandle >= 1 && a_nHandle <= D3DDRV_MAX_BUFFERS ? a_Table[a_nHandle - 1].get() : nullptr;
}

// Zeroed memory of the base library's allocator; sizes are kept below 2 GB by the callers.
template <class T>
std::unique_ptr<T, D3DDrvFree> Allocate(int32_t a_nBytes)
{
    if (a_nBytes == 0)
        return nullptr;
    void* pData = Cmalloc(static_cast<size_t>(a_nBytes));
    ASSERT(pData != nullptr);
    std::memset(pData, 0, static_cast<size_t>(a_nBytes));
    return std::unique_ptr<T, D3DDrvFree>(static_cast<T*>(pData));
}

// Whether [first, first + count) lies inside a buffer of a_nSize elements; a count of 0 or less
// asks only for the first element.
bool InRange(ORVuint a_nFirst, ORVint a_nCount, int32_t a_nSize)
{
    const int64_t nEnd = static_cast<int64_t>(a_nFirst) + (a_nCount > 0 ? a_nCount : 1);
    return nEnd <= a_nSize;
}

}  // namespace

D3DVertexBuffer* D3DOrvel::VertexBufferOf(ORVuint a_nHandle)
{
    return RecordOf(m_pVertexBuffers, a_nHandle);
}

D3DIndexBuffer* D3DOrvel::IndexBufferOf(ORVuint a_nHandle)
{
    return RecordOf(m_pIndexBuffers, a_nHandle);
}

ORVuint D3DOrvel::orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat)
{
    const int nSlot = FreeSlot(m_pVertexBuffers);
    if (nSlot < 0) {
        SetLastOrvelError(E_FAIL, "Out of Vertex Buffer Count");
        return 0;
    }
    auto pBuffer = std::make_unique<D3DVertexBuffer>();
    if (!LayoutOfVertexFormat(vertexFormat, &pBuffer->Layout)) {
        SetLastOrvelError(E_INVALIDARG, "Illegal vertex format");
        return 0;
    }
    if (vertexCount < 0 || vertexCount > INT32_MAX / pBuffer->Layout.nStride) {
        SetLastOrvelError(E_INVALIDARG, "Illegal vertex count");
        return 0;
    }
    pBuffer->dwFormat = vertexFormat;
    pBuffer->nCount = vertexCount;
    pBuffer->pData = Allocate<uint8_t>(vertexCount * pBuffer->Layout.nStride);
    m_pVertexBuffers[nSlot] = std::move(pBuffer);
    return static_cast<ORVuint>(nSlot + 1);
}

void D3DOrvel::orvDelVertexBuffer(ORVuint buffer)
{
    if (VertexBufferOf(buffer) == nullptr)
        return;
    m_pVertexBuffers[buffer - 1].reset();
    if (buffer == m_nStridedBuffer)
        m_nStridedBuffer = 0;
}

void* D3DOrvel::orvLockVertexBuffer(ORVuint buffer, ORVuint first, ORVint count)
{
    const D3DVertexBuffer* pBuffer = VertexBufferOf(buffer);
    if (pBuffer == nullptr || !InRange(first, count, pBuffer->nCount))
        return nullptr;
    return pBuffer->pData.get() + static_cast<size_t>(first) * static_cast<size_t>(pBuffer->Layout.nStride);
}

void D3DOrvel::orvUnlockVertexBuffer(ORVuint) {}

ORVuint D3DOrvel::orvGenIndexBuffer(ORVint indexCount, ORVenum type)
{
    const int nSlot = FreeSlot(m_pIndexBuffers);
    if (nSlot < 0) {
        SetLastOrvelError(E_FAIL, "Out of Index Buffer Count");
        return 0;
    }
    if (type != GL_UNSIGNED_SHORT) {
        SetLastOrvelError(E_FAIL, "Illegal index type");
        return 0;
    }
    if (indexCount < 0 || indexCount > INT32_MAX / 2) {
        SetLastOrvelError(E_INVALIDARG, "Illegal index count");
        return 0;
    }
    auto pBuffer = std::make_unique<D3DIndexBuffer>();
    pBuffer->nType = type;
    pBuffer->nCount = indexCount;
    pBuffer->pData = Allocate<uint16_t>(indexCount * pBuffer->nElementSize);
    m_pIndexBuffers[nSlot] = std::move(pBuffer);
    return static_cast<ORVuint>(nSlot + 1);
}

void D3DOrvel::orvDelIndexBuffer(ORVuint buffer)
{
    if (IndexBufferOf(buffer) != nullptr)
        m_pIndexBuffers[buffer - 1].reset();
}

void* D3DOrvel::orvLockIndexBuffer(ORVuint buffer, ORVuint first, ORVint count)
{
    const D3DIndexBuffer* pBuffer = IndexBufferOf(buffer);
    if (pBuffer == nullptr || !InRange(first, count, pBuffer->nCount))
        return nullptr;
    return pBuffer->pData.get() + first;
}

void D3DOrvel::orvUnlockIndexBuffer(ORVuint) {}

// Texture sets beyond the first are given only when the device draws them all in one pass.
void D3DOrvel::orvDrawVertexBuffer(ORVuint buffer, ORVuint, ORVuint, ORVint vertexCount)
{
    const D3DVertexBuffer* pBuffer = VertexBufferOf(buffer);
    if (pBuffer == nullptr || vertexCount <= 0 || vertexCount > pBuffer->nCount)
        return;
    if (buffer != m_nStridedBuffer) {
        const int32_t nSets = pBuffer->Layout.nTexSets;
        const bool bAllSets = MultiTexturing() && m_nMaxSimultaneousTextures >= nSets;
        m_Strided = pBuffer->Streams(bAllSets ? nSets : 1);
        m_nStridedBuffer = buffer;
    }
    OpenScene();
    m_pDevice->DrawPrimitiveStrided(D3DPT_TRIANGLELIST, pBuffer->dwFormat, &m_Strided, static_cast<DWORD>(vertexCount),
                                    0);
}

// The vertices go to the device as streams of the buffer's own layout, so that the device reads
// them as they were laid out whatever other flags the format carries; an index beyond the
// vertices makes the device refuse the draw.
void D3DOrvel::orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum, ORVuint indexBuffer, ORVuint first,
                                          ORVint indexCount)
{
    const D3DVertexBuffer* pVertices = VertexBufferOf(vertexBuffer);
    if (pVertices == nullptr || pVertices->nCount == 0 || indexCount <= 0)
        return;
    auto* pIndices = static_cast<WORD*>(orvLockIndexBuffer(indexBuffer, first, indexCount));
    if (pIndices == nullptr)
        return;
    OpenScene();
    D3DDRAWPRIMITIVESTRIDEDDATA streams = pVertices->Streams(pVertices->Layout.nTexSets);
    m_pDevice->DrawIndexedPrimitiveStrided(D3DPT_TRIANGLELIST, pVertices->dwFormat, &streams,
                                           static_cast<DWORD>(pVertices->nCount), pIndices,
                                           static_cast<DWORD>(indexCount), 0);
    orvUnlockIndexBuffer(indexBuffer);
}
