// A brick template of a content folder's template set drawn through the renderer widget that the
// widget factory makes, on a real renderer: the picture, its phasing alpha, and decorations that draw
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/renderer.h"
#include "engine/gui/widget_factory.h"
#include "game/effects/effect_renderer.h"
#include "game/level_data/brick_template_sets.h"
#include "game/render/normal_map_pass.h"
#include "game/world/brick_template_renderer_widget.h"
#include "game/world/point_light.h"
#include "tests/game/effects/effect_data_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn {
namespace {

constexpr std::uint32_t White = 0xFFFFFF;

/// A circle of 50 (its picture "disc" at its own size) with a light and a phasing decoration: opaque
/// for 1000 ms, then faded to alpha 64.
const char* const SettingsXml = R"(<?xml version="1.0"?>
<TarnSettings>
	<setting id="classic"><BrickTemplates>
		<brick_template id="glass" shape="2" size="50 50" max_hp="1">
			<image hp="1" image_id="disc"/>
			<effect id="glow" type="light_effect" big_radius="30"/>
			<effect id="blink" type="phasing_effect" phasing_period="1000" phasing_alpha="64" phasing_alpha_change_time="200"/>
		</brick_template>
	</BrickTemplates></setting>
</TarnSettings>
)";

class BrickTemplatePixelTest : public test::EffectDataFixture {
protected:
    test::GlContent m_Content;
};

/// Each channel within one of value.
void ExpectGrey(std::uint32_t pixel, int value) {
    for (int shift : {0, 8, 16})
        EXPECT_LE(std::abs(static_cast<int>((pixel >> shift) & 0xFF) - value), 1) << pixel;
}

TEST_F(BrickTemplatePixelTest, APhasingCircleFadesThroughItsWidget) {
    ASSERT_TRUE(m_Content.Open());
    std::filesystem::create_directories("properties");
    std::ofstream("properties/settings.xml") << SettingsXml;
    CBrickTemplateSets sets;
    ASSERT_TRUE(sets.LoadFile(L"properties/settings.xml", L"TarnSettings", false));
    const BrickTemplatePtr glass = sets.FindTemplate(L"glass");
    ASSERT_TRUE(glass);

    const brio::gui::CBaseWidget::WidgetPtr made(
        brio::gui::GetWidgetFactory().CreateObject(L"brick_template_renderer_widget"));
    auto* widget = dynamic_cast<CBrickTemplateRendererWidget*>(made.get());
    ASSERT_NE(widget, nullptr);
    widget->SetOffset(14, 14);
    widget->SetSize(100, 100);
    widget->SetRenderer(glass->CreateRenderer(false));
    auto render = [&](brio::graphics::CRenderer& renderer) { widget->Render(&renderer); };

    // Opaque at first: the 50 x 50 picture centred on (64, 64).
    widget->UpdateTree();
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(64, 64), White);
    EXPECT_EQ(m_Content.At(40, 40), White);
    EXPECT_EQ(m_Content.At(88, 88), White);
    EXPECT_EQ(m_Content.At(37, 64), 0u);
    EXPECT_EQ(m_Content.At(64, 91), 0u);
    EXPECT_FALSE(widget->IsFinished());

    // Halfway through the fade, then faded.
    Advance(900);
    widget->UpdateTree();
    m_Content.Frame(render);
    ExpectGrey(m_Content.At(64, 64), (255 + 64) / 2);
    Advance(150);
    widget->UpdateTree();
    m_Content.Frame(render);
    ExpectGrey(m_Content.At(64, 64), 64);
    ExpectGrey(m_Content.At(40, 88), 64);
    EXPECT_EQ(m_Content.At(37, 64), 0u);
}

TEST_F(BrickTemplatePixelTest, PlainAndEmptyDestructionDecorationsDrawNothing) {
    ASSERT_TRUE(m_Content.Open());
    const EffectRendererPtr renderers[] = {
        EffectDataPtr(new CLightEffectData(L"l", L"light_effect"))->CreateRenderer(),
        EffectDataPtr(new CDestructionEffectData(L"d", L"destruction_effect"))->CreateRenderer()};
    BrickDrawState state;
    state.position = {64, 64};
    state.size = {50, 26};
    m_Content.Frame([&](brio::graphics::CRenderer& renderer) {
        for (const EffectRendererPtr& r : renderers) {
            r->Update(state);
            r->PreDraw(renderer, state);
            r->PostDraw(renderer, state);
        }
    });
    for (int y = 0; y < test::GlContent::Size; y += 8)
        for (int x = 0; x < test::GlContent::Size; x += 8) ASSERT_EQ(m_Content.At(x, y), 0u) << x << " " << y;
}

