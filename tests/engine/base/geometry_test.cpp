#include "engine/base/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brio::misc {
namespace {

using V = Vector<float>;
constexpr float Pi = 3.14159265f;

void ExpectNear(const V& actual, const V& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

Poly<4> Quad(V a, V b, V c, V d) {
    return Poly4FromPoints(a, b, c, d);
}

TEST(Geometry, OrthogonalPosUsesTheVerticalAndHorizontalTolerance) {
    struct Case {
        V a, b, p, expected;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {10, 0}, {5, 5}},
        {{2, 0}, {2.0005f, 10}, {7, 3}, {2, 3}},  // |dx| < 0.001: vertical
        {{0, 4}, {10, 4.0005f}, {3, 9}, {3, 4}},  // |dy| < 0.001: horizontal
        {{0, 0}, {4, -2}, {0, 0}, {0, 0}},        // point on the line
        {{1, 1}, {3, 5}, {5, 0}, {1.4f, 1.8f}},   // general slope
    };
    for (const auto& c : cases)
        ExpectNear(GetOrthogonalPos(c.a, c.b, c.p), c.expected, 1e-4f, "foot of " + std::to_string(c.p.x));

    // Just beyond the tolerance the line is no longer treated as vertical.
    const V slanted = GetOrthogonalPos({2, 0}, {2.002f, 10}, {7, 3});
    EXPECT_NE(slanted.x, 2.0f);
    EXPECT_NEAR(slanted.x, 2.0006f, 1e-4f);
}

TEST(Geometry, NearestPosOnSegmentFallsBackToTheNearerEnd) {
    struct Case {
        V p, expected;
    };
    const V a(0, 0), b(10, 0);
    const Case cases[] = {
        {{5, 3}, {5, 0}}, {{-4, 2}, {0, 0}}, {{14, -1}, {10, 0}}, {{10, 5}, {10, 0}}, {{0, -7}, {0, 0}},
    };
    for (const auto& c : cases) ExpectNear(GetNearestPosOnSegment(a, b, c.p), c.expected, 1e-5f, "nearest");
}

TEST(Geometry, LinesIntersect) {
    struct Case {
        V a1, a2, b1, b2;
        bool ok;
        V expected;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, {5, 0}, "horizontal x vertical"},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}, false, {}, "same line"},
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}, false, {}, "two vertical lines"},
        {{0, 0}, {1, 0.0005f}, {0, 3}, {5, 3}, false, {}, "two horizontal lines"},
        {{0, 0}, {1000, 1000}, {0, 1}, {1000, 1000.5f}, false, {}, "slopes within 0.001"},
        {{0, 0}, {1, 1}, {0, 2}, {2, 0}, true, {1, 1}, "two general lines"},
        {{0, 0}, {1, 1}, {10, 0}, {11, -1}, true, {5, 5}, "beyond both segments"},
        {{3, -1}, {3, 1}, {0, 0}, {1, 2}, true, {3, 6}, "vertical x general"},
        {{0, 0}, {1, 2}, {3, -1}, {3, 1}, true, {3, 6}, "general x vertical"},
        {{-1, 4}, {1, 4}, {0, 0}, {1, 2}, true, {2, 4}, "horizontal x general"},
        {{0, 0}, {1, 2}, {-1, 4}, {1, 4}, true, {2, 4}, "general x horizontal"},
    };
    for (const auto& c : cases) {
        V out(-99, -99);
        EXPECT_EQ(GetLinesIntersect(c.a1, c.a2, c.b1, c.b2, out), c.ok) << c.what;
        if (c.ok)
            ExpectNear(out, c.expected, 1e-3f, c.what);
        else
            EXPECT_EQ(out, V(-99, -99)) << c.what << ": out must stay untouched";
    }
}

