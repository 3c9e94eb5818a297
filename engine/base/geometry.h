// Plane geometry on Vector<float> points, in single precision: lines, segments, a cubic Bezier curve,
// angles, and the mapping between points and normalized (u, v) coordinates inside a Poly<4>
// (u along corner 0 -> 1 and 3 -> 2, v along 0 -> 3 and 1 -> 2). Lines count as vertical when
// |dx| < GeometryTolerance and as horizontal when |dy| < GeometryTolerance.
// Also the small value helpers: Clamp, rectangle text forms, Poly<4> builders.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::misc {

constexpr float GeometryTolerance = 0.001f;

/// Foot of the perpendicular from p on the infinite line ab.
Vector<float> GetOrthogonalPos(const Vector<float>& a, const Vector<float>& b, const Vector<float>& p);
/// The point of the segment ab nearest to p.
Vector<float> GetNearestPosOnSegment(const Vector<float>& a, const Vector<float>& b, const Vector<float>& p);
/// Crossing of the infinite lines a1a2 and b1b2; false (out untouched) for parallel lines.
bool GetLinesIntersect(const Vector<float>& a1, const Vector<float>& a2, const Vector<float>& b1,
                       const Vector<float>& b2, Vector<float>& out);
/// True when x is nearer to each end of ab than the ends are to each other.
bool IsPointWithinSegment(const Vector<float>& x, const Vector<float>& a, const Vector<float>& b);
/// Crossing of the segments. out receives the crossing of the lines whenever they cross, even when
/// the result is false because the point lies outside a segment.
bool GetSegmentsIntersect(const Vector<float>& a1, const Vector<float>& a2, const Vector<float>& b1,
                          const Vector<float>& b2, Vector<float>& out);
/// Cubic Bezier point at t; the two end points come before the two control points.
Vector<float> GetBezierPos(const Vector<float>& start, const Vector<float>& end,
                           const Vector<float>& control1, const Vector<float>& control2, float t);
/// Signed angle at a between the rays towards b and c, radians; first is false (angle 0) when b or c
/// lies within GeometryTolerance of a.
std::pair<bool, float> GetAngle(const Vector<float>& a, const Vector<float>& b, const Vector<float>& c);
/// The point at normalized coordinates coef = (u, v); (0, 0) is corner 0 and (1, 1) corner 2.
Vector<float> GetPosInPoly4(const Poly<4>& quad, const Vector<float>& coef);
/// The inverse of GetPosInPoly4: the (u, v) of point p.
Vector<float> GetPoly4Coords(const Poly<4>& quad, const Vector<float>& p);

/// The value limited to the range between the two bounds, given in either order; NaN stays NaN.
template <typename T>
T Clamp(T value, std::common_type_t<T> a, std::common_type_t<T> b) {
    if (b < a) std::swap(a, b);
    if (value < a) return a;
    if (value > b) return b;
    return value;
}
/// The point with x limited between x1 and x2 and y between y1 and y2 (bounds in either order).
Vector<float> ClampPointToBox(const Vector<float>& point, float x1, float y1, float x2, float y2);

/// Length of v.
float CalculateFloatVectorModule(const Vector<float>& v);
/// Cosine of the angle between a and b; 0 when |a| * |b| < 0.0001.
float GetAngleCos(const Vector<float>& a, const Vector<float>& b);
/// The full turn of GetAngle's range.
constexpr float FullTurn = 6.283f;
/// The angle from a to b in 0 .. FullTurn: the arc cosine of GetAngleCos when b.y * a.x - a.y * b.x
/// is positive, else FullTurn minus it.
float GetAngle(const Vector<float>& a, const Vector<float>& b);

/// "%f %f %f %f" as x, y, width, height; parts that do not parse are 0.
Rect<float> StringToFloatRect(const std::wstring& text);
Rect<float> StringToFloatRect(const std::string& text);
/// "%i %i %i %i" as x, y, width, height; parts that do not parse are 0.
Rect<int> StringToIntRect(const std::wstring& text);
Rect<int> StringToIntRect(const std::string& text);

/// Corners (x, y), (x + width, y), (x + width, y + height), (x, y + height).
Poly<4> Poly4FromRect(const Rect<float>& r);
/// Corners a, b, c, d in that order.
Poly<4> Poly4FromPoints(const Vector<float>& a, const Vector<float>& b, const Vector<float>& c,
                        const Vector<float>& d);

/// Normalises v in place with one step of the fast inverse square root (a zero vector stays zero).
Vector<float>& FastNormalize(Vector<float>& v);

}  // namespace brio::misc
