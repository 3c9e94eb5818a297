// The background canvas and its objects as drawn on the device.
#include <gtest/gtest.h>

#include "editors/background/background_widget.h"
#include "editors/common/free_transform_widget.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::bge {
namespace {

using brio::misc::Vector;
using V = Vector<float>;
using namespace brio::gui::test_content;

/// The path and frame pictures, and "quad": 20 x 10 in quarters, red and green above, blue and
/// yellow below. The canvas is 120 x 90.
class BackgroundPixelsTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        auto solid = [](std::uint32_t colour) { return [colour](int) { return colour; }; };
        LoadPictures({{"gui_controls_bezierbase", 5, 5, solid(Cyan)},
                      {"gui_controls_bezieredit", 3, 3, solid(Cyan)},
                      {"gui_controls_transformpoint", 4, 4, solid(Green)},
                      {"gui_controls_rotation", 6, 6, solid(Magenta)},
                      {"gui_controls_pivot", 4, 4, solid(Red)}});
        std::vector<std::uint32_t> quad;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                quad.push_back(0xFF000000u | (y < 5 ? (x < 10 ? Red : Green) : (x < 10 ? Blue : Yellow)));
        codec_test::WriteFile("quad.tga", codec_test::MakeTga(20, 10, quad));
        const std::string list = R"(<?xml version="1.0"?><R><image id="quad" file="quad.tga"/></R>)";
        brio::core::CSettings resourceList;
        ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
        resources->LoadResources(resourceList);
        canvas = new CBackgroundWidget(L"b");
        canvas->SetSize(120, 90);
    }
    /// Whether the colour shows at the point or one pixel beside it.
    static bool Near(const std::vector<std::uint32_t>& pixels, V at, std::uint32_t colour) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(pixels, static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy) == colour)
                    return true;
        return false;
    }
    /// The quarters' colours at the centres of the object's quarters (offset (30, 25)).
    static std::vector<std::uint32_t> Quarters(const std::vector<std::uint32_t>& pixels) {
        return {At(pixels, 35, 27), At(pixels, 45, 27), At(pixels, 35, 32), At(pixels, 45, 32)};
    }

    boost::intrusive_ptr<CBackgroundWidget> canvas;
};

TEST_F(BackgroundPixelsTest, ObjectPathTrailAndFrameWithPathsShownAndHidden) {
    CBackgroundObjectControl& object = *canvas->CreateImageObject(L"quad", V(40, 30));
    ASSERT_EQ(object.GetOffset(), V(30, 25));
    object.SetOffset(30, 55);
    object.AddKeyStateAt(1, false);  // the trail runs down from (40, 30) to (40, 60)
    object.SetOffset(30, 25);
    CPathEditorControl& paths = *canvas->GetPathEditorControl();
    paths.AddPoint(V(20, 75));
    paths.AddPoint(V(100, 75));
    paths.FinishPath(false);
    paths.SetLineFlag(true);
    canvas->SetTool(ToolTransform);

    auto pixels = Draw(*canvas);
    EXPECT_EQ(Quarters(pixels), (std::vector<std::uint32_t>{Red, Green, Blue, Yellow}));
    EXPECT_TRUE(Near(pixels, {30, 25}, Green));  // the frame's corner handles
    EXPECT_TRUE(Near(pixels, {50, 35}, Green));
    EXPECT_TRUE(Near(pixels, {40, 45}, White));   // the trail
    EXPECT_TRUE(Near(pixels, {60, 75}, Yellow));  // the path and its point markers
    EXPECT_EQ(At(pixels, 100, 75), Cyan);
    EXPECT_TRUE(Near(pixels, {120, 50}, White));  // the canvas's outline
    EXPECT_EQ(At(pixels, 60, 20), Black);

    canvas->SetShowPaths(false);
    pixels = Draw(*canvas);
    EXPECT_EQ(Quarters(pixels), (std::vector<std::uint32_t>{Red, Green, Blue, Yellow}));
    EXPECT_TRUE(Near(pixels, {30, 25}, Green));
    EXPECT_FALSE(Near(pixels, {40, 45}, White));
    EXPECT_FALSE(Near(pixels, {60, 75}, Yellow));
    EXPECT_EQ(At(pixels, 100, 75), Black);
    EXPECT_TRUE(Near(pixels, {120, 50}, White));

    // Back in the select tool the frame goes and the object's outline shows.
    canvas->SetTool(ToolSelect);
    pixels = Draw(*canvas);
    EXPECT_FALSE(Near(pixels, {52, 37}, Green));
    EXPECT_TRUE(Near(pixels, {40, 25}, White));
    EXPECT_EQ(At(pixels, 35, 27), Red);
}

TEST_F(BackgroundPixelsTest, FlipsMirrorTheVisualButNotTheOutline) {
    CBackgroundObjectControl& object = *canvas->CreateImageObject(L"quad", V(40, 30));
    struct Case {
        bool vertical, horizontal;
        std::vector<std::uint32_t> quarters;
    };
    const Case cases[] = {{false, false, {Red, Green, Blue, Yellow}},
                          {true, false, {Blue, Yellow, Red, Green}},
                          {false, true, {Green, Red, Yellow, Blue}},
                          {true, true, {Yellow, Blue, Green, Red}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertical << c.horizontal);
        object.SetVerticalFlip(c.vertical);
        object.SetHorizontalFlip(c.horizontal);
        const auto pixels = Draw(*canvas);
        EXPECT_EQ(Quarters(pixels), c.quarters);
        // The outline keeps to the widget's own rectangle.
        EXPECT_TRUE(Near(pixels, {40, 25}, White));
        EXPECT_TRUE(Near(pixels, {30, 30}, White));
        EXPECT_EQ(At(pixels, 40, 22), Black);
    }
}

}  // namespace
}  // namespace tarn::bge
