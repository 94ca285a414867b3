// Client arrays of the context as last sent, and the current values that stand in for a disabled
// array.
#include "platform/d3d7/GL/GLState.h"

namespace d3d7 {

namespace {

GLenum ArrayCap(GLArray a_array)
{
    switch (a_array) {
    case GLArray::Vertex:
        return GL_VERTEX_ARRAY;
    case GLArray::Normal:
        return GL_NORMAL_ARRAY;
    case GLArray::Color:
        return GL_COLOR_ARRAY;
    case GLArray::SecondaryColor:
        return GL_SECONDARY_COLOR_ARRAY;
    default:
        return GL_TEXTURE_COORD_ARRAY;
    }
}

// Coordinate arrays take the places after the four others, one per unit: unit 2 gives 4 + 2 = 6,
// and unit 7 gives 11, the last of kArrays. For the other arrays the unit is ignored.
size_t ArrayIndex(GLArray a_array, int a_unit)
{
    return a_array == GLArray::TexCoord0 ? static_cast<size_t>(GLArray::TexCoord0) + static_cast<size_t>(a_unit)
                                         : static_cast<size_t>(a_array);
}

}  // namespace

void GLState::EnableArray(GLArray a_array, int a_unit, bool a_bOn)
{
    if (!m_values.arrays[ArrayIndex(a_array, a_unit)].Change(a_bOn))
        return;
    // Only coordinate arrays exist once per unit; the others do not depend on the client selector.
    if (a_array == GLArray::TexCoord0)
        ClientActiveTexture(a_unit);
    if (a_bOn)
        glEnableClientState(ArrayCap(a_array));
    else
        glDisableClientState(ArrayCap(a_array));
    // Drawing from an array leaves the current value of its attribute undefined.
    if (!a_bOn)
        return;
    // The values are forgotten at the moment of switching on, not at each draw. The Current
    // setters therefore belong after the array is switched off, when their value is both used and
    // kept.
    switch (a_array) {
    case GLArray::Normal:
        m_values.normal.Forget();
        break;
    case GLArray::Color:
        m_values.color.Forget();
        break;
    case GLArray::SecondaryColor:
        m_values.secondaryColor.Forget();
        break;
    case GLArray::TexCoord0:
        m_values.texCoord[static_cast<size_t>(a_unit)].Forget();
        break;
    // The vertex array has no current value in the record to forget.
    default:
        break;
    }
}

// Compares the address and layout, not the contents. Client arrays are read when drawing, so new
// vertices written at the same address need no new call.
void GLState::Pointer(GLArray a_array, int a_unit, const ArrayPointer& a_pointer)
{
    if (!m_values.pointers[ArrayIndex(a_array, a_unit)].Change(a_pointer))
        return;
    switch (a_array) {
    case GLArray::Vertex:
        glVertexPointer(a_pointer.size, a_pointer.type, a_pointer.stride, a_pointer.pointer);
        break;
    case GLArray::Normal:
        glNormalPointer(a_pointer.type, a_pointer.stride, a_pointer.pointer);
        break;
    case GLArray::Color:
        glColorPointer(a_pointer.size, a_pointer.type, a_pointer.stride, a_pointer.pointer);
        break;
    case GLArray::SecondaryColor:
        GL().SecondaryColorPointer(a_pointer.size, a_pointer.type, a_pointer.stride, a_pointer.pointer);
        break;
    default:
        ClientActiveTexture(a_unit);
        glTexCoordPointer(a_pointer.size, a_pointer.type, a_pointer.stride, a_pointer.pointer);
        break;
    }
}

void GLState::VertexPointer(GLint a_size, GLsizei a_stride, const void* a_pointer)
{
    // The last 0 fills the padding member, so that the byte comparison in SentValue sees no stray
    // bytes.
    Pointer(GLArray::Vertex, 0, {a_pointer, a_size, GL_FLOAT, a_stride, 0});
}

void GLState::NormalPointer(GLsizei a_stride, const void* a_pointer)
{
    // The 3 serves only the record, since glNormalPointer takes no size: normals always have three
    // components.
    Pointer(GLArray::Normal, 0, {a_pointer, 3, GL_FLOAT, a_stride, 0});
}

void GLState::ColorPointer(GLsizei a_stride, const void* a_pointer)
{
    // GL_BGRA stands in place of a component count: four bytes with blue first, which is how an
    // A8R8G8B8 value lies in little-endian memory.
    Pointer(GLArray::Color, 0, {a_pointer, GL_BGRA, GL_UNSIGNED_BYTE, a_stride, 0});
}

void GLState::SecondaryColorPointer(GLsizei a_stride, const void* a_pointer)
{
    Pointer(GLArray::SecondaryColor, 0, {a_pointer, GL_BGRA, GL_UNSIGNED_BYTE, a_stride, 0});
}

void GLState::TexCoordPointer(int a_unit, GLint a_size, GLsizei a_stride, const void* a_pointer)
{
    // The unit picks the record here and the client unit in Pointer, so each unit keeps its own
    // address and layout.
    Pointer(GLArray::TexCoord0, a_unit, {a_pointer, a_size, GL_FLOAT, a_stride, 0});
}

void GLState::CurrentNormal(float a_x, float a_y, float a_z)
{
    if (m_values.normal.Change({a_x, a_y, a_z}))
        glNormal3f(a_x, a_y, a_z);
}

void GLState::CurrentColor(float a_r, float a_g, float a_b, float a_a)
{
    // While colour material is on, this also changes the material's diffuse colour, which is why
    // Material does not trust its record then.
    if (m_values.color.Change({a_r, a_g, a_b, a_a}))
        glColor4f(a_r, a_g, a_b, a_a);
}

void GLState::CurrentSecondaryColor(float a_r, float a_g, float a_b)
{
    // Called through the loaded table, so LoadGLApi must have succeeded before.
    if (m_values.secondaryColor.Change({a_r, a_g, a_b}))
        GL().SecondaryColor3f(a_r, a_g, a_b);
}

void GLState::CurrentTexCoord(int a_unit, float a_s, float a_t, float a_r, float a_q)
{
    // The call names its unit itself, so neither the active nor the client unit is touched.
    if (m_values.texCoord[static_cast<size_t>(a_unit)].Change({a_s, a_t, a_r, a_q}))
        GL().MultiTexCoord4f(GL_TEXTURE0 + static_cast<GLenum>(a_unit), a_s, a_t, a_r, a_q);
}

}  // namespace d3d7
