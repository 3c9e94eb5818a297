#include "canvas.h"

#include <png.h>

#include <cstdio>
#include <limits>

namespace tarn::content {

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Scale(const Rgba& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Rgba Hex(std::uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

float Random::Next() {
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return static_cast<float>(m_State & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float RoundBoxDistance(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float CircleDistance(float x, float y, float cx, float cy, float radius) {
    return std::hypot(x - cx, y - cy) - radius;
}

float SegmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float length = dx * dx + dy * dy;
    const float t = length > 0 ? std::clamp((px * dx + py * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t);
}

float PolygonDistance(float x, float y, const std::vector<float>& xy) {
    const std::size_t n = xy.size() / 2;
    float nearest = std::numeric_limits<float>::max();
    bool inside = true;
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        area += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    const float winding = area >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * j], by = xy[2 * j + 1];
        nearest = std::min(nearest, SegmentDistance(x, y, ax, ay, bx, by));
        if (((bx - ax) * (y - ay) - (by - ay) * (x - ax)) * winding < 0) inside = false;
    }
    return inside ? -nearest : nearest;
}

Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

void Canvas::Blend(int x, int y, const Rgba& c, float weight) {
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return;
    const float a = std::clamp(c.a * weight, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = m_Pixels[static_cast<std::size_t>(y) * m_Width + x];
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    d.r = (c.r * a + d.r * d.a * (1 - a)) / out;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / out;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / out;
    d.a = out;
}

void Canvas::Fill(const std::function<float(float, float)>& distance,
                  const std::function<Rgba(float, float, float)>& colour) {
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float d = distance(px, py);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, colour(px, py, d), coverage);
        }
    }
}

void Canvas::Fill(const std::function<float(float, float)>& distance, const Rgba& colour) {
    Fill(distance, [&colour](float, float, float) { return colour; });
}

void Canvas::VerticalGradient(const Rgba& top, const Rgba& bottom) {
    for (int y = 0; y < m_Height; ++y) {
        const Rgba c = Mix(top, bottom, m_Height > 1 ? static_cast<float>(y) / (m_Height - 1) : 0.0f);
        for (int x = 0; x < m_Width; ++x) Set(x, y, c);
    }
}

void Canvas::Clear(const Rgba& c) {
    std::fill(m_Pixels.begin(), m_Pixels.end(), c);
}

void Canvas::Draw(const Canvas& other, int x, int y) {
    for (int j = 0; j < other.m_Height; ++j)
        for (int i = 0; i < other.m_Width; ++i) Blend(x + i, y + j, other.Get(i, j));
}

bool Canvas::SavePng(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_Width), static_cast<png_uint_32>(m_Height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(m_Width) * 4);
    auto byte = [](float v) { return static_cast<png_byte>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const Rgba& c = m_Pixels[static_cast<std::size_t>(y) * m_Width + x];
            png_byte* p = &row[static_cast<std::size_t>(x) * 4];
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(c.a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace tarn::content
