// The generated pictures on the real device (Mesa's software OpenGL under SDL_VIDEODRIVER=offscreen):
// a brick and the board's parts drawn as images, and a menu button loaded from the GUI description,
// each matches its PNG file as drawn over the black screen; a brick template's picture covers its
// shape as a brick draws it; a brick's pictures crack only as its hit
// points fall; every bonus kind has a capsule and an icon of its own; the force field's wall shines where
// it turns balls.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_factory.h"
#include "game/level_data/brick_template.h"
#include "game/render/bubble_help_window.h"
#include "game/world/brick_template_renderer.h"
#include "support/gl_window.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;
constexpr int Width = 320, Height = 96;

/// One window, renderer and set of resources for the whole suite: each test draws its own frames.
class ContentPixelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Previous = fs::current_path();
        fs::current_path(TARN_CONTENT_DIR);
        m_Window = std::make_unique<brio::test::CGlWindow>(Width, Height);
        if (!m_Window->IsOpen()) return;
        m_Renderer = std::make_unique<brio::graphics::CRenderer>(m_Window.get());
        if (!m_Renderer->InitWindow(false, true, Width, Height)) return;
        m_Renderer->SetSourceResolution(Width, Height);
        m_Resources = std::make_unique<brio::core::CResourceManager>();
        m_Resources->SetRenderer(m_Renderer.get());
        m_Settings = std::make_unique<brio::core::CSettings>();
        for (const wchar_t* file : {L"properties/resources.xml", L"properties/fonts.xml", L"properties/guitemplates.xml",
                                    L"properties/gui.xml"})
            if (!m_Settings->LoadXml(file)) return;
        m_Resources->LoadResources(m_Settings->GetChild(L"Resources"));
        m_Resources->LoadResources(m_Settings->GetChild(L"Fonts"));
        s_Ready = true;
    }
    static void TearDownTestSuite() {
        m_Resources.reset();
        m_Renderer.reset();
        m_Window.reset();
        m_Settings.reset();
        fs::current_path(s_Previous);
    }
    void SetUp() override { ASSERT_TRUE(s_Ready) << "no window, renderer or content: " << SDL_GetError(); }

    void Frame(const std::function<void(brio::graphics::CRenderer&)>& draw) {
        ASSERT_TRUE(m_Renderer->BeginScene());
        draw(*m_Renderer);
        std::uint32_t height = 0;
        ASSERT_TRUE(m_Renderer->GrabBackBuffer(m_Pixels, m_Stride, height, brio::misc::Rect<int>()));
        m_Renderer->EndScene();
    }

    /// Compares the drawn rectangle at (x, y) with the cells (left, top, w, h) of the PNG file, every
    /// third pixel at least two pixels inside its edges; the file's pixels are blended over black.
    void ExpectMatches(const std::string& file, int x, int y, int left, int top, int w, int h) {
        brio::graphics::ImageBuffer image;
        ASSERT_TRUE(brio::graphics::LoadPng(brio::misc::Utf8ToWide(file), image)) << file;
        int compared = 0, wrong = 0;
        for (int j = 2; j < h - 2; j += 3) {
            for (int i = 2; i < w - 2; i += 3) {
                const std::uint32_t source = image.pixels[static_cast<std::size_t>(top + j) * image.width + left + i];
                const std::uint32_t drawn = m_Pixels[static_cast<std::size_t>(y + j) * m_Stride + x + i];
                const int alpha = static_cast<int>(source >> 24);
                bool same = true;
                for (int shift : {0, 8, 16}) {
                    const int expected = static_cast<int>((source >> shift) & 0xFF) * alpha / 255;
                    same = same && std::abs(expected - static_cast<int>((drawn >> shift) & 0xFF)) <= 6;
                }
                ++compared;
                if (!same && ++wrong <= 3)
                    ADD_FAILURE() << file << " at " << i << "," << j << ": drawn " << std::hex << (drawn & 0xFFFFFF)
                                  << ", picture " << source;
            }
        }
        EXPECT_GT(compared, 10) << file;
        EXPECT_EQ(wrong, 0) << file;
    }

    static void DrawImage(brio::graphics::CRenderer& renderer, const wchar_t* id, float x, float y, float w, float h) {
        brio::graphics::CImage image(id);
        image.SetRect({x, y, w, h});
        image.Draw(&renderer);
    }

    static inline std::unique_ptr<brio::test::CGlWindow> m_Window;
    static inline std::unique_ptr<brio::graphics::CRenderer> m_Renderer;
    static inline std::unique_ptr<brio::core::CResourceManager> m_Resources;
    static inline std::unique_ptr<brio::core::CSettings> m_Settings;
    static inline bool s_Ready = false;
    static inline fs::path s_Previous;
    std::unique_ptr<std::uint32_t[]> m_Pixels;
    std::uint32_t m_Stride = 0;
};

