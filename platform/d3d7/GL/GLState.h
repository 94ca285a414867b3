// What the layer last gave one OpenGL context (internal), so that a draw sends only what changed:
// every setter compares with the value the context holds and calls OpenGL only when it differs or
// is not known. The display object keeps one per context. Whoever changes a part of the context
// without going through here forgets that part (Forget and its narrower kin); a context that was
// not current, or a reset of the display, forgets it all.
#pragma once

#include <array>
#include <cstring>
#include <type_traits>

#include "platform/d3d7/GL/GLApi.h"

namespace d3d7 {

// A value as last sent, or nothing known. Values are compared byte for byte: types without padding.
template <class T>
class SentValue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // True when a_value must be sent (it differs, or nothing is known); it is then the value held.
    bool Change(const T& a_value)
    {
        if (m_bKnown && std::memcmp(&m_value, &a_value, sizeof(T)) == 0)
            return false;
        m_value = a_value;
        m_bKnown = true;
        return true;
    }
    bool Is(const T& a_value) const { return m_bKnown && std::memcmp(&m_value, &a_value, sizeof(T)) == 0; }
    void Forget() { m_bKnown = false; }

private:
    T m_value{};
    bool m_bKnown = false;
};

using GLMatrix = std::array<float, 16>;

// One OpenGL light as the layer sets it. The position and spot direction are taken through the
// model-view matrix current when they are given.
struct GLLight {
    float ambient[4], diffuse[4], specular[4];
    float position[4];
    float attenuation[3];  // constant, linear, quadratic
    float spotDirection[3];
    float spotCutoff, spotExponent;
};

struct GLMaterial {
    float ambient[4], diffuse[4], specular[4], emission[4];
    float shininess;
};

// One texture environment combiner: the colour or the alpha part of a unit.
struct GLCombiner {
    GLint function, source0, operand0, source1, operand1;
    float scale;
};

struct GLAlphaTest {
    GLenum function;
    float reference;
};

struct GLFog {
    GLint mode;
    float start, end, density;
    float color[4];
};

// A client array: vertices, normals, colours, secondary colours and the coordinates of each unit.
enum class GLArray { Vertex, Normal, Color, SecondaryColor, TexCoord0 };

class GLState {
public:
    static constexpr int kUnits = 8;
    static constexpr int kLights = 8;  // every OpenGL has at least eight
    static constexpr size_t kCaps = 10 + kLights;

    void Forget();
    // Texture name deleted: the units that held it now hold none.
    void ForgetTexture(GLuint a_name);
    // Something bound textures on the active unit, which is not known.
    void ForgetTextureBindings();
    // Framebuffer deleted: its binding is gone.
    void ForgetFramebuffer(GLuint a_framebuffer);

    // Capabilities: depth, alpha and scissor tests, blending, culling, lighting, lights 0 to 7,
    // colour material, fog, dither and colour sum. Others go straight to OpenGL.
    void Enable(GLenum a_cap, bool a_bOn);
    // GL_TEXTURE_1D, GL_TEXTURE_2D and GL_TEXTURE_GEN_S, _T, _R of a unit.
    void EnableOnUnit(int a_unit, GLenum a_cap, bool a_bOn);
    // All five off.
    void DisableUnit(int a_unit);

    void BindFramebuffer(GLuint a_framebuffer);
    void ActiveTexture(int a_unit);
    void BindTexture(int a_unit, GLuint a_name);
    void TexEnvCombine(int a_unit, const GLCombiner& a_color, const GLCombiner& a_alpha, const float a_factor[4]);
    // Coordinate generation of S, T or R on a unit: a mode, or 0 for none.
    void TexGen(int a_unit, GLenum a_coord, GLint a_mode);
    // The identity eye planes of S, T and R, given under an identity model-view.
    void IdentityEyePlanes(int a_unit);

    void LoadMatrix(GLenum a_mode, const GLMatrix& a_matrix);  // GL_MODELVIEW or GL_PROJECTION
    void LoadTextureMatrix(int a_unit, const GLMatrix& a_matrix);
    void Viewport(GLint a_x, GLint a_y, GLsizei a_width, GLsizei a_height);
    void DepthRange(double a_near, double a_far);

