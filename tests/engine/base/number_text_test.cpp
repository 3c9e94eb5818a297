#include "engine/base/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "engine/base/geometry.h"

namespace brio::misc {
namespace {

constexpr float FloatMax = std::numeric_limits<float>::max();

TEST(NumberText, WholeNumbersSaturateAndRefuseWords) {
    struct IntCase {
        const wchar_t* text;
        bool ok;
        int value;
    };
    const IntCase ints[] = {
        {L"42", true, 42},
        {L"-7", true, -7},
        {L"+3", true, 3},
        {L"2147483648", true, INT_MAX},
        {L"-99999999999999999999", true, INT_MIN},
        {L" 1", false, 5},
        {L"1 ", false, 5},
        {L"1.5", false, 5},
        {L"", false, 5},
        {L"x", false, 5},
        {L"0x10", false, 5},
    };
    for (const IntCase& c : ints) {
        int out = 5;
        EXPECT_EQ(ParseWholeNumber(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    unsigned int u = 5;
    EXPECT_TRUE(ParseWholeNumber(L"-1", u));
    EXPECT_EQ(u, 0u);  // never wraps to the top of the range
    EXPECT_TRUE(ParseWholeNumber(L"99999999999", u));
    EXPECT_EQ(u, UINT_MAX);

    struct FloatCase {
        const wchar_t* text;
        bool ok;
        float value;
    };
    const FloatCase floats[] = {
        {L"1.5", true, 1.5f},         {L"-2e3", true, -2000.0f}, {L"1e39", true, FloatMax},
        {L"-1e400", true, -FloatMax}, {L"1e-400", true, 0.0f},   {L"nan", false, 9.0f},
        {L"-NaN", false, 9.0f},       {L"inf", false, 9.0f},     {L"-Infinity", false, 9.0f},
        {L" 1", false, 9.0f},         {L"1x", false, 9.0f},
    };
    for (const FloatCase& c : floats) {
        float out = 9.0f;
        EXPECT_EQ(ParseWholeNumber(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
}

TEST(NumberText, ScansStopAtTheFirstFieldThatDoesNotRead) {
    int ints[4] = {1, 2, 3, 4};
    EXPECT_EQ(ScanIntegers(L" 10 0x10 010 99999999999", ints, 4), 4);
    EXPECT_EQ(ints[0], 10);
    EXPECT_EQ(ints[1], 16);
    EXPECT_EQ(ints[2], 8);  // "%i" reads octal
    EXPECT_EQ(ints[3], INT_MAX);
    int kept[3] = {1, 2, 3};
    EXPECT_EQ(ScanIntegers("7 x 9", kept, 3), 1);
    EXPECT_EQ(kept[1], 2);
    EXPECT_EQ(kept[2], 3);

    float floats[4] = {1, 2, 3, 4};
    EXPECT_EQ(ScanFloats(L"0.5 -1e60 nan 7", floats, 4), 2);
    EXPECT_EQ(floats[0], 0.5f);
    EXPECT_EQ(floats[1], -FloatMax);
    EXPECT_EQ(floats[2], 3.0f);
    EXPECT_EQ(floats[3], 4.0f);
    EXPECT_EQ(ScanFloats("inf", floats, 1), 0);
    EXPECT_EQ(LeadingFloat(L"  2.5px"), 2.5f);
    EXPECT_EQ(LeadingFloat(L"infinite"), 0.0f);
}

TEST(NumberText, RectanglesSaturate) {
    EXPECT_EQ(StringToIntRect(L"1 -2147483649 4000000000 x"), Rect<int>(1, INT_MIN, INT_MAX, 0));
    EXPECT_EQ(StringToIntRect(std::string("0x7FFFFFFFFF 2")), Rect<int>(INT_MAX, 2, 0, 0));
    EXPECT_EQ(StringToFloatRect(L"1e39 2 inf 4"), Rect<float>(FloatMax, 2, 0, 0));
    EXPECT_EQ(StringToFloatRect(std::string("nan 1")), Rect<float>(0, 0, 0, 0));
}

}  // namespace
}  // namespace brio::misc