TEST_F(ContentPixelTest, EveryPictureFontAndParticleDescriptionLoads) {
    for (const wchar_t* group : {L"Resources", L"Fonts"}) {
        std::function<void(const brio::core::CSettingsGroup&)> walk = [&](const brio::core::CSettingsGroup& g) {
            const std::wstring& id = g.GetValue(L"id");
            if (g.GetId() == L"image") {
                EXPECT_NE(m_Resources->GetTexture(id), nullptr) << brio::misc::WideToUtf8(id);
            } else if (g.GetId() == L"font") {
                EXPECT_NE(m_Resources->GetFont(id), nullptr) << brio::misc::WideToUtf8(id);
            }
            for (const auto& child : g.GetChildren()) walk(*child);
        };
        walk(m_Settings->GetChild(group));
    }
    brio::core::CSettings particles;
    ASSERT_TRUE(particles.LoadXml(L"properties/particle.xml"));
    int count = 0;
    for (const auto& particle : particles.GetChild(L"Particles").GetChildren()) {
        brio::graphics::CParticleSystem system(nullptr);
        EXPECT_TRUE(system.Load(*particle)) << brio::misc::WideToUtf8(particle->GetValue(L"id"));
        ++count;
    }
    EXPECT_GT(count, 10);
}

TEST_F(ContentPixelTest, BrickAndBoardPartsMatchTheirPictures) {
    Frame([](brio::graphics::CRenderer& r) {
        DrawImage(r, L"brick_rect_red_2", 8, 8, 50, 26);
        DrawImage(r, L"brick_circ_green_1", 80, 8, 50, 50);
        DrawImage(r, L"board_left", 8, 60, 14, 27);
        DrawImage(r, L"board_middle_medium", 22, 60, 96, 27);
        DrawImage(r, L"board_right", 118, 60, 14, 27);
    });
    ExpectMatches("images/bricks/rect_red_2.png", 8, 8, 0, 0, 50, 26);
    ExpectMatches("images/bricks/circle_green_1.png", 80, 8, 0, 0, 50, 50);
    ExpectMatches("images/board/left.png", 8, 60, 0, 0, 14, 27);
    ExpectMatches("images/board/middle_medium.png", 22, 60, 0, 0, 96, 27);
    ExpectMatches("images/board/right.png", 118, 60, 0, 0, 14, 27);
}

