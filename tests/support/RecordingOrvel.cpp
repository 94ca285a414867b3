/*
 * Stands in for the renderer without drawing: calls are turned into text lines in m_Calls, and a
 * small part of the OpenGL state is kept so that queries can be answered. The matrix calls work on
 * real stacks, one per matrix mode, and errors wait in m_nError until orvGetError takes them.
 * Vertex and index buffers are byte vectors in maps keyed by handle; locking returns a pointer
 * into them, so what the code wrote can be read back. Most other calls leave nothing but their
 * line, which tests look up by name with CallsOf and CountOf.
 */
#include "tests/support/RecordingOrvel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

IMPLEMENT_TCLASSINFO(RecordingOrvel, ORVEL);

namespace {

// OpenGL's least guaranteed depth of the model-view stack; the test double uses it for all three.
constexpr size_t MAX_STACK_DEPTH = 32;
// Applies to vertex buffers and index buffers separately, because NewHandle searches one map at a
// time. Valid handles run from 1 to 1024.
constexpr ORVuint MAX_BUFFERS = 1024;

// Text longer than 255 characters is cut, as vsnprintf keeps the last byte for the terminator. The
// caller starts and ends the argument list.
std::string Format(const char* a_szFormat, va_list a_Args)
{
    char szText[256];
    std::vsnprintf(szText, sizeof szText, a_szFormat, a_Args);
    return szText;
}

}  // namespace

// These formats are the ones CheckTextureFormat accepts at the start; anything outside the set is
// reported as unsupported.
RecordingOrvel::RecordingOrvel()
    : m_SupportedFormats{GL_ALPHA8, GL_LUMINANCE8, GL_LUMINANCE8_ALPHA8, GL_RGB5,
                         GL_RGB8,   GL_RGBA4,      GL_RGB5_A1,           GL_RGBA8}
{
    // The keys entered here also define which modes orvMatrixMode accepts. Each stack begins with
    // one identity matrix, because Top and Apply use back() and need at least one entry.
    for (ORVenum nMode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE})
        m_Stacks[nMode] = {MatIdentity()};
}

// ---- log and state -------------------------------------------------------------------------------

std::vector<std::string> RecordingOrvel::CallsOf(const char* a_szName) const
{
    // The bracket is part of the prefix so that asking for "orvFogf" does not also return the
    // "orvFogfv" lines.
    const std::string strPrefix = std::string(a_szName) + "(";
    std::vector<std::string> lines;
    for (const std::string& strLine : m_Calls) {
        if (strLine.compare(0, strPrefix.size(), strPrefix) == 0)
            lines.push_back(strLine);
    }
    return lines;
}

size_t RecordingOrvel::CountOf(const char* a_szName) const
{
    return CallsOf(a_szName).size();
}

// A mode without a stack makes at() throw. The reference points into the stack's vector, so a
// later push or pop on that stack can invalidate it; copy the matrix to compare before and after.
const TestMatrix& RecordingOrvel::Top(ORVenum a_nMode) const
{
    return m_Stacks.at(a_nMode).back();
}

size_t RecordingOrvel::Depth(ORVenum a_nMode) const
{
    return m_Stacks.at(a_nMode).size();
}

// Returns a copy. An empty result means either an unknown handle or a buffer of zero vertices.
std::vector<uint8_t> RecordingOrvel::VertexBufferData(ORVuint a_nBuffer) const
{
    const auto it = m_VertexBuffers.find(a_nBuffer);
    return it != m_VertexBuffers.end() ? it->second.data : std::vector<uint8_t>{};
}

std::vector<uint16_t> RecordingOrvel::IndexBufferData(ORVuint a_nBuffer) const
{
    const auto it = m_IndexBuffers.find(a_nBuffer);
    if (it == m_IndexBuffers.end())
        return {};
    // Two bytes make one index, so 12 stored bytes give 6 entries. Copying with memcpy avoids
    // reading the byte storage through a uint16_t pointer.
    std::vector<uint16_t> indices(it->second.data.size() / 2);
    std::memcpy(indices.data(), it->second.data.data(), indices.size() * 2);
    return indices;
}

// The lines expected when fog is switched on, in call order. They are built with the same Line
// function as the log, so numbers are formatted identically and the strings can be compared
// directly.
std::vector<std::string> RecordingOrvel::FogOnLines(const float a_fColor[4], float a_fDensity, float a_fStart,
                                                    float a_fEnd)
{
    return {Line("orvFogf", GL_FOG_DENSITY, a_fDensity),
            Line("orvFogi", GL_FOG_MODE, GL_EXP),
            Line("orvFogfv", GL_FOG_COLOR, Floats{a_fColor, 4}),
            Line("orvHint", GL_FOG_HINT, GL_NICEST),
            Line("orvFogf", GL_FOG_START, a_fStart),
            Line("orvFogf", GL_FOG_END, a_fEnd),
            Line("orvEnable", GL_FOG)};
}

