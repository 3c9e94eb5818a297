#include "engine/base/location.h"

#include "engine/base/geometry.h"
#include "engine/base/matrix.h"

namespace brio::misc {

Location::Location(const Poly<4>& outline) {
    Vector<float> centre(0.0f, 0.0f);
    if (!GetLinesIntersect(outline.Point(0), outline.Point(2), outline.Point(1), outline.Point(3), centre))
        centre = Vector<float>(0.0f, 0.0f);
    Pos = centre;
    for (unsigned int i = 0; i < 4; ++i) Contour.Point(i) = outline.Point(i) - Pos;
}

Vector<float> Location::GetAbsPos(const Vector<float>& coef) const {
    return GetPosInPoly4(AbsoluteContour(), coef).Transform(MatrixRotation(Angle, Pos.x, Pos.y));
}

Vector<float> Location::GetPolyPos(const Vector<float>& p) const {
    return GetPoly4Coords(AbsoluteContour(), p.Transform(MatrixRotation(-Angle, Pos.x, Pos.y)));
}

}  // namespace brio::misc
