// Immediate-mode triangles, state changes, indexed vertex-buffer triangles and mip-mapped texture
// uploads per second through the renderer driver (the renderer object over the Direct3D layer),
// and in the same run the same work done with plain OpenGL calls on the same context, so that the
// ratio shows what the two layers cost. Each
// iteration ends with glFinish so that the drawing itself is part of the time on both sides. Run
// offscreen: SDL_VIDEODRIVER=offscreen build/bench/driver_bench.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "bench/support/OffscreenDriver.h"
#include "orvel/Renderer/ORVEL.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

struct Vertex {
    float x, y, z;
    unsigned char r, g, b, a;
};

// Small triangles spread over the target, with colours that change from one to the next.
std::vector<Vertex> MakeTriangles(int a_nCount)
{
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>(a_nCount) * 3);
    for (int i = 0; i < a_nCount; ++i) {
        const float x = -0.95f + 1.8f * static_cast<float>(i % 37) / 37.0f;
        const float y = -0.95f + 1.8f * static_cast<float>((i / 37) % 29) / 29.0f;
        const auto c = static_cast<unsigned char>(i * 7);
        vertices.push_back({x, y, 0.5f, c, 255, 0, 255});
        vertices.push_back({x + 0.04f, y, 0.5f, 0, c, 255, 255});
        vertices.push_back({x, y + 0.05f, 0.5f, 255, 0, c, 255});
    }
    return vertices;
}

ORVEL* g_pOrvel = nullptr;

void DriverTriangles(benchmark::State& a_State)
{
    const std::vector<Vertex> vertices = MakeTriangles(static_cast<int>(a_State.range(0)));
    ORVEL* o = g_pOrvel;
    for (auto _ : a_State) {
        o->orvBegin(GL_TRIANGLES);
        for (const Vertex& v : vertices) {
            o->orvColor4ub(v.r, v.g, v.b, v.a);
            o->orvVertex3f(v.x, v.y, v.z);
        }
        o->orvEnd();
        glFinish();
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}

// The state the driver leaves for untextured, unlit drawing, set once.
void PlainState()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void PlainTriangles(benchmark::State& a_State)
{
    const std::vector<Vertex> vertices = MakeTriangles(static_cast<int>(a_State.range(0)));
    PlainState();
    for (auto _ : a_State) {
        glBegin(GL_TRIANGLES);
        for (const Vertex& v : vertices) {
            glColor4ub(v.r, v.g, v.b, v.a);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
        glFinish();
    }
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}

// One state change of each kind the game makes often, then a triangle of a few pixels that
// depends on them (so that the state, not the filling, is what is measured).
void DriverStateChanges(benchmark::State& a_State)
{
    ORVEL* o = g_pOrvel;
    int n = 0;
    for (auto _ : a_State) {
        const bool bOdd = (++n & 1) != 0;
        if (bOdd)
            o->orvEnable(GL_BLEND);
        else
            o->orvDisable(GL_BLEND);
        o->orvBlendFunc(GL_SRC_ALPHA, bOdd ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        o->orvDepthFunc(bOdd ? GL_LESS : GL_LEQUAL);
        o->orvColor4f(1.0f, bOdd ? 0.5f : 0.25f, 0.0f, 0.5f);
        o->orvBegin(GL_TRIANGLES);
        o->orvVertex3f(-0.01f, -0.01f, 0.5f);
        o->orvVertex3f(0.01f, -0.01f, 0.5f);
        o->orvVertex3f(0.0f, 0.01f, 0.5f);
        o->orvEnd();
    }
    glFinish();
    a_State.SetItemsProcessed(a_State.iterations());
}

void PlainStateChanges(benchmark::State& a_State)
{
    PlainState();
    int n = 0;
    for (auto _ : a_State) {
        const bool bOdd = (++n & 1) != 0;
        if (bOdd)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, bOdd ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(bOdd ? GL_LESS : GL_LEQUAL);
        glColor4f(1.0f, bOdd ? 0.5f : 0.25f, 0.0f, 0.5f);
        glBegin(GL_TRIANGLES);
        glVertex3f(-0.01f, -0.01f, 0.5f);
        glVertex3f(0.01f, -0.01f, 0.5f);
        glVertex3f(0.0f, 0.01f, 0.5f);
        glEnd();
    }
    glFinish();
    a_State.SetItemsProcessed(a_State.iterations());
}

// Indexed triangles from one vertex buffer and one index buffer of the driver.
void DriverIndexedTriangles(benchmark::State& a_State)
{
    const std::vector<Vertex> vertices = MakeTriangles(static_cast<int>(a_State.range(0)));
    ORVEL* o = g_pOrvel;
    const auto nCount = static_cast<ORVint>(vertices.size());
    const ORVuint nVertices = o->orvGenVertexBuffer(nCount, 0x42);  // position, colour
    const ORVuint nIndices = o->orvGenIndexBuffer(nCount, GL_UNSIGNED_SHORT);
    std::memcpy(o->orvLockVertexBuffer(nVertices, 0, nCount), vertices.data(), vertices.size() * sizeof(Vertex));
    auto* pIndices = static_cast<uint16_t*>(o->orvLockIndexBuffer(nIndices, 0, nCount));
    for (ORVint i = 0; i < nCount; ++i)
        pIndices[i] = static_cast<uint16_t>(nCount - 1 - i);
    for (auto _ : a_State) {
        o->orvDrawIndexedVertexBuffer(nVertices, GL_TRIANGLES, nIndices, 0, nCount);
        glFinish();
    }
    o->orvDelVertexBuffer(nVertices);
    o->orvDelIndexBuffer(nIndices);
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}

void PlainIndexedTriangles(benchmark::State& a_State)
{
    const std::vector<Vertex> vertices = MakeTriangles(static_cast<int>(a_State.range(0)));
    std::vector<uint16_t> indices(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint16_t>(indices.size() - 1 - i);
    PlainState();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].r);
    for (auto _ : a_State) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, indices.data());
        glFinish();
    }
    glDisableClientState(GL_COLOR_ARRAY);
    a_State.SetItemsProcessed(a_State.iterations() * a_State.range(0));
}

