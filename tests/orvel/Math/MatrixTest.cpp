/*
 * Checks the matrix classes against values worked out by hand, with tolerance 0 or exact equality
 * where the arithmetic allows it. Storage order comes first, because later tests index m directly
 * and rely on it. Then come rotations, products, arithmetic, determinant and inverse, with
 * attention to when the bottom row is read, kept or reset. ORVMatrix products treat that row as
 * (0, 0, 0, 1), while ORVMatrix4 uses all four rows of its left operand. Cases that share a rule
 * sit in tables, and SCOPED_TRACE names the failing entry.
 */
#include "orvel/Math/ORVMatrix.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Every element has its own value, so a swapped or misplaced one shows. The bottom row is 13 to
// 16, which makes this matrix not affine.
ORVMatrix Counting()
{
    return ORVMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

// A matrix with a bottom row that is not (0, 0, 0, 1), to see which operations keep it.
ORVMatrix WithBottomRow(float a_fValue)
{
    ORVMatrix m = Counting();
    // Storage runs down the columns, so every fourth element, starting at 3, belongs to the bottom
    // row.
    m.m[3] = m.m[7] = m.m[11] = m.m[15] = a_fValue;
    return m;
}

void ExpectVectorNear(const ORVVector3& a_rActual, const ORVVector3& a_rExpected, float a_fTolerance = 1e-6f)
{
    EXPECT_NEAR(a_rActual.x, a_rExpected.x, a_fTolerance);
    EXPECT_NEAR(a_rActual.y, a_rExpected.y, a_fTolerance);
    EXPECT_NEAR(a_rActual.z, a_rExpected.z, a_fTolerance);
}

TEST(ORVMatrix, SixteenValuesAreGivenRowByRowAndStoredColumnByColumn)
{
    const float aExpected[16] = {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16};
    const ORVMatrix m = Counting();
    const ORVMatrix4 m4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m.m[i], aExpected[i]) << i;
        EXPECT_EQ(m4.m[i], aExpected[i]) << i;
    }
    // Row 1, column 2 is stored at 2 * 4 + 1 = 9 and holds the seventh value given.
    EXPECT_EQ(m(1, 2), m.m[9]);
    EXPECT_EQ(m(1, 2), 7.0f);
    EXPECT_EQ(m4(1, 2), 7.0f);
    ORVMatrix n = m;
    n(1, 2) = -1.0f;
    EXPECT_EQ(n.m[9], -1.0f);
    // The conversion exposes the matrix's own storage, not a copy.
    EXPECT_EQ(static_cast<const float*>(m), m.m);
}

TEST(ORVMatrix, PointerConstructorsCopyInStorageOrder)
{
    float aValues[16];
    for (int i = 0; i < 16; ++i)
        aValues[i] = static_cast<float>(i);
    // There is just one pointer in the array, so all sixteen values have to be read through its
    // first entry.
    const float* const apRows[] = {aValues};
    const ORVMatrix a(aValues), b(apRows);
    const ORVMatrix4 c(aValues), d(apRows);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a.m[i], i);
        EXPECT_EQ(b.m[i], i);
        EXPECT_EQ(c.m[i], i);
        EXPECT_EQ(d.m[i], i);
    }
}

TEST(ORVMatrix, ColumnsAndRows)
{
    const ORVMatrix m = Counting();
    // Columns and rows come back as three components: the 16 below the translation is left out.
    EXPECT_EQ(m.GetCol(3), ORVVector3(4, 8, 12));  // the translation
    EXPECT_EQ(m.GetCol(0), ORVVector3(1, 5, 9));
    EXPECT_EQ(m.GetRow(1), ORVVector3(5, 6, 7));
}

// One entry turns one axis vector. The setter is wrapped in a function so that a single loop can
// run all three rotations.
struct RotationCase {
    const char* szName;
    std::function<void(ORVMatrix&, float)> set;
    ORVVector3 input;
    ORVVector3 expected;  // for the angle 0.5
};

