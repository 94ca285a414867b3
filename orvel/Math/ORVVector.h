// Three- and four-component float vectors. ORVVector3 is inline so that the game library
// compiles it into its own code; ORVVector4 only carries the results of ORVMatrix4 products.
#pragma once

#include <cmath>
#include <type_traits>

class ORVVector3 {
public:
    float x, y, z;

    ORVVector3() {}  // left uninitialised on purpose: vectors are filled right after
    ORVVector3(float a_fX, float a_fY, float a_fZ) : x(a_fX), y(a_fY), z(a_fZ) {}

    ORVVector3 operator+(const ORVVector3& a_rB) const { return {x + a_rB.x, y + a_rB.y, z + a_rB.z}; }
    ORVVector3 operator-(const ORVVector3& a_rB) const { return {x - a_rB.x, y - a_rB.y, z - a_rB.z}; }
    ORVVector3& operator+=(const ORVVector3& a_rB)
    {
        x += a_rB.x;
        y += a_rB.y;
        z += a_rB.z;
        return *this;
    }
    ORVVector3& operator-=(const ORVVector3& a_rB)
    {
        x -= a_rB.x;
        y -= a_rB.y;
        z -= a_rB.z;
        return *this;
    }
    ORVVector3 operator*(float a_fS) const { return {x * a_fS, y * a_fS, z * a_fS}; }
    ORVVector3 operator/(float a_fS) const { return {x / a_fS, y / a_fS, z / a_fS}; }
    ORVVector3 operator-() const { return {-x, -y, -z}; }

    bool operator==(const ORVVector3& a_rB) const { return x == a_rB.x && y == a_rB.y && z == a_rB.z; }
    bool operator!=(const ORVVector3& a_rB) const { return !(*this == a_rB); }

    float Dot(const ORVVector3& a_rB) const { return x * a_rB.x + y * a_rB.y + z * a_rB.z; }
    ORVVector3 Cross(const ORVVector3& a_rB) const
    {
        return {y * a_rB.z - z * a_rB.y, z * a_rB.x - x * a_rB.z, x * a_rB.y - y * a_rB.x};
    }
    float Length() const { return static_cast<float>(std::sqrt(static_cast<double>(Dot(*this)))); }

    // A vector shorter than 1e-8 has no direction worth keeping; it is left as it is.
    void Normalize()
    {
        const float fLength = Length();
        if (fLength < 1e-8f)
            return;
        x /= fLength;
        y /= fLength;
        z /= fLength;
    }
};

inline ORVVector3 ScaleVector(float a_fS, const ORVVector3& a_rA)
{
    return a_rA * a_fS;
}

class ORVVector4 {
public:
    float x, y, z, w;

    ORVVector4() {}
    ORVVector4(float a_fX, float a_fY, float a_fZ, float a_fW) : x(a_fX), y(a_fY), z(a_fZ), w(a_fW) {}
};

static_assert(sizeof(ORVVector3) == 3 * sizeof(float) && std::is_standard_layout_v<ORVVector3>);
static_assert(sizeof(ORVVector4) == 4 * sizeof(float) && std::is_standard_layout_v<ORVVector4>);
static_assert(std::is_trivially_copyable_v<ORVVector3> && std::is_trivially_copyable_v<ORVVector4>);