// Bytes per vertex for a format. Position, normal and one two-float texture set give 12 + 12 + 8 =
// 32; adding a diffuse colour gives 36.
size_t RecordingOrvel::VertexStride(ORVuint a_nFormat)
{
    // Three position floats are counted for every format; the position bits themselves are not
    // examined.
    size_t nStride = 12;
    if (a_nFormat & ORVFVF_NORMAL)
        nStride += 12;
    if (a_nFormat & ORVFVF_DIFFUSE)
        nStride += 4;
    // Each texture set's two-bit size code: 0 two floats, 1 three, 2 four, 3 one.
    static constexpr size_t kFloats[4] = {2, 3, 4, 1};
    const ORVuint nSets = (a_nFormat & ORVFVF_TEXCOUNT_MASK) >> ORVFVF_TEXCOUNT_SHIFT;
    // The size codes start at bit 16 with two bits per set, so set 0 uses bits 16 and 17 and set 1
    // uses bits 18 and 19. Code 0 adds 8 bytes, code 1 adds 12, code 2 adds 16 and code 3 adds 4.
    for (ORVuint i = 0; i < nSets; ++i)
        nStride += 4 * kFloats[(a_nFormat >> (16 + 2 * i)) & 3];
    return nStride;
}

void RecordingOrvel::AppendNumber(std::string& a_strLine, double a_dValue)
{
    char szNumber[32];
    // %g keeps six significant digits and drops trailing zeros: 1.0 becomes "1" and 0.1f becomes
    // "0.1" despite its float rounding error. Values that differ only beyond the sixth digit
    // therefore look equal in the log.
    std::snprintf(szNumber, sizeof szNumber, "%g", a_dValue);
    a_strLine += szNumber;
}

// Writes the values as one bracketed group separated by spaces, such as "[1 0 0 1]"; a count of 0
// gives "[]".
void RecordingOrvel::AppendFloats(std::string& a_strLine, const float* a_pValues, size_t a_nCount)
{
    a_strLine += '[';
    for (size_t i = 0; i < a_nCount; ++i) {
        if (i != 0)
            a_strLine += ' ';
        AppendNumber(a_strLine, a_pValues[i]);
    }
    a_strLine += ']';
}

// Same layout as AppendFloats, but the doubles are not narrowed to float first, so the log shows
// what the caller passed.
void RecordingOrvel::AppendDoubles(std::string& a_strLine, const double* a_pValues, size_t a_nCount)
{
    a_strLine += '[';
    for (size_t i = 0; i < a_nCount; ++i) {
        if (i != 0)
            a_strLine += ' ';
        AppendNumber(a_strLine, a_pValues[i]);
    }
    a_strLine += ']';
}