TEST_F(BrickTemplatePixelTest, ResourceImagesAnimateOnTheVisualEffectsTimer) {
    ASSERT_TRUE(m_Content.Open());
    const CResourceImage flicker(std::wstring(L"flicker"));
    EXPECT_EQ(flicker.GetImageId(), L"flicker");
    ASSERT_TRUE(flicker.GetImage().IsAnimated());
    EXPECT_EQ(flicker.GetImage().GetTimer()->GetParent(), m_Visual);
    const CResourceImage copy(flicker);
    EXPECT_NE(copy.GetImage().GetTimer(), flicker.GetImage().GetTimer());
    EXPECT_EQ(copy.GetImage().GetTimer()->GetParent(), m_Visual);

    CResourceImage loaded(test::Parse(R"(<image image_id="disc"/>)")->GetFirstChild());
    EXPECT_EQ(loaded.GetImage().GetTextureSize().x, 50);
    loaded.Load(test::Parse(R"(<image/>)")->GetFirstChild());
    EXPECT_EQ(loaded.GetImageId(), L"");
    EXPECT_EQ(loaded.GetImage().GetTexture(), nullptr);
}

TEST_F(BrickTemplatePixelTest, ThePreviewIsLitByTheLightsItIsGiven) {
    ASSERT_TRUE(m_Content.Open());
    CLight::ForgetMaxLightning();
    ForgetNormalMaps();
    LoadSettings(R"(<?xml version="1.0"?><Constants><light max_lightning="255"/></Constants>)");
    // A dark picture of a rectangle's size (50 x 26) with a normal map that faces the viewer.
    const std::pair<const char*, std::uint32_t> textures[] = {{"tile_nm", 0xFF8080FFu},
                                                              {"tile_nm_c", 0xFF404040u}};
    std::string xml = R"(<?xml version="1.0"?><R>)";
    for (const auto& [name, colour] : textures) {
        codec_test::WriteFile(std::string(name) + ".tga",
                              codec_test::MakeTga(50, 26, std::vector<std::uint32_t>(50 * 26, colour)));
        xml += std::string("<image id=\"") + name + "\" file=\"" + name + ".tga\"/>";
    }
    xml += "</R>";
    brio::core::CSettings descriptions;
    ASSERT_TRUE(descriptions.ParseXml(xml.data(), xml.size()));
    brio::core::CResourceManager::GetCurrent()->LoadResources(descriptions);

    BrickTemplatePtr tile(new CBrickTemplate());
    tile->SetHpImage(1, CBrickTemplate::Image(L"tile_nm_c"));
    boost::intrusive_ptr<CBrickTemplateRendererWidget> widget(
        new CBrickTemplateRendererWidget(tile->CreateRenderer(false), 100, 100));
    widget->SetOffset(14, 14);
    boost::intrusive_ptr<CPointLight> light(new CPointLight);
    light->SetColor({128, 128, 128, 255});
    light->SetPos(50, 50);  // the widget's centre
    light->SetCircles(10, 40);
    auto render = [&](brio::graphics::CRenderer& renderer) { widget->Render(&renderer); };

    widget->UpdateTree();
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(64, 64), 0x404040u);
    std::vector<const CLight*> lights{light.get()};
    widget->SetEffectRenderArgs(lights);
    lights.clear();  // the widget keeps its own list
    m_Content.Frame(render);
    EXPECT_GT(m_Content.At(64, 64) & 0xFF, 0x40u);
    EXPECT_EQ(m_Content.At(5, 5), 0u);  // outside the picture nothing is lit
    widget->SetEffectRenderArgs({});
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(64, 64), 0x404040u);
    CLight::ForgetMaxLightning();
    ForgetNormalMaps();
}

}  // namespace
}  // namespace tarn
