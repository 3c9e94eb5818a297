// 3x3 row-major matrix for 2-D affine transforms. Points are row vectors multiplied on the left and
// the translation sits in the third row (m20, m21), so in A * B the transform A acts first.
// The builders at the end make the usual transforms; all arithmetic is in the element type.
#pragma once

#include <cmath>

namespace brio::misc {

template <typename T>
class Matrix {
public:
    /// Elements (0, 0), (0, 1), (1, 0) and (1, 1) are 0; the other five are zeroed as well.
    Matrix() = default;
    /// The nine elements in row-major order.
    Matrix(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

    T& operator()(unsigned int row, unsigned int column) { return m[row][column]; }
    const T& operator()(unsigned int row, unsigned int column) const { return m[row][column]; }

    Matrix operator-() const {
        Matrix r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * T(-1);
        return r;
    }
    Matrix operator+(const Matrix& o) const {
        Matrix r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] + o.m[i][j];
        return r;
    }
    Matrix operator-(const Matrix& o) const {
        Matrix r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] - o.m[i][j];
        return r;
    }
    /// Product: element (i, j) = sum over k of this(i, k) * o(k, j).
    Matrix operator*(const Matrix& o) const {
        Matrix r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    Matrix& operator*=(const Matrix& o) { return *this = *this * o; }
    Matrix operator*(T s) const {
        Matrix r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] * s;
        return r;
    }
    Matrix operator/(T s) const {
        Matrix r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][j] / s;
        return r;
    }
    /// Exact element-wise comparison.
    bool operator==(const Matrix& o) const {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (!(m[i][j] == o.m[i][j])) return false;
        return true;
    }
    bool operator!=(const Matrix& o) const { return !(*this == o); }

    T m[3][3] = {};
};

inline Matrix<float> MatrixIdentity() {
    return Matrix<float>(1, 0, 0, 0, 1, 0, 0, 0, 1);
}

/// Rotation about the origin: (x, y) becomes (x cos - y sin, x sin + y cos).
inline Matrix<float> MatrixRotation(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Matrix<float>(c, s, 0, -s, c, 0, 0, 0, 1);
}

inline Matrix<float> MatrixTranslation(float x, float y) {
    return Matrix<float>(1, 0, 0, 0, 1, 0, x, y, 1);
}

/// Rotation about the point (x, y).
inline Matrix<float> MatrixRotation(float angle, float x, float y) {
    return MatrixTranslation(-x, -y) * MatrixRotation(angle) * MatrixTranslation(x, y);
}

inline Matrix<float> MatrixScale(float sx, float sy) {
    return Matrix<float>(sx, 0, 0, 0, sy, 0, 0, 0, 1);
}

/// Adjugate over determinant; a singular matrix gives infinities or NaN (the determinant is not tested).
inline Matrix<float> MatrixInvert(const Matrix<float>& a) {
    const auto& m = a.m;
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    const Matrix<float> adj(c00, m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][1] * m[1][2] - m[0][2] * m[1][1],
                            c01, m[0][0] * m[2][2] - m[0][2] * m[2][0], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                            c02, m[0][1] * m[2][0] - m[0][0] * m[2][1],
                            m[0][0] * m[1][1] - m[0][1] * m[1][0]);
    return adj / det;
}

}  // namespace brio::misc