// Tells the vector calls how many floats to read through the caller's pointer. Too large a count
// would read past the caller's array, too small a one would drop values from the log. A vector
// parameter not listed here is logged with its first value alone.
size_t RecordingOrvel::ParamCount(ORVenum a_nName)
{
    switch (a_nName) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_FOG_COLOR:
    case GL_LIGHT_MODEL_AMBIENT:
    case GL_TEXTURE_ENV_COLOR:
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE:
        return 4;
    case GL_SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

std::vector<TestMatrix>& RecordingOrvel::Stack()
{
    // operator[] would create an empty stack for an unknown mode, and back() on that is undefined.
    // This is why orvMatrixMode refuses modes that have no stack.
    return m_Stacks[m_nMatrixMode];
}

void RecordingOrvel::SetError(ORVenum a_nError)
{
    // The first error stays until orvGetError fetches it; later ones are dropped, so a test sees
    // the original cause and not a follow-up.
    if (m_nError == GL_NO_ERROR)
        m_nError = a_nError;
}

void RecordingOrvel::Apply(const TestMatrix& a_M)
{
    // The new matrix is the right-hand operand, as in OpenGL. After a translate followed by a
    // scale the top is T * S, so a vertex is scaled first and then moved.
    Stack().back() = MatMultiply(Stack().back(), a_M);
}

void RecordingOrvel::Push()
{
    // The limit includes the initial matrix: 31 pushes succeed, and the next one records an
    // overflow and leaves the stack as it is.
    if (Stack().size() >= MAX_STACK_DEPTH)
        SetError(GL_STACK_OVERFLOW);
    else
        Stack().push_back(Stack().back());
}

void RecordingOrvel::Pop()
{
    // The last matrix is not removed, which keeps back() valid for all the matrix calls that
    // follow an unmatched pop.
    if (Stack().size() <= 1)
        SetError(GL_STACK_UNDERFLOW);
    else
        Stack().pop_back();
}

// Finds the lowest free handle, so deleted ones are reused: with 1, 2 and 3 live, deleting 2 makes
// 2 the next result. 0 means that all handles are taken, and the buffer creators pass it on as
// their failure value.
ORVuint RecordingOrvel::NewHandle(const std::map<ORVuint, Buffer>& a_Buffers)
{
    for (ORVuint nHandle = 1; nHandle <= MAX_BUFFERS; ++nHandle) {
        if (a_Buffers.count(nHandle) == 0)
            return nHandle;
    }
    return 0;
}

// ---- state queries -------------------------------------------------------------------------------

ORVubyte RecordingOrvel::UpdateFrame()
{
    Log(Line("UpdateFrame"));
    return 1;
}

void RecordingOrvel::orvEnable(ORVenum cap)
{
    Log(Line("orvEnable", cap));
    // A set holds each capability once, so a single disable undoes any number of enables.
    m_Enabled.insert(cap);
}

void RecordingOrvel::orvDisable(ORVenum cap)
{
    Log(Line("orvDisable", cap));
    m_Enabled.erase(cap);
}

ORVboolean RecordingOrvel::orvIsEnabled(ORVenum cap)
{
    // This query leaves no line in the log, unlike orvGetBooleanv, which answers from the same
    // state.
    return IsOn(cap) ? GL_TRUE : GL_FALSE;
}

void RecordingOrvel::orvGetBooleanv(ORVenum pname, ORVboolean* params)
{
    Log(Line("orvGetBooleanv", pname));
    // Every name is looked up among the enabled capabilities, and a single value is written.
    params[0] = IsOn(pname) ? GL_TRUE : GL_FALSE;
}

void RecordingOrvel::orvGetFloatv(ORVenum pname, ORVfloat* params)
{
    Log(Line("orvGetFloatv", pname));
    const ORVenum nMode = pname == GL_MODELVIEW_MATRIX    ? GL_MODELVIEW
                          : pname == GL_PROJECTION_MATRIX ? GL_PROJECTION
                          : pname == GL_TEXTURE_MATRIX    ? GL_TEXTURE
                                                          : 0;
    // A matrix name writes 16 floats from the top of its stack, whichever matrix mode is current.
    // For other names the caller's array is left untouched.
    if (nMode != 0)
        std::copy(Top(nMode).begin(), Top(nMode).end(), params);
}

void RecordingOrvel::orvGetIntegerv(ORVenum pname, ORVint* params)
{
    Log(Line("orvGetIntegerv", pname));
    switch (pname) {
    case GL_MATRIX_MODE:
        params[0] = static_cast<ORVint>(m_nMatrixMode);
        break;
    case GL_MODELVIEW_STACK_DEPTH:
        // Depth counts the initial matrix, so an unused stack reports 1.
        params[0] = static_cast<ORVint>(Depth(GL_MODELVIEW));
        break;
    case GL_PROJECTION_STACK_DEPTH:
        params[0] = static_cast<ORVint>(Depth(GL_PROJECTION));
        break;
    case GL_TEXTURE_BINDING_2D:
        params[0] = static_cast<ORVint>(m_nBoundTexture);
        break;
    case GL_VIEWPORT:
        // Writes four values, so the caller's array must have room for them.
        std::copy(std::begin(m_Viewport), std::end(m_Viewport), params);
        break;
    // Names without an answer here leave params as the caller set it.
    default:
        break;
    }
}

ORVenum RecordingOrvel::orvGetError()
{
    // Reading clears the error, so a second call in a row returns GL_NO_ERROR and the next failure
    // can be recorded.
    const ORVenum nError = m_nError;
    m_nError = GL_NO_ERROR;
    return nError;
}

// ---- render state --------------------------------------------------------------------------------

void RecordingOrvel::orvAlphaFunc(ORVenum func, ORVclampf ref)
{
    Log(Line("orvAlphaFunc", func, ref));
}
void RecordingOrvel::orvBlendFunc(ORVenum sfactor, ORVenum dfactor)
{
    // The factors are not stored anywhere else, so a test of blend state has to examine the logged
    // lines and their order.
    Log(Line("orvBlendFunc", sfactor, dfactor));
}
void RecordingOrvel::orvDepthFunc(ORVenum func)
{
    Log(Line("orvDepthFunc", func));
}
void RecordingOrvel::orvDepthMask(ORVboolean flag)
{
    Log(Line("orvDepthMask", flag));
}
void RecordingOrvel::orvColorMask(ORVboolean red, ORVboolean green, ORVboolean blue, ORVboolean alpha)
{
    Log(Line("orvColorMask", red, green, blue, alpha));
}
void RecordingOrvel::orvCullFace(ORVenum mode)
{
    Log(Line("orvCullFace", mode));
}
void RecordingOrvel::orvFrontFace(ORVenum mode)
{
    Log(Line("orvFrontFace", mode));
}
void RecordingOrvel::orvPolygonMode(ORVenum face, ORVenum mode)
{
    Log(Line("orvPolygonMode", face, mode));
}
void RecordingOrvel::orvShadeModel(ORVenum mode)
{
    Log(Line("orvShadeModel", mode));
}
void RecordingOrvel::orvHint(ORVenum target, ORVenum mode)
{
    Log(Line("orvHint", target, mode));
}
void RecordingOrvel::orvClear(ORVbitfield mask)
{
    Log(Line("orvClear", mask));
}
void RecordingOrvel::orvClearColor(ORVclampf red, ORVclampf green, ORVclampf blue, ORVclampf alpha)
{
    Log(Line("orvClearColor", red, green, blue, alpha));
}
void RecordingOrvel::orvClearDepth(ORVclampd depth)
{
    Log(Line("orvClearDepth", depth));
}
void RecordingOrvel::orvViewport(ORVint x, ORVint y, ORVsizei width, ORVsizei height)
{
    Log(Line("orvViewport", x, y, width, height));
    // Kept besides the log so that orvGetIntegerv can return the rectangle for GL_VIEWPORT.
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
}
void RecordingOrvel::orvScissor(ORVint x, ORVint y, ORVsizei width, ORVsizei height)
{
    Log(Line("orvScissor", x, y, width, height));
}
void RecordingOrvel::orvPointSize(ORVfloat size)
{
    Log(Line("orvPointSize", size));
}
void RecordingOrvel::orvLineWidth(ORVfloat width)
{
    Log(Line("orvLineWidth", width));
}
void RecordingOrvel::orvFogf(ORVenum pname, ORVfloat param)
{
    Log(Line("orvFogf", pname, param));
}
void RecordingOrvel::orvFogfv(ORVenum pname, const ORVfloat* params)
{
    // Four values are logged for GL_FOG_COLOR and one for other fog names such as GL_FOG_DENSITY.
    // They are turned into text during the call, so the caller may reuse its array afterwards.
    Log(Line("orvFogfv", pname, Floats{params, ParamCount(pname)}));
}
void RecordingOrvel::orvFogi(ORVenum pname, ORVint param)
{
    Log(Line("orvFogi", pname, param));
}

// ---- matrices ------------------------------------------------------------------------------------

void RecordingOrvel::orvMatrixMode(ORVenum mode)
{
    Log(Line("orvMatrixMode", mode));
    // The call is logged even when the mode is refused; in that case the previous mode stays
    // current and later matrix calls still go to its stack.
    if (m_Stacks.count(mode) == 0)
        SetError(GL_INVALID_ENUM);
    else
        m_nMatrixMode = mode;
}

void RecordingOrvel::orvLoadIdentity()
{
    Log(Line("orvLoadIdentity"));
    // Replaces the top entry alone; matrices saved below it by pushes are unaffected.
    Stack().back() = MatIdentity();
}

void RecordingOrvel::orvLoadMatrixf(const ORVfloat* m)
{
    Log(Line("orvLoadMatrixf", Floats{m, 16}));
    // The 16 values are stored in the order given, and orvGetFloatv returns them in that same
    // order.
    std::copy(m, m + 16, Stack().back().begin());
}

void RecordingOrvel::orvLoadMatrixd(const ORVdouble* m)
{
    Log(Line("orvLoadMatrixd", Doubles{m, 16}));
    // The stack stores floats, so digits beyond float precision are lost when the matrix is read
    // back, while the log line is made from the doubles.
    for (int i = 0; i < 16; ++i)
        Stack().back()[i] = static_cast<float>(m[i]);
}

void RecordingOrvel::orvMultMatrixf(const ORVfloat* m)
{
    Log(Line("orvMultMatrixf", Floats{m, 16}));
    TestMatrix matrix;
    // Copied first because Apply takes a TestMatrix and not a bare pointer.
    std::copy(m, m + 16, matrix.begin());
    Apply(matrix);
}

void RecordingOrvel::orvPushMatrix()
{
    Log(Line("orvPushMatrix"));
    Push();
}

void RecordingOrvel::orvPopMatrix()
{
    Log(Line("orvPopMatrix"));
    Pop();
}

void RecordingOrvel::orvPushMatrixC()
{
    Log(Line("orvPushMatrixC"));
    // Works on the same stack and depth limit as orvPushMatrix, so the two kinds of push and pop
    // can be mixed; what differs is the name in the log.
    Push();
}

void RecordingOrvel::orvPopMatrixC()
{
    Log(Line("orvPopMatrixC"));
    Pop();
}

void RecordingOrvel::orvTranslatef(ORVfloat x, ORVfloat y, ORVfloat z)
{
    Log(Line("orvTranslatef", x, y, z));
    // Changes the top of the current stack in place. Callers that need the old matrix again must
    // push before and pop after.
    Apply(MatTranslate(x, y, z));
}

void RecordingOrvel::orvTranslated(ORVdouble x, ORVdouble y, ORVdouble z)
{
    Log(Line("orvTranslated", x, y, z));
    Apply(MatTranslate(x, y, z));
}

void RecordingOrvel::orvRotatef(ORVfloat angle, ORVfloat x, ORVfloat y, ORVfloat z)
{
    Log(Line("orvRotatef", angle, x, y, z));
    Apply(MatRotate(angle, x, y, z));
}

void RecordingOrvel::orvRotated(ORVdouble angle, ORVdouble x, ORVdouble y, ORVdouble z)
{
    Log(Line("orvRotated", angle, x, y, z));
    Apply(MatRotate(angle, x, y, z));
}

void RecordingOrvel::orvScalef(ORVfloat x, ORVfloat y, ORVfloat z)
{
    Log(Line("orvScalef", x, y, z));
    Apply(MatScale(x, y, z));
}

void RecordingOrvel::orvScaled(ORVdouble x, ORVdouble y, ORVdouble z)
{
    Log(Line("orvScaled", x, y, z));
    Apply(MatScale(x, y, z));
}

void RecordingOrvel::orvOrtho(ORVdouble left, ORVdouble right, ORVdouble bottom, ORVdouble top, ORVdouble near_val,
                              ORVdouble far_val)
{
    Log(Line("orvOrtho", left, right, bottom, top, near_val, far_val));
    // Each of these pairs is a divisor in an orthographic projection, so equal values would divide
    // by zero. The error is recorded and the matrix stays unchanged. Negative near and far values
    // are allowed here, unlike in orvFrustum.
    if (left == right || bottom == top || near_val == far_val)
        SetError(GL_INVALID_VALUE);
    else
        Apply(MatOrtho(left, right, bottom, top, near_val, far_val));
}

void RecordingOrvel::orvFrustum(ORVdouble left, ORVdouble right, ORVdouble bottom, ORVdouble top, ORVdouble near_val,
                                ORVdouble far_val)
{
    Log(Line("orvFrustum", left, right, bottom, top, near_val, far_val));
    // A perspective projection needs both planes in front of the eye, hence the extra tests for
    // zero and negative distances. As in orvOrtho, a refused call is still logged but does not
    // touch the matrix.
    if (left == right || bottom == top || near_val <= 0 || far_val <= 0 || near_val == far_val)
        SetError(GL_INVALID_VALUE);
    else
        Apply(MatFrustum(left, right, bottom, top, near_val, far_val));
}

void RecordingOrvel::orvPerspective(ORVdouble fovy, ORVdouble aspect, ORVdouble zNear, ORVdouble zFar)
{
    Log(Line("orvPerspective", fovy, aspect, zNear, zFar));
    // The projection divides by the aspect ratio and by the distance between the planes, so these
    // are the cases refused.
    if (aspect == 0 || zNear == zFar)
        SetError(GL_INVALID_VALUE);
    else
        Apply(MatPerspective(fovy, aspect, zNear, zFar));
}

void RecordingOrvel::orvLookAt(ORVdouble eyeX, ORVdouble eyeY, ORVdouble eyeZ, ORVdouble centerX, ORVdouble centerY,
                               ORVdouble centerZ, ORVdouble upX, ORVdouble upY, ORVdouble upZ)
{
    Log(Line("orvLookAt", eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ));
    Apply(MatLookAt(eyeX, eyeY, eyeZ, centerX, centerY, centerZ, upX, upY, upZ));
}

// ---- immediate mode and arrays -------------------------------------------------------------------

void RecordingOrvel::orvBegin(ORVenum mode)
{
    // Primitives are not assembled: begin, vertex attributes and end become separate lines, and
    // their order in the log shows which attribute preceded which vertex. Unbalanced begin and end
    // calls raise no error.
    Log(Line("orvBegin", mode));
}
void RecordingOrvel::orvEnd()
{
    Log(Line("orvEnd"));
}
void RecordingOrvel::orvVertex2f(ORVfloat x, ORVfloat y)
{
    Log(Line("orvVertex2f", x, y));
}
void RecordingOrvel::orvVertex2i(ORVint x, ORVint y)
{
    Log(Line("orvVertex2i", x, y));
}
void RecordingOrvel::orvVertex3f(ORVfloat x, ORVfloat y, ORVfloat z)
{
    Log(Line("orvVertex3f", x, y, z));
}
void RecordingOrvel::orvVertex3fv(const ORVfloat* v)
{
    Log(Line("orvVertex3fv", Floats{v, 3}));
}
void RecordingOrvel::orvColor3f(ORVfloat red, ORVfloat green, ORVfloat blue)
{
    // Each colour variant logs under its own name, so a test has to ask for the exact function
    // that the code calls, even where two variants would set the same colour.
    Log(Line("orvColor3f", red, green, blue));
}
void RecordingOrvel::orvColor3fv(const ORVfloat* v)
{
    Log(Line("orvColor3fv", Floats{v, 3}));
}
void RecordingOrvel::orvColor3ub(ORVubyte red, ORVubyte green, ORVubyte blue)
{
    Log(Line("orvColor3ub", red, green, blue));
}
void RecordingOrvel::orvColor4f(ORVfloat red, ORVfloat green, ORVfloat blue, ORVfloat alpha)
{
    Log(Line("orvColor4f", red, green, blue, alpha));
}
void RecordingOrvel::orvColor4fv(const ORVfloat* v)
{
    Log(Line("orvColor4fv", Floats{v, 4}));
}
void RecordingOrvel::orvColor4ub(ORVubyte red, ORVubyte green, ORVubyte blue, ORVubyte alpha)
{
    Log(Line("orvColor4ub", red, green, blue, alpha));
}
void RecordingOrvel::orvColor4ubv(const ORVubyte* v)
{
    // The four bytes are logged as separate arguments, like those of orvColor4ub, and not as a
    // bracketed group like those of orvColor4fv.
    Log(Line("orvColor4ubv", v[0], v[1], v[2], v[3]));
}
void RecordingOrvel::orvVertex4fv(const ORVfloat* v)
{
    Log(Line("orvVertex4fv", Floats{v, 4}));
}
void RecordingOrvel::orvRasterPos3fv(const ORVfloat* v)
{
    Log(Line("orvRasterPos3fv", Floats{v, 3}));
}
void RecordingOrvel::orvTexCoord1f(ORVfloat s)
{
    Log(Line("orvTexCoord1f", s));
}
void RecordingOrvel::orvTexCoord2d(ORVdouble s, ORVdouble t)
{
    Log(Line("orvTexCoord2d", s, t));
}
void RecordingOrvel::orvTexCoord2f(ORVfloat s, ORVfloat t)
{
    Log(Line("orvTexCoord2f", s, t));
}
void RecordingOrvel::orvTexCoord2fv(const ORVfloat* v)
{
    Log(Line("orvTexCoord2fv", Floats{v, 2}));
}
void RecordingOrvel::orvNormal3f(ORVfloat nx, ORVfloat ny, ORVfloat nz)
{
    Log(Line("orvNormal3f", nx, ny, nz));
}
void RecordingOrvel::orvNormal3fv(const ORVfloat* v)
{
    Log(Line("orvNormal3fv", Floats{v, 3}));
}

void RecordingOrvel::orvEnableClientState(ORVenum cap)
{
    // Client states are not entered in m_Enabled, so orvIsEnabled does not report them.
    Log(Line("orvEnableClientState", cap));
}
void RecordingOrvel::orvDisableClientState(ORVenum cap)
{
    Log(Line("orvDisableClientState", cap));
}
void RecordingOrvel::orvVertexPointer(ORVint size, ORVenum type, ORVsizei stride, const void*)
{
    // The data pointer is left out of the line, here and in the other array calls: addresses
    // change from run to run and would make the text impossible to compare.
    Log(Line("orvVertexPointer", size, type, stride));
}
void RecordingOrvel::orvColorPointer(ORVint size, ORVenum type, ORVsizei stride, const void*)
{
    Log(Line("orvColorPointer", size, type, stride));
}
void RecordingOrvel::orvTexCoordPointer(ORVint size, ORVenum type, ORVsizei stride, const void*)
{
    Log(Line("orvTexCoordPointer", size, type, stride));
}
void RecordingOrvel::orvNormalPointer(ORVenum type, ORVsizei stride, const void*)
{
    Log(Line("orvNormalPointer", type, stride));
}
void RecordingOrvel::orvInterleavedArrays(ORVenum format, ORVsizei stride, const void*)
{
    Log(Line("orvInterleavedArrays", format, stride));
}
void RecordingOrvel::orvDrawArrays(ORVenum mode, ORVint first, ORVsizei count)
{
    Log(Line("orvDrawArrays", mode, first, count));
}
void RecordingOrvel::orvDrawElements(ORVenum mode, ORVsizei count, ORVenum type, const void*)
{
    // The index data is not read, so the log shows how much was drawn but not which vertices.
    Log(Line("orvDrawElements", mode, count, type));
}

// ---- lights and materials ------------------------------------------------------------------------

void RecordingOrvel::orvLightf(ORVenum light, ORVenum pname, ORVfloat param)
{
    Log(Line("orvLightf", light, pname, param));
}
void RecordingOrvel::orvLightfv(ORVenum light, ORVenum pname, const ORVfloat* params)
{
    // The number of values follows the parameter: 4 for GL_POSITION, 3 for GL_SPOT_DIRECTION and 1
    // for an attenuation.
    Log(Line("orvLightfv", light, pname, Floats{params, ParamCount(pname)}));
}
void RecordingOrvel::orvLighti(ORVenum light, ORVenum pname, ORVint param)
{
    Log(Line("orvLighti", light, pname, param));
}
void RecordingOrvel::orvLightModelfv(ORVenum pname, const ORVfloat* params)
{
    Log(Line("orvLightModelfv", pname, Floats{params, ParamCount(pname)}));
}
void RecordingOrvel::orvLightModeli(ORVenum pname, ORVint param)
{
    Log(Line("orvLightModeli", pname, param));
}
void RecordingOrvel::orvMaterialf(ORVenum face, ORVenum pname, ORVfloat param)
{
    Log(Line("orvMaterialf", face, pname, param));
}
void RecordingOrvel::orvMaterialfv(ORVenum face, ORVenum pname, const ORVfloat* params)
{
    // Colours such as GL_DIFFUSE log 4 values, while GL_SHININESS falls under the default and logs
    // 1.
    Log(Line("orvMaterialfv", face, pname, Floats{params, ParamCount(pname)}));
}
void RecordingOrvel::orvColorMaterial(ORVenum face, ORVenum mode)
{
    Log(Line("orvColorMaterial", face, mode));
}

// ---- textures ------------------------------------------------------------------------------------

void RecordingOrvel::orvGenTextures(ORVsizei n, ORVuint* textures)
{
    Log(Line("orvGenTextures", n));
    for (ORVsizei i = 0; i < n; ++i) {
        // Names count upwards and are not reused after deletion, unlike buffer handles. A stale
        // texture name therefore cannot turn into a valid one later in the same test.
        textures[i] = m_nNextTexture++;
        m_Textures.insert(textures[i]);
    }
}

void RecordingOrvel::orvDeleteTextures(ORVsizei n, const ORVuint* textures)
{
    // The names are gathered into one text such as "[3 4]", which is why this call is logged after
    // its work and not before it.
    std::string strNames = "[";
    for (ORVsizei i = 0; i < n; ++i) {
        if (i != 0)
            strNames += ' ';
        strNames += std::to_string(textures[i]);
        m_Textures.erase(textures[i]);
        // Deleting the bound texture resets the binding to 0, as OpenGL does, and a
        // GL_TEXTURE_BINDING_2D query then shows it.
        if (textures[i] == m_nBoundTexture)
            m_nBoundTexture = 0;
    }
    strNames += ']';
    Log(Line("orvDeleteTextures", n, strNames.c_str()));
}

void RecordingOrvel::orvBindTexture(ORVenum target, ORVuint texture)
{
    Log(Line("orvBindTexture", target, texture));
    // There is one binding for all targets and texture units, and the name is not checked against
    // m_Textures.
    m_nBoundTexture = texture;
}

void RecordingOrvel::orvTexParameteri(ORVenum target, ORVenum pname, ORVint param)
{
    Log(Line("orvTexParameteri", target, pname, param));
}
void RecordingOrvel::orvTexParameterf(ORVenum target, ORVenum pname, ORVfloat param)
{
    Log(Line("orvTexParameterf", target, pname, param));
}
void RecordingOrvel::orvTexEnvf(ORVenum target, ORVenum pname, ORVfloat param)
{
    Log(Line("orvTexEnvf", target, pname, param));
}
void RecordingOrvel::orvTexEnvi(ORVenum target, ORVenum pname, ORVint param)
{
    Log(Line("orvTexEnvi", target, pname, param));
}
void RecordingOrvel::orvTexGeni(ORVenum coord, ORVenum pname, ORVint param)
{
    Log(Line("orvTexGeni", coord, pname, param));
}
void RecordingOrvel::orvTexGenfv(ORVenum coord, ORVenum pname, const ORVfloat* params)
{
    // Plane equations such as GL_OBJECT_PLANE have 4 values; GL_TEXTURE_GEN_MODE has 1.
    Log(Line("orvTexGenfv", coord, pname, Floats{params, ParamCount(pname)}));
}
void RecordingOrvel::orvTexImage2D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVsizei height,
                                   ORVint border, ORVenum format, ORVenum type, const void*)
{
    // Size and format are logged but the pixels are neither read nor stored, so a null pointer is
    // fine here.
    Log(Line("orvTexImage2D", target, level, internalFormat, width, height, border, format, type));
}
void RecordingOrvel::orvTexSubImage2D(ORVenum target, ORVint level, ORVint xoffset, ORVint yoffset, ORVsizei width,
                                      ORVsizei height, ORVenum format, ORVenum type, const void*)
{
    Log(Line("orvTexSubImage2D", target, level, xoffset, yoffset, width, height, format, type));
}
void RecordingOrvel::orvPixelStorei(ORVenum pname, ORVint param)
{
    Log(Line("orvPixelStorei", pname, param));
}
void RecordingOrvel::orvColorTableEXT(ORVenum target, ORVenum internalFormat, ORVsizei width, ORVenum format,
                                      ORVenum type, const void*)
{
    Log(Line("orvColorTableEXT", target, internalFormat, width, format, type));
}

