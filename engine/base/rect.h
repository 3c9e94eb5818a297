// Axis-aligned rectangle Rect<float> / Rect<int>: x, y, width, height. A point is inside when
// x <= px < x + width and y <= py < y + height; rectangles that only touch do not intersect.
// Rect<int> edges are summed in 64 bits, so no test overflows; a position or size a result cannot
// hold in an int is clamped to the nearest end of the int range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/base/vector.h"

namespace brio::misc {

template <typename T>
class Rect {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int>, "Rect<float> or Rect<int>");

public:
    Rect() = default;
    Rect(T x, T y, T width, T height) : x(x), y(y), width(width), height(height) {}
    /// From the other component type: int to float converts, float to int truncates toward zero.
    template <typename U, typename = std::enable_if_t<!std::is_same_v<U, T>>>
    Rect(const Rect<U>& o)
        : x(Convert(o.x)), y(Convert(o.y)), width(Convert(o.width)), height(Convert(o.height)) {}
    /// The rectangle spanned by two corner points given in any order.
    Rect(const Vector<T>& a, const Vector<T>& b)
        : x(std::min(a.x, b.x)),
          y(std::min(a.y, b.y)),
          width(Narrow(Wide(std::max(a.x, b.x)) - x)),
          height(Narrow(Wide(std::max(a.y, b.y)) - y)) {}

    /// True only for an overlap of positive width and height.
    bool IsIntersects(const Rect& o) const {
        return x < o.Right() && y < o.Bottom() && o.x < Right() && o.y < Bottom();
    }
    /// The overlap, (0, 0, 0, 0) when it would have a negative size; touching edges give a zero size.
    Rect GetIntersection(const Rect& o) const {
        const T left = std::max(x, o.x);
        const T top = std::max(y, o.y);
        const Wide right = std::min(Right(), o.Right());
        const Wide bottom = std::min(Bottom(), o.Bottom());
        if (right - left < 0 || bottom - top < 0) return Rect(0, 0, 0, 0);
        return Rect(left, top, Narrow(right - left), Narrow(bottom - top));
    }
    /// Bounding rectangle of both; a rectangle of zero size still counts with its position.
    Rect GetUnion(const Rect& o) const {
        const T left = std::min(x, o.x);
        const T top = std::min(y, o.y);
        return Rect(left, top, Narrow(std::max(Right(), o.Right()) - left),
                    Narrow(std::max(Bottom(), o.Bottom()) - top));
    }
    /// True when o lies within this rectangle; edges may coincide.
    bool IsContains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom();
    }
    bool IsContains(T px, T py) const { return x <= px && px < Right() && y <= py && py < Bottom(); }

    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;

private:
    /// The type edges are summed in: 64 bits for int, T itself for float.
    using Wide = std::conditional_t<std::is_same_v<T, int>, std::int64_t, T>;

    Wide Right() const { return Wide(x) + width; }
    Wide Bottom() const { return Wide(y) + height; }
    static T Narrow(Wide v) {
        if constexpr (std::is_same_v<T, int>)
            return static_cast<int>(
                std::clamp<Wide>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        else
            return v;
    }
    template <typename U>
    static T Convert(U v) { return ConvertComponent<T>(v); }
};

}  // namespace brio::misc
