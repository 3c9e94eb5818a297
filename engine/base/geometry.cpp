#include "engine/base/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <type_traits>

#include "engine/base/matrix.h"
#include "engine/base/number_text.h"

namespace brio::misc {
namespace {

bool IsVertical(const Vector<float>& a, const Vector<float>& b) {
    return std::fabs(b.x - a.x) < GeometryTolerance;
}

bool IsHorizontal(const Vector<float>& a, const Vector<float>& b) {
    return std::fabs(b.y - a.y) < GeometryTolerance;
}

float Length(const Vector<float>& v) {
    return std::sqrt(v.ModSqr());
}

// Slope and offset of a line that is not vertical.
float Slope(const Vector<float>& a, const Vector<float>& b) {
    return (b.y - a.y) / (b.x - a.x);
}
float Offset(const Vector<float>& a, float k) {
    return a.y - a.x * k;
}

// One normalized coordinate of p: along X0 -> X1 with X3 the corner beside X0 across it, X2 opposite.
float Poly4Coordinate(const Vector<float>& x0, const Vector<float>& x1, const Vector<float>& x2,
                      const Vector<float>& x3, const Vector<float>& p) {
    Vector<float> crossing;
    if (!GetLinesIntersect(x0, x3, x1, x2, crossing)) {
        // The edges across this coordinate are parallel: measure along their common normal.
        const Vector<float> f1 = GetOrthogonalPos(x1, x2, x0);
        const Vector<float> f2 = GetOrthogonalPos(x0, f1, p);
        const float d01 = (x0 - f1).ModSqr();
        const float d02 = (x0 - f2).ModSqr();
        const float d12 = (f1 - f2).ModSqr();
        if (d01 == 0.0f) return 0.0f;  // corner 0 on the opposite edge: a degenerate quadrilateral
        const float t = std::sqrt(d02) / std::sqrt(d01);
        return (d12 > d01 && d12 > d02) ? -t : t;
    }

    // p = x0 + t a + s (b + t c) gives D t^2 + F t + E = 0.
    const Vector<float> a = x1 - x0;
    const Vector<float> b = x3 - x0;
    const Vector<float> c = x2 - x3 - x1 + x0;
    const Vector<float> q = p - x0;
    const float d = a.y * c.x - a.x * c.y;
    const float f = q.x * c.y - a.x * b.y + a.y * b.x - c.x * q.y;
    const float e = q.x * b.y - b.x * q.y;
    if (std::fabs(d) < GeometryTolerance) {
        // The edges along this coordinate are parallel (a trapezoid): the equation is linear.
        return f == 0.0f ? 0.0f : -e / f;
    }
    // A point outside the quadrilateral can make the discriminant negative; take the double root.
    const float root = std::sqrt(std::max(0.0f, f * f - 4.0f * d * e));
    const float t1 = (root - f) / (2.0f * d);
    const float t2 = (-f - root) / (2.0f * d);
    auto distance = [&](float t) {
        const Vector<float> s0 = x0 + a * t;
        const Vector<float> s1 = x3 + (x2 - x3) * t;
        return (p - GetNearestPosOnSegment(s0, s1, p)).ModSqr();
    };
    return distance(t2) > distance(t1) ? t1 : t2;
}

}  // namespace

Vector<float> GetOrthogonalPos(const Vector<float>& a, const Vector<float>& b, const Vector<float>& p) {
    if (IsVertical(a, b)) return Vector<float>(a.x, p.y);
    if (IsHorizontal(a, b)) return Vector<float>(p.x, a.y);
    const float k = Slope(a, b);
    const float c = Offset(a, k);
    const float x = ((p.x / k + p.y) - c) / (k + 1.0f / k);
    return Vector<float>(x, c + k * x);
}

Vector<float> GetNearestPosOnSegment(const Vector<float>& a, const Vector<float>& b, const Vector<float>& p) {
    const Vector<float> f = GetOrthogonalPos(a, b, p);
    const float l = Length(b - a);
    const float da = Length(a - f);
    const float db = Length(b - f);
    if (da < l && l > db) return f;
    return da < db ? a : b;
}

bool GetLinesIntersect(const Vector<float>& a1, const Vector<float>& a2, const Vector<float>& b1,
                       const Vector<float>& b2, Vector<float>& out) {
    const bool aVertical = IsVertical(a1, a2);
    const bool aHorizontal = IsHorizontal(a1, a2);
    const bool bVertical = IsVertical(b1, b2);
    const bool bHorizontal = IsHorizontal(b1, b2);
    if ((aVertical && bVertical) || (aHorizontal && bHorizontal)) return false;

    const bool fixedX = aVertical || bVertical;
    const bool fixedY = aHorizontal || bHorizontal;
    float x = aVertical ? a2.x : b2.x;
    float y = aHorizontal ? a2.y : b2.y;

    if (!fixedX && !fixedY) {
        const float ka = Slope(a1, a2);
        const float kb = Slope(b1, b2);
        if (std::fabs(ka - kb) < GeometryTolerance) return false;
        const float ca = Offset(a1, ka);
        const float cb = Offset(b1, kb);
        x = (cb - ca) / (ka - kb);
        y = ca + ka * x;
    } else if (!fixedX) {
        const bool useA = !aHorizontal;
        const float k = useA ? Slope(a1, a2) : Slope(b1, b2);
        const float c = useA ? Offset(a1, k) : Offset(b1, k);
        x = (y - c) / k;
    } else if (!fixedY) {
        const bool useA = !aVertical;
        const float k = useA ? Slope(a1, a2) : Slope(b1, b2);
        const float c = useA ? Offset(a1, k) : Offset(b1, k);
        y = k * x + c;
    }
    out = Vector<float>(x, y);
    return true;
}

bool IsPointWithinSegment(const Vector<float>& x, const Vector<float>& a, const Vector<float>& b) {
    const float length = (b - a).ModSqr();
    return (a - x).ModSqr() < length && length > (b - x).ModSqr();
}

bool GetSegmentsIntersect(const Vector<float>& a1, const Vector<float>& a2, const Vector<float>& b1,
                          const Vector<float>& b2, Vector<float>& out) {
    return GetLinesIntersect(a1, a2, b1, b2, out) && IsPointWithinSegment(out, a1, a2) &&
           IsPointWithinSegment(out, b1, b2);
}

Vector<float> GetBezierPos(const Vector<float>& start, const Vector<float>& end,
                           const Vector<float>& control1, const Vector<float>& control2, float t) {
    const float s = 1.0f - t;
    return start * (s * s * s) + control1 * (3.0f * t * s * s) + control2 * (3.0f * t * t * s) +
           end * (t * t * t);
}

std::pair<bool, float> GetAngle(const Vector<float>& a, const Vector<float>& b, const Vector<float>& c) {
    const Vector<float> u = b - a;
    const Vector<float> v = c - a;
    const float lu = Length(u);
    const float lv = Length(v);
    if (lu < GeometryTolerance || lv < GeometryTolerance) return {false, 0.0f};
    const float w2 = (c - b).ModSqr();
    const float h = std::acos(Clamp((lv * lv + lu * lu - w2) / (2.0f * lv * lu), -1.0f, 1.0f));
    const float plus = (u.Transform(MatrixRotation(h)) - v).ModSqr();
    const float minus = (u.Transform(MatrixRotation(-h)) - v).ModSqr();
    return {true, plus < minus ? -h : h};
}

Vector<float> GetPosInPoly4(const Poly<4>& quad, const Vector<float>& coef) {
    const float u = coef.x;
    const float v = coef.y;
    const Vector<float>& c0 = quad.Point(0);
    const Vector<float>& c1 = quad.Point(1);
    const Vector<float>& c2 = quad.Point(2);
    const Vector<float>& c3 = quad.Point(3);
    const Vector<float> p01 = c0 + (c1 - c0) * u;
    const Vector<float> p32 = c3 + (c2 - c3) * u;
    const Vector<float> p03 = c0 + (c3 - c0) * v;
    const Vector<float> p12 = c1 + (c2 - c1) * v;
    Vector<float> result;
    if (!GetLinesIntersect(p01, p32, p03, p12, result)) return p01;
    return result;
}

Vector<float> GetPoly4Coords(const Poly<4>& quad, const Vector<float>& p) {
    const Vector<float>& c0 = quad.Point(0);
    const Vector<float>& c1 = quad.Point(1);
    const Vector<float>& c2 = quad.Point(2);
    const Vector<float>& c3 = quad.Point(3);
    return Vector<float>(Poly4Coordinate(c0, c1, c2, c3, p), Poly4Coordinate(c0, c3, c2, c1, p));
}

Vector<float> ClampPointToBox(const Vector<float>& point, float x1, float y1, float x2, float y2) {
    return Vector<float>(Clamp(point.x, x1, x2), Clamp(point.y, y1, y2));
}

float CalculateFloatVectorModule(const Vector<float>& v) {
    return Length(v);
}

float GetAngleCos(const Vector<float>& a, const Vector<float>& b) {
    const float lengths = Length(a) * Length(b);
    if (lengths < 0.0001f) return 0.0f;
    return a.Dot(b) / lengths;
}

float GetAngle(const Vector<float>& a, const Vector<float>& b) {
    const float angle = std::acos(Clamp(GetAngleCos(a, b), -1.0f, 1.0f));
    return b.y * a.x - a.y * b.x > 0 ? angle : FullTurn - angle;
}

namespace {

template <typename T, typename Char>
Rect<T> ScanRect(const Char* text) {
    T fields[4] = {};
    if constexpr (std::is_same_v<T, float>)
        ScanFloats(text, fields, 4);
    else
        ScanIntegers(text, fields, 4);
    return Rect<T>(fields[0], fields[1], fields[2], fields[3]);
}

}  // namespace

Rect<float> StringToFloatRect(const std::wstring& text) {
    return ScanRect<float>(text.c_str());
}

Rect<float> StringToFloatRect(const std::string& text) {
    return ScanRect<float>(text.c_str());
}

Rect<int> StringToIntRect(const std::wstring& text) {
    return ScanRect<int>(text.c_str());
}

Rect<int> StringToIntRect(const std::string& text) {
    return ScanRect<int>(text.c_str());
}

Poly<4> Poly4FromRect(const Rect<float>& r) {
    return Poly4FromPoints(Vector<float>(r.x, r.y), Vector<float>(r.x + r.width, r.y),
                           Vector<float>(r.x + r.width, r.y + r.height), Vector<float>(r.x, r.y + r.height));
}

Poly<4> Poly4FromPoints(const Vector<float>& a, const Vector<float>& b, const Vector<float>& c,
                        const Vector<float>& d) {
    Poly<4> quad;
    quad.Point(0) = a;
    quad.Point(1) = b;
    quad.Point(2) = c;
    quad.Point(3) = d;
    return quad;
}

namespace {

/// One-step fast inverse square root of q (finite, even for q = 0).
float FastInverseSqrt(float q) {
    std::int32_t bits;
    std::memcpy(&bits, &q, sizeof bits);
    bits = 0x5F3759DF - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    return y * (1.5f - 0.4999f * q * y * y);
}

}  // namespace

Vector<float>& FastNormalize(Vector<float>& v) {
    const float k = FastInverseSqrt(v.x * v.x + v.y * v.y);
    v.x *= k;
    v.y *= k;
    return v;
}

}  // namespace brio::misc