/// A template of each shape at the campaign's sizes, drawn as a brick, the level editor's palette and
/// the brick-template editor draw it (its picture scaled by the shape's image scale about the centre of
/// mass): the lit pixels cover the shape's outline within a pixel.
TEST_F(ContentPixelTest, ABrickTemplatesPictureIsDrawnOverItsShape) {
    struct Case {
        const wchar_t* image;
        CBrickTemplate::Shapes shape;
        float width, height, x;
    };
    const Case cases[] = {{L"brick_rect_red_1", CBrickTemplate::ShapeRectangle, 64, 32, 50},
                          {L"brick_tri_red_1", CBrickTemplate::ShapeTriangle, 56, 48.497f, 150},
                          {L"brick_circ_red_1", CBrickTemplate::ShapeCircle, 40, 40, 250}};
    constexpr float CentreY = 48;
    std::vector<boost::intrusive_ptr<CBrickTemplateRenderer>> renderers;
    for (const Case& c : cases) {
        BrickTemplatePtr shaped(new CBrickTemplate);
        shaped->SetShape(c.shape);
        shaped->SetShapeSize(c.width, c.height);
        shaped->SetHpImage(shaped->GetMaxHp(), CBrickTemplate::Image(c.image));
        renderers.push_back(shaped->CreateRenderer(false));
    }
    Frame([&](brio::graphics::CRenderer& r) {
        for (std::size_t i = 0; i < renderers.size(); ++i) {
            r.PushState();
            r.ApplyMatrix(brio::misc::MatrixTranslation(cases[i].x, CentreY));
            renderers[i]->Draw(r);
            r.PopState();
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(c.image));
        // The outline about the centre of mass: a triangle's lies two thirds of its height down.
        const float above = c.shape == CBrickTemplate::ShapeTriangle ? c.height * 2 / 3 : c.height / 2;
        const float left = c.x - c.width / 2, top = CentreY - above;
        // Pixels at least half covered: brighter than half the dark rim of the red picture.
        int minX = Width, maxX = -1, minY = Height, maxY = -1;
        for (int y = 0; y < Height; ++y)
            for (int x = static_cast<int>(left) - 8; x < static_cast<int>(left + c.width) + 8; ++x) {
                if (((m_Pixels[static_cast<std::size_t>(y) * m_Stride + x] >> 16) & 0xFF) < 8) continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x + 1);
                minY = std::min(minY, y), maxY = std::max(maxY, y + 1);
            }
        EXPECT_NEAR(minX, left, 1);
        EXPECT_NEAR(maxX, left + c.width, 1);
        EXPECT_NEAR(minY, top, 1);
        EXPECT_NEAR(maxY, top + c.height, 1);
    }
}

/// The pixels of the picture of that resource id.
brio::graphics::ImageBuffer PictureOf(const brio::core::CSettingsGroup& resources, const std::wstring& id) {
    brio::graphics::ImageBuffer image;
    const brio::core::CSettingsGroup* entry = resources.GetChildByAttributeRef(L"image", L"id", id, true);
    EXPECT_NE(entry, nullptr) << brio::misc::WideToUtf8(id);
    if (!entry) return image;
    std::wstring file = entry->GetValue(L"file");
    for (wchar_t& c : file)
        if (c == L'\\') c = L'/';
    EXPECT_TRUE(brio::graphics::LoadPng(file, image)) << brio::misc::WideToUtf8(file);
    return image;
}

int Luminance(std::uint32_t pixel) {
    return (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
}

/// Pixels well inside the brick (opaque five pixels around) far darker than the brick's median
/// brightness there: the crack lines; the bevelled surface stays within a third of the median.
int CrackPixels(const brio::graphics::ImageBuffer& image) {
    auto opaque = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < image.width && y < image.height &&
               (image.pixels[static_cast<std::size_t>(y) * image.width + x] >> 24) == 0xFF;
    };
    std::vector<int> inside;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            bool deep = true;
            for (int d = -5; d <= 5 && deep; d += 5)
                for (int e = -5; e <= 5 && deep; e += 5) deep = opaque(x + d, y + e);
            if (!deep) continue;
            pixels.push_back(image.pixels[static_cast<std::size_t>(y) * image.width + x]);
            inside.push_back(Luminance(pixels.back()));
        }
    if (inside.empty()) return 0;
    std::vector<int> sorted = inside;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted[sorted.size() / 2];
    return static_cast<int>(std::count_if(inside.begin(), inside.end(), [&](int l) { return l < median / 2; }));
}

