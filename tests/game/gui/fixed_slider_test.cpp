// The stepped slider loaded from a description: steps under presses and moves, clamping, the events,
// and the fill with its translucent preview drawn on the OpenGL device.
#include <cstdlib>

#include "game/gui/fixed_slider_widget.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;
using namespace brio::gui::test_content;

class FixedSliderTest : public test::GameGuiFixture {
protected:
    /// A slider of the template "s" (steps 0 to max) with the description's attributes, under the log.
    boost::intrusive_ptr<CFixedSliderWidget> Load(const std::string& attributes, const char* max = "10") {
        const std::string xml =
            std::string(R"(<?xml version="1.0"?><R><GUITemplates><fixed_slider_template id="s"
            min_value="0" max_value=")") +
            max + R"(" back_image="grey" select_image="green" blink_image="yellow"/>
            </GUITemplates><fixed_slider_widget id="slider" fixed_slider_template="s" )" +
            attributes + "/></R>";
        brio::core::CSettings description;
        EXPECT_TRUE(description.ParseXml(xml.data(), xml.size()));
        const brio::core::CSettingsGroup& root = description.GetChild(L"R");
        boost::intrusive_ptr<CFixedSliderWidget> slider(new CFixedSliderWidget());
        slider->Load(root.GetChild(L"fixed_slider_widget"), root.GetChild(L"GUITemplates"));
        parent->AddWidget(slider);
        parent->Take();
        return slider;
    }
    static void Press(CFixedSliderWidget& s, int x) {
        s.OnMouseDown({x, 4}, brio::gui::CBaseWidget::LeftButton, 0, false);
    }

    boost::intrusive_ptr<EventLog> parent{new EventLog()};
};

TEST_F(FixedSliderTest, PressesTakeTheStepUnderThePointer) {
    const auto slider = Load(R"(editable_flag="true" value="4" width="200")");
    EXPECT_EQ(slider->GetSize(), Vector<float>(200, 8));  // the height follows the back picture
    EXPECT_EQ(slider->GetValue(), 4);
    const struct {
        int x;
        bool taken;
        int value;
    } cases[] = {{0, true, 0},  {199, true, 10}, {200, false, 10},
                 {41, true, 2}, {43, true, 3},   {-1, false, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(slider->OnMouseDown({c.x, 4}, brio::gui::CBaseWidget::LeftButton, 0, false), c.taken)
            << c.x;
        EXPECT_EQ(slider->GetValue(), c.value) << c.x;
        EXPECT_EQ(parent->Take(), c.taken ? L"slider value_changed" : L"") << c.x;
    }
    slider->SetValue(12, false);
    EXPECT_EQ(slider->GetValue(), 10);
    EXPECT_EQ(parent->Take(), L"");
    slider->SetValue(-3, true);
    EXPECT_EQ(slider->GetValue(), 0);
    EXPECT_EQ(parent->Take(), L"slider value_changed");
}

TEST_F(FixedSliderTest, MovesPreviewInsideOnlyAndANonEditableSliderIgnoresTheMouse) {
    const auto slider = Load(R"(editable_flag="true" value="4" width="200")");
    const struct {
        int x, y;
        bool taken;
        int hover;
    } moves[] = {{140, 4, true, 7}, {200, 8, true, 10}, {0, 4, false, -1}, {50, 9, false, -1}};
    for (const auto& m : moves) {
        EXPECT_EQ(slider->OnMouseMove({m.x, m.y}, 0, true), m.taken) << m.x;
        EXPECT_EQ(slider->GetHoverValue(), m.hover) << m.x;
    }
    const auto fixed = Load(R"(value="4" width="200")");
    EXPECT_FALSE(fixed->IsEditable());
    EXPECT_FALSE(fixed->OnMouseMove({100, 4}, 0, true));
    EXPECT_EQ(fixed->GetHoverValue(), -1);
    Press(*fixed, 100);
    EXPECT_EQ(fixed->GetValue(), 4);
    EXPECT_EQ(parent->Take(), L"");
}

TEST_F(FixedSliderTest, FillAndPreviewAreDrawnToTheirSteps) {
    const auto slider = Load(R"(editable_flag="true" value="4" width="100" x="10" y="20")");
    // The preview colour (254, 254, 254, 150) replaces the drawing colour, blended over the back.
    auto blend = [](int c, int back) { return c * 254 / 255 * 150 / 255 + back * 105 / 255; };
    auto near = [](std::uint32_t pixel, int r, int g, int b) {
        return std::abs(static_cast<int>(pixel >> 16 & 0xFF) - r) <= 3 &&
               std::abs(static_cast<int>(pixel >> 8 & 0xFF) - g) <= 3 &&
               std::abs(static_cast<int>(pixel & 0xFF) - b) <= 3;
    };
    EXPECT_EQ(PixelAfterDraw(*slider, 45, 24), Green);
    EXPECT_EQ(PixelAfterDraw(*slider, 55, 24), Grey);
    slider->OnMouseMove({70, 4}, 0, true);  // hover 7 over value 4
    ASSERT_EQ(slider->GetHoverValue(), 7);
    EXPECT_EQ(PixelAfterDraw(*slider, 45, 24), Green);
    const std::uint32_t added = PixelAfterDraw(*slider, 65, 24);
    EXPECT_TRUE(near(added, blend(255, 128), blend(255, 128), blend(0, 128))) << std::hex << added;
    EXPECT_EQ(PixelAfterDraw(*slider, 85, 24), Grey);
    slider->OnMouseMove({20, 4}, 0, true);  // hover 2: the select picture translucent from 2 to 4
    EXPECT_EQ(PixelAfterDraw(*slider, 25, 24), Green);
    const std::uint32_t removed = PixelAfterDraw(*slider, 40, 24);
    EXPECT_TRUE(near(removed, blend(0, 128), blend(255, 128), blend(0, 128))) << std::hex << removed;
}

TEST_F(FixedSliderTest, MissingTemplateAndNoStepsGiveAnEmptySliderThatDrawsNoFill) {
    boost::intrusive_ptr<CFixedSliderWidget> bare(new CFixedSliderWidget());
    bare->Load(brio::core::CSettingsGroup::GetEmptyGroup(), brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(bare->GetMinValue(), 0);
    EXPECT_EQ(bare->GetMaxValue(), 1);
    EXPECT_EQ(bare->GetSize(), Vector<float>(0, 0));
    const auto none = Load(R"(editable_flag="true" value="4" width="100")", "0");
    EXPECT_EQ(none->GetValue(), 0);
    none->OnMouseMove({50, 4}, 0, true);
    EXPECT_EQ(PixelAfterDraw(*none, 50, 4), Grey);
    const auto unreadable = Load(R"(value="4")", "ten");
    EXPECT_EQ(unreadable->GetMaxValue(), 0);
    EXPECT_FALSE(log.FindRecords(L"lua", L"\"ten\" of max_value is not a number").empty());
    const boost::intrusive_ptr<brio::gui::CWidget> made(
        brio::gui::GetWidgetFactory().CreateObject(L"fixed_slider_widget"));
    EXPECT_NE(dynamic_cast<CFixedSliderWidget*>(made.get()), nullptr);
}

}  // namespace
}  // namespace tarn