TEST(Geometry, PointWithinSegmentAndSegmentsIntersect) {
    const V a(0, 0), b(10, 0);
    EXPECT_TRUE(IsPointWithinSegment({5, 0}, a, b));
    EXPECT_TRUE(IsPointWithinSegment({5, 3}, a, b));  // a distance test, not an on-line test
    EXPECT_FALSE(IsPointWithinSegment({0, 0}, a, b));
    EXPECT_FALSE(IsPointWithinSegment({10, 0}, a, b));
    EXPECT_FALSE(IsPointWithinSegment({11, 0}, a, b));

    V out;
    EXPECT_TRUE(GetSegmentsIntersect({0, 0}, {10, 10}, {0, 10}, {10, 0}, out));
    ExpectNear(out, {5, 5}, 1e-4f, "crossing");
    EXPECT_FALSE(GetSegmentsIntersect({0, 0}, {1, 1}, {10, 0}, {11, -1}, out));  // lines cross at (5, 5)
    EXPECT_FALSE(GetSegmentsIntersect({0, 0}, {10, 0}, {5, 0}, {5, 5}, out));    // touch at an end point
    EXPECT_FALSE(GetSegmentsIntersect({0, 0}, {0, 5}, {1, 0}, {1, 5}, out));     // parallel
}

TEST(Geometry, BezierPosTakesEndPointsBeforeControlPoints) {
    const V start(0, 0), end(4, 0), c1(0, 4), c2(4, 4);
    ExpectNear(GetBezierPos(start, end, c1, c2, 0.0f), start, 0.0f, "t = 0");
    ExpectNear(GetBezierPos(start, end, c1, c2, 1.0f), end, 0.0f, "t = 1");
    ExpectNear(GetBezierPos(start, end, c1, c2, 0.5f), {2, 3}, 1e-5f, "t = 0.5");
    ExpectNear(GetBezierPos(start, end, c1, c2, 0.25f), {0.625f, 2.25f}, 1e-5f, "t = 0.25");
}

TEST(Geometry, AngleValidityAndSign) {
    struct Case {
        V v, p, q;
        bool valid;
        float angle;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0}, {1, 0}, {0, 1}, true, -Pi / 2, "quarter turn"},
        {{0, 0}, {0, 1}, {1, 0}, true, Pi / 2, "swapped"},
        {{0, 0}, {1, 0}, {-1, 1}, true, -3 * Pi / 4, "obtuse"},
        {{2, 2}, {3, 2}, {2, 1}, true, Pi / 2, "offset vertex"},
        {{0, 0}, {1, 0}, {2, 0}, true, 0.0f, "same direction"},
        {{0, 0}, {0, 0}, {0, 1}, false, 0.0f, "P equal to V"},
        {{0, 0}, {1, 0}, {0.0005f, 0}, false, 0.0f, "Q within 0.001 of V"},
    };
    for (const auto& c : cases) {
        const auto result = GetAngle(c.v, c.p, c.q);
        EXPECT_EQ(result.first, c.valid) << c.what;
        EXPECT_NEAR(result.second, c.angle, 1e-3f) << c.what;
    }
    const auto straight = GetAngle({0, 0}, {1, 0}, {-1, 0});
    EXPECT_TRUE(straight.first);
    EXPECT_NEAR(std::fabs(straight.second), Pi, 1e-3f);
}

TEST(Geometry, PosInPoly4OfASquare) {
    const Poly<4> square = Quad({0, 0}, {10, 0}, {10, 10}, {0, 10});
    ExpectNear(GetPosInPoly4(square, {0.5f, 0.25f}), {5, 2.5f}, 1e-5f, "(0.5, 0.25)");
    ExpectNear(GetPoly4Coords(square, {5, 2.5f}), {0.5f, 0.25f}, 1e-5f, "coords");
    ExpectNear(GetPosInPoly4(square, {0, 0}), {0, 0}, 1e-5f, "corner 0");
    ExpectNear(GetPosInPoly4(square, {1, 1}), {10, 10}, 1e-5f, "corner 2");
    ExpectNear(GetPoly4Coords(square, {15, -5}), {1.5f, -0.5f}, 1e-5f, "outside, beyond corner 1");
    ExpectNear(GetPoly4Coords(square, {-5, 20}), {-0.5f, 2.0f}, 1e-5f, "outside, far side of corner 0");
}

