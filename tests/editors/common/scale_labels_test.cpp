// The time scales' label row: where a label goes for its tick, and when it is left out.
#include "editors/common/scale_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn {
namespace {

using namespace brio::gui::test_content;

class ScaleLabelRowTest : public GuiContent {};

TEST_F(ScaleLabelRowTest, ALabelStandsOnItsTickWholeInsideTheSpanOrNotAtAll) {
    const float w = static_cast<float>(font->GetStringWidth(L"abca"));
    ASSERT_GT(w, 8.0f);
    EXPECT_EQ(ScaleLabelRowHeight(font), static_cast<float>(font->GetLineHeight()));
    EXPECT_EQ(ScaleLabelRowHeight(nullptr), 0.0f);
    const struct {
        float x;
        float left;  // -1: left out
        const char* what;
    } cases[] = {
        {50, 50 - w / 2, "centred on its tick"},
        {2, 0, "moved right to the span's start"},
        {99, 100 - w, "moved left to the span's end"},
        {100, 100 - w, "a tick on the span's end"},
        {-1, -1, "a tick before the span"},
        {101, -1, "a tick past the span"},
    };
    for (const auto& c : cases) {
        ScaleLabelRow row(font, 10, 0, 100);
        EXPECT_EQ(row.Place(L"abca", c.x), c.left >= 0) << c.what;
        if (c.left < 0) {
            EXPECT_TRUE(row.GetLabels().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(row.GetLabels().size(), 1u) << c.what;
        const brio::misc::Rect<float>& at = row.GetLabels()[0].rect;
        EXPECT_FLOAT_EQ(at.x, c.left) << c.what;
        EXPECT_EQ(at.y, 10) << c.what;
        EXPECT_EQ(at.width, w) << c.what;
        EXPECT_EQ(at.height, ScaleLabelRowHeight(font)) << c.what;
        EXPECT_EQ(row.GetLabels()[0].text, L"abca");
    }

    // A label that would meet the one before it is left out; the next one that keeps clear is not.
    ScaleLabelRow row(font, 0, 0, 100);
    EXPECT_TRUE(row.Place(L"abca", 20));
    EXPECT_FALSE(row.Place(L"abca", 20 + w));
    EXPECT_TRUE(row.Place(L"abca", 20 + 2 * w));
    EXPECT_EQ(row.GetLabels().size(), 2u);
    // Wider than the span, or without a font: none.
    EXPECT_FALSE(ScaleLabelRow(font, 0, 0, w - 1).Place(L"abca", 1));
    EXPECT_FALSE(ScaleLabelRow(nullptr, 0, 0, 100).Place(L"abca", 50));
}

}  // namespace
}  // namespace tarn
