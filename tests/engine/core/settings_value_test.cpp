#include "engine/core/settings_value.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/settings_group.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::core {
namespace {

TEST(SettingsValue, FloatDecimalRule) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {2.0f, "2"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-3.0f, "-3"},
        {0.5f, "0.500"},
        {1.5f, "1.500"},
        {-1.25f, "-1.250"},
        {12.5f, "12.500"},
        {3.0004f, "3.000"},
        {0.0001f, "0.000"},
        {2.9996f, "3.000"},
        {-0.0001f, "-0.000"},
        {1e10f, "10000000000"},
        {-4e9f, "-4000000000"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FloatToString(c.value), c.text) << c.value;
}

TEST(SettingsValue, CompositeForms) {
    EXPECT_STREQ(IntToString(-7), "-7");
    EXPECT_STREQ(BoolToString(true), "true");
    EXPECT_STREQ(BoolToString(false), "false");
    EXPECT_STREQ(VectorToString(misc::Vector<float>(2.0f, 0.75f)), "2 0.750");
    EXPECT_STREQ(VectorToString(misc::Vector<float>(10.0f, 0.25f)), "10 0.250");
    EXPECT_STREQ(IntVectorToString(misc::Vector<int>(3, -4)), "3 -4");
    EXPECT_STREQ(RectToString(misc::Rect<float>(0.0f, 0.0f, 64.0f, 32.5f)), "0 0 64 32.500");
    misc::Poly<4> poly = misc::Poly4FromRect(misc::Rect<float>(1.0f, 2.5f, 3.0f, 4.0f));
    EXPECT_STREQ(PolyToString(poly), "1 2.500 4 2.500 4 6.500 1 6.500");
    EXPECT_STREQ(ColorToString(graphics::Color(255, 255, 255, 255)), "-1");
    EXPECT_STREQ(ColorToString(graphics::Color(0, 0, 0, 255)), "-16777216");
    EXPECT_STREQ(ColorToString(graphics::Color(255, 0, 0, 255)), "-65536");
    EXPECT_STREQ(ColorToString(graphics::Color(1, 2, 3, 4)), "67174915");
}

TEST(SettingsValue, BuffersAreReusedPerConverter) {
    const char* first = FloatToString(1.5f);
    const char* second = FloatToString(2.0f);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "2");
    const char* number = IntToString(5);
    ColorToString(graphics::Color(255, 0, 0, 255));
    EXPECT_STREQ(number, "-65536");  // IntToString and ColorToString share one buffer
    const char* vector = VectorToString(misc::Vector<float>(1.0f, 1.0f));
    FloatToString(9.0f);
    EXPECT_STREQ(vector, "1 1");  // separate buffers
}

TEST(SettingsValue, FormsRoundTrip) {
    const float floats[] = {2.0f, 0.5f, -1.25f, 1234.875f, -0.125f};
    for (float f : floats) {
        CSettingsGroup g;
        const std::string text = FloatToString(f);
        g.AddAttribute(std::wstring(L"v"), std::wstring(text.begin(), text.end()));
        float out = 99.0f;
        g.ReadValue(L"v", out);
        EXPECT_FLOAT_EQ(out, f);
    }

    misc::Vector<float> v(-2.5f, 7.0f), v2;
    EXPECT_EQ(std::sscanf(VectorToString(v), "%f %f", &v2.x, &v2.y), 2);
    EXPECT_EQ(v2, v);
    misc::Vector<int> iv(-3, 40), iv2;
    EXPECT_EQ(std::sscanf(IntVectorToString(iv), "%i %i", &iv2.x, &iv2.y), 2);
    EXPECT_EQ(iv2, iv);
    const misc::Rect<float> r(1.5f, -2.0f, 640.0f, 0.25f);
    EXPECT_EQ(misc::StringToFloatRect(std::string(RectToString(r))), r);
    misc::Poly<4> p = misc::Poly4FromPoints({0.5f, 1.0f}, {2.0f, -1.5f}, {3.125f, 4.0f}, {-6.0f, 0.0f});
    misc::Poly<4> p2;
    EXPECT_EQ(std::sscanf(PolyToString(p), "%f %f %f %f %f %f %f %f", &p2.Point(0).x, &p2.Point(0).y,
                          &p2.Point(1).x, &p2.Point(1).y, &p2.Point(2).x, &p2.Point(2).y, &p2.Point(3).x,
                          &p2.Point(3).y),
              8);
    for (unsigned int i = 0; i < 4; ++i) EXPECT_EQ(p2.Point(i), p.Point(i)) << i;

    const graphics::Color colors[] = {{255, 0, 0, 255}, {10, 20, 30, 128}, {0, 0, 0, 0}, {1, 2, 3, 4}};
    for (const graphics::Color& c : colors) {
        const graphics::Color back = graphics::StringToColor(std::string(ColorToString(c)));
        EXPECT_EQ(back.r, c.r);
        EXPECT_EQ(back.g, c.g);
        EXPECT_EQ(back.b, c.b);
        EXPECT_EQ(back.a, c.a);
    }
}

TEST(SettingsValue, GroupReadersOfColoursAndIntegerRectangles) {
    CSettingsGroup g;
    g.AddAttribute(L"red", L"-65536");
    g.AddAttribute(L"hash", L"#128 10 20 30");
    g.AddAttribute(L"alpha", L"#128");
    g.AddAttribute(L"empty", L"");
    g.AddAttribute(L"rect", L"1 -2 30 40");
    g.AddAttribute(L"part", L"5 6 x");

    graphics::Color c(1, 2, 3, 4);
    g.ReadValue(L"missing", c);
    EXPECT_EQ(c, graphics::Color(1, 2, 3, 4));
    g.ReadValue(L"red", c);
    EXPECT_EQ(c, graphics::Color(255, 0, 0, 255));
    g.ReadValue(L"hash", c);
    EXPECT_EQ(c, graphics::Color(10, 20, 30, 128));
    g.ReadValue(L"alpha", c);
    EXPECT_EQ(c, graphics::Color(255, 255, 255, 128));
    g.ReadValue(L"empty", c);
    EXPECT_EQ(c, graphics::Color(0, 0, 0, 0));

    misc::Rect<int> r(9, 9, 9, 9);
    g.ReadValue(L"missing", r);
    EXPECT_EQ(r, misc::Rect<int>(9, 9, 9, 9));
    g.ReadValue(L"rect", r);
    EXPECT_EQ(r, misc::Rect<int>(1, -2, 30, 40));
    g.ReadValue(L"part", r);
    EXPECT_EQ(r, misc::Rect<int>(5, 6, 0, 0));
    g.ReadValue(L"empty", r);
    EXPECT_EQ(r, misc::Rect<int>(0, 0, 0, 0));
}

}  // namespace
}  // namespace brio::core
