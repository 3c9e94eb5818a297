// The text conversions the game's files and scripts share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/game_utils.h"

namespace tarn {
namespace {

TEST(GameUtilsTest, TextConversions) {
    EXPECT_EQ(StringToIntVector(L"12"), brio::misc::Vector<int>(12, 0));
    EXPECT_EQ(StringToIntVector(L"010 0x10"), brio::misc::Vector<int>(8, 16));
    const brio::graphics::Color color = StringToColor(L"128");
    EXPECT_EQ(color.a, 128);
    EXPECT_EQ(color.r, 255);
    EXPECT_EQ(color.g, 255);
    EXPECT_EQ(color.b, 255);
    SYSTEMTIME time{};
    time.wYear = 2008;
    time.wMonth = 5;
    time.wDay = 9;
    time.wHour = 7;
    time.wMinute = 5;
    time.wSecond = 3;
    EXPECT_EQ(TimeToString(time), "2008 5 9 7 5 3");
    const struct {
        std::string text;
        std::string expected;
    } texts[] = {
        {FloatToString(2.005f), "2.01"},  // the float nearest 2.005 lies just above it
        {FloatToString(-1.5f), "-1.50"},
        {IntToString(-7), "-7"},
    };
    for (const auto& t : texts) EXPECT_EQ(t.text, t.expected);
    EXPECT_EQ(StringToInt(L"99999999999"), 2147483647);
    EXPECT_EQ(StringToInt(L"  -42x"), -42);
    EXPECT_EQ(StringToInt(L"x"), 0);
    EXPECT_FLOAT_EQ(StringToFloat(L" 1.5e1"), 15.0f);
    EXPECT_EQ(StringToFloatVector(L"1.5"), brio::misc::Vector<float>(1.5f, 0.0f));
}

TEST(GameUtilsTest, CircleChords) {
    const float r = 10;
    const auto none = CircleChords(5, 5, r, 0);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(CircleChords(5, 5, r, -3).empty());
    // Two segments step a third of the turn: two chords of a triangle.
    const auto two = CircleChords(5, 5, r, 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_FLOAT_EQ(two[0].first.x, 15);
    EXPECT_FLOAT_EQ(two[0].first.y, 5);
    EXPECT_NEAR(two[0].second.x, 5 - r / 2, 1e-3);
    EXPECT_NEAR(two[0].second.y, 5 + r * std::sqrt(3.0f) / 2, 1e-3);
    EXPECT_EQ(two[1].first, two[0].second);
    EXPECT_NEAR(two[1].second.y, 5 - r * std::sqrt(3.0f) / 2, 1e-3);
    const auto square = CircleChords(0, 0, r, 4);
    ASSERT_EQ(square.size(), 4u);
    EXPECT_NEAR(square[3].second.x, r, 1e-2);  // closed
    EXPECT_NEAR(square[3].second.y, 0, 1e-2);
}

}  // namespace
}  // namespace tarn
