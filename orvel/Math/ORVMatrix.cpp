/*
 * Does 4x4 float matrix arithmetic on column vectors, with element (row, column) stored at m[4 *
 * column + row] and the translation in m[12] to m[14]. ORVMatrix takes its bottom row to be 0 0 0
 * 1: its products do not read that row, and its compound operators leave it as it was or write it
 * anew. ORVMatrix4 keeps a full bottom row and returns four-component vectors. The inverse depends
 * on det(), which answers 0 for a matrix whose bottom row is not the affine one.
 */
#include "orvel/Math/ORVMatrix.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// Indexes of rows 0 to 2: everything but 3, 7, 11 and 15.
inline bool IsAffineRow(int a_nIndex)
{
    // The low two bits of an index are its row: 7 & 3 is 3, the bottom row, while 12 & 3 is 0.
    return (a_nIndex & 3) != 3;
}

inline void SetBottomRow(float* a_pM)
{
    a_pM[3] = 0.0f;
    a_pM[7] = 0.0f;
    a_pM[11] = 0.0f;
    a_pM[15] = 1.0f;
}

// Turns values listed by rows into column storage: the fourth value, row 0 and column 3, lands in
// m[12].
void SetRowByRow(float* a_pM, const float (&a_rRows)[16])
{
    for (int nRow = 0; nRow < 4; ++nRow)
        for (int nCol = 0; nCol < 4; ++nCol)
            a_pM[4 * nCol + nRow] = a_rRows[4 * nRow + nCol];
}

// r = a * b for affine a and b: 3x3 blocks multiplied, translation a.R * b.T + a.T.
void AffineProduct(float* a_pR, const float* a_pA, const float* a_pB)
{
    // a_pR must not be a_pA or a_pB, as elements are written while later ones still read the
    // inputs. The fourth element of a column of b is taken as 0, or 1 in the last column, which is
    // why a's translation is added only there. With a scaling by 2 and moving x by 5, and b moving
    // x by 3, the result moves x by 2 * 3 + 5 = 11.
    for (int nCol = 0; nCol < 4; ++nCol) {
        for (int nRow = 0; nRow < 3; ++nRow) {
            float fSum =
                a_pA[nRow] * a_pB[4 * nCol] + a_pA[4 + nRow] * a_pB[4 * nCol + 1] + a_pA[8 + nRow] * a_pB[4 * nCol + 2];
            if (nCol == 3)
                fSum += a_pA[12 + nRow];
            a_pR[4 * nCol + nRow] = fSum;
        }
    }
    SetBottomRow(a_pR);
}

}  // namespace

// Takes 16 floats already in column order, unlike the constructor with sixteen arguments, which
// takes rows.
ORVMatrix::ORVMatrix(const float* a_pValues)
{
    std::memcpy(m, a_pValues, sizeof(m));
}

ORVMatrix::ORVMatrix(const float* const a_ppValues[])
{
    // Only the first pointer is followed, so all 16 floats have to lie in one run behind it.
    std::memcpy(m, a_ppValues[0], sizeof(m));
}

ORVMatrix::ORVMatrix(float a_f00, float a_f01, float a_f02, float a_f03, float a_f10, float a_f11, float a_f12,
                     float a_f13, float a_f20, float a_f21, float a_f22, float a_f23, float a_f30, float a_f31,
                     float a_f32, float a_f33)
{
    // a_f03, a_f13 and a_f23 are the translation.
    SetRowByRow(m, {a_f00, a_f01, a_f02, a_f03, a_f10, a_f11, a_f12, a_f13, a_f20, a_f21, a_f22, a_f23, a_f30, a_f31,
                    a_f32, a_f33});
}

// Leaves out the bottom element; column 3 gives the translation.
ORVVector3 ORVMatrix::GetCol(int a_nCol) const
{
    return {m[4 * a_nCol], m[4 * a_nCol + 1], m[4 * a_nCol + 2]};
}