TEST_F(ContentPixelTest, ABrickShowsCracksOnlyOnceItHasLostHitPoints) {
    brio::core::CSettings templates;
    ASSERT_TRUE(templates.LoadXml(L"properties/settings.xml"));
    const brio::core::CSettingsGroup& resources = m_Settings->GetChild(L"Resources");
    int checked = 0;
    std::function<void(const brio::core::CSettingsGroup&)> walk = [&](const brio::core::CSettingsGroup& g) {
        for (const auto& child : g.GetChildren()) walk(*child);
        if (g.GetId() != L"brick_template") return;
        // Bombs and stars are dark marks of their own: the plain colours and metal only.
        const std::wstring id = g.GetValue(L"id");
        if (id.find(L"explosive") != std::wstring::npos || id == L"bonus_brick") return;
        SCOPED_TRACE(brio::misc::WideToUtf8(id));
        const int full = std::stoi(g.GetValue(L"max_hp"));
        std::map<int, int> cracks;  // by hit points
        std::map<int, std::vector<std::uint32_t>> pictures;
        for (const auto& image : g.GetChildren())
            if (image->GetId() == L"image") {
                const int hp = std::stoi(image->GetValue(L"hp"));
                const brio::graphics::ImageBuffer picture = PictureOf(resources, image->GetValue(L"image_id"));
                cracks[hp] = CrackPixels(picture);
                pictures[hp].assign(picture.pixels.get(), picture.pixels.get() + picture.width * picture.height);
            }
        ASSERT_EQ(cracks.size(), static_cast<std::size_t>(full)) << "a picture per hit point";
        EXPECT_EQ(cracks[full], 0) << "cracks at full strength";
        for (int hp = 1; hp < full; ++hp) {
            EXPECT_NE(pictures[hp], pictures[hp + 1]) << "after a hit, at " << hp;
            EXPECT_GE(cracks[hp], cracks[hp + 1]) << "cracks only grow, at " << hp;
        }
        if (full > 1) {
            EXPECT_GT(cracks[1], 10) << "cracks at one hit point";
        }
        ++checked;
    };
    walk(templates);
    EXPECT_GT(checked, 20);
}

TEST_F(ContentPixelTest, EveryBonusKindHasACapsuleAndAnIconOfItsOwn) {
    brio::core::CSettings bonuses;
    ASSERT_TRUE(bonuses.LoadXml(L"properties/bonuses.xml"));
    const brio::core::CSettingsGroup& resources = m_Settings->GetChild(L"Resources");
    std::map<std::vector<std::uint32_t>, std::string> capsules, icons;
    for (const auto& bonus : bonuses.GetChild(L"Bonuses").GetChildren()) {
        if (bonus->GetId() != L"bonus") continue;
        const std::string id = brio::misc::WideToUtf8(bonus->GetValue(L"id"));
        for (auto [key, seen] : {std::pair{L"image", &capsules}, std::pair{L"icon", &icons}}) {
            const brio::graphics::ImageBuffer picture = PictureOf(resources, bonus->GetValue(key));
            std::vector<std::uint32_t> pixels(picture.pixels.get(), picture.pixels.get() + picture.width * picture.height);
            const auto [at, fresh] = seen->emplace(pixels, id);
            EXPECT_TRUE(fresh) << id << " looks like " << at->second << " (" << brio::misc::WideToUtf8(key) << ")";
        }
    }
    EXPECT_EQ(capsules.size(), 45u);
    EXPECT_EQ(icons.size(), 45u);
}

