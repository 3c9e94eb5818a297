// The level's drawing on a real renderer: background, shadows, the render list, the level
// transform and the lighting of normal-mapped images; and a whole frame against a stored reference.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/level_data/level_bounds.h"
#include "game/player/game_options.h"
#include "game/render/normal_map_pass.h"
#include "game/world/level_image.h"
#include "game/world/point_light.h"
#include "tests/game/world/background_fixture.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

using brio::graphics::CRenderer;
using brio::misc::Rect;

constexpr std::uint32_t Black = 0, White = 0xFFFFFF, Grey = 0x606060, Red = 0xFF0000, Green = 0x00FF00,
                        Dark = 0x404040;

/// "backdrop": one grey image over the whole 128 x 128 field.
const char* const BackdropXml = R"(<?xml version="1.0"?>
<Backgrounds><background name="backdrop" setting="plain"><paths></paths><objects>
	<image name="grey" res_id="grey" description="" maintain_ratio="0" additive="0" fix_emiter="0" no_drag="0" begin_time="0" path="0" snap="0">
		<animation behavior="one">
			<state time="0" begin_anim="0" x="0" y="0" width="128" height="128" angle="0" red="255" green="255" blue="255" alpha="255" acc="0" layer="1" vertical_flip="0" horizontal_flip="0" path_point="1" path_coefficient="0"/>
		</animation>
	</image>
</objects></background></Backgrounds>
)";

/// The game options the level draws with, set for one test and put back afterwards.
class OptionsScope {
public:
    OptionsScope() : m_Saved(Options()) {
        ShowShadows() = true;
        Background() = BackTypeAnimated;
        Light() = true;
    }
    ~OptionsScope() { Options() = m_Saved; }
    bool& ShowShadows() { return Options().ShowShadows; }
    int& Background() { return Options().BackType; }
    bool& Light() { return Options().Light; }

private:
    static CommonOptions& Options() { return CGameOptions::Instance().GetCommonOptions(); }
    CommonOptions m_Saved;
};

/// A square of a texture that casts its shadow and is lit like the game's objects; counts its shadows.
class LitSquare : public CLevelImage {
public:
    LitSquare(const wchar_t* texture, const Rect<float>& rect, std::int32_t layer) : m_Image(texture) {
        m_Image.SetRect(rect);
        SetRenderLayer(layer);
    }
    void DoDraw(CRenderer& renderer) override {
        m_Image.Draw(&renderer);
        lightPasses +=
            ApplyLights(renderer, m_Image, brio::misc::MatrixInvert(m_Image.GetTransformationMatrix()), 1);
        if (onDraw) onDraw();
    }
    void DoDrawShadow(CRenderer& renderer) override {
        ++shadows;
        CastShadow(renderer, m_Image, brio::misc::MatrixInvert(m_Image.GetTransformationMatrix()));
    }
    int shadows = 0;
    std::size_t lightPasses = 0;   ///< point lights applied to it
    std::function<void()> onDraw;  ///< after each drawing

private:
    brio::graphics::CImage m_Image;
};

class ShadowBoard : public CBoard {
public:
    void DoDrawShadow(CRenderer&) override { ++shadows; }
    int shadows = 0;
};

class LevelDrawTest : public test::LevelFixture {
protected:
    LevelDrawTest() {
        CLight::ForgetMaxLightning();
        ForgetNormalMaps();
        LoadSettings(test::BackgroundsXml);
        LoadSettings(test::ParticlesXml);
        LoadSettings(BackdropXml);
        LoadSettings(R"(<?xml version="1.0"?><Constants><light max_lightning="255"/></Constants>)");
    }
    ~LevelDrawTest() override {
        m_Level.reset();
        CLight::ForgetMaxLightning();
        ForgetNormalMaps();
    }
    /// The content's textures and a level on the named background.
    CLevel& Open(const wchar_t* background) {
        EXPECT_TRUE(m_Content.Open());
        const std::pair<const char*, std::uint32_t> textures[] = {
            {"grey", 0xFF606060u},   {"red", 0xFFFF0000u},     {"green", 0xFF00FF00u},
            {"tile_nm", 0xFF8080FFu}, {"tile_nm_c", 0xFF404040u}, {"plain_c", 0xFF404040u}};
        std::string xml = R"(<?xml version="1.0"?><R>)";
        for (const auto& [name, colour] : textures) {
            std::vector<std::uint32_t> pixels(16, colour);
            if (std::string(name) == "tile_nm")  // the left half faces left, the right half right
                for (int i = 0; i < 16; ++i) pixels[i] = i % 4 < 2 ? 0xFF4080E0u : 0xFFC080E0u;
            codec_test::WriteFile(std::string(name) + ".tga", codec_test::MakeTga(4, 4, pixels));
            xml += std::string("<image id=\"") + name + "\" file=\"" + name + ".tga\"/>";
        }
        xml += "</R>";
        brio::core::CSettings descriptions;
        EXPECT_TRUE(descriptions.ParseXml(xml.data(), xml.size()));
        brio::core::CResourceManager::GetCurrent()->LoadResources(descriptions);
        CLevel& level = MakeLevel();
        level.GetBackground().Load(m_App.GetSettings().GetChildByAttributeRef(L"background", L"name", background, true));
        level.GetDirectionalLight().SetDirection({1, 1});
        return level;
    }
    template <class T>
    boost::intrusive_ptr<T> Add(T* object) {
        boost::intrusive_ptr<T> held(object);
        m_Level->AddImage(held);
        return held;
    }
    void Draw() {
        m_Content.Frame([this](CRenderer& renderer) {
            m_Level->DrawBackground(renderer);
            m_Level->Draw(renderer);
        });
    }