// Leaves out the translation element of the row.
ORVVector3 ORVMatrix::GetRow(int a_nRow) const
{
    return {m[a_nRow], m[4 + a_nRow], m[8 + a_nRow]};
}

void ORVMatrix::SetIdentity()
{
    std::memset(m, 0, sizeof(m));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

// Overwrites the whole matrix, as the other Set methods do, and does not add to an earlier
// rotation. The angle is in radians; a quarter turn takes +Y to +Z.
void ORVMatrix::SetRotateX(float a_fAngle)
{
    const float fCos = std::cos(a_fAngle);
    const float fSin = std::sin(a_fAngle);
    SetIdentity();
    m[5] = fCos;
    m[6] = fSin;
    m[9] = -fSin;
    m[10] = fCos;
}

// A quarter turn takes +Z to +X, hence the minus sign in m[2] and not in m[8].
void ORVMatrix::SetRotateY(float a_fAngle)
{
    const float fCos = std::cos(a_fAngle);
    const float fSin = std::sin(a_fAngle);
    SetIdentity();
    m[0] = fCos;
    m[2] = -fSin;
    m[8] = fSin;
    m[10] = fCos;
}

// A quarter turn takes +X to +Y.
void ORVMatrix::SetRotateZ(float a_fAngle)
{
    const float fCos = std::cos(a_fAngle);
    const float fSin = std::sin(a_fAngle);
    SetIdentity();
    m[0] = fCos;
    m[1] = fSin;
    m[4] = -fSin;
    m[5] = fCos;
}

// Degrees to radians with the 32-bit constant, so whole-degree angles match the stored data.
void ORVMatrix::SetRotateX(int a_nDegree)
{
    // The argument type picks the unit: SetRotateX(90) means degrees and SetRotateX(90.0f)
    // radians. The float passed here selects the radian version.
    SetRotateX(static_cast<float>(a_nDegree * 0.017453292f));
}

void ORVMatrix::SetRotateY(int a_nDegree)
{
    SetRotateY(static_cast<float>(a_nDegree * 0.017453292f));
}

void ORVMatrix::SetRotateZ(int a_nDegree)
{
    SetRotateZ(static_cast<float>(a_nDegree * 0.017453292f));
}

void ORVMatrix::SetTranslate(float a_fX, float a_fY, float a_fZ)
{
    SetIdentity();
    m[12] = a_fX;
    m[13] = a_fY;
    m[14] = a_fZ;
}

// A factor of 0 makes the matrix singular, and operator~ then returns the identity.
void ORVMatrix::SetScale(float a_fX, float a_fY, float a_fZ)
{
    std::memset(m, 0, sizeof(m));
    m[0] = a_fX;
    m[5] = a_fY;
    m[10] = a_fZ;
    m[15] = 1.0f;
}

// The bottom row is left out, since adding two affine matrices in full would turn m[15] into 2.
ORVMatrix& ORVMatrix::operator+=(const ORVMatrix& a_rO)
{
    for (int i = 0; i < 16; ++i)
        if (IsAffineRow(i))
            m[i] += a_rO.m[i];
    return *this;
}

ORVMatrix& ORVMatrix::operator-=(const ORVMatrix& a_rO)
{
    for (int i = 0; i < 16; ++i)
        if (IsAffineRow(i))
            m[i] -= a_rO.m[i];
    return *this;
}

// The translation is scaled too while m[15] stays 1, so a transformed point comes out scaled by
// a_fS as a whole.
ORVMatrix& ORVMatrix::operator*=(float a_fS)
{
    for (int i = 0; i < 16; ++i)
        if (IsAffineRow(i))
            m[i] *= a_fS;
    return *this;
}

ORVMatrix& ORVMatrix::operator/=(float a_fS)
{
    // a_fS must not be 0, or the upper rows fill with infinities or NaN.
    for (int i = 0; i < 16; ++i)
        if (IsAffineRow(i))
            m[i] /= a_fS;
    return *this;
}

// The argument goes on the right, so its transform is applied to a point first and this one after
// it.
ORVMatrix& ORVMatrix::operator*=(const ORVMatrix& a_rO)
{
    float aResult[16];
    AffineProduct(aResult, m, a_rO.m);  // through a copy: a_rO may be this matrix
    std::memcpy(m, aResult, sizeof(m));
    return *this;
}

ORVMatrix ORVMatrix::operator+(const ORVMatrix& a_rO) const
{
    ORVMatrix result(*this);
    result += a_rO;
    // The += above keeps the bottom row copied from this matrix; here the result gets 0 0 0 1
    // whatever the operands held.
    SetBottomRow(result.m);
    return result;
}

ORVMatrix ORVMatrix::operator-(const ORVMatrix& a_rO) const
{
    ORVMatrix result(*this);
    result -= a_rO;
    SetBottomRow(result.m);
    return result;
}

ORVMatrix ORVMatrix::operator*(float a_fS) const
{
    ORVMatrix result(*this);
    result *= a_fS;
    SetBottomRow(result.m);
    return result;
}

ORVMatrix ORVMatrix::operator/(float a_fS) const
{
    ORVMatrix result(*this);
    result /= a_fS;
    SetBottomRow(result.m);
    return result;
}

ORVMatrix ORVMatrix::operator*(const ORVMatrix& a_rO) const
{
    ORVMatrix result;
    AffineProduct(result.m, m, a_rO.m);
    return result;
}

// Covers all 16 elements, so a bottom row of 0 0 0 1 ends in -1 and det() answers 0 for the
// result.
ORVMatrix ORVMatrix::operator-() const
{
    ORVMatrix result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = -m[i];
    return result;
}

// Transposes all four rows, which moves the translation into the bottom row; det() then answers 0
// unless that translation is nearly zero.
ORVMatrix ORVMatrix::operator!() const
{
    ORVMatrix result;
    for (int nRow = 0; nRow < 4; ++nRow)
        for (int nCol = 0; nCol < 4; ++nCol)
            result.m[4 * nCol + nRow] = m[4 * nRow + nCol];
    return result;
}

float ORVMatrix::det() const
{
    // With a bottom row of 0 0 0 1 the full determinant equals that of the upper 3x3 block, so
    // only that block is expanded below. Scaling by 2, 3 and 4 gives 24.
    const double dTolerance = 0.0001f;
    if (std::fabs(m[15] - 1.0f) > dTolerance || std::fabs(m[3]) > dTolerance || std::fabs(m[7]) > dTolerance ||
        std::fabs(m[11]) > dTolerance)
        return 0.0f;
    const ORVMatrix& a = *this;
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
           a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
}

ORVMatrix ORVMatrix::operator~() const
{
    ORVMatrix result;
    // A singular matrix has no inverse, and one whose 1 / det does not fit a float has none
    // worth the name; the identity keeps whatever uses the result finite.
    const float fDet = det();
    const double dInvDet = fDet == 0.0f ? 0.0 : 1.0 / fDet;
    // Written as a negated range test so that NaN, which fails both comparisons, also ends in the
    // identity. The double matters for tiny values: a determinant of 1e-40 gives 1e40, which is
    // seen to exceed FLT_MAX before it is narrowed.
    if (!(std::fabs(dInvDet) > 0.0 && std::fabs(dInvDet) <= FLT_MAX)) {
        result.SetIdentity();
        return result;
    }
    const float fInvDet = static_cast<float>(dInvDet);
    const ORVMatrix& a = *this;
    // The transposed cofactors divided by the determinant. For a scaling by 2, 4 and 5 the
    // determinant is 40 and this element is 4 * 5 / 40 = 0.5.
    result(0, 0) = (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) * fInvDet;
    result(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) * fInvDet;
    result(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) * fInvDet;
    result(1, 0) = (a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) * fInvDet;
    result(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) * fInvDet;
    result(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) * fInvDet;
    result(2, 0) = (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) * fInvDet;
    result(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) * fInvDet;
    result(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) * fInvDet;
    // The inverse translation is the inverted 3x3 block applied to the negated translation, so
    // that block must be complete first. A scaling by 2 with a move of 6 along x gives -3.
    for (int nRow = 0; nRow < 3; ++nRow)
        result(nRow, 3) = -(result(nRow, 0) * m[12] + result(nRow, 1) * m[13] + result(nRow, 2) * m[14]);
    SetBottomRow(result.m);
    return result;
}

// Treats the vector as a point, so the translation is added; a direction needs a matrix without
// one.
ORVVector3 ORVMatrix::operator*(const ORVVector3& a_rP) const
{
    return {m[0] * a_rP.x + m[4] * a_rP.y + m[8] * a_rP.z + m[12],
            m[1] * a_rP.x + m[5] * a_rP.y + m[9] * a_rP.z + m[13],
            m[2] * a_rP.x + m[6] * a_rP.y + m[10] * a_rP.z + m[14]};
}

ORVMatrix operator*(float a_fS, const ORVMatrix& a_rM)
{
    return a_rM * a_fS;
}

// ORVMatrix4: the same storage taken as a full 4x4 matrix.

ORVMatrix4::ORVMatrix4(const float* a_pValues)
{
    std::memcpy(m, a_pValues, sizeof(m));
}

ORVMatrix4::ORVMatrix4(const float* const a_ppValues[])
{
    std::memcpy(m, a_ppValues[0], sizeof(m));
}

ORVMatrix4::ORVMatrix4(float a_f00, float a_f01, float a_f02, float a_f03, float a_f10, float a_f11, float a_f12,
                       float a_f13, float a_f20, float a_f21, float a_f22, float a_f23, float a_f30, float a_f31,
                       float a_f32, float a_f33)
{
    SetRowByRow(m, {a_f00, a_f01, a_f02, a_f03, a_f10, a_f11, a_f12, a_f13, a_f20, a_f21, a_f22, a_f23, a_f30, a_f31,
                    a_f32, a_f33});
}

// The right operand's bottom row is taken as 0 0 0 1 without being read, but all four rows of this
// matrix take part, so a projective bottom row carries through.
ORVMatrix4 ORVMatrix4::operator*(const ORVMatrix& a_rO) const
{
    ORVMatrix4 result;
    for (int nCol = 0; nCol < 4; ++nCol) {
        for (int nRow = 0; nRow < 4; ++nRow) {
            float fSum =
                m[nRow] * a_rO.m[4 * nCol] + m[4 + nRow] * a_rO.m[4 * nCol + 1] + m[8 + nRow] * a_rO.m[4 * nCol + 2];
            if (nCol == 3)
                fSum += m[12 + nRow];
            result.m[4 * nCol + nRow] = fSum;
        }
    }
    return result;
}

ORVMatrix4& ORVMatrix4::operator*=(const ORVMatrix& a_rO)
{
    *this = *this * a_rO;
    return *this;
}

// The point enters with w = 1; the result is not divided by its own w.
ORVVector4 ORVMatrix4::operator*(const ORVVector3& a_rP) const
{
    return *this * ORVVector4(a_rP.x, a_rP.y, a_rP.z, 1.0f);
}

ORVVector4 ORVMatrix4::operator*(const ORVVector4& a_rV) const
{
    // Collected by row index first, because the vector's components are named and cannot be
    // reached by the loop counter.
    float aResult[4];
    for (int nRow = 0; nRow < 4; ++nRow)
        aResult[nRow] = m[nRow] * a_rV.x + m[4 + nRow] * a_rV.y + m[8 + nRow] * a_rV.z + m[12 + nRow] * a_rV.w;
    return {aResult[0], aResult[1], aResult[2], aResult[3]};
}
