// 2-D point or offset: Vector<float> (positions, sizes, offsets) and Vector<int> (pixel points).
// Mixed arithmetic keeps the left operand's type; integer results of float arithmetic are truncated
// toward zero. Integer sums and products wrap around in 32 bits.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/base/matrix.h"

namespace brio::misc {

/// Truncates toward zero; NaN gives 0 and values beyond the int range give its nearest end.
inline int TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

/// A component converted to T: truncated toward zero (saturating) for int, a plain cast otherwise.
template <typename T, typename U>
T ConvertComponent(U v) {
    if constexpr (std::is_same_v<T, int>)
        return TruncateToInt(v);
    else
        return static_cast<T>(v);
}

namespace detail {
inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline int WrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline int WrapMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
}  // namespace detail

template <typename T>
class Vector {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int>, "Vector<float> or Vector<int>");

public:
    Vector() = default;
    Vector(T x, T y) : x(x), y(y) {}
    /// From the other component type: int to float converts, float to int truncates toward zero.
    template <typename U, typename = std::enable_if_t<!std::is_same_v<U, T>>>
    Vector(const Vector<U>& o) : x(Convert(o.x)), y(Convert(o.y)) {}

    Vector operator-() const;
    Vector operator+(const Vector<float>& o) const;
    Vector operator-(const Vector<float>& o) const;
    Vector operator+(const Vector<int>& o) const;
    Vector operator-(const Vector<int>& o) const;
    Vector& operator+=(const Vector& o) { return *this = *this + o; }
    Vector& operator-=(const Vector& o) { return *this = *this - o; }

    Vector operator*(T s) const;
    /// A zero divisor of Vector<int> is the caller's to avoid.
    Vector operator/(T s) const;

    /// The point as a row vector times m: (x m00 + y m10 + m20, x m01 + y m11 + m21), in float.
    Vector Transform(const Matrix<float>& m) const;
    Vector operator*(const Matrix<float>& m) const { return Transform(m); }
    Vector& operator*=(const Matrix<float>& m) { return *this = Transform(m); }

    /// Exact comparison by value (an int component is not rounded to float).
    bool operator==(const Vector<float>& o) const { return Same(x, o.x) && Same(y, o.y); }
    bool operator==(const Vector<int>& o) const { return Same(x, o.x) && Same(y, o.y); }
    template <typename U>
    bool operator!=(const Vector<U>& o) const {
        return !(*this == o);
    }

    T ModSqr() const;
    /// Vector<int> with a Vector<float>: the float dot product truncated toward zero.
    T Dot(const Vector<float>& o) const;
    T Dot(const Vector<int>& o) const;

    T x = 0;
    T y = 0;

private:
    template <typename U>
    static T Convert(U v) { return ConvertComponent<T>(v); }
    static bool Same(double a, double b) { return a == b; }
};

template <typename T>
Vector<T> Vector<T>::operator-() const {
    if constexpr (std::is_same_v<T, int>)
        return Vector(detail::WrapSub(0, x), detail::WrapSub(0, y));
    else
        return Vector(-x, -y);
}

template <typename T>
Vector<T> Vector<T>::operator+(const Vector<float>& o) const {
    if constexpr (std::is_same_v<T, int>)
        return Vector(TruncateToInt(static_cast<float>(x) + o.x), TruncateToInt(static_cast<float>(y) + o.y));
    else
        return Vector(x + o.x, y + o.y);
}

template <typename T>
Vector<T> Vector<T>::operator-(const Vector<float>& o) const {
    // For Vector<int> the float operand is truncated first, so (1, 0) - (0.5, 0) stays (1, 0).
    if constexpr (std::is_same_v<T, int>)
        return Vector(detail::WrapSub(x, TruncateToInt(o.x)), detail::WrapSub(y, TruncateToInt(o.y)));
    else
        return Vector(x - o.x, y - o.y);
}

template <typename T>
Vector<T> Vector<T>::operator+(const Vector<int>& o) const {
    if constexpr (std::is_same_v<T, int>)
        return Vector(detail::WrapAdd(x, o.x), detail::WrapAdd(y, o.y));
    else
        return Vector(x + static_cast<float>(o.x), y + static_cast<float>(o.y));
}

template <typename T>
Vector<T> Vector<T>::operator-(const Vector<int>& o) const {
    if constexpr (std::is_same_v<T, int>)
        return Vector(detail::WrapSub(x, o.x), detail::WrapSub(y, o.y));
    else
        return Vector(x - static_cast<float>(o.x), y - static_cast<float>(o.y));
}

template <typename T>
Vector<T> Vector<T>::operator*(T s) const {
    if constexpr (std::is_same_v<T, int>)
        return Vector(detail::WrapMul(x, s), detail::WrapMul(y, s));
    else
        return Vector(x * s, y * s);
}

template <typename T>
Vector<T> Vector<T>::operator/(T s) const {
    if constexpr (std::is_same_v<T, int>) {
        if (s == -1) return -*this;  // INT_MIN / -1 wraps instead of trapping
    }
    return Vector(x / s, y / s);
}

template <typename T>
Vector<T> Vector<T>::Transform(const Matrix<float>& m) const {
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    const float rx = fx * m.m[0][0] + fy * m.m[1][0] + m.m[2][0];
    const float ry = fx * m.m[0][1] + fy * m.m[1][1] + m.m[2][1];
    return Vector(Convert(rx), Convert(ry));
}

template <typename T>
T Vector<T>::ModSqr() const {
    if constexpr (std::is_same_v<T, int>)
        return detail::WrapAdd(detail::WrapMul(x, x), detail::WrapMul(y, y));
    else
        return x * x + y * y;
}

template <typename T>
T Vector<T>::Dot(const Vector<float>& o) const {
    if constexpr (std::is_same_v<T, int>)
        return TruncateToInt(static_cast<float>(x) * o.x + static_cast<float>(y) * o.y);
    else
        return x * o.x + y * o.y;
}

template <typename T>
T Vector<T>::Dot(const Vector<int>& o) const {
    if constexpr (std::is_same_v<T, int>)
        return detail::WrapAdd(detail::WrapMul(x, o.x), detail::WrapMul(y, o.y));
    else
        return x * static_cast<float>(o.x) + y * static_cast<float>(o.y);
}

}  // namespace brio::misc
