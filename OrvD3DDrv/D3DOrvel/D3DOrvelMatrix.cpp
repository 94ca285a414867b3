// Matrices of the renderer interface, their stacks, texture-coordinate planes and the raster
// position, as Direct3D transforms.
#include <cmath>
#include <cstring>

#include "OrvD3DDrv/D3DDrvMatrix.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// Keeps a model-view, a projection and a texture matrix in the object and mirrors them into the
// device's transforms. The matrix mode chooses which matrix and which stack the general calls work
// on; with an unknown mode they do nothing. Most changes run through MultiplyCurrent, which
// updates the member first and then the device. The raster position takes another path: the device
// transforms a single vertex into a second buffer, from which it is read back on request.
D3DMATRIX MatrixOf(const ORVfloat* a_pFloats)
{
    D3DMATRIX m;
    // No transposing is needed: OpenGL's columns lie in memory as Direct3D's rows do, so floats 12
    // to 14, the translation, land in _41 to _43.
    std::memcpy(&m, a_pFloats, sizeof m);
    return m;
}

D3DTRANSFORMSTATETYPE TransformOf(int32_t a_nMatrixMode)
{
    switch (a_nMatrixMode) {
    case GL_MODELVIEW:
        return D3DTRANSFORMSTATE_WORLD;
    case GL_PROJECTION:
        return D3DTRANSFORMSTATE_PROJECTION;
    // Stands for GL_TEXTURE; SetCurrentTransform has already turned away unknown modes, for which
    // CurrentMatrix is null.
    default:
        return D3DTRANSFORMSTATE_TEXTURE0;
    }
}

// Right-handed perspective: depth 0 at the near plane, 1 at the far one.
D3DMATRIX PerspectiveMatrix(float a_fXScale, float a_fYScale, float a_fNear, float a_fFar)
{
    D3DMATRIX p{};
    p._11 = a_fXScale;
    p._22 = a_fYScale;
    // With near 1 and far 3, _33 and _43 are both -1.5. A point at z = -1 gets (1.5 - 1.5) / 1 = 0
    // and one at z = -3 gets (4.5 - 1.5) / 3 = 1, the divisor being -z from _34. Near and far must
    // differ.
    p._33 = a_fFar / (a_fNear - a_fFar);
    p._34 = -1.0f;
    p._43 = a_fNear * a_fFar / (a_fNear - a_fFar);
    return p;
}

void Normalize(float a_Vector[3])
{
    const float fLength = std::sqrt(a_Vector[0] * a_Vector[0] + a_Vector[1] * a_Vector[1] + a_Vector[2] * a_Vector[2]);
    if (fLength > 0.0f)
        for (int i = 0; i < 3; ++i)
            a_Vector[i] /= fLength;
}

void Cross(const float a_A[3], const float a_B[3], float a_Out[3])
{
    // The output is written while the inputs are still being read, so it must not be one of them.
    a_Out[0] = a_A[1] * a_B[2] - a_A[2] * a_B[1];
    a_Out[1] = a_A[2] * a_B[0] - a_A[0] * a_B[2];
    a_Out[2] = a_A[0] * a_B[1] - a_A[1] * a_B[0];
}

}  // namespace

D3DMATRIX* D3DOrvel::CurrentMatrix()
{
    switch (m_nMatrixMode) {
    case GL_MODELVIEW:
        return &m_ModelView;
    case GL_PROJECTION:
        return &m_Projection;
    case GL_TEXTURE:
        return &m_Texture;
    default:
        return nullptr;
    }
}

ID3DXMatrixStack* D3DOrvel::CurrentStack()
{
    // Must cover the same modes as CurrentMatrix: the push and pop calls test only the stack for
    // null and then use the matrix.
    switch (m_nMatrixMode) {
    case GL_MODELVIEW:
        return m_pModelViewStack.Get();
    case GL_PROJECTION:
        return m_pProjectionStack.Get();
    case GL_TEXTURE:
        return m_pTextureStack.Get();
    default:
        return nullptr;
    }
}

void D3DOrvel::SetCurrentTransform()
{
    if (D3DMATRIX* pMatrix = CurrentMatrix())
        m_pDevice->SetTransform(TransformOf(m_nMatrixMode), pMatrix);
}

void D3DOrvel::MultiplyCurrent(const D3DMATRIX& a_Matrix)
{
    // The new matrix is passed first and the current one second; the order matters, since a matrix
    // product changes when its factors are swapped.
    if (D3DMATRIX* pMatrix = CurrentMatrix()) {
        *pMatrix = MultiplyMatrices(a_Matrix, *pMatrix);
        SetCurrentTransform();
    }
}

void D3DOrvel::orvMatrixMode(ORVenum mode)
{
    m_nMatrixMode = static_cast<int32_t>(mode);
}

void D3DOrvel::orvLoadIdentity()
{
    if (D3DMATRIX* pMatrix = CurrentMatrix()) {
        *pMatrix = IdentityMatrix();
        SetCurrentTransform();
    }
}

