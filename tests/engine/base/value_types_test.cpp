#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/geometry.h"
#include "engine/base/location.h"
#include "engine/base/matrix.h"
#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::misc {
namespace {

using VF = Vector<float>;
using VI = Vector<int>;
constexpr float Pi = 3.14159265f;

void ExpectNear(const VF& actual, const VF& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectNear(const Matrix<float>& actual, const Matrix<float>& expected, float tolerance = 1e-5f) {
    for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int j = 0; j < 3; ++j) EXPECT_NEAR(actual(i, j), expected(i, j), tolerance) << i << j;
}

TEST(FloatVector, Arithmetic) {
    const VF v(1.5f, -2.0f);
    EXPECT_EQ(VF(VI(3, -4)), VF(3, -4));
    EXPECT_EQ(-v, VF(-1.5f, 2.0f));
    EXPECT_EQ(v + VF(0.5f, 1), VF(2, -1));
    EXPECT_EQ(v - VF(0.5f, 1), VF(1, -3));
    EXPECT_EQ(v + VI(1, 1), VF(2.5f, -1));
    EXPECT_EQ(v - VI(1, 1), VF(0.5f, -3));
    EXPECT_EQ(v * 2.0f, VF(3, -4));
    EXPECT_EQ(v / 2.0f, VF(0.75f, -1));
    EXPECT_TRUE(std::isinf((v / 0.0f).x));
    EXPECT_EQ(VF(3, 4).ModSqr(), 25.0f);
    EXPECT_EQ(VF(1, 2).Dot(VF(3, 4)), 11.0f);
    EXPECT_EQ(VF(0.5f, 2).Dot(VI(3, 4)), 9.5f);
}

TEST(FloatVector, EqualityIsExactAndByValue) {
    EXPECT_TRUE(VF(1, 2) == VF(1, 2));
    EXPECT_FALSE(VF(1, 2) == VF(1, 2.0001f));
    EXPECT_TRUE(VF(1, 2) == VI(1, 2));
    EXPECT_FALSE(VF(1.5f, 2) == VI(1, 2));
    // 16777217 is not a float; rounding the integer would wrongly make these equal.
    EXPECT_FALSE(VF(16777216.0f, 0) == VI(16777217, 0));
    EXPECT_FALSE(VI(16777217, 0) == VF(16777216.0f, 0));
    EXPECT_TRUE(VI(-3, 7) == VF(-3, 7));
}

TEST(FloatVector, TransformIsARowVectorTimesTheMatrix) {
    const Matrix<float> m(1, 2, 0, 3, 4, 0, 5, 6, 1);
    EXPECT_EQ(VF(1, 1).Transform(m), VF(1 + 3 + 5, 2 + 4 + 6));
    VF p(1, 0);
    p *= MatrixRotation(Pi / 2);
    ExpectNear(p, VF(0, 1));
}

TEST(IntVector, MixedArithmeticIsDeliberatelyAsymmetric) {
    EXPECT_EQ(VI(VF(-1.7f, 2.9f)), VI(-1, 2));
    EXPECT_EQ(VI(1, 0) + VF(-0.5f, 0), VI(0, 0));  // float sum 0.5, truncated
    EXPECT_EQ(VI(1, 0) - VF(0.5f, 0), VI(1, 0));   // 1 - trunc(0.5)
    EXPECT_EQ(VI(1, 0) + VF(0.5f, 0), VI(1, 0));
    EXPECT_EQ(VI(1, 0) - VF(-1.5f, 0), VI(2, 0));
    EXPECT_EQ(VI(-2, 0) + VF(0.5f, 0), VI(-1, 0));  // -1.5 truncated toward zero
}

TEST(IntVector, IntegerArithmeticWrapsAndTruncates) {
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    EXPECT_EQ(VI(max, 0) + VI(1, 0), VI(min, 0));
    EXPECT_EQ(VI(min, 0) - VI(1, 0), VI(max, 0));
    EXPECT_EQ(-VI(min, 3), VI(min, -3));
    EXPECT_EQ(VI(min, 0) / -1, VI(min, 0));
    EXPECT_EQ(VI(-7, 7) / 2, VI(-3, 3));
    EXPECT_EQ(VI(3, -4) * 3, VI(9, -12));
    EXPECT_EQ(VI(3, 4).ModSqr(), 25);
    EXPECT_EQ(VI(1, 2).Dot(VI(3, 4)), 11);
    EXPECT_EQ(VI(1, 1).Dot(VF(0.6f, 0.6f)), 1);
    EXPECT_EQ(VI(1, 1) * MatrixScale(1.5f, -1.5f), VI(1, -1));
    EXPECT_EQ(VI(2, 0) * MatrixTranslation(0.5f, -0.5f), VI(2, 0));
    // Out-of-range and NaN floats saturate instead of overflowing.
    EXPECT_EQ(VI(VF(1e20f, -1e20f)), VI(max, min));
    EXPECT_EQ(VI(VF(std::numeric_limits<float>::quiet_NaN(), 0)), VI(0, 0));
}

TEST(Rect, ConstructionAndConversion) {
    EXPECT_EQ(Rect<float>(VF(5, 1), VF(2, 4)), Rect<float>(2, 1, 3, 3));
    EXPECT_EQ(Rect<int>(VI(5, 1), VI(2, 4)), Rect<int>(2, 1, 3, 3));
    EXPECT_EQ(Rect<int>(Rect<float>(-1.5f, 2.7f, 3.9f, 4.1f)), Rect<int>(-1, 2, 3, 4));
    EXPECT_EQ(Rect<float>(Rect<int>(1, 2, 3, 4)), Rect<float>(1, 2, 3, 4));
}

TEST(Rect, IntersectionTouchingAndContainment) {
    const Rect<float> r(0, 0, 10, 10);
    EXPECT_TRUE(r.IsIntersects(Rect<float>(5, 5, 10, 10)));
    EXPECT_FALSE(r.IsIntersects(Rect<float>(10, 0, 5, 5)));   // touching edges
    EXPECT_FALSE(r.IsIntersects(Rect<float>(10, 10, 5, 5)));  // touching corners
    EXPECT_EQ(r.GetIntersection(Rect<float>(5, -5, 10, 10)), Rect<float>(5, 0, 5, 5));
    EXPECT_EQ(r.GetIntersection(Rect<float>(10, 2, 5, 5)), Rect<float>(10, 2, 0, 5));
    EXPECT_EQ(r.GetIntersection(Rect<float>(20, 20, 5, 5)), Rect<float>(0, 0, 0, 0));
    EXPECT_EQ(r.GetUnion(Rect<float>(-2, 3, 4, 20)), Rect<float>(-2, 0, 12, 23));
    EXPECT_EQ(Rect<float>(0, 0, 1, 1).GetUnion(Rect<float>(5, 5, 0, 0)), Rect<float>(0, 0, 5, 5));
    EXPECT_TRUE(r.IsContains(Rect<float>(0, 0, 10, 10)));
    EXPECT_TRUE(r.IsContains(Rect<float>(2, 2, 8, 1)));
    EXPECT_FALSE(r.IsContains(Rect<float>(2, 2, 8.5f, 1)));
    EXPECT_TRUE(r.IsContains(0.0f, 0.0f));
    EXPECT_FALSE(r.IsContains(10.0f, 5.0f));
    EXPECT_FALSE(r.IsContains(5.0f, -0.001f));

    const Rect<int> ri(0, 0, 10, 10);
    EXPECT_TRUE(ri.IsIntersects(Rect<int>(9, 9, 1, 1)));
    EXPECT_FALSE(ri.IsIntersects(Rect<int>(0, 10, 10, 10)));
    EXPECT_EQ(ri.GetIntersection(Rect<int>(0, 10, 10, 10)), Rect<int>(0, 10, 10, 0));
    EXPECT_EQ(ri.GetIntersection(Rect<int>(0, 11, 10, 10)), Rect<int>(0, 0, 0, 0));
    EXPECT_EQ(ri.GetUnion(Rect<int>(5, 5, 10, 1)), Rect<int>(0, 0, 15, 10));
    EXPECT_TRUE(ri.IsContains(9, 9));
    EXPECT_FALSE(ri.IsContains(9, 10));
}

TEST(Rect, IntEdgesAtTheEndsOfTheRangeNeitherOverflowNorWrap) {
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    const Rect<int> far(max, 0, 10, 10);
    EXPECT_TRUE(far.IsContains(max, 5));
    EXPECT_FALSE(far.IsContains(0, 5));
    EXPECT_TRUE(far.IsContains(Rect<int>(max, 1, 5, 5)));
    EXPECT_FALSE(Rect<int>(0, 0, 10, 10).IsContains(Rect<int>(5, 5, max, 1)));
    EXPECT_TRUE(far.IsIntersects(Rect<int>(max - 1, 0, 5, 5)));
    EXPECT_FALSE(Rect<int>(0, 0, 10, 10).IsIntersects(Rect<int>(min, 0, max, 5)));  // ends at -1
    EXPECT_EQ(far.GetIntersection(Rect<int>(max - 1, 2, 5, 5)), Rect<int>(max, 2, 4, 5));
    // Sizes a result cannot hold clamp to the end of the range.
    EXPECT_EQ(far.GetUnion(Rect<int>(min, 0, 1, 1)), Rect<int>(min, 0, max, 10));
    EXPECT_EQ(Rect<int>(VI(min, max), VI(max, min)), Rect<int>(min, min, max, max));
}

Poly<4> Square(float x0, float y0, float x1, float y1) {
    return Poly4FromRect(Rect<float>(VF(x0, y0), VF(x1, y1)));
}

TEST(Poly4, ContainsExcludesEdgesForEitherWinding) {
    const Poly<4> square = Square(0, 0, 10, 10);
    const Poly<4> reversed = Poly4FromPoints(VF(0, 10), VF(10, 10), VF(10, 0), VF(0, 0));
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {5, 5, true},   {0.1f, 9.9f, true}, {0, 5, false},  {5, 0, false},  {10, 5, false},
        {5, 10, false}, {0, 0, false},      {11, 5, false}, {5, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(square.IsContains(c.x, c.y), c.inside) << c.x << ", " << c.y;
        EXPECT_EQ(reversed.IsContains(c.x, c.y), c.inside) << "reversed " << c.x << ", " << c.y;
    }
    EXPECT_TRUE(square.IsContains(VI(5, 5)));
    EXPECT_FALSE(square.IsContains(VI(10, 5)));
    EXPECT_FALSE(Poly<4>().IsContains(0.0f, 0.0f));
}

TEST(Poly4, Intersects) {
    const Poly<4> a = Square(0, 0, 10, 10);
    struct Case {
        Poly<4> other;
        bool intersects;
        const char* what;
    };
    const Case cases[] = {
        {Square(5, 5, 15, 15), true, "overlap"},       {Square(2, 2, 4, 4), true, "inside"},
        {Square(-5, -5, 20, 20), true, "around"},      {Square(10, 10, 20, 20), false, "corner touch"},
        {Square(10, 0, 20, 10), false, "shared edge"}, {Square(0, 0, 10, 10), false, "same corners"},
        {Square(20, 0, 30, 10), false, "apart"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.IsIntersects(c.other), c.intersects) << c.what;
        EXPECT_EQ(c.other.IsIntersects(a), c.intersects) << c.what << " (swapped)";
    }
    // A cross: no corner of either bar lies inside the other, only the edges cross.
    EXPECT_TRUE(Square(-10, -1, 10, 1).IsIntersects(Square(-1, -10, 1, 10)));
}

TEST(Poly4, ValueOperations) {
    Poly<4> p = Poly4FromPoints(VF(0, -5), VF(5, 0), VF(0, 5), VF(-5, 0));
    EXPECT_EQ(p.GetBoundingRect(), Rect<float>(-5, -5, 10, 10));
    EXPECT_EQ(Poly<4>().Point(3), VF(0, 0));

    Poly<4> scaled = Square(1, 1, 2, 2);
    scaled.Scale(2, 3);  // about the origin
    EXPECT_EQ(scaled, Square(2, 3, 4, 6));

    EXPECT_EQ(Square(0, 0, 1, 1) + VF(0.5f, 1), Square(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(Square(0, 0, 1, 1) + VI(2, 3), Square(2, 3, 3, 4));
    EXPECT_EQ(Square(1, 1, 2, 2) * 2.0f, Square(2, 2, 4, 4));
    Poly<4> moved = Square(0, 0, 1, 1);
    moved.Transform(MatrixTranslation(3, 4));
    EXPECT_EQ(moved, Square(3, 4, 4, 5));

    Poly<4> near = Square(0, 0, 1, 1);
    near.Point(2).x += 0.0009f;
    EXPECT_TRUE(near == Square(0, 0, 1, 1));
    near.Point(2).x += 0.002f;
    EXPECT_FALSE(near == Square(0, 0, 1, 1));
}

TEST(Matrix, ConstructionAndOperators) {
    const Matrix<float> zero;
    for (unsigned int i = 0; i < 9; ++i) EXPECT_EQ(zero(i / 3, i % 3), 0.0f);
    const Matrix<float> a(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(a(0, 1), 2.0f);
    EXPECT_EQ(a(2, 0), 7.0f);
    EXPECT_EQ(-a, Matrix<float>(-1, -2, -3, -4, -5, -6, -7, -8, -9));
    EXPECT_EQ(a + a, a * 2.0f);
    EXPECT_EQ(a - a, zero);
    EXPECT_EQ(a / 2.0f, Matrix<float>(0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f));
    EXPECT_EQ(a * MatrixIdentity(), a);
    EXPECT_EQ(a * a, Matrix<float>(30, 36, 42, 66, 81, 96, 102, 126, 150));
    Matrix<float> b = a;
    b *= a;
    EXPECT_EQ(b, a * a);
    EXPECT_FALSE(a == Matrix<float>(1, 2, 3, 4, 5, 6, 7, 8, 9.5f));
}

TEST(Matrix, BuildersFollowTheRowVectorConvention) {
    // In A * B the transform A acts first: translate, then scale.
    EXPECT_EQ(VF(0, 0).Transform(MatrixTranslation(1, 0) * MatrixScale(2, 3)), VF(2, 0));
    EXPECT_EQ(VF(0, 0).Transform(MatrixScale(2, 3) * MatrixTranslation(1, 0)), VF(1, 0));
    ExpectNear(VF(1, 0).Transform(MatrixRotation(Pi / 2)), VF(0, 1));
    const Matrix<float> about = MatrixRotation(Pi / 2, 5, 5);
    ExpectNear(VF(5, 5).Transform(about), VF(5, 5));
    ExpectNear(VF(6, 5).Transform(about), VF(5, 6));

    const Matrix<float> m = MatrixScale(2, -3) * MatrixRotation(0.7f) * MatrixTranslation(4, -1);
    ExpectNear(m * MatrixInvert(m), MatrixIdentity());
    ExpectNear(VF(3, 8).Transform(m).Transform(MatrixInvert(m)), VF(3, 8));
}

TEST(Location, FromPolyPutsPosAtTheDiagonalsCrossing) {
    const Location empty;
    EXPECT_EQ(empty.Pos, VF(0, 0));
    EXPECT_EQ(empty.Contour, Poly<4>());
    EXPECT_EQ(empty.Angle, 0.0f);

    const Location square(Square(0, 0, 10, 10));
    EXPECT_EQ(square.Pos, VF(5, 5));
    EXPECT_EQ(square.Contour, Square(-5, -5, 5, 5));
    EXPECT_EQ(square.Angle, 0.0f);

    const Location trapezoid(Poly4FromPoints(VF(0, 0), VF(12, 0), VF(9, 6), VF(3, 6)));
    EXPECT_NEAR(trapezoid.Pos.x, 6.0f, 1e-4f);
    EXPECT_NEAR(trapezoid.Pos.y, 4.0f, 1e-4f);

    const Location collapsed{Poly<4>()};  // diagonals do not cross
    EXPECT_EQ(collapsed.Pos, VF(0, 0));
}

TEST(Location, AbsPosAndPolyPosRoundTrip) {
    Location loc(Square(0, 0, 10, 10));
    ExpectNear(loc.GetAbsPos(VF(0.5f, 0.5f)), VF(5, 5));
    ExpectNear(loc.GetAbsPos(VF(0, 0)), VF(0, 0));
    loc.Angle = Pi / 2;
    ExpectNear(loc.GetAbsPos(VF(0, 0)), VF(10, 0));  // corner 0 turned about (5, 5)
    ExpectNear(loc.GetPolyPos(VF(10, 0)), VF(0, 0));

    Location trapezoid(Poly4FromPoints(VF(0, 0), VF(12, 0), VF(9, 6), VF(3, 6)));
    const VF coefs[] = {{0, 0}, {1, 1}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0.9f, 0.1f}};
    for (float angle : {0.0f, 0.4f, -2.0f, Pi}) {
        trapezoid.Angle = angle;
        for (const VF& c : coefs) ExpectNear(trapezoid.GetPolyPos(trapezoid.GetAbsPos(c)), c, 2e-3f);
    }
}

}  // namespace
}  // namespace brio::misc