ORVint RecordingOrvel::orvBuild2DMipmaps(ORVenum target, ORVint internalFormat, ORVsizei width, ORVsizei height,
                                         ORVenum format, ORVenum type, const void*)
{
    Log(Line("orvBuild2DMipmaps", target, internalFormat, width, height, format, type));
    // 0 is the success value of the GLU function with the same purpose.
    return 0;
}

void RecordingOrvel::D3dMakeDummyTexture(ORVint count)
{
    Log(Line("D3dMakeDummyTexture", count));
}
void RecordingOrvel::D3dCopyToTexture(ORVint index)
{
    Log(Line("D3dCopyToTexture", index));
}
void RecordingOrvel::D3dSetTexture(ORVint index)
{
    Log(Line("D3dSetTexture", index));
}
void RecordingOrvel::ReleaseAll()
{
    Log(Line("ReleaseAll"));
}
void RecordingOrvel::orvSelectTextureUnit(ORVuint unit)
{
    // Selecting a unit does not switch the stored binding; a later GL_TEXTURE_BINDING_2D query
    // still returns the last texture bound.
    Log(Line("orvSelectTextureUnit", unit));
}

bool RecordingOrvel::CheckTextureFormat(ORVuint internalFormat)
{
    return m_SupportedFormats.count(internalFormat) != 0;
}

