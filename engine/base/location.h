// Placement of an object: a position, a contour quadrilateral relative to that position and a
// rotation about the position (radians). GetAbsPos / GetPolyPos map between normalized contour
// coordinates and absolute points.
#pragma once

#include "engine/base/poly.h"
#include "engine/base/vector.h"

namespace brio::misc {

class Location {
public:
    /// Position (0, 0), all contour corners (0, 0), angle 0.
    Location() = default;
    /// Placement of an absolute outline: Pos at the crossing of its diagonals ((0, 0) when they are
    /// parallel), the contour relative to it, angle 0.
    Location(const Poly<4>& outline);

    /// The absolute point at normalized contour coordinates coef, turned by Angle about Pos.
    Vector<float> GetAbsPos(const Vector<float>& coef) const;
    /// The inverse of GetAbsPos: the normalized contour coordinates of the absolute point p.
    Vector<float> GetPolyPos(const Vector<float>& p) const;

    Vector<float> Pos;
    Poly<4> Contour;
    float Angle = 0.0f;

private:
    Poly<4> AbsoluteContour() const { return Contour + Pos; }
};

}  // namespace brio::misc
