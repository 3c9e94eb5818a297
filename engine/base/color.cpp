#include "engine/base/color.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "engine/base/number_text.h"

namespace brio::graphics {
namespace {

int ClampChannel(int c) {
    return std::min(255, std::max(0, c));
}

int ModulateChannel(int c, int o) {
    const double v = static_cast<double>(c) * static_cast<double>(o) / 255.0;
    if (v >= 255.0) return 255;
    if (v <= 0.0) return 0;
    return static_cast<int>(v);
}

// "%i %i %i %i" as alpha, red, green, blue; channels not in the text stay 255.
template <typename Char>
Color ScanChannels(const Char* text) {
    int channels[4] = {255, 255, 255, 255};
    misc::ScanIntegers(text, channels, 4);
    return Color(channels[1], channels[2], channels[3], channels[0]);
}

// Low 32 bits of a decimal number (a leading sign allowed); 0 when nothing parses.
std::uint32_t PackedFromDecimal(long long value) {
    return static_cast<std::uint32_t>(value);
}

}  // namespace

Color Color::FromPacked(std::uint32_t argb) {
    return Color(static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                 static_cast<int>(argb & 0xff), static_cast<int>(argb >> 24));
}

std::uint32_t Color::ToPacked() const {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

Color& Color::Modulate(const Color& other) {
    r = ModulateChannel(r, other.r);
    g = ModulateChannel(g, other.g);
    b = ModulateChannel(b, other.b);
    a = ModulateChannel(a, other.a);
    return *this;
}

Color& Color::Clamp() {
    r = ClampChannel(r);
    g = ClampChannel(g);
    b = ClampChannel(b);
    a = ClampChannel(a);
    return *this;
}

int& Color::Channel(int index) {
    switch (index) {
        case 0:
            return a;
        case 1:
            return r;
        case 2:
            return g;
        default:
            return b;
    }
}

Color StringToColor(const std::wstring& text) {
    if (text.empty()) return Color(0, 0, 0, 0);
    if (text[0] == L'#') {
        return ScanChannels(text.c_str() + 1);
    }
    return Color::FromPacked(PackedFromDecimal(std::wcstoll(text.c_str(), nullptr, 10)));
}

Color StringToColor(const std::string& text) {
    if (text.empty()) return Color(0, 0, 0, 0);
    if (text[0] == '#') {
        return ScanChannels(text.c_str() + 1);
    }
    return Color::FromPacked(PackedFromDecimal(std::strtoll(text.c_str(), nullptr, 10)));
}

}  // namespace brio::graphics
