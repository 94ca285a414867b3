// A renderer object for pixel tests that hands every call the render queue makes for a lit buffer
// draw on to a real renderer object, except the buffer draw itself: the Direct3D driver has no
// vertex or index buffers yet, so the bridge draws the indexed vertices it was given in immediate
// mode on that renderer. Texture units are not used.
#pragma once

#include <cstdint>
#include <vector>

#include "orvel/ORVEL.h"

class BufferBridge : public ORVEL {
public:
    // Position and normal: the layout of ORVFVF_XYZ | ORVFVF_NORMAL.
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
    };

    BufferBridge(ORVEL* a_pTarget, std::vector<Vertex> a_Vertices, std::vector<uint16_t> a_Indices);

    void orvGetFloatv(ORVenum pname, ORVfloat* params) override;
    void orvEnable(ORVenum cap) override;
    void orvDisable(ORVenum cap) override;
    void orvLightf(ORVenum light, ORVenum pname, ORVfloat param) override;
    void orvLightfv(ORVenum light, ORVenum pname, const ORVfloat* params) override;
    void orvMaterialfv(ORVenum face, ORVenum pname, const ORVfloat* params) override;
    void orvColor4fv(const ORVfloat* v) override;
    void orvBlendFunc(ORVenum sfactor, ORVenum dfactor) override;
    void orvDepthMask(ORVboolean flag) override;
    void orvPushMatrixC() override;
    void orvPopMatrixC() override;
    void orvMultMatrixf(const ORVfloat* m) override;
    void orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum mode, ORVuint indexBuffer, ORVuint first,
                                    ORVint indexCount) override;

    int DrawCount() const { return m_nDraws; }

private:
    ORVEL* m_pTarget;
    std::vector<Vertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    int m_nDraws = 0;
};
