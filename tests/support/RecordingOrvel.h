// A renderer object for tests: it draws nothing, logs the calls a render queue or the UI makes, one
// text line each ("orvBlendFunc(770, 771)"), and keeps what later calls read back: enabled
// capabilities, the three matrix stacks (as OpenGL computes them), texture names and the memory of
// vertex and index buffers. Build expected lines with Line() so that they format alike.
//
// To log another call, override it and call Log(Line("orvName", args...)).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "orvel/Renderer/ORVEL.h"
#include "tests/support/TestMatrix.h"

// One object gives a test two things to check: the ordered log of calls and the state those calls
// leave. Calls(), CallsOf() and CountOf() read the log; Top(), IsOn(), BoundTexture() and the
// buffer accessors read the state and, being const, add no lines of their own.
class RecordingOrvel : public ORVEL {
    DECLARE_TCLASSINFO();

public:
    // Logged as "[v0 v1 ...]".
    struct Floats {
        // Borrowed, not copied: the array must stay alive until Line() has formatted it. n counts
        // floats, not bytes.
        const float* p;
        size_t n;
    };
    // A raw pointer carries no length, so double arrays need a wrapper too. It is a separate type
    // because AppendArg picks the formatter by exact type.
    struct Doubles {
        const double* p;
        size_t n;
    };

    RecordingOrvel();

    // The comma fold runs the arguments left to right, so the text keeps their order. For
    // Line("orvBlendFunc", 770, 771) the string grows from "orvBlendFunc(" to "orvBlendFunc(770",
    // then "orvBlendFunc(770, 771" and the closing bracket. AppendArg clears bFirst at the first
    // argument, which is why only later ones get a comma.
    template <class... Args>
    static std::string Line(const char* a_szName, const Args&... a_Args)
    {
        std::string strLine = a_szName;
        strLine += '(';
        // With no arguments the fold expands to nothing and bFirst is never read, as in
        // Line("orvEnd"), which gives "orvEnd()". The attribute stops the warning for that case.
        [[maybe_unused]] bool bFirst = true;
        (AppendArg(strLine, a_Args, bFirst), ...);
        strLine += ')';
        return strLine;
    }

    // The log.
    const std::vector<std::string>& Calls() const { return m_Calls; }
    // Empties the log alone. Capabilities, matrices, textures and buffers stay as they are, so a
    // test can clear after its set-up and still rely on the state that set-up left.
    void ClearCalls() { m_Calls.clear(); }
    std::vector<std::string> CallsOf(const char* a_szName) const;  // the lines of calls with that name
    size_t CountOf(const char* a_szName) const;
    void Log(std::string a_strLine) { m_Calls.push_back(std::move(a_strLine)); }

    // The state the calls left.
    const TestMatrix& Top(ORVenum a_nMode) const;  // GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE
    size_t Depth(ORVenum a_nMode) const;
    ORVenum MatrixMode() const { return m_nMatrixMode; }
    // Asks the set directly instead of calling orvIsEnabled, so a check made by the test cannot
    // show up in the log.
    bool IsOn(ORVenum a_nCap) const { return m_Enabled.count(a_nCap) != 0; }
    ORVuint BoundTexture() const { return m_nBoundTexture; }
    size_t LiveTextures() const { return m_Textures.size(); }
    size_t LiveVertexBuffers() const { return m_VertexBuffers.size(); }
    size_t LiveIndexBuffers() const { return m_IndexBuffers.size(); }
    // The bytes of a buffer; empty for an unknown handle.
    std::vector<uint8_t> VertexBufferData(ORVuint a_nBuffer) const;
    // Like VertexBufferData, this returns a vector of its own, which a test may keep after the
    // buffer is locked again or deleted. The elements are 16-bit indices, while Buffer::data holds
    // bytes.
    std::vector<uint16_t> IndexBufferData(ORVuint a_nBuffer) const;

    // The bytes per vertex of a vertex format (position, normal, colour, texture pairs).
    static size_t VertexStride(ORVuint a_nFormat);
    // The calls that switch exponential fog on, as the game makes them: density, mode, colour,
    // hint, start and end, then the switch.
    static std::vector<std::string> FogOnLines(const float a_fColor[4], float a_fDensity, float a_fStart, float a_fEnd);

