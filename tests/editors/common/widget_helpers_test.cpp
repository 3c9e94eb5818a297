#include "editors/common/widget_helpers.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/base/text_conversion.h"
#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/gui/window.h"
#include "game/render/info_panel.h"
#include "support/log_service.h"

namespace tarn {
namespace {

using brio::gui::CButtonWidget;
using brio::gui::CEditWidget;

boost::intrusive_ptr<CEditWidget> Edit(const wchar_t* text) {
    boost::intrusive_ptr<CEditWidget> edit(new CEditWidget());
    edit->SetText(text);
    return edit;
}

TEST(EditorWidgetHelpersTest, LookupByIdAndType) {
    auto& log = brio::test::LogService::Instance();
    log.Clear();
    boost::intrusive_ptr<brio::gui::CWindow> window(new brio::gui::CWindow());
    boost::intrusive_ptr<CButtonWidget> box(new CButtonWidget(brio::graphics::CImage(), nullptr, L"box", 0, 0));
    boost::intrusive_ptr<CEditWidget> deep(new CEditWidget(brio::graphics::CImage(), brio::graphics::CImage(), L"",
                                                            nullptr, {}, L"deep", 0, 0));
    window->AddWidget(box);
    box->AddWidget(deep);

    boost::intrusive_ptr<CEditWidget> edit(deep);
    GetChildWidget(edit, *window, L"box", true);  // a button asked for as an edit
    EXPECT_EQ(edit, nullptr);
    EXPECT_EQ(log.FindRecords(L"lua", L"Cannot found widget with id=\"box\"").size(), 1u);
    GetChildWidget(edit, *window, L"deep", false);
    EXPECT_EQ(edit, nullptr);
    GetChildWidget(edit, *window, L"deep", true);
    EXPECT_EQ(edit, deep);
    boost::intrusive_ptr<brio::gui::CBaseWidget> any;
    GetChildWidget(any, *window, L"box", false);
    EXPECT_EQ(any, box);
    EXPECT_EQ(log.FindRecords(L"lua", L"Cannot found widget").size(), 2u);
}

TEST(EditorWidgetHelpersTest, CommitsOnlyAChange) {
    boost::intrusive_ptr<brio::gui::CSliderWidget> slider(new brio::gui::CSliderWidget());
    slider->SetValue(0.5f, false);
    std::int32_t colour = 0;
    EXPECT_TRUE(UpdateIntFromSlider(colour, slider, 255));
    EXPECT_EQ(colour, 127);
    EXPECT_FALSE(UpdateIntFromSlider(colour, slider, 255));

    std::int32_t same = 4;
    EXPECT_FALSE(UpdateIntFromSlider(same, nullptr, 1));
    EXPECT_EQ(same, 4);
}

TEST(EditorWidgetHelpersTest, ANumberBoxTakesOnlyAWholeTextOfItsKindWithinItsRange) {
    // A whole box of 0 to 255 (a channel, a layer) and a box of any number from -10000 to 10000.
    // No parent: the refusals show no window.
    const struct {
        const wchar_t* text;
        std::optional<double> whole, real;  // none: refused
    } cases[] = {
        {L"12abc", {}, {}},
        {L"nan", {}, {}},
        {L"inf", {}, {}},
        {L"abc", {}, {}},
        {L"", {}, {}},
        {L"1e999", {}, {}},
        {L"1e39", {}, {}},
        {L"-5", {}, -5},
        {L"4000000000", {}, {}},
        {L" 7 ", {}, {}},
        {L"7 ", {}, {}},
        {L"0x10", {}, {}},
        {L"2.5", {}, 2.5},
        {L"1e2", 100, 100},
        {L"+.5", {}, 0.5},
        {L"3.", 3, 3},
        {L"0", 0, 0},
        {L"255", 255, 255},
        {L"256", {}, 256},
        {L"-10000", {}, -10000},
        {L"10000", {}, 10000},
        {L"10000.001", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(c.text));
        EXPECT_EQ(ReadNumberBox(c.text, NumberKind::Whole, 0, 255, nullptr), c.whole);
        EXPECT_EQ(ReadNumberBox(c.text, NumberKind::Real, -10000, 10000, nullptr), c.real);
    }
}

TEST(EditorWidgetHelpersTest, ARangedBoxStoresANumberInItsRangeAndRefusesTheRest) {
    // No parent: the refusals show no window.
    struct Case {
        const wchar_t* text;
        float held;
        bool whole;
        TypedNumber result;
        float after;
    };
    const Case cases[] = {
        {L"2.5", 1, false, TypedNumber::Stored, 2.5f},
        {L"1.0004", 1, false, TypedNumber::Same, 1},   // below 0.001 off
        {L"-1", 1, false, TypedNumber::Refused, 1},    // below 0
        {L"1e39", 1, false, TypedNumber::Refused, 1},  // no float holds it
        {L"2.5x", 1, false, TypedNumber::Refused, 1},
        {L" 2", 1, false, TypedNumber::Refused, 1},
        {L"", 1, false, TypedNumber::Refused, 1},
        {L"nan", 1, false, TypedNumber::Refused, 1},
        {L"1.234568e+08", 123456792, false, TypedNumber::Same, 123456792},  // a held value out of range
        {L"-3", -3, true, TypedNumber::Same, -3},                           // as shown
        {L"7", 1, true, TypedNumber::Stored, 7},
        {L"2.5", 1, true, TypedNumber::Refused, 1},
        {L"1e2", 1, true, TypedNumber::Refused, 1},  // above 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(c.text));
        if (c.whole) {
            std::int32_t value = static_cast<std::int32_t>(c.held);
            EXPECT_EQ(UpdateIntInRange(value, Edit(c.text), 0, 10, nullptr), c.result);
            EXPECT_EQ(value, static_cast<std::int32_t>(c.after));
        } else {
            float value = c.held;
            EXPECT_EQ(UpdateFloatInRange(value, Edit(c.text), 1, 0, 10, nullptr), c.result);
            EXPECT_FLOAT_EQ(value, c.after);
        }
    }
    float degrees = 0;
    EXPECT_EQ(UpdateFloatInRange(degrees, Edit(L"90"), 0.5f, -100, 100, nullptr), TypedNumber::Stored);
    EXPECT_FLOAT_EQ(degrees, 45);  // the range is the typed number's, before the factor
    EXPECT_EQ(UpdateFloatInRange(degrees, nullptr, 1, 0, 10, nullptr), TypedNumber::Same);
}

}  // namespace
}  // namespace tarn