ORVuint RecordingOrvel::GetSuitableTextureSize(ORVuint width, ORVuint height)
{
    // One side serves both dimensions: the larger is rounded up to a power of two, so 300 x 200
    // gives 512 if the maximum allows it. A size of 0 x 0 gives 1.
    const ORVuint nLarger = std::max(width, height);
    ORVuint nSide = 1;
    while (nSide < nLarger && nSide < m_nMaxTextureSize)
        nSide <<= 1;
    // The doubling can step past a maximum that is not a power of two: with a limit of 300 and a
    // side of 1000 it goes from 256 to 512, and min brings it back to 300.
    return std::min(nSide, m_nMaxTextureSize);
}

// ---- display lists -------------------------------------------------------------------------------

ORVuint RecordingOrvel::orvGenLists(ORVsizei range)
{
    Log(Line("orvGenLists", range));
    const ORVuint nFirst = m_nNextList;
    // Reserves consecutive names: with 5 next, a range of 3 returns 5 and leaves 8 for the
    // following call. A negative range counts as 0, so the counter cannot move backwards.
    m_nNextList += static_cast<ORVuint>(std::max(range, 0));
    return nFirst;
}
void RecordingOrvel::orvNewList(ORVuint list, ORVenum mode)
{
    // Calls made while a list is being recorded are logged at once like any others, and
    // orvCallList does not repeat them.
    Log(Line("orvNewList", list, mode));
}
void RecordingOrvel::orvEndList()
{
    Log(Line("orvEndList"));
}
void RecordingOrvel::orvCallList(ORVuint list)
{
    Log(Line("orvCallList", list));
}

