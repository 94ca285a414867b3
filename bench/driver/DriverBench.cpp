// Drawing through the renderer driver beside the same drawing in plain OpenGL on the same context.
// Each case runs both sides in every iteration (bench/support/SideBySide.h), each ending with
// glFinish so that the drawing itself is inside the time. The benchmark's time is the driver's;
// beside it stand the plain side's time per iteration (plain_us) and the ratio plain / driver: 1
// when the driver is as fast as plain OpenGL, more when it is faster. The machine's noise differs
// from run to run: take the best of several (--benchmark_repetitions). Run offscreen:
// SDL_VIDEODRIVER=offscreen build/bench/driver_bench.
//
// The triangles come from client memory (the Direct3D device's DrawPrimitive and
// DrawIndexedPrimitive beside client arrays), from the driver's vertex and index buffers (beside
// OpenGL buffer objects), and through immediate mode (orvBegin to orvEnd beside glBegin to glEnd).
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "bench/support/OffscreenDriver.h"
#include "bench/support/PlainGLScope.h"
#include "bench/support/SideBySide.h"
#include "orvel/Renderer/ORVEL.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

OffscreenDriver* g_pDriver = nullptr;

// Position and an A8R8G8B8 colour: the driver's format 0x42, and what OpenGL reads as 3 floats
// and a BGRA colour.
struct Vertex {
    float x, y, z;
    uint32_t argb;
};
constexpr DWORD kVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Small triangles spread over the target, with colours that change from one to the next.
std::vector<Vertex> MakeTriangles(int a_nCount)
{
    std::vector<Vertex> vertices;
    vertices.reserve(static_cast<size_t>(a_nCount) * 3);
    for (int i = 0; i < a_nCount; ++i) {
        const float x = -0.95f + 1.8f * static_cast<float>(i % 37) / 37.0f;
        const float y = -0.95f + 1.8f * static_cast<float>((i / 37) % 29) / 29.0f;
        const auto c = static_cast<uint32_t>(i * 7) & 0xFF;
        vertices.push_back({x, y, 0.5f, 0xFF000000 | (c << 16) | 0xFF00});
        vertices.push_back({x + 0.04f, y, 0.5f, 0xFF0000FF | (c << 8)});
        vertices.push_back({x, y + 0.05f, 0.5f, 0xFFFF0000 | c});
    }
    return vertices;
}

// Every vertex once, last first.
std::vector<uint16_t> MakeIndices(size_t a_nCount)
{
    std::vector<uint16_t> indices(a_nCount);
    for (size_t i = 0; i < a_nCount; ++i)
        indices[i] = static_cast<uint16_t>(a_nCount - 1 - i);
    return indices;
}

void PlainArrays(const Vertex* a_pBase)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &a_pBase->x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &a_pBase->argb);
}

// The case's driver and plain sides, each ending with glFinish; the plain side's work is kept
// apart from the driver's (and its setting apart is not counted).
template <class Case>
void DriverBesidePlain(benchmark::State& a_State, Case& a_Case)
{
    SideBySide(
        a_State,
        [&a_Case] {
            return TimeOf([&a_Case] {
                a_Case.Driver();
                glFinish();
            });
        },
        [&a_Case] {
            PlainGLScope scope;
            return TimeOf([&a_Case] {
                a_Case.Plain();
                glFinish();
            });
        },
        "plain");
}

// ---- triangles from client memory -----------------------------------------------------------------

class ClientArrays {
public:
    ClientArrays(int a_nTriangles, bool a_bIndexed)
        : m_Vertices(MakeTriangles(a_nTriangles)), m_Indices(MakeIndices(m_Vertices.size())), m_bIndexed(a_bIndexed)
    {}
    void Driver()
    {
        IDirect3DDevice7* d = g_pDriver->Device();
        const auto nCount = static_cast<DWORD>(m_Vertices.size());
        if (m_bIndexed)
            d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, kVertexFormat, m_Vertices.data(), nCount, m_Indices.data(),
                                    nCount, 0);
        else
            d->DrawPrimitive(D3DPT_TRIANGLELIST, kVertexFormat, m_Vertices.data(), nCount, 0);
    }
    void Plain()
    {
        PlainArrays(m_Vertices.data());
        const auto nCount = static_cast<GLsizei>(m_Vertices.size());
        if (m_bIndexed)
            glDrawElements(GL_TRIANGLES, nCount, GL_UNSIGNED_SHORT, m_Indices.data());
        else
            glDrawArrays(GL_TRIANGLES, 0, nCount);
    }