    // What CheckTextureFormat accepts (by default the formats a Direct3D device commonly has) and
    // the largest texture side GetSuitableTextureSize gives.
    std::set<ORVuint> m_SupportedFormats;
    ORVuint m_nMaxTextureSize = 2048;

    // ORVEL operations.
    ORVubyte UpdateFrame() override;

    // Keep override on these methods: if a signature in ORVEL.h changes, the compiler then reports
    // the mismatch. Without it the method here would merely hide the base one, and calls made
    // through an ORVEL pointer would miss the log.
    void orvEnable(ORVenum cap) override;
    void orvDisable(ORVenum cap) override;
    ORVboolean orvIsEnabled(ORVenum cap) override;
    void orvGetBooleanv(ORVenum pname, ORVboolean* params) override;
    // The caller provides the room. By OpenGL's rules a matrix query writes sixteen values and
    // GL_VIEWPORT four.
    void orvGetFloatv(ORVenum pname, ORVfloat* params) override;
    void orvGetIntegerv(ORVenum pname, ORVint* params) override;
    ORVenum orvGetError() override;

    void orvAlphaFunc(ORVenum func, ORVclampf ref) override;
    // Enum arguments are plain integers to Line(), so they appear in decimal: GL_SRC_ALPHA as 770,
    // GL_ONE_MINUS_SRC_ALPHA as 771. Expected lines should pass the GL_ constants and let Line()
    // format them.
    void orvBlendFunc(ORVenum sfactor, ORVenum dfactor) override;
    void orvDepthFunc(ORVenum func) override;
    void orvDepthMask(ORVboolean flag) override;
    void orvColorMask(ORVboolean red, ORVboolean green, ORVboolean blue, ORVboolean alpha) override;
    void orvCullFace(ORVenum mode) override;
    void orvFrontFace(ORVenum mode) override;
    void orvPolygonMode(ORVenum face, ORVenum mode) override;
    void orvShadeModel(ORVenum mode) override;
    void orvHint(ORVenum target, ORVenum mode) override;
    void orvClear(ORVbitfield mask) override;
    void orvClearColor(ORVclampf red, ORVclampf green, ORVclampf blue, ORVclampf alpha) override;
    void orvClearDepth(ORVclampd depth) override;
    void orvViewport(ORVint x, ORVint y, ORVsizei width, ORVsizei height) override;
    void orvScissor(ORVint x, ORVint y, ORVsizei width, ORVsizei height) override;
    void orvPointSize(ORVfloat size) override;
    void orvLineWidth(ORVfloat width) override;
    void orvFogf(ORVenum pname, ORVfloat param) override;
    void orvFogfv(ORVenum pname, const ORVfloat* params) override;
    void orvFogi(ORVenum pname, ORVint param) override;

