#include "engine/base/color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace brio::graphics {
namespace {

void ExpectChannels(const Color& c, int r, int g, int b, int a, const std::string& what) {
    EXPECT_EQ(c.r, r) << what;
    EXPECT_EQ(c.g, g) << what;
    EXPECT_EQ(c.b, b) << what;
    EXPECT_EQ(c.a, a) << what;
}

TEST(Color, ConstructionAndPacking) {
    ExpectChannels(Color(), 255, 255, 255, 255, "default");
    ExpectChannels(Color(1, 2, 3), 1, 2, 3, 255, "rgb");
    ExpectChannels(Color(0x80102030u), 0x10, 0x20, 0x30, 0x80, "packed");
    ExpectChannels(Color::FromPacked(0xFFFF0000u), 255, 0, 0, 255, "opaque red");
    EXPECT_EQ(Color(0x10, 0x20, 0x30, 0x80).ToPacked(), 0x80102030u);
    EXPECT_EQ(static_cast<std::int32_t>(Color().ToPacked()), -1);
    EXPECT_EQ(static_cast<std::int32_t>(Color(0, 0, 0, 255).ToPacked()), -16777216);
    EXPECT_EQ(Color(1, 2, 3, 4), Color(1, 2, 3, 4));
    EXPECT_NE(Color(1, 2, 3, 4), Color(1, 2, 3, 5));
}

TEST(Color, TextForms) {
    struct Case {
        const char* text;
        int r, g, b, a;
    };
    const Case cases[] = {
        {"", 0, 0, 0, 0},
        {"#128 10 20 30", 10, 20, 30, 128},  // alpha first
        {"#128 10", 10, 255, 255, 128},      // missing parts are 255
        {"#", 255, 255, 255, 255},
        {"#x", 255, 255, 255, 255},
        {"-1", 255, 255, 255, 255},
        {"-16777216", 0, 0, 0, 255},
        {"16711680", 255, 0, 0, 0},
        {"2147483648", 0, 0, 0, 128},
        {"junk", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ExpectChannels(StringToColor(std::string(c.text)), c.r, c.g, c.b, c.a, c.text);
        const std::string narrow(c.text);
        ExpectChannels(StringToColor(std::wstring(narrow.begin(), narrow.end())), c.r, c.g, c.b, c.a,
                       std::string("wide ") + c.text);
    }
}

TEST(Color, SignedDecimalOfThePackedValueRoundTrips) {
    const Color colors[] = {Color(), Color(0, 0, 0, 0), Color(0, 0, 0, 255), Color(12, 34, 56, 78),
                            Color(255, 0, 128, 200)};
    for (const Color& c : colors) {
        const std::string text = std::to_string(static_cast<std::int32_t>(c.ToPacked()));
        EXPECT_EQ(StringToColor(text), c) << text;
    }
}

TEST(Color, ModulateTruncatesAndClamps) {
    ExpectChannels(Color(255, 128, 0, 255).Modulate(Color(128, 255, 255, 128)), 128, 128, 0, 128, "modulate");
    ExpectChannels(Color(100, 100, 100, 100).Modulate(Color(1, 2, 3, 254)), 0, 0, 1, 99, "truncation");
    ExpectChannels(Color(300, -5, 255, 255).Modulate(Color()), 255, 0, 255, 255, "out of range");
    ExpectChannels(Color(10, 20, 30, 40) * Color(255, 255, 255, 0), 10, 20, 30, 0, "product");
    Color c(-1, 256, 7, 1000);
    c.Clamp();
    ExpectChannels(c, 0, 255, 7, 255, "clamp");
}

}  // namespace
}  // namespace brio::graphics