// ---- vertex and index buffers --------------------------------------------------------------------

ORVuint RecordingOrvel::orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat)
{
    Log(Line("orvGenVertexBuffer", vertexCount, vertexFormat));
    const ORVuint nHandle = NewHandle(m_VertexBuffers);
    // Failure is reported by the return value 0 alone; no error is set for orvGetError. Nothing
    // has been stored at this point, so the handle found stays free.
    if (nHandle == 0 || vertexCount < 0)
        return 0;
    const size_t nStride = VertexStride(vertexFormat);
    // The storage starts zeroed, and the stride is kept with it so that a lock can turn a vertex
    // number into a byte offset. Four vertices of 32 bytes take 128 bytes.
    m_VertexBuffers[nHandle] = Buffer{std::vector<uint8_t>(nStride * static_cast<size_t>(vertexCount)), nStride};
    return nHandle;
}

void RecordingOrvel::orvDelVertexBuffer(ORVuint buffer)
{
    Log(Line("orvDelVertexBuffer", buffer));
    // Unknown handles are ignored. Pointers obtained from a lock on this buffer become invalid,
    // and its handle is free for the next creation.
    m_VertexBuffers.erase(buffer);
}

void* RecordingOrvel::orvLockVertexBuffer(ORVuint buffer, ORVuint first, ORVint count)
{
    Log(Line("orvLockVertexBuffer", buffer, first, count));
    const auto it = m_VertexBuffers.find(buffer);
    // first counts vertices, not bytes: with a stride of 32, vertex 3 starts at byte 96. An
    // unknown handle or a start beyond the data gives null. count is only logged, so keeping
    // within the buffer is up to the caller.
    if (it == m_VertexBuffers.end() || first * it->second.stride > it->second.data.size())
        return nullptr;
    return it->second.data.data() + first * it->second.stride;
}

