/*
 * Vertex buffers are plain byte arrays in a map keyed by handle. Generating one sizes it from the
 * vertex format, locking returns a pointer straight into it, and deleting it ends the life of that
 * pointer.
 */
#include "tools/datagen/lib/Base/BufferOrvel.h"

namespace datagen {

namespace {

// Bytes of one vertex of a flexible vertex format: position, normal, colour, texture pairs.
size_t VertexStride(ORVuint a_nFormat)
{
    // Position, normal and one texture pair give 12 + 12 + 8 = 32 bytes.
    size_t nStride = 0;
    if (a_nFormat & ORVFVF_XYZ)
        nStride += 12;
    if (a_nFormat & ORVFVF_NORMAL)
        nStride += 12;
    if (a_nFormat & ORVFVF_DIFFUSE)
        nStride += 4;
    nStride += 8 * ((a_nFormat & ORVFVF_TEXCOUNT_MASK) >> ORVFVF_TEXCOUNT_SHIFT);
    return nStride;
}

}  // namespace

ORVuint BufferOrvel::orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat)
{
    const size_t nStride = VertexStride(vertexFormat);
    // Handles count up from 1, so 0 can stand for failure.
    if (vertexCount < 0 || nStride == 0)
        return 0;
    const ORVuint nHandle = m_nNext++;
    m_Buffers[nHandle] = Buffer{std::vector<std::uint8_t>(nStride * static_cast<size_t>(vertexCount)), nStride};
    return nHandle;
}

void BufferOrvel::orvDelVertexBuffer(ORVuint buffer)
{
    m_Buffers.erase(buffer);
}

void* BufferOrvel::orvLockVertexBuffer(ORVuint buffer, ORVuint first, ORVint count)
{
    const auto it = m_Buffers.find(buffer);
    if (it == m_Buffers.end() || count < 0)
        return nullptr;
    // The range may end exactly at the buffer's end; one vertex further gives null.
    const size_t nEnd = (static_cast<size_t>(first) + static_cast<size_t>(count)) * it->second.nStride;
    if (nEnd > it->second.bytes.size())
        return nullptr;
    return it->second.bytes.data() + static_cast<size_t>(first) * it->second.nStride;
}

// Writes went directly into the storage, so there is nothing to copy back.
void BufferOrvel::orvUnlockVertexBuffer(ORVuint) {}

}  // namespace datagen
