/*
 * Passes renderer calls on to m_pTarget and turns an indexed buffer draw into a begin/end pair on
 * the same target, so the state set by the forwarded calls applies to that draw. The target is
 * kept as a plain pointer and must outlive the bridge.
 */
#include "BufferBridge.h"

#include <utility>

BufferBridge::BufferBridge(ORVEL* a_pTarget, std::vector<Vertex> a_Vertices, std::vector<uint16_t> a_Indices)
    : m_pTarget(a_pTarget), m_Vertices(std::move(a_Vertices)), m_Indices(std::move(a_Indices))
{}

void BufferBridge::orvGetFloatv(ORVenum pname, ORVfloat* params)
{
    m_pTarget->orvGetFloatv(pname, params);
}
void BufferBridge::orvEnable(ORVenum cap)
{
    m_pTarget->orvEnable(cap);
}
void BufferBridge::orvDisable(ORVenum cap)
{
    m_pTarget->orvDisable(cap);
}
void BufferBridge::orvLightf(ORVenum light, ORVenum pname, ORVfloat param)
{
    m_pTarget->orvLightf(light, pname, param);
}
void BufferBridge::orvLightfv(ORVenum light, ORVenum pname, const ORVfloat* params)
{
    m_pTarget->orvLightfv(light, pname, params);
}
void BufferBridge::orvMaterialfv(ORVenum face, ORVenum pname, const ORVfloat* params)
{
    m_pTarget->orvMaterialfv(face, pname, params);
}
void BufferBridge::orvColor4fv(const ORVfloat* v)
{
    m_pTarget->orvColor4fv(v);
}
void BufferBridge::orvBlendFunc(ORVenum sfactor, ORVenum dfactor)
{
    m_pTarget->orvBlendFunc(sfactor, dfactor);
}
void BufferBridge::orvDepthMask(ORVboolean flag)
{
    m_pTarget->orvDepthMask(flag);
}
void BufferBridge::orvPushMatrixC()
{
    m_pTarget->orvPushMatrixC();
}
void BufferBridge::orvPopMatrixC()
{
    m_pTarget->orvPopMatrixC();
}
void BufferBridge::orvMultMatrixf(const ORVfloat* m)
{
    m_pTarget->orvMultMatrixf(m);
}

// Both buffer names are ignored, since the arrays from the constructor stand in for them. With
// first 3 and indexCount 6, indices 3 to 8 are sent.
void BufferBridge::orvDrawIndexedVertexBuffer(ORVuint, ORVenum mode, ORVuint, ORVuint first, ORVint indexCount)
{
    m_pTarget->orvBegin(mode);
    for (ORVuint k = first; k < first + static_cast<ORVuint>(indexCount) && k < m_Indices.size(); ++k) {
        // at() throws on an index beyond the vertices instead of reading past the array.
        const Vertex& v = m_Vertices.at(m_Indices[k]);
        // The normal goes first because a vertex takes the normal that is current when it is
        // issued.
        m_pTarget->orvNormal3f(v.nx, v.ny, v.nz);
        m_pTarget->orvVertex3f(v.x, v.y, v.z);
    }
    m_pTarget->orvEnd();
    ++m_nDraws;
}