    // The matrix calls below name no stack; as in OpenGL they work on the one selected here. The
    // mode persists, so code that leaves GL_PROJECTION selected makes the next orvLoadIdentity hit
    // the projection stack.
    void orvMatrixMode(ORVenum mode) override;
    void orvLoadIdentity() override;
    void orvLoadMatrixf(const ORVfloat* m) override;
    void orvLoadMatrixd(const ORVdouble* m) override;
    void orvMultMatrixf(const ORVfloat* m) override;
    void orvPushMatrix() override;
    void orvPopMatrix() override;
    void orvPushMatrixC() override;
    void orvPopMatrixC() override;
    void orvTranslatef(ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvTranslated(ORVdouble x, ORVdouble y, ORVdouble z) override;
    void orvRotatef(ORVfloat angle, ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvRotated(ORVdouble angle, ORVdouble x, ORVdouble y, ORVdouble z) override;
    void orvScalef(ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvScaled(ORVdouble x, ORVdouble y, ORVdouble z) override;
    // In OpenGL this, orvFrustum, orvPerspective and orvLookAt multiply the current matrix instead
    // of replacing it. A caller that wants the bare projection loads the identity first.
    void orvOrtho(ORVdouble left, ORVdouble right, ORVdouble bottom, ORVdouble top, ORVdouble near_val,
                  ORVdouble far_val) override;
    void orvFrustum(ORVdouble left, ORVdouble right, ORVdouble bottom, ORVdouble top, ORVdouble near_val,
                    ORVdouble far_val) override;
    void orvPerspective(ORVdouble fovy, ORVdouble aspect, ORVdouble zNear, ORVdouble zFar) override;
    void orvLookAt(ORVdouble eyeX, ORVdouble eyeY, ORVdouble eyeZ, ORVdouble centerX, ORVdouble centerY,
                   ORVdouble centerZ, ORVdouble upX, ORVdouble upY, ORVdouble upZ) override;

    void orvBegin(ORVenum mode) override;
    void orvEnd() override;
    void orvVertex2f(ORVfloat x, ORVfloat y) override;
    void orvVertex2i(ORVint x, ORVint y) override;
    void orvVertex3f(ORVfloat x, ORVfloat y, ORVfloat z) override;
    void orvVertex3fv(const ORVfloat* v) override;
    void orvColor3f(ORVfloat red, ORVfloat green, ORVfloat blue) override;
    void orvColor3fv(const ORVfloat* v) override;
    void orvColor3ub(ORVubyte red, ORVubyte green, ORVubyte blue) override;
    void orvColor4f(ORVfloat red, ORVfloat green, ORVfloat blue, ORVfloat alpha) override;
    void orvColor4fv(const ORVfloat* v) override;
    void orvColor4ub(ORVubyte red, ORVubyte green, ORVubyte blue, ORVubyte alpha) override;
    void orvColor4ubv(const ORVubyte* v) override;
    void orvVertex4fv(const ORVfloat* v) override;
    void orvRasterPos3fv(const ORVfloat* v) override;
    void orvTexCoord1f(ORVfloat s) override;
    void orvTexCoord2d(ORVdouble s, ORVdouble t) override;
    void orvTexCoord2f(ORVfloat s, ORVfloat t) override;
    void orvTexCoord2fv(const ORVfloat* v) override;
    void orvNormal3f(ORVfloat nx, ORVfloat ny, ORVfloat nz) override;
    void orvNormal3fv(const ORVfloat* v) override;

    void orvEnableClientState(ORVenum cap) override;
    void orvDisableClientState(ORVenum cap) override;
    // The address itself is no use in an expected line, since it can differ from run to run, and
    // AppendArg has no branch that accepts a void pointer.
    void orvVertexPointer(ORVint size, ORVenum type, ORVsizei stride, const void* ptr) override;
    void orvColorPointer(ORVint size, ORVenum type, ORVsizei stride, const void* ptr) override;
    void orvTexCoordPointer(ORVint size, ORVenum type, ORVsizei stride, const void* ptr) override;
    void orvNormalPointer(ORVenum type, ORVsizei stride, const void* ptr) override;
    void orvInterleavedArrays(ORVenum format, ORVsizei stride, const void* pointer) override;
    void orvDrawArrays(ORVenum mode, ORVint first, ORVsizei count) override;
    void orvDrawElements(ORVenum mode, ORVsizei count, ORVenum type, const void* indices) override;

    void orvLightf(ORVenum light, ORVenum pname, ORVfloat param) override;
    // No length comes with params; pname decides how many floats may be read. In OpenGL
    // GL_POSITION has four and GL_SPOT_DIRECTION three. ParamCount answers that question, and too
    // high a count there would read past the caller's array.
    void orvLightfv(ORVenum light, ORVenum pname, const ORVfloat* params) override;
    void orvLighti(ORVenum light, ORVenum pname, ORVint param) override;
    void orvLightModelfv(ORVenum pname, const ORVfloat* params) override;
    void orvLightModeli(ORVenum pname, ORVint param) override;
    void orvMaterialf(ORVenum face, ORVenum pname, ORVfloat param) override;
    void orvMaterialfv(ORVenum face, ORVenum pname, const ORVfloat* params) override;
    void orvColorMaterial(ORVenum face, ORVenum mode) override;

    void orvGenTextures(ORVsizei n, ORVuint* textures) override;
    void orvDeleteTextures(ORVsizei n, const ORVuint* textures) override;
    void orvBindTexture(ORVenum target, ORVuint texture) override;
    void orvTexParameteri(ORVenum target, ORVenum pname, ORVint param) override;
    void orvTexParameterf(ORVenum target, ORVenum pname, ORVfloat param) override;
    void orvTexEnvf(ORVenum target, ORVenum pname, ORVfloat param) override;
    void orvTexEnvi(ORVenum target, ORVenum pname, ORVint param) override;
    void orvTexGeni(ORVenum coord, ORVenum pname, ORVint param) override;
    void orvTexGenfv(ORVenum coord, ORVenum pname, const ORVfloat* params) override;
    void orvTexImage2D(ORVenum target, ORVint level, ORVint internalFormat, ORVsizei width, ORVsizei height,
                       ORVint border, ORVenum format, ORVenum type, const void* pixels) override;
    void orvTexSubImage2D(ORVenum target, ORVint level, ORVint xoffset, ORVint yoffset, ORVsizei width, ORVsizei height,
                          ORVenum format, ORVenum type, const void* pixels) override;
    void orvPixelStorei(ORVenum pname, ORVint param) override;
    void orvColorTableEXT(ORVenum target, ORVenum internalFormat, ORVsizei width, ORVenum format, ORVenum type,
                          const void* table) override;

    ORVuint orvGenLists(ORVsizei range) override;
    void orvNewList(ORVuint list, ORVenum mode) override;
    void orvEndList() override;
    void orvCallList(ORVuint list) override;

    // vertexCount counts vertices, not bytes; the bytes each one takes depend on vertexFormat, see
    // VertexStride.
    ORVuint orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat) override;
    void orvDelVertexBuffer(ORVuint buffer) override;
    void* orvLockVertexBuffer(ORVuint buffer, ORVuint first, ORVint count) override;
    void orvUnlockVertexBuffer(ORVuint buffer) override;
    ORVuint orvGenIndexBuffer(ORVint indexCount, ORVenum type) override;
    void orvDelIndexBuffer(ORVuint buffer) override;
    void* orvLockIndexBuffer(ORVuint buffer, ORVuint first, ORVint count) override;
    void orvUnlockIndexBuffer(ORVuint buffer) override;
    void orvDrawVertexBuffer(ORVuint buffer, ORVuint unused1, ORVuint unused2, ORVint vertexCount) override;
    void orvDrawIndexedVertexBuffer(ORVuint vertexBuffer, ORVenum mode, ORVuint indexBuffer, ORVuint first,
                                    ORVint indexCount) override;
    ORVint orvBuild2DMipmaps(ORVenum target, ORVint internalFormat, ORVsizei width, ORVsizei height, ORVenum format,
                             ORVenum type, const void* data) override;
    // The implicit this is argument 1 for the attribute, so x is 2, y is 3, format is 4 and the
    // first variadic value 5. A change to the parameter list must move both numbers, or the
    // compiler checks the wrong argument.
    __attribute__((format(printf, 4, 5))) ORVint PrimaryOut(ORVint x, ORVint y, const char* format, ...) override;
    __attribute__((format(printf, 4, 5))) ORVint BackOut(ORVint x, ORVint y, const char* format, ...) override;
    void D3dMakeDummyTexture(ORVint count) override;
    void D3dCopyToTexture(ORVint index) override;
    void D3dSetTexture(ORVint index) override;
    void ReleaseAll() override;
    void orvSelectTextureUnit(ORVuint unit) override;
    bool CheckTextureFormat(ORVuint internalFormat) override;
    ORVuint GetSuitableTextureSize(ORVuint width, ORVuint height) override;

private:
    // Serves vertex and index buffers alike. stride turns an element number into a byte offset in
    // data: at 24 bytes per element, element 10 starts at byte 240.
    struct Buffer {
        std::vector<uint8_t> data;
        size_t stride;
    };

    // Chooses the format from the argument's type at compile time. Signed and unsigned integers
    // part ways so that an int of -1 logs as -1 and an unsigned 4294967295 as itself; bytes and
    // bools log as numbers, not characters. Cast enum types to an integer before passing them:
    // is_integral is false for them, so they would take the text branch.
    template <class T>
    static void AppendArg(std::string& a_strLine, const T& a_Arg, bool& a_bFirst)
    {
        if (!a_bFirst)
            a_strLine += ", ";
        a_bFirst = false;
        // These tests must stay if constexpr. With a plain if, each branch would have to compile
        // for each T, and an int has no member p.
        if constexpr (std::is_same_v<T, Floats>)
            AppendFloats(a_strLine, a_Arg.p, a_Arg.n);
        else if constexpr (std::is_same_v<T, Doubles>)
            AppendDoubles(a_strLine, a_Arg.p, a_Arg.n);
        else if constexpr (std::is_floating_point_v<T>)
            AppendNumber(a_strLine, static_cast<double>(a_Arg));
        else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
            a_strLine += std::to_string(static_cast<long long>(a_Arg));
        else if constexpr (std::is_integral_v<T>)
            a_strLine += std::to_string(static_cast<unsigned long long>(a_Arg));
        else
            a_strLine += a_Arg;  // text
    }
    // Floats arrive widened to double: 0.1f comes in as 0.10000000149, not 0.1. Build expected
    // lines with the same type as the logged call uses, so that both widen alike.
    static void AppendNumber(std::string& a_strLine, double a_dValue);
    static void AppendFloats(std::string& a_strLine, const float* a_pValues, size_t a_nCount);
    static void AppendDoubles(std::string& a_strLine, const double* a_pValues, size_t a_nCount);
    // How many floats a vector parameter holds.
    static size_t ParamCount(ORVenum a_nName);

    // Needs no argument because m_nMatrixMode names the stack. The result is a mutable reference,
    // so a caller edits the stack in place.
    std::vector<TestMatrix>& Stack();
    void SetError(ORVenum a_nError);
    // Multiplying on the right makes the last call the first to act on a vertex. Translate by 1 in
    // x, then scale by 2: a vertex at x = 1 is scaled to 2, then moved to 3. Multiplying on the
    // left would give 4.
    void Apply(const TestMatrix& a_M);  // current := current * a_M
    void Push();
    // OpenGL's rule for a stack with one matrix left is to report GL_STACK_UNDERFLOW and leave it
    // unchanged, so there is always a top to read.
    void Pop();
    // Sees only the map it is given, so vertex and index handles are numbered apart and the same
    // number may name one of each.
    static ORVuint NewHandle(const std::map<ORVuint, Buffer>& a_Buffers);

    std::vector<std::string> m_Calls;
    // A set holds flags, not counts: enabling a capability twice and disabling it once leaves it
    // off, as in OpenGL.
    std::set<ORVenum> m_Enabled;
    // Keyed by matrix mode. Const readers such as Top() and Depth() cannot use operator[], which
    // may insert; they need find() or at().
    std::map<ORVenum, std::vector<TestMatrix>> m_Stacks;
    ORVenum m_nMatrixMode = GL_MODELVIEW;
    // A single code rather than a queue; GL_NO_ERROR means there is nothing to report.
    ORVenum m_nError = GL_NO_ERROR;
    // In the order of orvViewport's arguments: x, y, width, height.
    ORVint m_Viewport[4] = {0, 0, 0, 0};
    std::set<ORVuint> m_Textures;
    // Starts at 1 because OpenGL reserves texture name 0 for the default texture, which is also
    // what m_nBoundTexture starts with.
    ORVuint m_nNextTexture = 1;
    ORVuint m_nBoundTexture = 0;
    // Starts at 1 because a 0 from OpenGL's glGenLists means failure.
    ORVuint m_nNextList = 1;
    // std::map leaves its entries in place when others are added, so a pointer into one buffer's
    // data survives the creation of another; it ends when that buffer is erased or its data
    // resized. Look handles up with find(): operator[] would add an empty buffer for an unknown
    // handle and raise the live count.
    std::map<ORVuint, Buffer> m_VertexBuffers;
    std::map<ORVuint, Buffer> m_IndexBuffers;
};