TEST(Geometry, Poly4CoordsRoundTrip) {
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    auto turned = [&](float x, float y) { return V(x * c - y * s + 3, x * s + y * c - 2); };
    struct Shape {
        Poly<4> quad;
        const char* what;
    };
    const Shape shapes[] = {
        {Quad({0, 0}, {10, 0}, {10, 10}, {0, 10}), "square"},
        {Quad({0, 10}, {10, 10}, {10, 0}, {0, 0}), "square, other winding"},
        {Quad({0, -5}, {5, 0}, {0, 5}, {-5, 0}), "diamond"},
        {Quad(turned(0, 0), turned(8, 0), turned(8, 4), turned(0, 4)), "rotated rectangle"},
        {Quad({0, 0}, {10, 0}, {8, 10}, {2, 10}), "trapezoid, top and bottom parallel"},
        {Quad({0, 0}, {10, 2}, {10, 8}, {0, 10}), "trapezoid, sides parallel"},
        {Quad({0, 0}, {10, 1}, {12, 9}, {-1, 11}), "general convex"},
    };
    const V coefs[] = {{0.5f, 0.25f}, {0, 0}, {1, 1}, {1, 0}, {0, 1}, {0.1f, 0.9f}, {0.75f, 0.6f}};
    for (const auto& shape : shapes) {
        for (const auto& coef : coefs) {
            const V p = GetPosInPoly4(shape.quad, coef);
            ExpectNear(
                GetPoly4Coords(shape.quad, p), coef, 2e-3f,
                std::string(shape.what) + " at " + std::to_string(coef.x) + ", " + std::to_string(coef.y));
        }
    }
}

TEST(Geometry, DegenerateQuadIsNotFatal) {
    const Poly<4> collapsed;
    ExpectNear(GetPosInPoly4(collapsed, {0.5f, 0.5f}), {0, 0}, 0.0f, "lines do not cross: the u point");
    const V coords = GetPoly4Coords(collapsed, {1, 1});
    EXPECT_TRUE(std::isfinite(coords.x) && std::isfinite(coords.y));
}

TEST(Geometry, Clamp) {
    EXPECT_EQ(Clamp(5.0f, 0, 10), 5.0f);
    EXPECT_EQ(Clamp(-1.0f, 0, 10), 0.0f);
    EXPECT_EQ(Clamp(11.0f, 0, 10), 10.0f);
    EXPECT_EQ(Clamp(11.0f, 10, 0), 10.0f);  // bounds in either order
    EXPECT_EQ(Clamp(-1.0f, 10, 0), 0.0f);
    EXPECT_TRUE(std::isnan(Clamp(std::numeric_limits<float>::quiet_NaN(), 0, 1)));
    EXPECT_EQ(Clamp(7, 3, -3), 3);
    EXPECT_EQ(Clamp(3u, 5u, 1u), 3u);
    EXPECT_EQ(Clamp(0u, 5u, 1u), 1u);

    ExpectNear(ClampPointToBox({15, -3}, 10, 0, 0, 10), {10, 0}, 0.0f, "box");
    ExpectNear(ClampPointToBox({4, 5}, 0, 0, 10, 10), {4, 5}, 0.0f, "inside");
}

