// The time line strip's ticks and labels as drawn on the device.
#include <gtest/gtest.h>

#include "editors/background/time_line_widget.h"
#include "engine/graphics/image.h"
#include "engine/gui/scroll_widget.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::bge {
namespace {

using namespace brio::gui::test_content;

class TimeLinePixelsTest : public GuiContent {
protected:
    /// A tick line at x: white within one pixel of it on the strip's top row.
    static bool TickAt(const std::vector<std::uint32_t>& pixels, float x) {
        for (int dx = -1; dx <= 1; ++dx)
            if (At(pixels, static_cast<int>(x) + dx, 1) == White) return true;
        return false;
    }
};

TEST_F(TimeLinePixelsTest, TicksSpreadOverOneStepMoreThanTheStrip) {
    // 120 pixels of 5 a second span (120 / 5 + 1) s = 25 s: a tick every 4.8 pixels, not every 5.
    CTimeLineWidget::CScaleWidget strip(brio::graphics::CImage(), font, L"", 0, 0);
    strip.SetSize(120, 24);
    const float half = CTimeLineWidget::CScaleWidget::HalfLabelWidth();
    auto pixels = Draw(strip);
    EXPECT_TRUE(TickAt(pixels, 10 * 4.8f + half));
    EXPECT_FALSE(TickAt(pixels, strip.TimeToX(10)));  // 2 pixels right of the tick of 10 s
    EXPECT_FALSE(TickAt(pixels, 10 * 4.8f + half + 2.4f));
    EXPECT_EQ(At(pixels, static_cast<int>(10 * 4.8f + half), 10), Black);  // a sixth of the height

    // With the left edge at 2.5 s the ticks still fall on whole seconds.
    strip.offset = 2.5f;
    pixels = Draw(strip);
    EXPECT_TRUE(TickAt(pixels, 7.5f * 4.8f + half));
    EXPECT_FALSE(TickAt(pixels, 7.0f * 4.8f + half));

    // Without a font nothing is drawn.
    CTimeLineWidget::CScaleWidget bare(brio::graphics::CImage(), nullptr, L"", 0, 0);
    bare.SetSize(120, 24);
    pixels = Draw(bare);
    for (int x = 0; x < 120; ++x) EXPECT_EQ(At(pixels, x, 1), Black) << x;
}

TEST_F(TimeLinePixelsTest, TheCursorDoesNotHideTheLabelUnderIt) {
    // A font of white blocks for the label's digits and colons.
    Write("digits.xml", R"(<?xml version="1.0"?><data><Font PixHeight="8" Space="3"/>
        <Char Code="0" Rect="0 0 4 7" Width="5"/><Char Code=":" Rect="4 0 8 7" Width="5"/></data>)");
    auto list = Parse(R"(<R><font id="digits" file="digits.xml" image="glyphs"/></R>)");
    resources->LoadResources(*list);
    auto root = Parse(R"(<r><timeline_widget timeline_template="line" width="120" length="60" scale="1"/><t>
        <timeline_template id="line" scale_image="navy" thumb_image="red" font="digits"/></t></r>)");
    auto* description = root->GetFirstChildRef()->GetFirstChildRef();
    const boost::intrusive_ptr<CTimeLineWidget> line(
        new CTimeLineWidget(brio::graphics::CImage(), brio::graphics::CImage(), brio::graphics::CImage(),
                            brio::graphics::CImage(), L"", L"", nullptr, L"", 0, 0));
    line->Load(*description, *description->GetNextSiblingRef());
    const auto pixels = Draw(*line);
    // The cursor sits on 0 s, the middle of the first label "00:00:00".
    const int middle = static_cast<int>(line->GetStrip()->GetOffset().x + line->GetStrip()->TimeToX(0));
    int red = 0, white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = middle - 4; x < middle + 4; ++x) {
            red += At(pixels, x, y) == Red;
            white += At(pixels, x, y) == White;
        }
    EXPECT_GT(red, 0) << "the cursor is drawn";
    EXPECT_GT(white, 0) << "the label shows over the cursor";
}

}  // namespace
}  // namespace tarn::bge