/// The force field's wall picture stands with its right edge on the board's end (mirrored on the left):
/// its brightest column lies within the border where the field turns balls, so a ball turns where the
/// player sees the wall.
TEST_F(ContentPixelTest, TheForceFieldWallShinesWhereItTurnsBalls) {
    brio::core::CSettings effects;
    ASSERT_TRUE(effects.LoadXml(L"properties/effects.xml"));
    const brio::core::CSettingsGroup* field =
        effects.GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id", L"force_field_effect");
    ASSERT_NE(field, nullptr);
    const brio::core::CSettingsGroup* picture = nullptr;
    for (const auto& group : m_Settings->GetChild(L"Resources").GetChildren())
        if (!picture) picture = group->GetChildByAttributeRef(L"image", L"id", field->GetValue(L"field_image_id"));
    ASSERT_NE(picture, nullptr);
    std::wstring file = picture->GetValue(L"file");
    std::replace(file.begin(), file.end(), L'\\', L'/');
    brio::graphics::ImageBuffer image;
    ASSERT_TRUE(brio::graphics::LoadPng(file, image)) << brio::misc::WideToUtf8(file);
    int brightest = 0;
    std::uint64_t most = 0;
    for (std::int32_t x = 0; x < image.width; ++x) {
        std::uint64_t alpha = 0;
        for (std::int32_t y = 0; y < image.height; ++y)
            alpha += image.pixels[static_cast<std::size_t>(y) * image.width + x] >> 24;
        if (alpha > most) most = alpha, brightest = x;
    }
    const float fromEnd = static_cast<float>(image.width) - (brightest + 0.5f);
    EXPECT_LE(fromEnd, std::stof(field->GetValue(L"border_width"))) << "the wall shines " << fromEnd << " inside the end";
}

TEST_F(ContentPixelTest, EveryBonusKindsHintSaysWhatItDoesInLinesThatFitItsBubble) {
    brio::core::CSettings texts;
    ASSERT_TRUE(texts.LoadXml(L"properties/bonuses.xml"));
    std::map<std::wstring, std::wstring> strings;  // "$n" -> its text
    {
        std::ifstream file("properties/strings.xml");
        const std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::regex entry("<string id=\"([0-9]+)\">([^<]*)</string>");
        for (std::sregex_iterator it(xml.begin(), xml.end(), entry), end; it != end; ++it)
            strings[L"$" + brio::misc::Utf8ToWide((*it)[1])] = brio::misc::Utf8ToWide((*it)[2]);
    }
    auto resolve = [&](const std::wstring& reference) {
        const auto it = strings.find(reference);
        return it != strings.end() ? it->second : std::wstring();
    };
    brio::gui::RegisterWidgetTypes();
    const brio::core::CSettingsGroup& window =
        brio::gui::description::FindWindow(*m_Settings, L"tarn_bonus_info_window");
    const brio::core::CSettingsGroup* description =
        window.GetChildByAttributeRef(L"label_widget", L"id", L"text", true);
    ASSERT_NE(description, nullptr);
    std::unique_ptr<brio::gui::CWidget> created(brio::gui::GetWidgetFactory().CreateObject(L"label_widget"));
    boost::intrusive_ptr<brio::gui::CLabelWidget> label(
        dynamic_cast<brio::gui::CLabelWidget*>(created.release()));
    ASSERT_NE(label, nullptr);
    label->Load(*description, brio::gui::description::GetTemplates(*m_Settings));
    const brio::graphics::CFont* font = label->GetFont();
    ASSERT_NE(font, nullptr);
    const float width = label->GetSize().x / label->GetFontScale();
    int kinds = 0;
    for (const auto& bonus : texts.GetChild(L"Bonuses").GetChildren()) {
        if (bonus->GetId() != L"bonus") continue;
        ++kinds;
        const std::string id = brio::misc::WideToUtf8(bonus->GetValue(L"id"));
        const std::wstring name = resolve(bonus->GetValue(L"bonus_name"));
        const std::wstring does = resolve(bonus->GetValue(L"bonus_description"));
        EXPECT_FALSE(name.empty()) << id;
        EXPECT_NE(does.find(L' '), std::wstring::npos) << id << ": a sentence of what it does";
        const std::wstring text = tarn::BreakToLabelWidth(*label, name + L"\n" + does);
        int lines = 0;
        for (std::size_t from = 0; from <= text.size(); ++lines) {
            const std::size_t end = std::min(text.find(L'\n', from), text.size());
            EXPECT_LE(font->GetStringWidth(text.substr(from, end - from)), width) << id;
            from = end + 1;
        }
        EXPECT_LE(lines * font->GetLineHeight() * label->GetFontScale(), label->GetSize().y)
            << id << ": " << brio::misc::WideToUtf8(text);
    }
    EXPECT_EQ(kinds, 45);
}