TEST(ORVMatrix, RotationsAreRightHanded)
{
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const std::vector<RotationCase> cases = {
        {"X", [](ORVMatrix& m, float a) { m.SetRotateX(a); }, {0, 1, 0}, {0, c, s}},
        {"X", [](ORVMatrix& m, float a) { m.SetRotateX(a); }, {0, 0, 1}, {0, -s, c}},
        {"Y", [](ORVMatrix& m, float a) { m.SetRotateY(a); }, {0, 0, 1}, {s, 0, c}},
        {"Y", [](ORVMatrix& m, float a) { m.SetRotateY(a); }, {1, 0, 0}, {c, 0, -s}},
        {"Z", [](ORVMatrix& m, float a) { m.SetRotateZ(a); }, {1, 0, 0}, {c, s, 0}},
        {"Z", [](ORVMatrix& m, float a) { m.SetRotateZ(a); }, {0, 1, 0}, {-s, c, 0}},
    };
    for (const RotationCase& rCase : cases) {
        SCOPED_TRACE(rCase.szName);
        ORVMatrix m = Counting();  // every element is overwritten
        rCase.set(m, 0.5f);
        // The sign of the sine fixes the direction: about x, y turns toward z and z toward -y. A
        // left-handed matrix would swap those signs.
        ExpectVectorNear(m * rCase.input, rCase.expected);
        EXPECT_EQ(m.GetCol(3), ORVVector3(0, 0, 0));
        EXPECT_EQ(m.m[3], 0.0f);
        EXPECT_EQ(m.m[7], 0.0f);
        EXPECT_EQ(m.m[11], 0.0f);
        EXPECT_EQ(m.m[15], 1.0f);
    }
}

TEST(ORVMatrix, WholeDegreeOverloadsTakeDegrees)
{
    // Cosine and sine of whole degrees as known values, not from the conversion the code makes.
    struct Angle {
        // The type must stay int, since it selects the degree overload; a float would be taken as
        // radians.
        int nDegree;
        float c, s;
    };
    // The negative angle checks the sign of the sine, and 370 checks an angle past a full turn: it
    // must give the values of 10 degrees.
    const Angle angles[] = {
        {30, 0.8660254f, 0.5f},
        {-45, 0.70710678f, -0.70710678f},
        {90, 0.0f, 1.0f},
        {370, 0.98480775f, 0.17364818f},
    };
    for (const Angle& a : angles) {
        SCOPED_TRACE(a.nDegree);
        // The same matrix goes through all three setters, so each must also clear what the one
        // before left behind.
        ORVMatrix m = Counting();
        m.SetRotateX(a.nDegree);
        ExpectVectorNear(m * ORVVector3(0, 1, 0), {0, a.c, a.s}, 1e-6f);
        m.SetRotateY(a.nDegree);
        ExpectVectorNear(m * ORVVector3(0, 0, 1), {a.s, 0, a.c}, 1e-6f);
        m.SetRotateZ(a.nDegree);
        ExpectVectorNear(m * ORVVector3(1, 0, 0), {a.c, a.s, 0}, 1e-6f);
        EXPECT_EQ(m.GetCol(3), ORVVector3(0, 0, 0));
    }
    ORVMatrix a;
    a.SetRotateX(30);
    // 30 degrees is 30 * pi / 180 = 0.5235988 radians, which ties the two overloads together.
    ExpectMatrixNear(a, RotateX(0.5235988f), 1e-6f);
}

TEST(ORVMatrix, ProductAppliesTheRightOperandFirst)
{
    // Scaling first gives (2, 2, 2), then moving gives (4, 5, 6). In the other order, (3, 4, 5) is
    // doubled to (6, 8, 10).
    ExpectVectorNear(Translate(2, 3, 4) * Scale(2, 2, 2) * ORVVector3(1, 1, 1), {4, 5, 6});
    ExpectVectorNear(Scale(2, 2, 2) * Translate(2, 3, 4) * ORVVector3(1, 1, 1), {6, 8, 10});
    // Rotate a quarter turn about z, then move: (1, 0, 0) -> (0, 1, 0) -> (10, 1, 0).
    ExpectVectorNear(Translate(10, 0, 0) * RotateZ(1.5707964f) * ORVVector3(1, 0, 0), {10, 1, 0});
}

TEST(ORVMatrix, ProductIgnoresBottomRowsAndMayUseItself)
{
    // The bottom rows 5 and -3 would change the sums if the product read them; the expected matrix
    // has the same upper rows above a plain (0, 0, 0, 1).
    ORVMatrix a = WithBottomRow(5.0f), b = WithBottomRow(-3.0f);
    const ORVMatrix expected = ORVMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1) *
                               ORVMatrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, 1);
    ExpectMatrixNear(a * b, expected, 0.0f);
    EXPECT_EQ(expected(0, 0), 1 * 1 + 2 * 5 + 3 * 9);
    // The last 4 is the left translation times the implied 1: 4 + 16 + 36 + 4 = 60.
    EXPECT_EQ(expected(0, 3), 1 * 4 + 2 * 8 + 3 * 12 + 4);
    // Both operands are the target, so no element may be overwritten while it is still needed.
    // Unlike += and the scalar forms, *= with a matrix also resets the bottom row.
    a *= a;
    ExpectMatrixNear(a, expected, 0.0f);
}