    OptionsScope m_Options;
    test::GlContent m_Content;
};

TEST_F(LevelDrawTest, ShadowsFollowTheOptionsAndTheOnlyBoardFlag) {
    CLevel& level = Open(L"backdrop");
    auto square = Add(new LitSquare(L"red", {40, 40, 20, 20}, 100));
    Draw();
    EXPECT_EQ(m_Content.At(62, 45), Black);  // the shadow, 5 away from the light along (1, 1)
    EXPECT_EQ(m_Content.At(45, 45), Red);

    m_Options.ShowShadows() = false;
    level.SetOnlyBoardShadow(false);
    Draw();
    EXPECT_EQ(m_Content.At(62, 45), Grey);
    EXPECT_EQ(square->shadows, 1);

    m_Options.ShowShadows() = true;
    level.SetOnlyBoardShadow(true);
    Draw();  // no board: no shadow at all
    EXPECT_EQ(square->shadows, 1);
    boost::intrusive_ptr<ShadowBoard> board(new ShadowBoard);
    level.SetBoard(board);
    Draw();
    EXPECT_EQ(square->shadows, 1);
    EXPECT_EQ(board->shadows, 1);
    EXPECT_EQ(m_Content.At(62, 45), Grey);
}

TEST_F(LevelDrawTest, SimpleBackgroundLeavesOutParticles) {
    CLevel& level = Open(L"hills");
    level.GetBackground().Play();
    for (int type : {BackTypeAnimated, BackTypeStill, BackTypeNone}) {
        SCOPED_TRACE(type);
        m_Options.Background() = type;
        level.Update();
        Draw();
        EXPECT_EQ(m_Content.At(2, 2), type == BackTypeNone ? Black : White);  // the sun
        EXPECT_EQ(m_Content.At(40, 50), type == BackTypeAnimated ? White : Black);  // the smoke
    }
}

TEST_F(LevelDrawTest, TransformMovesBackgroundAndObjectsAlike) {
    CLevel& level = Open(L"backdrop");
    Add(new LitSquare(L"red", {40, 40, 20, 20}, 100));
    m_Options.ShowShadows() = false;
    level.SetTransform(brio::misc::MatrixTranslation(10, 0));
    Draw();
    EXPECT_EQ(m_Content.At(5, 5), Black);
    EXPECT_EQ(m_Content.At(12, 5), Grey);
    EXPECT_EQ(m_Content.At(45, 45), Grey);
    EXPECT_EQ(m_Content.At(65, 45), Red);
}

TEST_F(LevelDrawTest, OnlyNormalMappedTexturesAreLit) {
    CLevel& level = Open(L"backdrop");
    m_Options.ShowShadows() = false;
    boost::intrusive_ptr<CPointLight> light(new CPointLight);
    light->SetColor({128, 128, 128, 255});
    light->SetPos(40, 40);
    light->SetCircles(10, 40);
    level.AddLight(light);
    Add(new LitSquare(L"plain_c", {10, 10, 30, 30}, 100));
    Add(new LitSquare(L"tile_nm_c", {45, 45, 30, 30}, 100));
    Draw();
    EXPECT_EQ(m_Content.At(25, 25), Dark);  // no "_nm": no normal map
    const std::uint32_t lit = m_Content.At(47, 47);
    EXPECT_GT(lit & 0xFF, Dark & 0xFF);
    m_Options.Light() = false;
    Draw();
    EXPECT_EQ(m_Content.At(47, 47), Dark);
}

// Lights on thousands of objects (capsules each with a light of its own over a wall of bricks): each
// object is lit by the first lights only, so that a frame's light passes stay within the loader's.
TEST_F(LevelDrawTest, AFramesLightPassesStayWithinTheLoadersBound) {
    CLevel& level = Open(L"backdrop");
    m_Options.ShowShadows() = false;
    for (int i = 0; i < 1000; ++i) {
        boost::intrusive_ptr<CPointLight> light(new CPointLight);
        light->SetColor({128, 128, 128, 255});
        light->SetPos(static_cast<float>(i % 100) * 50, 5000);  // far from every square: no pass draws
        light->SetCircles(1, 2);
        level.AddLight(light);
    }
    std::vector<boost::intrusive_ptr<LitSquare>> squares;
    for (int i = 0; i < 3000; ++i)
        squares.push_back(Add(new LitSquare(L"tile_nm_c", {static_cast<float>(i % 60) * 2, 0, 2, 2}, 100)));
    Draw();
    std::size_t passes = 0;
    for (const auto& square : squares) passes += square->lightPasses;
    EXPECT_LE(passes, le::MaxLightPasses);
    // Every square alike, by a dozen lights (the render list holds the lights too).
    EXPECT_GE(squares.front()->lightPasses, 10u);
    EXPECT_EQ(squares.front()->lightPasses, squares.back()->lightPasses);
}