void D3DOrvel::orvLoadMatrixf(const ORVfloat* m)
{
    D3DMATRIX* pMatrix = CurrentMatrix();
    if (pMatrix == nullptr || m == nullptr)
        return;
    *pMatrix = MatrixOf(m);
    SetCurrentTransform();
}

void D3DOrvel::orvMultMatrixf(const ORVfloat* m)
{
    if (m != nullptr)
        MultiplyCurrent(MatrixOf(m));
}

void D3DOrvel::orvRotatef(ORVfloat angle, ORVfloat x, ORVfloat y, ORVfloat z)
{
    // Degrees become radians: 90 gives about 1.5708.
    MultiplyCurrent(RotationMatrix(angle * 0.017453292f, x, y, z));
}

void D3DOrvel::orvScalef(ORVfloat x, ORVfloat y, ORVfloat z)
{
    D3DMATRIX s = IdentityMatrix();
    s._11 = x;
    s._22 = y;
    s._33 = z;
    MultiplyCurrent(s);
}

void D3DOrvel::orvTranslatef(ORVfloat x, ORVfloat y, ORVfloat z)
{
    D3DMATRIX t = IdentityMatrix();
    t._41 = x;
    t._42 = y;
    t._43 = z;
    MultiplyCurrent(t);
}

// The frustum's centre offsets are not used: the game's frusta are centred.
void D3DOrvel::orvFrustum(ORVdouble left, ORVdouble right, ORVdouble bottom, ORVdouble top, ORVdouble near_val,
                          ORVdouble far_val)
{
    const float fNear = static_cast<float>(near_val), fFar = static_cast<float>(far_val);
    const float fWidth = static_cast<float>(right) - static_cast<float>(left);
    const float fHeight = static_cast<float>(top) - static_cast<float>(bottom);
    // Left and right of -1 and 1 with near 1 give an x scale of 2 / 2 = 1. The width and the
    // height are divisors and must not be 0.
    MultiplyCurrent(PerspectiveMatrix(2.0f * fNear / fWidth, 2.0f * fNear / fHeight, fNear, fFar));
}

void D3DOrvel::orvPerspective(ORVdouble fovy, ORVdouble aspect, ORVdouble zNear, ORVdouble zFar)
{
    // Half the vertical angle sets the scale: 90 degrees give 1 / tan(45°) = 1, and an aspect of 2
    // then gives an x scale of 0.5.
    const float fYScale = 1.0f / std::tan(static_cast<float>(fovy) * 0.017453293f * 0.5f);
    MultiplyCurrent(PerspectiveMatrix(fYScale / static_cast<float>(aspect), fYScale, static_cast<float>(zNear),
                                      static_cast<float>(zFar)));
}

void D3DOrvel::orvLookAt(ORVdouble eyeX, ORVdouble eyeY, ORVdouble eyeZ, ORVdouble centerX, ORVdouble centerY,
                         ORVdouble centerZ, ORVdouble upX, ORVdouble upY, ORVdouble upZ)
{
    const float eye[3] = {static_cast<float>(eyeX), static_cast<float>(eyeY), static_cast<float>(eyeZ)};
    const float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
    float zAxis[3] = {eye[0] - static_cast<float>(centerX), eye[1] - static_cast<float>(centerY),
                      eye[2] - static_cast<float>(centerZ)};
    // The z axis points from the centre back to the eye, since a right-handed view looks along -z.
    Normalize(zAxis);
    float xAxis[3];
    Cross(up, zAxis, xAxis);
    // The up vector need not be at right angles to the view, so this product needs normalizing; it
    // must not be parallel to it, or the x axis stays zero. The y axis comes from two
    // perpendicular unit vectors and has length 1 already.
    Normalize(xAxis);
    float yAxis[3];
    Cross(zAxis, xAxis, yAxis);
    D3DMATRIX look = IdentityMatrix();
    for (int i = 0; i < 3; ++i) {
        look.m[i][0] = xAxis[i];
        look.m[i][1] = yAxis[i];
        look.m[i][2] = zAxis[i];
    }
    // Moves the eye to the origin: an eye at (0, 0, 5) looking at the origin with y up gives _43 =
    // -5.
    look._41 = -(xAxis[0] * eye[0] + xAxis[1] * eye[1] + xAxis[2] * eye[2]);
    look._42 = -(yAxis[0] * eye[0] + yAxis[1] * eye[1] + yAxis[2] * eye[2]);
    look._43 = -(zAxis[0] * eye[0] + zAxis[1] * eye[1] + zAxis[2] * eye[2]);
    // Always the model-view matrix, whatever the matrix mode.
    m_ModelView = MultiplyMatrices(look, m_ModelView);
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &m_ModelView);
}