TEST(Geometry, VectorHelpers) {
    EXPECT_FLOAT_EQ(CalculateFloatVectorModule({3, 4}), 5.0f);
    EXPECT_NEAR(GetAngleCos({1, 0}, {0, 1}), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(GetAngleCos({1, 0}, {2, 0}), 1.0f);
    EXPECT_FLOAT_EQ(GetAngleCos({1, 1}, {-1, -1}), -1.0f);
    EXPECT_EQ(GetAngleCos({0, 0}, {1, 0}), 0.0f);
    EXPECT_EQ(GetAngleCos({0.001f, 0}, {0.05f, 0}), 0.0f);  // |a| |b| below 0.0001
}

TEST(Geometry, RectTextForms) {
    EXPECT_EQ(StringToFloatRect(L"1.5 2 3 4.25"), Rect<float>(1.5f, 2, 3, 4.25f));
    EXPECT_EQ(StringToFloatRect(L"1 2"), Rect<float>(1, 2, 0, 0));
    EXPECT_EQ(StringToFloatRect(L""), Rect<float>(0, 0, 0, 0));
    EXPECT_EQ(StringToFloatRect("abc"), Rect<float>(0, 0, 0, 0));
    EXPECT_EQ(StringToFloatRect("-1 0.5 2 3"), Rect<float>(-1, 0.5f, 2, 3));

    EXPECT_EQ(StringToIntRect(L"-3 -4 5 6"), Rect<int>(-3, -4, 5, 6));
    EXPECT_EQ(StringToIntRect(L"7"), Rect<int>(7, 0, 0, 0));
    EXPECT_EQ(StringToIntRect(L"1 x 3 4"), Rect<int>(1, 0, 0, 0));
    EXPECT_EQ(StringToIntRect("10 20 30 40"), Rect<int>(10, 20, 30, 40));
}

TEST(Geometry, Poly4Builders) {
    const Poly<4> fromRect = Poly4FromRect(Rect<float>(1, 2, 3, 4));
    EXPECT_EQ(fromRect, Quad({1, 2}, {4, 2}, {4, 6}, {1, 6}));
    const Poly<4> fromPoints = Poly4FromPoints({1, 1}, {2, 2}, {3, 3}, {4, 4});
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(fromPoints.Point(i), V(i + 1.0f, i + 1.0f));
}

TEST(FastNormalize, NearUnitLengthAndZeroStaysZero) {
    const Vector<float> cases[] = {{3, 4}, {-0.001f, 0.002f}, {1e4f, -2e4f}, {1, 0}};
    for (Vector<float> v : cases) {
        const Vector<float> in = v;
        FastNormalize(v);
        EXPECT_NEAR(std::sqrt(v.ModSqr()), 1.0f, 0.002f) << in.x << " " << in.y;
        EXPECT_NEAR(v.x * in.y - v.y * in.x, 0.0f, 1e-3f * std::sqrt(in.ModSqr()));  // same direction
        EXPECT_GT(v.Dot(in), 0.0f);
    }
    Vector<float> zero;
    EXPECT_EQ(FastNormalize(zero), Vector<float>(0, 0));
}

TEST(GeometryTest, AngleFromOneVectorToAnother) {
    const float pi = 3.14159265f;
    const struct {
        V a, b;
        float angle;
    } cases[] = {
        {{1, 0}, {0, 1}, pi / 2},           {{1, 0}, {-1, 1}, 3 * pi / 4},
        {{1, 0}, {0, -1}, FullTurn - pi / 2}, {{1, 0}, {1, -1}, FullTurn - pi / 4},
        {{1, 0}, {-1, 0}, FullTurn - pi},     {{1, 0}, {1, 0}, FullTurn},  // no turn counts as a full one
        {{0, 1}, {-1, 0}, pi / 2},          {{2, 0}, {0, 0}, FullTurn - pi / 2},  // a zero vector: cosine 0
    };
    for (const auto& c : cases) EXPECT_NEAR(GetAngle(c.a, c.b), c.angle, 1e-4f) << c.b.x << " " << c.b.y;
    EXPECT_EQ(GetAngleCos({0, 0}, {1, 0}), 0.0f);
}

}  // namespace
}  // namespace brio::misc