// make and apply must describe the same operation, because the test compares their upper three
// rows with each other.
struct ScalarCase {
    const char* szName;
    std::function<ORVMatrix(const ORVMatrix&, const ORVMatrix&)> make;
    std::function<void(ORVMatrix&, const ORVMatrix&)> apply;
    float fFirstElement;  // element 0 of the result, for (1..16) and (2, 2, ...)
};

// New matrices get the bottom row (0, 0, 0, 1); in-place arithmetic keeps this matrix's.
TEST(ORVMatrix, ArithmeticBottomRowRules)
{
    const std::vector<ScalarCase> cases = {
        {"+", [](const ORVMatrix& a, const ORVMatrix& b) { return a + b; },
         [](ORVMatrix& a, const ORVMatrix& b) { a += b; }, 3.0f},
        {"-", [](const ORVMatrix& a, const ORVMatrix& b) { return a - b; },
         [](ORVMatrix& a, const ORVMatrix& b) { a -= b; }, -1.0f},
        {"*s", [](const ORVMatrix& a, const ORVMatrix&) { return a * 2.0f; },
         [](ORVMatrix& a, const ORVMatrix&) { a *= 2.0f; }, 2.0f},
        {"s*", [](const ORVMatrix& a, const ORVMatrix&) { return 2.0f * a; },
         [](ORVMatrix& a, const ORVMatrix&) { a *= 2.0f; }, 2.0f},
        {"/s", [](const ORVMatrix& a, const ORVMatrix&) { return a / 2.0f; },
         [](ORVMatrix& a, const ORVMatrix&) { a /= 2.0f; }, 0.5f},
    };
    ORVMatrix twos = WithBottomRow(7.0f);
    for (float& f : twos.m)
        f = 2.0f;
    for (const ScalarCase& rCase : cases) {
        SCOPED_TRACE(rCase.szName);
        // A bottom row of 9 can be mistaken neither for (0, 0, 0, 1) nor for a computed result
        // such as 9 + 2 = 11 or 9 * 2 = 18.
        const ORVMatrix made = rCase.make(WithBottomRow(9.0f), twos);
        EXPECT_EQ(made.m[0], rCase.fFirstElement);
        EXPECT_EQ(made.m[3], 0.0f);
        EXPECT_EQ(made.m[7], 0.0f);
        EXPECT_EQ(made.m[11], 0.0f);
        EXPECT_EQ(made.m[15], 1.0f);

        ORVMatrix changed = WithBottomRow(9.0f);
        rCase.apply(changed, twos);
        for (int i = 0; i < 16; ++i) {
            // Remainder 3 picks the bottom row, which in-place arithmetic must leave at 9.
            if (i % 4 == 3)
                EXPECT_EQ(changed.m[i], 9.0f) << i;
            else
                EXPECT_EQ(changed.m[i], made.m[i]) << i;
        }
    }
}

// The bottom row takes part here, unlike in the arithmetic above: element (3, 0) is 13, so it
// becomes -13 when negated and lands at (0, 3) when transposed.
TEST(ORVMatrix, NegationAndTransposeMoveAllSixteen)
{
    const ORVMatrix m = Counting();
    const ORVMatrix negated = -m;
    const ORVMatrix transposed = !m;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(negated(r, c), -m(r, c));
            EXPECT_EQ(transposed(r, c), m(c, r));
        }
    }
}

TEST(ORVMatrix, DeterminantNeedsAnAffineBottomRow)
{
    struct Case {
        int nIndex;
        float fValue;
        bool bAffine;
    };
    // Each bottom row element may stray from (0, 0, 0, 1) by about 0.0001. The pairs lie just
    // inside and just outside that limit.
    const Case cases[] = {
        {15, 1.00009f, true}, {15, 1.00011f, false}, {15, 0.99991f, true},  {15, 0.99989f, false},
        {3, 0.00009f, true},  {3, 0.00011f, false},  {7, -0.00011f, false}, {11, 0.00011f, false},
    };
    // The rotation contributes 1 and the scale 2 * 3 * 4 = 24; the translation has no effect on
    // the determinant.
    const ORVMatrix base = RotateX(0.3f) * Scale(2, 3, 4) * Translate(5, 6, 7);
    const float fBlockDet = base.det();
    EXPECT_NEAR(fBlockDet, 24.0f, 1e-4f);
    for (const Case& rCase : cases) {
        SCOPED_TRACE(testing::Message() << rCase.nIndex << " = " << rCase.fValue);
        ORVMatrix m = base;
        m.m[rCase.nIndex] = rCase.fValue;
        // An accepted deviation must not enter the result, so the value is exactly that of the
        // untouched matrix.
        EXPECT_EQ(m.det(), rCase.bAffine ? fBlockDet : 0.0f);
    }
    // Zero on both counts: the bottom row is far from affine, and the evenly stepped rows of the
    // upper block are linearly dependent.
    EXPECT_EQ(Counting().det(), 0.0f);
}

