// A small RGBA drawing surface for the content generators: anti-aliased shapes given by signed
// distance functions, shading helpers, and PNG output over libpng.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarn::content {

/// A colour with float channels 0..1, straight (not premultiplied) alpha.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

Rgba Mix(const Rgba& x, const Rgba& y, float t);
Rgba Scale(const Rgba& c, float k);  ///< the colour channels times k, alpha kept
Rgba Hex(std::uint32_t rgb, float alpha = 1);

/// Deterministic pseudo-random numbers, so that every run draws the same pictures.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    float Next();  ///< 0..1
private:
    std::uint32_t m_State;
};

/// Signed distances (negative inside) of the shapes the pictures are made of.
float RoundBoxDistance(float x, float y, float cx, float cy, float hw, float hh, float radius);
float CircleDistance(float x, float y, float cx, float cy, float radius);
float SegmentDistance(float x, float y, float ax, float ay, float bx, float by);
/// Convex polygon given by its corners in either winding.
float PolygonDistance(float x, float y, const std::vector<float>& xy);

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    Rgba Get(int x, int y) const { return m_Pixels[static_cast<std::size_t>(y) * m_Width + x]; }
    void Set(int x, int y, const Rgba& c) { m_Pixels[static_cast<std::size_t>(y) * m_Width + x] = c; }

    /// Blends `colour(x, y, d)` over every pixel whose centre lies within half a pixel of the shape
    /// `distance(x, y)`, with coverage from the distance (anti-aliased edge).
    void Fill(const std::function<float(float, float)>& distance,
              const std::function<Rgba(float, float, float)>& colour);
    void Fill(const std::function<float(float, float)>& distance, const Rgba& colour);
    /// Blends `colour` over the pixel with the given weight (out of range: nothing).
    void Blend(int x, int y, const Rgba& colour, float weight = 1);
    void VerticalGradient(const Rgba& top, const Rgba& bottom);
    void Clear(const Rgba& c);
    /// Copies `other` into this canvas at (x, y), blending it over.
    void Draw(const Canvas& other, int x, int y);

    /// Writes the canvas as an 8-bit RGBA PNG; false when the file cannot be written.
    bool SavePng(const std::string& path) const;

private:
    int m_Width, m_Height;
    std::vector<Rgba> m_Pixels;
};

}  // namespace tarn::content