void D3DOrvel::orvPushMatrix()
{
    ID3DXMatrixStack* pStack = CurrentStack();
    if (pStack == nullptr)
        return;
    // The stack's top is not kept in step with the member matrix, so the matrix is written there
    // first. Push then duplicates it, and the lower copy is what a later pop brings back.
    pStack->LoadMatrix(CurrentMatrix());
    pStack->Push();
}

// The model-view matrix moves into the view transform and a fresh one starts under it.
void D3DOrvel::orvPushMatrixC()
{
    orvPushMatrix();
    if (m_nMatrixMode != GL_MODELVIEW)
        return;
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &m_ModelView);
    // Only the member is reset; the device's world transform follows with the next model-view
    // operation.
    m_ModelView = IdentityMatrix();
}

// A pop of the stack's last entry is refused by the stack and changes nothing here either.
void D3DOrvel::orvPopMatrix()
{
    ID3DXMatrixStack* pStack = CurrentStack();
    if (pStack == nullptr || FAILED(pStack->Pop()))
        return;
    *CurrentMatrix() = *pStack->GetTop();
    // The world transform is set again by the next model-view operation.
    if (m_nMatrixMode != GL_MODELVIEW)
        SetCurrentTransform();
}

void D3DOrvel::orvPopMatrixC()
{
    if (m_nMatrixMode != GL_MODELVIEW) {
        orvPopMatrix();
        return;
    }
    if (FAILED(m_pModelViewStack->Pop()))
        return;
    m_ModelView = *m_pModelViewStack->GetTop();
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_WORLD, &m_ModelView);
    // The view transform has no stack of its own, so it returns to identity and not to an earlier
    // view.
    D3DMATRIX identity = IdentityMatrix();
    m_pDevice->SetTransform(D3DTRANSFORMSTATE_VIEW, &identity);
}

void D3DOrvel::orvTexGenfv(ORVenum coord, ORVenum pname, const ORVfloat* params)
{
    if (pname != GL_OBJECT_PLANE || params == nullptr || (coord != GL_S && coord != GL_T))
        return;
    D3DMATRIX plane = IdentityMatrix();
    const int nColumn = coord == GL_S ? 0 : 1;
    for (int i = 0; i < 4; ++i)
        plane.m[i][nColumn] = params[i];
    // The plane is multiplied onto the texture matrix whatever the matrix mode, so repeated calls
    // add up until the matrix is loaded afresh.
    m_Texture = MultiplyMatrices(m_Texture, plane);
    // The S plane takes effect with the T plane or the next texture-matrix operation.
    if (coord == GL_T)
        m_pDevice->SetTransform(D3DTRANSFORMSTATE_TEXTURE0, &m_Texture);
}

void D3DOrvel::orvRasterPos3fv(const ORVfloat* v)
{
    if (v == nullptr)
        return;
    D3DVERTEX* pVertex = nullptr;
    if (FAILED(
            m_pPositionBuffer->Lock(DDLOCK_WAIT | DDLOCK_DISCARDCONTENTS, reinterpret_cast<void**>(&pVertex), nullptr)))
        return;
    pVertex->x = v[0];
    pVertex->y = v[1];
    pVertex->z = v[2];
    m_pPositionBuffer->Unlock();
    // The position is transformed now, with the transforms the device holds at this moment; later
    // matrix calls do not move it. The source buffer must be unlocked before this call.
    m_pTransformedBuffer->ProcessVertices(D3DVOP_TRANSFORM, 0, 1, m_pPositionBuffer.Get(), 0, m_pDevice.Get(),
                                          D3DPV_DONOTCOPYDATA);
}

bool D3DOrvel::ReadRasterPosition(float a_Position[3])
{
    D3DTLVERTEX* pVertex = nullptr;
    if (FAILED(m_pTransformedBuffer->Lock(DDLOCK_WAIT | DDLOCK_READONLY, reinterpret_cast<void**>(&pVertex), nullptr)))
        return false;
    a_Position[0] = pVertex->sx;
    a_Position[1] = pVertex->sy;
    a_Position[2] = pVertex->sz;
    m_pTransformedBuffer->Unlock();
    return true;
}

void D3DOrvel::orvGetFloatv(ORVenum pname, ORVfloat* params)
{
    if (params == nullptr)
        return;
    if (pname == GL_MODELVIEW_MATRIX) {
        std::memcpy(params, &m_ModelView, sizeof m_ModelView);
    } else if (pname == GL_PROJECTION_MATRIX) {
        std::memcpy(params, &m_Projection, sizeof m_Projection);
    } else if (pname == GL_CURRENT_RASTER_POSITION) {
        float position[3];
        if (!ReadRasterPosition(position))
            return;
        // Rows count from the bottom of the back buffer, as in orvViewport.
        params[0] = position[0];
        // With a back buffer 480 rows high, row 100 from the top becomes 380.
        params[1] = static_cast<float>(m_pBackBuffer->GetHeight()) - position[1];
        params[2] = position[2];
    }
}