constexpr int kTextureSide = 256;

std::vector<uint8_t> MakePicture()
{
    std::vector<uint8_t> rgba(static_cast<size_t>(kTextureSide) * kTextureSide * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 13 + (i >> 10));
    return rgba;
}

// One 256 x 256 RGBA upload with its mip chain, made ready by one small draw that samples it.
void DriverTextureUploads(benchmark::State& a_State)
{
    const std::vector<uint8_t> rgba = MakePicture();
    ORVEL* o = g_pOrvel;
    o->orvSelectTextureUnit(0);
    o->orvEnable(GL_TEXTURE_2D);
    for (auto _ : a_State) {
        ORVuint nName = 0;
        o->orvGenTextures(1, &nName);
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        o->orvBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, kTextureSide, kTextureSide, GL_RGBA, GL_UNSIGNED_BYTE,
                             rgba.data());
        o->orvTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        o->orvBegin(GL_TRIANGLES);
        o->orvTexCoord2f(0, 0);
        o->orvVertex3f(-0.01f, -0.01f, 0.5f);
        o->orvTexCoord2f(1, 0);
        o->orvVertex3f(0.01f, -0.01f, 0.5f);
        o->orvTexCoord2f(0, 1);
        o->orvVertex3f(0.0f, 0.01f, 0.5f);
        o->orvEnd();
        glFinish();
        o->orvDeleteTextures(1, &nName);
    }
    o->orvDisable(GL_TEXTURE_2D);
    a_State.SetItemsProcessed(a_State.iterations());
}

void PlainTextureUploads(benchmark::State& a_State)
{
    const std::vector<uint8_t> rgba = MakePicture();
    PlainState();
    glEnable(GL_TEXTURE_2D);
    for (auto _ : a_State) {
        GLuint nName = 0;
        glGenTextures(1, &nName);
        glBindTexture(GL_TEXTURE_2D, nName);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBegin(GL_TRIANGLES);
        glTexCoord2f(0, 0);
        glVertex3f(-0.01f, -0.01f, 0.5f);
        glTexCoord2f(1, 0);
        glVertex3f(0.01f, -0.01f, 0.5f);
        glTexCoord2f(0, 1);
        glVertex3f(0.0f, 0.01f, 0.5f);
        glEnd();
        glFinish();
        glDeleteTextures(1, &nName);
    }
    glDisable(GL_TEXTURE_2D);
    a_State.SetItemsProcessed(a_State.iterations());
}

// The rasteriser works on other threads: wall-clock time is what counts.
BENCHMARK(DriverTriangles)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainTriangles)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DriverStateChanges)->UseRealTime();
BENCHMARK(PlainStateChanges)->UseRealTime();
BENCHMARK(DriverIndexedTriangles)->Arg(300)->Arg(3000)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainIndexedTriangles)->Arg(300)->Arg(3000)->Arg(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(DriverTextureUploads)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainTextureUploads)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    try {
        OffscreenDriver driver(kWidth, kHeight);
        g_pOrvel = driver.Orvel();
        // Identity matrices and the whole target: the triangles' coordinates are clip coordinates.
        g_pOrvel->orvMatrixMode(GL_PROJECTION);
        g_pOrvel->orvLoadIdentity();
        g_pOrvel->orvMatrixMode(GL_MODELVIEW);
        g_pOrvel->orvLoadIdentity();
        g_pOrvel->orvDisable(GL_CULL_FACE);
        g_pOrvel->orvDisable(GL_TEXTURE_2D);  // untextured, as the plain side draws
        g_pOrvel->orvClear(GL_COLOR_BUFFER_BIT);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