    void ColorMaskAll();
    void DepthFunc(GLenum a_func);
    void DepthMask(bool a_bWrite);
    void AlphaFunc(GLenum a_func, float a_ref);
    void BlendFunc(GLenum a_source, GLenum a_destination);
    void CullBack(GLenum a_frontFace);
    void PolygonMode(GLenum a_mode);
    void ShadeModel(GLenum a_mode);
    void ProvokingFirstVertex();
    void Fog(const GLFog& a_fog);

    // Lights, material and light model (GLStateLights.cpp). A light's position goes through
    // a_view, which becomes the model-view when the light is sent.
    void Light(int a_index, const GLLight& a_light, const GLMatrix& a_view);
    void Material(const GLMaterial& a_material);
    void ColorMaterialDiffuse();
    void LightModel(const float a_ambient[4], bool a_bLocalViewer);

    // Client arrays and the current values that stand for a disabled one (GLStateArrays.cpp).
    void EnableArray(GLArray a_array, int a_unit, bool a_bOn);
    void VertexPointer(GLint a_size, GLsizei a_stride, const void* a_pointer);
    void NormalPointer(GLsizei a_stride, const void* a_pointer);
    void ColorPointer(GLsizei a_stride, const void* a_pointer);  // BGRA bytes
    void SecondaryColorPointer(GLsizei a_stride, const void* a_pointer);
    void TexCoordPointer(int a_unit, GLint a_size, GLsizei a_stride, const void* a_pointer);
    void CurrentNormal(float a_x, float a_y, float a_z);
    void CurrentColor(float a_r, float a_g, float a_b, float a_a);
    void CurrentSecondaryColor(float a_r, float a_g, float a_b);
    void CurrentTexCoord(int a_unit, float a_s, float a_t, float a_r, float a_q);

private:
    static constexpr int kGenCoords = 3;
    static constexpr size_t kColorMaterialCap = 6;  // its place among the capabilities kept
    static constexpr int kArrays = 4 + kUnits;

    struct ArrayPointer {
        const void* pointer;
        GLint size;
        GLenum type;
        GLsizei stride;
        GLint padding;
    };

    void ClientActiveTexture(int a_unit);
    void MatrixMode(GLenum a_mode);
    void Pointer(GLArray a_array, int a_unit, const ArrayPointer& a_pointer);

    struct Values {
        std::array<SentValue<bool>, kCaps> caps;
        std::array<std::array<SentValue<bool>, 5>, kUnits> unitCaps;
        std::array<SentValue<bool>, kUnits> unitOff;  // all five known off
        SentValue<GLuint> framebuffer;
        SentValue<int> activeTexture, clientActiveTexture;
        std::array<SentValue<GLuint>, kUnits> textures;
        std::array<SentValue<GLint>, kUnits> envMode;
        std::array<SentValue<GLCombiner>, kUnits> colorCombiner, alphaCombiner;
        std::array<SentValue<std::array<float, 4>>, kUnits> envColor;
        std::array<std::array<SentValue<GLint>, kGenCoords>, kUnits> texGenMode;
        std::array<SentValue<bool>, kUnits> eyePlanes;
        SentValue<GLenum> matrixMode;
        SentValue<GLMatrix> modelView, projection;
        std::array<SentValue<GLMatrix>, kUnits> textureMatrix;
        SentValue<std::array<GLint, 4>> viewport;
        SentValue<std::array<double, 2>> depthRange;
        SentValue<bool> colorMask, depthMask, provokingVertex;
        SentValue<GLenum> depthFunc, cullFace, frontFace, polygonMode, shadeModel;
        SentValue<GLAlphaTest> alphaFunc;
        SentValue<std::array<GLenum, 2>> blendFunc;
        SentValue<GLFog> fog;
        std::array<SentValue<GLLight>, kLights> lights;
        std::array<SentValue<GLMatrix>, kLights> lightViews;
        SentValue<GLMaterial> material;
        SentValue<GLenum> colorMaterial;
        SentValue<std::array<float, 5>> lightModel;  // ambient, local viewer
        SentValue<bool> lightModelFixed;
        std::array<SentValue<bool>, kArrays> arrays;
        std::array<SentValue<ArrayPointer>, kArrays> pointers;
        SentValue<std::array<float, 3>> normal, secondaryColor;
        SentValue<std::array<float, 4>> color;
        std::array<SentValue<std::array<float, 4>>, kUnits> texCoord;
    };
    Values m_values;
};

}  // namespace d3d7
