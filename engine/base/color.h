// Drawing colour: four int channels red, green, blue, alpha (0 to 255 in use; construction and
// assignment do not clamp). Packed form 0xAARRGGBB. Text form: "#" followed by alpha, red, green and
// blue ("#%i %i %i %i", missing parts 255), or the packed value as a decimal number.
#pragma once

#include <cstdint>
#include <string>

namespace brio::graphics {

struct Color {
    /// Opaque white.
    Color() = default;
    /// From a packed 0xAARRGGBB value.
    explicit Color(std::uint32_t argb) { *this = FromPacked(argb); }
    Color(int r, int g, int b, int a = 255) : r(r), g(g), b(b), a(a) {}

    static Color FromPacked(std::uint32_t argb);
    /// (alpha << 24) | (red << 16) | (green << 8) | blue; channels are not masked.
    std::uint32_t ToPacked() const;

    /// Each channel times the other's over 255, truncated, then clamped to 0..255.
    Color& Modulate(const Color& other);
    Color operator*(const Color& other) const { return Color(*this).Modulate(other); }
    /// Limits each channel to 0..255 in place.
    Color& Clamp();
    /// Channel 0 alpha, 1 red, 2 green, any other blue: the order of the editors' colour fields.
    int& Channel(int index);

    /// Compares the packed words.
    bool operator==(const Color& o) const { return ToPacked() == o.ToPacked(); }
    bool operator!=(const Color& o) const { return !(*this == o); }

    int r = 255;
    int g = 255;
    int b = 255;
    int a = 255;
};

/// Reads the colour text form; an empty text gives all four channels 0. Malformed text is not reported.
Color StringToColor(const std::wstring& text);
Color StringToColor(const std::string& text);

}  // namespace brio::graphics