private:
    std::vector<Vertex> m_Vertices;
    std::vector<uint16_t> m_Indices;
    bool m_bIndexed;
};

// ---- triangles from vertex buffers ----------------------------------------------------------------

// The driver's vertex and index buffers beside OpenGL buffer objects holding the same.
class VertexBuffers {
public:
    VertexBuffers(int a_nTriangles, bool a_bIndexed) : m_bIndexed(a_bIndexed)
    {
        const std::vector<Vertex> vertices = MakeTriangles(a_nTriangles);
        const std::vector<uint16_t> indices = MakeIndices(vertices.size());
        m_nCount = static_cast<int>(vertices.size());
        ORVEL* o = g_pDriver->Orvel();
        m_nVertices = o->orvGenVertexBuffer(m_nCount, kVertexFormat);
        m_nIndices = o->orvGenIndexBuffer(m_nCount, GL_UNSIGNED_SHORT);
        std::memcpy(o->orvLockVertexBuffer(m_nVertices, 0, m_nCount), vertices.data(),
                    vertices.size() * sizeof(Vertex));
        o->orvUnlockVertexBuffer(m_nVertices);
        std::memcpy(o->orvLockIndexBuffer(m_nIndices, 0, m_nCount), indices.data(), indices.size() * 2);
        o->orvUnlockIndexBuffer(m_nIndices);

        PlainGLScope scope;
        glGenBuffers(2, m_Buffers);
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
    }
    ~VertexBuffers()
    {
        ORVEL* o = g_pDriver->Orvel();
        o->orvDelVertexBuffer(m_nVertices);
        o->orvDelIndexBuffer(m_nIndices);
        PlainGLScope scope;
        glDeleteBuffers(2, m_Buffers);
    }
    VertexBuffers(const VertexBuffers&) = delete;
    VertexBuffers& operator=(const VertexBuffers&) = delete;

    void Driver()
    {
        ORVEL* o = g_pDriver->Orvel();
        if (m_bIndexed)
            o->orvDrawIndexedVertexBuffer(m_nVertices, GL_TRIANGLES, m_nIndices, 0, m_nCount);
        else
            o->orvDrawVertexBuffer(m_nVertices, 0, 0, m_nCount);
    }
    void Plain()
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_Buffers[0]);
        PlainArrays(nullptr);
        if (m_bIndexed) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Buffers[1]);
            glDrawElements(GL_TRIANGLES, m_nCount, GL_UNSIGNED_SHORT, nullptr);
        } else {
            glDrawArrays(GL_TRIANGLES, 0, m_nCount);
        }
    }

private:
    bool m_bIndexed;
    int m_nCount = 0;
    ORVuint m_nVertices = 0, m_nIndices = 0;
    GLuint m_Buffers[2] = {};
};

// Triangles of one kind, as many a draw as the argument says.
template <class Drawing, bool kIndexed>
void BM_Triangles(benchmark::State& a_State)
{
    Drawing drawing(static_cast<int>(a_State.range(0)), kIndexed);
    DriverBesidePlain(a_State, drawing);
}

// ---- immediate mode -------------------------------------------------------------------------------

class Immediate {
public:
    explicit Immediate(int a_nTriangles) : m_Vertices(MakeTriangles(a_nTriangles)) {}
    void Driver()
    {
        ORVEL* o = g_pDriver->Orvel();
        o->orvBegin(GL_TRIANGLES);
        for (const Vertex& v : m_Vertices) {
            o->orvColor4ub(Red(v), Green(v), Blue(v), 255);
            o->orvVertex3f(v.x, v.y, v.z);
        }
        o->orvEnd();
    }
    void Plain()
    {
        glBegin(GL_TRIANGLES);
        for (const Vertex& v : m_Vertices) {
            glColor4ub(Red(v), Green(v), Blue(v), 255);
            glVertex3f(v.x, v.y, v.z);
        }
        glEnd();
    }

private:
    static uint8_t Red(const Vertex& a_V) { return static_cast<uint8_t>(a_V.argb >> 16); }
    static uint8_t Green(const Vertex& a_V) { return static_cast<uint8_t>(a_V.argb >> 8); }
    static uint8_t Blue(const Vertex& a_V) { return static_cast<uint8_t>(a_V.argb); }