// A frame's drawing is the level's work as its update is: frames that draw far past their time end
// the level with its message.
TEST_F(LevelDrawTest, FramesThatDrawFarPastTheirTimeEndTheLevel) {
    CLevel& level = Open(L"backdrop");
    std::chrono::nanoseconds now{0};
    level.SetWorkClock([&] { return now; });
    auto square = Add(new LitSquare(L"red", {40, 40, 20, 20}, 100));
    square->onDraw = [&] { now += std::chrono::milliseconds(400); };
    int endedAt = 0;
    for (int frame = 1; frame <= 20 && !endedAt; ++frame) {
        level.Update();
        if (level.IsOverrun()) endedAt = frame;
        Draw();
    }
    // 400 ms a frame: slow past 3 s at the ninth update, which notes the eighth frame's drawing.
    EXPECT_EQ(endedAt, 9);
    EXPECT_TRUE(
        m_Log.HasRecord(L"lua", brio::core::Error, L"cannot be played here: its updates ran past 250 ms"));
}

TEST_F(LevelDrawTest, DebugTextStartsWithTheFirstBallsSpeed) {
    CLevel& level = Open(L"backdrop");
    EXPECT_EQ(level.GetDebugText().rfind(L" LP = ", 0), 0u);
    level.AddBall(new CBall);
    EXPECT_EQ(level.GetDebugText().rfind(L"ball speed = 0\n LP = ", 0), 0u);
    level.SetDebugFlags(1);
    Draw();  // without a debug font the text is left to the renderer
    EXPECT_TRUE(m_Log.HasRecord(L"core", brio::core::Warning, L"no debug font"));
}

/// The frame of the end-to-end test as binary PPM rows.
std::string Ppm(const test::GlContent& content) {
    std::ostringstream out;
    out << "P6\n" << test::GlContent::Size << " " << test::GlContent::Size << "\n255\n";
    for (int y = 0; y < test::GlContent::Size; ++y)
        for (int x = 0; x < test::GlContent::Size; ++x) {
            const std::uint32_t c = content.At(x, y);
            out << static_cast<char>(c >> 16) << static_cast<char>((c >> 8) & 0xFF) << static_cast<char>(c & 0xFF);
        }
    return out.str();
}

TEST_F(LevelDrawTest, FrameMatchesTheReference) {
    CLevel& level = Open(L"backdrop");
    Add(new LitSquare(L"green", {50, 50, 20, 20}, 300));  // added first, drawn last
    Add(new LitSquare(L"red", {40, 40, 20, 20}, 100));
    Add(new LitSquare(L"tile_nm_c", {80, 80, 30, 30}, 200));
    Add(new LitSquare(L"tile_nm_c", {10, 80, 30, 30}, 200));  // beyond the light's outer circle
    boost::intrusive_ptr<CPointLight> light(new CPointLight);
    light->SetColor({128, 128, 128, 255});
    light->SetPos(120, 95);  // right of the lit square
    light->SetCircles(10, 40);
    level.AddLight(light);
    Draw();

    EXPECT_EQ(m_Content.At(5, 5), Grey);
    EXPECT_EQ(m_Content.At(45, 45), Red);
    EXPECT_EQ(m_Content.At(55, 55), Green);  // layer 300 over layer 100
    EXPECT_EQ(m_Content.At(62, 45), Black);  // shadows fall along (1, 1)
    EXPECT_EQ(m_Content.At(72, 72), Black);
    EXPECT_EQ(m_Content.At(112, 112), Black);
    const std::uint32_t left = m_Content.At(83, 95) & 0xFF, right = m_Content.At(107, 95) & 0xFF;
    EXPECT_GT(right, left);  // the side facing the light is the brighter
    EXPECT_GT(left, Dark & 0xFF);
    EXPECT_EQ(m_Content.At(25, 95), Dark);

    const std::string frame = Ppm(m_Content);
    const std::string path = TARN_TEST_DATA_DIR "/level_content/level_frame.ppm";
    if (std::getenv("TARN_WRITE_REFERENCE")) std::ofstream(path, std::ios::binary) << frame;
    std::ifstream file(path, std::ios::binary);
    const std::string reference((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(reference.size(), frame.size());
    int off = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (std::abs(static_cast<unsigned char>(frame[i]) - static_cast<unsigned char>(reference[i])) > 16) ++off;
    EXPECT_LT(off, 100) << "channels off by more than 16";  // edges may round differently
}

}  // namespace
}  // namespace tarn
