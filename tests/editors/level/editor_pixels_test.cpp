// The editors' paths and transform frame as drawn on the device.
#include <gtest/gtest.h>

#include "editors/level/free_transform_widget.h"
#include "editors/level/path_editor_control.h"
#include "engine/graphics/image.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn {
namespace {

using brio::misc::Vector;
using namespace brio::gui::test_content;

class EditorPixelsTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        auto solid = [](std::uint32_t colour) { return [colour](int) { return colour; }; };
        LoadPictures({{"gui_controls_bezierbase", 5, 5, solid(Blue)},
                      {"gui_controls_bezieredit", 3, 3, solid(Cyan)},
                      {"gui_controls_transformpoint", 4, 4, solid(Green)},
                      {"gui_controls_rotation", 6, 6, solid(Magenta)},
                      {"gui_controls_pivot", 4, 4, solid(Red)}});
    }
    template <class Painter>
    std::vector<std::uint32_t> Paint(Painter paint) {
        EXPECT_TRUE(renderer->BeginScene());
        paint();
        std::unique_ptr<std::uint32_t[]> pixels;
        std::uint32_t width = 0, height = 0;
        EXPECT_TRUE(renderer->GrabBackBuffer(pixels, width, height, brio::misc::Rect<int>()));
        renderer->EndScene();
        std::vector<std::uint32_t> out(pixels.get(), pixels.get() + width * height);
        for (std::uint32_t& p : out) p &= 0xFFFFFF;
        return out;
    }
    /// Whether the colour shows at the point or one pixel beside it.
    static bool Near(const std::vector<std::uint32_t>& pixels, Vector<float> at, std::uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(pixels, static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy) == colour) return true;
        return false;
    }
};

TEST_F(EditorPixelsTest, PathWithItsMarkersAndTheSelectedPointsHandles) {
    CPathEditorControl control(nullptr);
    control.AddPoint(Vector<float>(20, 20));
    control.AddPoint(Vector<float>(100, 20));
    control.FinishPath(false);
    control.SetShowHandles(true);
    control.SelectAt(Vector<float>(100, 20));
    CPath::CPathPoint* end = control.GetSelectedPoint();
    ASSERT_NE(end, nullptr);
    control.SetLineFlag(true);
    end->GetFirst().SetPos(Vector<float>(100, 60));
    end->GetSecond().SetPos(Vector<float>(120, 80));  // the last point of an open path: not shown

    auto pixels = Paint([&] { control.Draw(renderer.get()); });
    EXPECT_TRUE(Near(pixels, {60, 20}, Yellow));    // the straight segment
    EXPECT_EQ(At(pixels, 20, 20), Blue);            // point markers
    EXPECT_EQ(At(pixels, 100, 20), Blue);
    EXPECT_EQ(At(pixels, 100, 60), Cyan);           // the first handle's marker
    EXPECT_TRUE(Near(pixels, {100, 40}, Yellow));   // and its line
    EXPECT_EQ(At(pixels, 120, 80), Black);
    EXPECT_EQ(At(pixels, 60, 60), Black);

    // Selected on the curve: no handles.
    ASSERT_TRUE(control.SelectOnCurve(Vector<float>(60, 21), 7));
    pixels = Paint([&] { control.Draw(renderer.get()); });
    EXPECT_EQ(At(pixels, 100, 60), Black);
    EXPECT_FALSE(Near(pixels, {100, 40}, Yellow));
    EXPECT_EQ(At(pixels, 100, 20), Blue);
}

TEST_F(EditorPixelsTest, TransformFrameAroundATurnedRectangle) {
    boost::intrusive_ptr<CFreeTransformWidget> frame(
        new CFreeTransformWidget(L"gui_controls_transformpoint", L"gui_controls_rotation", L"gui_controls_pivot"));
    frame->SetLocation({44, 28}, {40, 40}, 0.5f);
    const auto pixels = Paint([&] { frame->Render(renderer.get()); });
    auto centre = [&](int key) { return frame->GetOffset() + CFreeTransformWidget::CentreOf(*frame->GetTransformHandle(key)); };
    const Vector<float> c4 = centre(CFreeTransformWidget::TopLeft), c5 = centre(CFreeTransformWidget::TopRight);
    const Vector<float> c7 = centre(CFreeTransformWidget::BottomRight);
    EXPECT_TRUE(Near(pixels, c4 + (c5 - c4) * 0.25f, White));  // the outline through the corners
    EXPECT_TRUE(Near(pixels, c5 + (c7 - c5) * 0.75f, White));
    EXPECT_EQ(At(pixels, 64, 48), Red);                         // the pivot in the middle
    EXPECT_TRUE(Near(pixels, c4, Green) || Near(pixels, c4, White));
    EXPECT_EQ(At(pixels, 54, 28), Black);                       // where the unturned top edge would be
    EXPECT_EQ(At(pixels, 5, 5), Black);
}

}  // namespace
}  // namespace tarn