TEST(ORVMatrix, InverseOfATransform)
{
    // Whole-number translations invert without rounding, so no tolerance is needed.
    ExpectMatrixNear(~Translate(1, 2, 3), Translate(-1, -2, -3), 0.0f);
    // The second case has an uneven scale, so merely transposing the upper block would not pass as
    // its inverse.
    const ORVMatrix cases[] = {
        Translate(1, -2, 3) * RotateZ(0.7f) * RotateX(-1.2f),
        Translate(-4, 0.5f, 2) * RotateY(2.5f) * Scale(2, 0.5f, 3),
    };
    for (const ORVMatrix& m : cases) {
        ExpectMatrixNear(m * ~m, Identity());
        ExpectMatrixNear(~m * m, Identity());
    }
}

// A singular matrix has no inverse; the identity is returned rather than infinities.
TEST(ORVMatrix, InverseOfASingularMatrixIsTheIdentity)
{
    // The upper block is invertible here, but the bottom row fails the affine test, so the matrix
    // counts as singular.
    ORVMatrix bottomRowOff = Translate(1, 2, 3);
    bottomRowOff.m[15] = 2.0f;
    ORVMatrix underflow = Scale(1e-20f, 1e-20f, 1e-20f);  // det 1e-60 is 0 in float
    ORVMatrix tiny = Scale(1e-15f, 1e-15f, 1e-15f);
    tiny.m[0] = 1e-10f;  // det about 1e-40: its reciprocal does not fit a float
    // In the last matrix the second row is twice the first, which makes the determinant exactly 0
    // without any zero scale.
    const ORVMatrix cases[] = {Scale(0, 1, 1) * Translate(1, 2, 3),
                               Counting(),
                               bottomRowOff,
                               underflow,
                               tiny,
                               ORVMatrix(1, 2, 3, 0, 2, 4, 6, 0, 1, 1, 1, 0, 0, 0, 0, 1)};
    for (const ORVMatrix& m : cases)
        ExpectMatrixNear(~m, Identity(), 0.0f);
}

TEST(ORVMatrix4, ProductTakesThisAsFullMatrixAndTheOperandAsAffine)
{
    const ORVMatrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // The upper rows of o are (2, 0, 0, 1), (0, 3, 0, 2) and (0, 0, 4, 3).
    ORVMatrix o = Translate(1, 2, 3) * Scale(2, 3, 4);
    o.m[3] = o.m[7] = o.m[11] = 100.0f;  // not read
    o.m[15] = 100.0f;
    const ORVMatrix4 product = a * o;
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        const float f0 = a(r, 0), f1 = a(r, 1), f2 = a(r, 2), f3 = a(r, 3);
        EXPECT_EQ(product(r, 0), 2 * f0);
        EXPECT_EQ(product(r, 1), 3 * f1);
        EXPECT_EQ(product(r, 2), 4 * f2);
        // The operand's last column counts as (1, 2, 3, 1), so row 0 gives 1 + 4 + 9 + 4 = 18.
        // Reading the stored 100 would give 414.
        EXPECT_EQ(product(r, 3), f0 + 2 * f1 + 3 * f2 + f3);
    }
    ORVMatrix4 b = a;
    b *= o;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(b.m[i], product.m[i]);
}

TEST(ORVMatrix4, VectorProductsUseAllFourRows)
{
    const ORVMatrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    // A three-component vector is taken with w = 1, so the last column is added once: x is 1 - 3 +
    // 4 = 2. There is no division by w.
    const ORVVector4 p = a * ORVVector3(1, 0, -1);
    EXPECT_EQ(p.x, 1 - 3 + 4);
    EXPECT_EQ(p.y, 5 - 7 + 8);
    EXPECT_EQ(p.z, 9 - 11 + 12);
    EXPECT_EQ(p.w, 13 - 15 + 16);
    // Here w is given as 2 and doubles the last column: x is 2 + 4 * 2 = 10.
    const ORVVector4 v = a * ORVVector4(0, 1, 0, 2);
    EXPECT_EQ(v.x, 2 + 8);
    EXPECT_EQ(v.w, 14 + 32);
}

}  // namespace