void RecordingOrvel::orvUnlockVertexBuffer(ORVuint buffer)
{
    // There is nothing to copy back, because the lock hands out the stored bytes themselves and
    // writes are visible immediately.
    Log(Line("orvUnlockVertexBuffer", buffer));
}

ORVuint RecordingOrvel::orvGenIndexBuffer(ORVint indexCount, ORVenum type)
{
    Log(Line("orvGenIndexBuffer", indexCount, type));
    const ORVuint nHandle = NewHandle(m_IndexBuffers);
    // Only 16-bit indices are accepted. The fixed element size of 2 here, in orvLockIndexBuffer
    // and in IndexBufferData depends on that.
    if (nHandle == 0 || type != GL_UNSIGNED_SHORT || indexCount < 0)
        return 0;
    m_IndexBuffers[nHandle] = Buffer{std::vector<uint8_t>(2 * static_cast<size_t>(indexCount)), 2};
    return nHandle;
}

void RecordingOrvel::orvDelIndexBuffer(ORVuint buffer)
{
    Log(Line("orvDelIndexBuffer", buffer));
    m_IndexBuffers.erase(buffer);
}

void* RecordingOrvel::orvLockIndexBuffer(ORVuint buffer, ORVuint first, ORVint count)
{
    Log(Line("orvLockIndexBuffer", buffer, first, count));
    const auto it = m_IndexBuffers.find(buffer);
    // Works like the vertex lock with a fixed element size, so index 3 starts at byte 6.
    if (it == m_IndexBuffers.end() || first * 2 > it->second.data.size())
        return nullptr;
    return it->second.data.data() + first * 2;
}