TEST_F(ContentPixelTest, MenuButtonShowsTheFirstStateOfItsPicture) {
    brio::gui::RegisterWidgetTypes();
    const brio::core::CSettingsGroup& menu = brio::gui::description::FindWindow(*m_Settings, L"main_menu");
    const brio::core::CSettingsGroup* play = menu.GetChildByAttributeRef(L"button_widget", L"id", L"play", true);
    ASSERT_NE(play, nullptr);
    std::unique_ptr<brio::gui::CWidget> created(brio::gui::GetWidgetFactory().CreateObject(L"button_widget"));
    boost::intrusive_ptr<brio::gui::CWidget> button(created.release());
    button->Load(*play, brio::gui::description::GetTemplates(*m_Settings));
    button->SetOffset(10, 20);
    Frame([&button](brio::graphics::CRenderer& r) { button->Render(&r); });
    // The caption stands in the middle: compare the left fifth, the picture alone.
    ExpectMatches("images/gui/button.png", 10, 20, 0, 0, 44, 40);
}

TEST_F(ContentPixelTest, HudClockFitsItsLabelWhole) {
    const brio::core::CSettingsGroup& game =
        brio::gui::description::FindWindow(*m_Settings, L"tarn_game_window");
    const brio::core::CSettingsGroup* clock =
        game.GetChildByAttributeRef(L"label_widget", L"id", L"level_time_value", true);
    ASSERT_NE(clock, nullptr);
    const brio::graphics::CFont* font = m_Resources->GetFont(L"hud_font");
    ASSERT_NE(font, nullptr);
    const float width = std::stof(brio::misc::WideToUtf8(clock->GetValue(L"width")));
    for (wchar_t digit = L'0'; digit <= L'9'; ++digit) {
        const std::wstring text =
            std::wstring(3, digit) + L':' + std::wstring(2, digit) + L':' + std::wstring(2, digit);
        EXPECT_LE(font->GetStringWidth(text), width) << brio::misc::WideToUtf8(text);
    }
}

TEST_F(ContentPixelTest, ApostropheIsDrawnInEveryFont) {
    // The font files describe the apostrophe as Code="'": "Don't" must show it between "n" and "t".
    for (const wchar_t* id : {L"regular_font", L"bold_font", L"button_font", L"hud_font", L"small_font"}) {
        const brio::graphics::CFont* font = m_Resources->GetFont(id);
        ASSERT_NE(font, nullptr);
        const int x = 10, y = 10;
        const int from = x + static_cast<int>(font->GetStringWidth(L"Don"));
        const int to = x + static_cast<int>(font->GetStringWidth(L"Don'"));
        EXPECT_GT(to, from) << brio::misc::WideToUtf8(id);
        Frame([&](brio::graphics::CRenderer& r) {
            r.RenderString(font, L"Don't", x, y, 2, 2, 0, brio::graphics::Color(255, 255, 255, 255),
                           brio::graphics::Color(0, 0, 0, 0));
        });
        int lit = 0;
        for (int j = y; j < y + font->GetPixelHeight() && j < Height; ++j)
            for (int i = from; i < to; ++i)
                if ((m_Pixels[static_cast<std::size_t>(j) * m_Stride + i] & 0xFFFFFF) != 0) ++lit;
        EXPECT_GT(lit, 2) << brio::misc::WideToUtf8(id);
    }
}

}  // namespace
}  // namespace tarn::test