    std::vector<Vertex> m_Vertices;
};

void BM_Immediate(benchmark::State& a_State)
{
    Immediate drawing(static_cast<int>(a_State.range(0)));
    DriverBesidePlain(a_State, drawing);
}

// ---- a frame of state changes ---------------------------------------------------------------------

// Draws of a triangle of a few pixels, each after one change of each kind the game makes often, so
// that the state, not the filling, is what is measured.
class StateChanges {
public:
    static constexpr int kDraws = 200;

    void Driver()
    {
        ORVEL* o = g_pDriver->Orvel();
        for (int i = 0; i < kDraws; ++i) {
            const bool bOdd = (i & 1) != 0;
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
        o->orvDisable(GL_BLEND);
    }
    void Plain()
    {
        for (int i = 0; i < kDraws; ++i) {
            const bool bOdd = (i & 1) != 0;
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
        glDisable(GL_BLEND);
    }
};

void BM_StateChanges(benchmark::State& a_State)
{
    StateChanges frame;
    DriverBesidePlain(a_State, frame);
}

// ---- texture uploads ------------------------------------------------------------------------------

constexpr int kTextureSide = 256;

// One 256 x 256 RGBA upload with its mip chain, made ready by one small draw that samples it.
class TextureUploads {
public:
    TextureUploads() : m_Rgba(static_cast<size_t>(kTextureSide) * kTextureSide * 4)
    {
        for (size_t i = 0; i < m_Rgba.size(); ++i)
            m_Rgba[i] = static_cast<uint8_t>(i * 13 + (i >> 10));
    }
    void Driver()
    {
        ORVEL* o = g_pDriver->Orvel();
        o->orvSelectTextureUnit(0);
        o->orvEnable(GL_TEXTURE_2D);
        ORVuint nName = 0;
        o->orvGenTextures(1, &nName);
        o->orvBindTexture(GL_TEXTURE_2D, nName);
        o->orvBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, kTextureSide, kTextureSide, GL_RGBA, GL_UNSIGNED_BYTE,
                             m_Rgba.data());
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
        o->orvDisable(GL_TEXTURE_2D);
    }
    void Plain()
    {
        glEnable(GL_TEXTURE_2D);
        GLuint nName = 0;
        glGenTextures(1, &nName);
        glBindTexture(GL_TEXTURE_2D, nName);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSide, kTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_Rgba.data());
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

private:
    std::vector<uint8_t> m_Rgba;
};

void BM_TextureUploads(benchmark::State& a_State)
{
    TextureUploads uploads;
    DriverBesidePlain(a_State, uploads);
}

// The rasteriser works on other threads: wall-clock time is what counts.
void TriangleCounts(benchmark::internal::Benchmark* a_pBenchmark)
{
    a_pBenchmark->Arg(30)->Arg(300)->Arg(3000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK_TEMPLATE2(BM_Triangles, ClientArrays, false)->Name("BM_ClientMemory")->Apply(TriangleCounts);
BENCHMARK_TEMPLATE2(BM_Triangles, ClientArrays, true)->Name("BM_ClientMemoryIndexed")->Apply(TriangleCounts);
BENCHMARK_TEMPLATE2(BM_Triangles, VertexBuffers, false)->Name("BM_VertexBuffer")->Apply(TriangleCounts);
BENCHMARK_TEMPLATE2(BM_Triangles, VertexBuffers, true)->Name("BM_VertexBufferIndexed")->Apply(TriangleCounts);
// Immediate mode gathers at most 16384 vertices a primitive.
BENCHMARK(BM_Immediate)->Arg(30)->Arg(300)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateChanges)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureUploads)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    try {
        OffscreenDriver driver(kWidth, kHeight);
        g_pDriver = &driver;
        ORVEL* o = driver.Orvel();
        // Identity matrices and the whole target: the triangles' coordinates are clip coordinates.
        // Untextured, unlit, without culling or depth test, as the plain side draws.
        o->orvMatrixMode(GL_PROJECTION);
        o->orvLoadIdentity();
        o->orvMatrixMode(GL_MODELVIEW);
        o->orvLoadIdentity();
        o->orvDisable(GL_CULL_FACE);
        o->orvDisable(GL_DEPTH_TEST);
        o->orvDisable(GL_LIGHTING);
        o->orvDisable(GL_TEXTURE_2D);
        o->orvClear(GL_COLOR_BUFFER_BIT);
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
