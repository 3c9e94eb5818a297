// The text conversions the game's files and scripts share.
#include <gtest/gtest.h>

#include <string>

#include "engine/gui/window.h"
#include "game/common/game_utils.h"
#include "support/log_service.h"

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

TEST(GameUtilsTest, AModalWindowOfNoDescriptionOrWithoutParentEndsAtOnce) {
    brio::test::LogService& log = brio::test::LogService::Instance();
    log.Clear();
    boost::intrusive_ptr<brio::gui::CWindow> parent(new brio::gui::CWindow());
    EXPECT_EQ(ModalWindow(L"no_such_window", parent.get()), 0);
    EXPECT_EQ(log.FindRecords(L"lua", L"Cannot find window with id=\"no_such_window\"").size(), 1u);
    EXPECT_EQ(parent->GetChildWindow(), nullptr);
}

}  // namespace
}  // namespace tarn