void RecordingOrvel::orvUnlockIndexBuffer(ORVuint buffer)
{
    Log(Line("orvUnlockIndexBuffer", buffer));
}

void RecordingOrvel::orvDrawVertexBuffer(ORVuint buffer, ORVuint unused1, ORVuint unused2, ORVint vertexCount)
{
    // The handle is not looked up, so drawing from a deleted buffer is logged like any other draw.
    Log(Line("orvDrawVertexBuffer", buffer, unused1, unused2, vertexCount));
}

void RecordingOrvel::orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum mode, ORVuint indexBuffer, ORVuint first,
                                                ORVint indexCount)
{
    // Index values are not checked against the vertex buffer; a test that cares can compare
    // IndexBufferData with the vertex count itself.
    Log(Line("orvDrawIndexedVertexBuffer", vertexBuffer, mode, indexBuffer, first, indexCount));
}

// ---- text ----------------------------------------------------------------------------------------

ORVint RecordingOrvel::PrimaryOut(ORVint x, ORVint y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The text is expanded before it is logged, so "HP %d" with 5 appears as "HP 5". Format
    // consumes the argument list, which must not be read again before va_end.
    Log(Line("PrimaryOut", x, y, Format(format, args).c_str()));
    va_end(args);
    return 1;
}

ORVint RecordingOrvel::BackOut(ORVint x, ORVint y, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Handled like PrimaryOut but logged under its own name, so tests can tell the two outputs
    // apart.
    Log(Line("BackOut", x, y, Format(format, args).c_str()));
    va_end(args);
    return 1;
}
