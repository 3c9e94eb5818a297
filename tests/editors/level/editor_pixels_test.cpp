// The editors' paths, transform frame and level controls as drawn on the device.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editors/common/free_transform_widget.h"
#include "editors/common/path_editor_control.h"
#include "editors/level/brick_control.h"
#include "editors/level/image_control.h"
#include "editors/level/layer.h"
#include "editors/level/light_control.h"
#include "engine/core/application.h"
#include "engine/graphics/image.h"
#include "game/level_data/light.h"
#include "game/render/normal_map_pass.h"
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

/// Lights need the application's budget and normal maps; each test starts with none known.
class ControlPixelsTest : public EditorPixelsTest {
protected:
    void SetUp() override {
        EditorPixelsTest::SetUp();
        CLight::ForgetMaxLightning();
        ForgetNormalMaps();
        const std::string constants = R"(<?xml version="1.0"?><Constants><light max_lightning="255"/></Constants>)";
        ASSERT_TRUE(m_App.GetSettings().ParseXml(constants.data(), constants.size()));
        auto solid = [](std::uint32_t colour) { return [colour](int) { return colour; }; };
        LoadPictures({{"brick_nm", 50, 26, solid(0x8080FF)},  // facing the viewer
                      {"brick_nm_a", 50, 26, solid(0x404040)},
                      {"sign_nm", 4, 4, solid(0x8080FF)},
                      {"sign_nm_b", 4, 4, solid(0x004000)},
                      {"gui_controls_scriptbrick_icon", 4, 4, solid(Red)},
                      {"gui_controls_bonusbrick_icon", 4, 4, solid(Blue)},
                      {"gui_controls_notneedbrick_icon", 4, 4, solid(Magenta)},
                      {"gui_controls_physicalbrick_icon", 4, 4, solid(Cyan)}});
        le::g_ShowBrickIcons = true;
    }
    void TearDown() override {
        le::g_ShowBrickIcons = false;
        CLight::ForgetMaxLightning();
        ForgetNormalMaps();
        EditorPixelsTest::TearDown();
    }
    /// Every channel within 3 of the expected one.
    static bool Close(std::uint32_t pixel, std::uint32_t expected) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 3)
                return false;
        return true;
    }

    brio::core::CApplication m_App;
};

TEST_F(ControlPixelsTest, ALayerOfABrickAnImageAndALightDrawnLit) {
    const BrickTemplatePtr brickTemplate = [] {
        brio::core::CSettings tree;
        const std::string text = R"(<?xml version="1.0"?><brick_template id="grey" shape="0" size="50 26" max_hp="1">
            <image hp="1" image_id="brick_nm_a"/></brick_template>)";
        EXPECT_TRUE(tree.ParseXml(text.data(), text.size()));
        return BrickTemplatePtr(new CBrickTemplate(tree.GetFirstChild()));
    }();
    le::Brick brickRecord;
    brickRecord.Id = L"brick";
    brickRecord.Template = brickTemplate;
    brickRecord.Pos = {40, 30};  // the picture from (15, 17) to (65, 43)
    brickRecord.Size = {50, 26};
    brickRecord.PhysicalState = CBrickTemplate::PhysicalStatic;
    brickRecord.Scripts[0] = "hit()";
    brickRecord.Bonuses[L"life"] = 10;
    brickRecord.Flags = le::FlagNotNeedToWin;
    le::Image imageRecord;
    imageRecord.Id = L"sign";
    imageRecord.image.SetImage(L"sign_nm_b");
    imageRecord.Pos = {100, 60};
    imageRecord.Size = {20, 20};
    le::Light lightRecord;
    lightRecord.Id = L"lamp";
    lightRecord.Pos = {60, 60};
    lightRecord.Color = {128, 128, 128, 255};
    lightRecord.InnerCircle = 100;
    lightRecord.OuterCircle = 200;

    boost::intrusive_ptr<brio::gui::CTreeWidget> tree(new brio::gui::CTreeWidget);
    le::LayerList layers(nullptr, *tree);
    le::LayerPtr layer(new le::CLayer(nullptr, nullptr));
    layers.InsertLayer(layer, nullptr);
    const boost::intrusive_ptr<le::CBrickControl> brick(new le::CBrickControl(nullptr, brickRecord, nullptr));
    const boost::intrusive_ptr<le::CImageControl> image(new le::CImageControl(nullptr, imageRecord, nullptr));
    const boost::intrusive_ptr<le::CLightControl> light(new le::CLightControl(nullptr, lightRecord, nullptr));
    layer->AddControl(light, nullptr);
    layer->AddControl(image, nullptr);
    layer->AddControl(brick, nullptr);
    brick->SetSelected(true);
    const CDirectionalLight directional;  // adds nothing: its colour is transparent

    auto pixels = Paint([&] { layers.Draw(*renderer, {}, directional); });
    EXPECT_TRUE(Close(At(pixels, 30, 25), 0x404040)) << std::hex << At(pixels, 30, 25);  // unlit
    EXPECT_TRUE(Close(At(pixels, 100, 60), 0x004000)) << std::hex << At(pixels, 100, 60);

    pixels = Paint([&] { layers.Draw(*renderer, {light.get()}, directional); });
    EXPECT_TRUE(Close(At(pixels, 30, 25), 0xC0C0C0)) << std::hex << At(pixels, 30, 25);  // plus the light
    EXPECT_TRUE(Close(At(pixels, 100, 60), 0x80C080)) << std::hex << At(pixels, 100, 60);
    // The badges from the picture's lower right corner leftwards: script, bonus, not needed to win;
    // a static brick has no physics badge.
    EXPECT_EQ(At(pixels, 63, 40), Red);
    EXPECT_EQ(At(pixels, 59, 40), Blue);
    EXPECT_EQ(At(pixels, 55, 40), Magenta);
    EXPECT_TRUE(Close(At(pixels, 51, 40), 0xC0C0C0));
    // The selection outline of the brick alone, and the light's yellow circle.
    EXPECT_TRUE(Near(pixels, {40, 17}, White));
    EXPECT_TRUE(Near(pixels, {15, 30}, White));
    EXPECT_FALSE(Near(pixels, {100, 50}, White));
    EXPECT_TRUE(Near(pixels, {67.5f, 60}, Yellow));
    EXPECT_EQ(At(pixels, 60, 60), Black);

    le::g_ShowBrickIcons = false;
    brick->SetSelected(false);
    pixels = Paint([&] { layers.Draw(*renderer, {light.get()}, directional); });
    EXPECT_TRUE(Close(At(pixels, 63, 40), 0xC0C0C0));
    EXPECT_FALSE(Near(pixels, {40, 17}, White));
}

}  // namespace
}  // namespace tarn
