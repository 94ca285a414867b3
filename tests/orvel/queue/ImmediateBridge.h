// The renderer calls the render queue makes for untextured raw draws with vertex colours, drawn on
// the Direct3D device of a renderer object of the Direct3D driver. The driver's renderer object
// does not draw immediate mode yet; the bridge keeps the queue's pixel test on the real device,
// its surfaces and its read-back. Calls outside that set do nothing.
#pragma once

#include <vector>

#include "orvel/ORVEL.h"
#include "platform/d3d7/d3d7.h"

class ImmediateBridge : public ORVEL {
public:
    // a_pProjection: 16 floats in the renderer's order, mapping eye space to Direct3D's clip space.
    ImmediateBridge(IDirect3DDevice7* a_pDevice, const float* a_pProjection);

    void orvGetFloatv(ORVenum pname, ORVfloat* params) override;
    void orvPushMatrixC() override;
    void orvPopMatrixC() override;
    void orvMultMatrixf(const ORVfloat* m) override;
    void orvEnable(ORVenum cap) override;
    void orvDisable(ORVenum cap) override;
    void orvSelectTextureUnit(ORVuint unit) override;
    void orvBlendFunc(ORVenum sfactor, ORVenum dfactor) override;
    void orvDepthMask(ORVboolean flag) override;
    void orvBegin(ORVenum mode) override;
    void orvColor4ub(ORVubyte red, ORVubyte green, ORVubyte blue, ORVubyte alpha) override;
    void orvColor4ubv(const ORVubyte* v) override;
    void orvVertex3fv(const ORVfloat* v) override;
    void orvEnd() override;

    int DrawCount() const { return m_nDraws; }

private:
    struct Vertex {
        float x, y, z;
        DWORD diffuse;
    };

    void SetCap(ORVenum a_nCap, bool a_bOn);

    IDirect3DDevice7* m_pDevice;
    std::vector<D3DMATRIX> m_ModelView;
    ORVuint m_nUnit = 0;
    ORVenum m_nMode = 0;
    DWORD m_dwColor = 0xFFFFFFFF;
    std::vector<Vertex> m_Vertices;
    int m_nDraws = 0;
};
