// 4x4 transforms in the renderer's storage order: 16 floats, column after column, so the
// element of row r and column c sits at index 4c + r and the translation at 12, 13 and 14.
// Vectors are columns: M maps p to M * p, and A * B applies B first.
//
// ORVMatrix is an affine transform. Its operations read and write rows 0 to 2 and take the
// bottom row as (0, 0, 0, 1): arithmetic that builds a new matrix writes (0, 0, 0, 1) there,
// arithmetic in place leaves it alone. Copies, the 16-value constructor, negation and the
// transpose move all 16 floats. ORVMatrix4 is the same storage taken as a full 4x4 matrix.
#pragma once

#include "orvel/Math/ORVVector.h"

#include <type_traits>

class ORVMatrix {
public:
    float m[16];

    ORVMatrix() {}  // left uninitialised on purpose: every user sets the matrix right after
    ORVMatrix(const float* a_pValues);
    ORVMatrix(const float* const a_ppValues[]);
    // Given row by row, as a matrix is written on paper.
    ORVMatrix(float a_f00, float a_f01, float a_f02, float a_f03, float a_f10, float a_f11, float a_f12, float a_f13,
              float a_f20, float a_f21, float a_f22, float a_f23, float a_f30, float a_f31, float a_f32, float a_f33);

    operator float*() { return m; }
    operator const float*() const { return m; }

    // Rows and columns are 0 to 3.
    float& operator()(int a_nRow, int a_nCol) { return m[4 * a_nCol + a_nRow]; }
    float operator()(int a_nRow, int a_nCol) const { return m[4 * a_nCol + a_nRow]; }
    ORVVector3 GetCol(int a_nCol) const;
    ORVVector3 GetRow(int a_nRow) const;

    void SetIdentity();
    void SetRotateX(float a_fAngle);
    void SetRotateY(float a_fAngle);
    void SetRotateZ(float a_fAngle);
    // Whole degrees.
    void SetRotateX(int a_nDegree);
    void SetRotateY(int a_nDegree);
    void SetRotateZ(int a_nDegree);
    void SetTranslate(float a_fX, float a_fY, float a_fZ);
    void SetScale(float a_fX, float a_fY, float a_fZ);

    ORVMatrix& operator+=(const ORVMatrix& a_rO);
    ORVMatrix& operator-=(const ORVMatrix& a_rO);
    ORVMatrix& operator*=(float a_fS);
    ORVMatrix& operator/=(float a_fS);
    ORVMatrix& operator*=(const ORVMatrix& a_rO);

    ORVMatrix operator+(const ORVMatrix& a_rO) const;
    ORVMatrix operator-(const ORVMatrix& a_rO) const;
    ORVMatrix operator*(float a_fS) const;
    ORVMatrix operator/(float a_fS) const;
    ORVMatrix operator*(const ORVMatrix& a_rO) const;
    ORVMatrix operator-() const;
    ORVMatrix operator!() const;                         // transpose
    ORVMatrix operator~() const;                         // affine inverse; the identity when det() is 0
    ORVVector3 operator*(const ORVVector3& a_rP) const;  // point: rotation and translation

    // Determinant of the 3x3 block; 0 when the bottom row is not (0, 0, 0, 1) within 0.0001.
    float det() const;
};

ORVMatrix operator*(float a_fS, const ORVMatrix& a_rM);

class ORVMatrix4 {
public:
    float m[16];

    ORVMatrix4() {}
    ORVMatrix4(const float* a_pValues);
    ORVMatrix4(const float* const a_ppValues[]);
    ORVMatrix4(float a_f00, float a_f01, float a_f02, float a_f03, float a_f10, float a_f11, float a_f12, float a_f13,
               float a_f20, float a_f21, float a_f22, float a_f23, float a_f30, float a_f31, float a_f32, float a_f33);

    operator float*() { return m; }
    operator const float*() const { return m; }

    float& operator()(int a_nRow, int a_nCol) { return m[4 * a_nCol + a_nRow]; }
    float operator()(int a_nRow, int a_nCol) const { return m[4 * a_nCol + a_nRow]; }

    // The operand is affine: its bottom row is read as (0, 0, 0, 1).
    ORVMatrix4 operator*(const ORVMatrix& a_rO) const;
    ORVMatrix4& operator*=(const ORVMatrix& a_rO);
    ORVVector4 operator*(const ORVVector3& a_rP) const;  // (x, y, z, 1)
    ORVVector4 operator*(const ORVVector4& a_rV) const;
};

static_assert(sizeof(ORVMatrix) == 16 * sizeof(float) && std::is_trivially_copyable_v<ORVMatrix>);
static_assert(sizeof(ORVMatrix4) == 16 * sizeof(float) && std::is_trivially_copyable_v<ORVMatrix4>);
