// A campaign played end to end: an archive in a test content folder, read through the campaign
// collection into a level inside a level widget; a click launches the ball, which breaks a brick of
// two hit points; and a frame drawn once the level has built up shows every layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "binding/corvid/call_lua_function.h"
#include "engine/core/resource_manager.h"
#include "engine/base/geometry.h"
#include "engine/core/settings.h"
#include "engine/gui/widget_factory.h"
#include "engine/lua/lua.h"
#include "game/gui/level_widget.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"
#include "game/physics/physics_manager.h"
#include "game/player/game_options.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/object_group.h"
#include "game/common/timer_names.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

using brio::gui::CBaseWidget;

constexpr std::uint32_t Blue = 0x0000FF, Red = 0xFF0000, Green = 0x00FF00, White = 0xFFFFFF;
constexpr int BrickScore = 50;

/// Two hit points, one picture for each.
constexpr const char* BrickSetsXml = R"(<?xml version="1.0"?><TarnSettings><setting id="test"><BrickTemplates>
    <brick_template id="two_hits" max_hp="2"><image hp="0" image_id="red"/><image hp="1" image_id="red"/>
    <image hp="2" image_id="red"/></brick_template></BrickTemplates></setting></TarnSettings>)";

/// "backdrop": one blue image over the whole 1024 x 768 field.
constexpr const char* BackdropXml = R"(<?xml version="1.0"?>
<Backgrounds><background name="backdrop" setting="plain"><paths></paths><objects>
	<image name="blue" res_id="blue" description="" maintain_ratio="0" additive="0" fix_emiter="0" no_drag="0" begin_time="0" path="0" snap="0">
		<animation behavior="one">
			<state time="0" begin_anim="0" x="0" y="0" width="1024" height="768" angle="0" red="255" green="255" blue="255" alpha="255" acc="0" layer="1" vertical_flip="0" horizontal_flip="0" path_point="1" path_coefficient="0"/>
		</animation>
	</image>
</objects></background></Backgrounds>
)";

class CampaignPlayTest : public test::LevelFixture {
protected:
    CampaignPlayTest() {
        m_Time.AttachTimer(L"visual_effects_timer");
        m_Time.AttachTimer(L"brick_feedback_timer");
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
        LoadPlaySettings("board");
        LoadSettings(BackdropXml);
        test::InstallTestCampaign(std::filesystem::current_path(), BrickSetsXml, WriteCampaign, m_Campaigns, m_Player);
    }
    ~CampaignPlayTest() override {
        m_Widget.reset();
        m_Level.reset();
        m_Player.SetCampaign(nullptr);
        CBrickTemplateSets::Instance().Clear();
    }

    static le::Brick TwoHitBrick(float x, float y, const std::wstring& id) {
        le::Brick brick;
        brick.Id = id;
        brick.SetTemplate(*CBrickTemplateSets::Instance().FindTemplate(L"two_hits"));
        brick.Pos = {x, y};
        brick.SetSize(50, 26);
        brick.Hp = 2;
        brick.Score = BrickScore;
        brick.Color = brio::graphics::Color(255, 255, 255, 255);
        return brick;
    }
    /// A campaign with one level: a row of bricks, a green image under a brick,
    /// a group holding one brick, and a script.
    static void WriteCampaign(const std::wstring& path) {
        le::CCampaign campaign;
        campaign.SetFilePath(path);
        le::Level level;
        level.Name = L"first";
        level.Background = L"backdrop";
        le::Layer layer;
        for (int i = 0; i < 8; ++i)
            layer.Objects.Bricks.push_back(TwoHitBrick(330.0f + 52.0f * i, 200, L"row" + std::to_wstring(i)));
        layer.Objects.Bricks.push_back(TwoHitBrick(800, 400, L"over_image"));
        le::Image image;
        image.image.SetImage(L"green");
        image.Pos = {800, 400};
        image.Size = {160, 160};
        image.Color = brio::graphics::Color(255, 255, 255, 255);
        layer.Objects.Images.push_back(image);
        le::ObjectGroup group;
        group.Object.Pos = {200, 400};
        group.Object.Color = brio::graphics::Color(255, 255, 255, 255);
        group.Objects.Bricks.push_back(TwoHitBrick(200, 400, L"grouped"));
        layer.Groups.push_back(group);
        level.Data.Layers.push_back(layer);
        level.Data.Script = "script_bricks = g_Level.EnumBricks()";
        campaign.AddLevel(level);
        EXPECT_TRUE(campaign.Save(true));
    }

    /// The level of the campaign's first level in a level widget of the field's size.
    CLevel& LoadFirstLevel() {
        CLevel& level = MakeLevel();
        m_Widget = brio::gui::GetWidgetFactory().CreateObject(L"tarn_level_widget");
        auto* widget = dynamic_cast<CLevelWidget*>(m_Widget.get());
        EXPECT_NE(widget, nullptr);
        widget->SetLevel(&level);
        widget->SetSize(1024, 768);
        level.Load(*m_Player.GetCampaign()->GetLevel(m_Player.GetLevelIndex()));
        return level;
    }
    CLevelWidget& Widget() { return *static_cast<CLevelWidget*>(m_Widget.get()); }

    test::GlContent m_Content;  // first: the test runs in its folder
    le::CCampaigns m_Campaigns;
    CBaseWidget::WidgetPtr m_Widget;
};

TEST_F(CampaignPlayTest, AClickLaunchesTheBallThatBreaksABrickOfTwoHits) {
    ASSERT_EQ(m_Campaigns.EnumCampaigns(), 1);
    CLevel& level = LoadFirstLevel();
    ASSERT_EQ(level.EnumBricks(), 10);
    EXPECT_EQ(level.GetImages().size(), 1u);
    ASSERT_EQ(level.GetObjectGroups().size(), 1u);
    EXPECT_EQ(level.GetObjectGroups().front()->GetBricks().size(), 1u);

    for (int i = 0; i < 200 && level.GetCurrentStage() != CLevel::StageGameplay; ++i) PlayFrame();
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
    ASSERT_NE(level.GetBoard(), nullptr);
    brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
    ASSERT_TRUE(lua->Run("function ScriptBricks() return script_bricks end"));
    EXPECT_EQ(corvid::CallLuaFunction<double>(lua->GetLuaState(), "ScriptBricks"), 10.0);

    Widget().OnMouseMove({500, 600}, 0, false);
    PlayFrame();
    ASSERT_EQ(level.GetBalls().size(), 1u);
    const CLevel::BallPtr ball = level.GetBalls().front();
    EXPECT_TRUE(ball->IsFrozen());
    Widget().OnMouseDown({500, 600}, CBaseWidget::LeftButton, 0, false);
    Widget().OnMouseUp({500, 600}, CBaseWidget::LeftButton, 0, false);
    PlayFrame();
    EXPECT_FALSE(ball->IsFrozen());

    // The board follows the ball so that it keeps coming back.
    bool halfBroken = false;
    int frames = 0;
    for (; frames < 3000 && level.EnumBricks() == 10; ++frames) {
        if (!level.GetBalls().empty()) {
            const float x = level.GetBalls().front()->GetPos().x;
            Widget().OnMouseMove({static_cast<int>((x - 50) / (1024 - 100) * 1024), 600}, 0, false);
        }
        PlayFrame();
        halfBroken = halfBroken || std::any_of(level.GetBricks().begin(), level.GetBricks().end(),
                                               [](const CLevel::BrickPtr& brick) { return brick->GetHp() == 1; });
    }
    EXPECT_LT(frames, 3000);
    EXPECT_TRUE(halfBroken);
    EXPECT_EQ(level.EnumBricks(), 9);
    EXPECT_EQ(m_Player.GetScore(), BrickScore);
}

/// The game options the frame is drawn with, put back afterwards.
class OptionsScope {
public:
    OptionsScope() : m_Saved(Options()) {
        Options().ShowShadows = false;
        Options().BackType = BackTypeAnimated;
    }
    ~OptionsScope() { Options() = m_Saved; }

private:
    static CommonOptions& Options() { return CGameOptions::Instance().GetCommonOptions(); }
    CommonOptions m_Saved;
};

TEST_F(CampaignPlayTest, AFrameAfterTheBuildUpShowsEveryLayer) {
    OptionsScope options;
    ASSERT_TRUE(m_Content.Open());
    std::string xml = R"(<?xml version="1.0"?><R>)";
    // Brick pictures are made at 50 x 26.
    for (const auto& [name, colour] : {std::pair{"blue", 0xFF0000FFu}, {"red", 0xFFFF0000u}, {"green", 0xFF00FF00u}}) {
        codec_test::WriteFile(std::string(name) + ".tga",
                              codec_test::MakeTga(50, 26, std::vector<std::uint32_t>(50 * 26, colour)));
        xml += std::string("<image id=\"") + name + "\" file=\"" + name + ".tga\"/>";
    }
    // The board's picture: white, 100 x 40.
    codec_test::WriteFile("board.tga", codec_test::MakeTga(100, 40, std::vector<std::uint32_t>(100 * 40, 0xFFFFFFFFu)));
    xml += R"(<image id="board" file="board.tga"/></R>)";
    brio::core::CSettings descriptions;
    ASSERT_TRUE(descriptions.ParseXml(xml.data(), xml.size()));
    brio::core::CResourceManager::GetCurrent()->LoadResources(descriptions);
    // The templates again, now that their pictures exist; the level's records are read after them.
    CBrickTemplateSets::Instance().Clear();
    ASSERT_TRUE(CBrickTemplateSets::Instance().LoadFile(L"properties/settings.xml", L"TarnSettings", false));

    CLevel& level = LoadFirstLevel();
    Widget().OnMouseMove({512, 600}, 0, false);
    for (int i = 0; i < 200 && level.GetCurrentStage() != CLevel::StageGameplay; ++i) PlayFrame();
    ASSERT_NE(level.GetBoard(), nullptr);
    PlayFrame();
    // The field of 1024 x 768 drawn at an eighth of its size.
    level.SetTransform(brio::misc::MatrixScale(0.125f, 0.125f));
    const int boardDraws = level.GetBoard()->GetDrawCount();
    // A clip around the widget's first corner does not cut the level.
    bool clippingBack = false;
    m_Content.Frame([&](brio::graphics::CRenderer& renderer) {
        renderer.PushState();
        renderer.SetClipPoly(brio::misc::Poly4FromRect({0, 0, 8, 8}));
        Widget().Render(&renderer);
        clippingBack = renderer.IsClippingEnabled();
        renderer.PopState();
    });
    EXPECT_TRUE(clippingBack);

    EXPECT_EQ(m_Content.At(10, 80), Blue);                    // background only
    EXPECT_EQ(m_Content.At(100 - 8, 50), Green);              // the image, left of its brick
    EXPECT_EQ(m_Content.At(100, 50), Red);                    // the brick above the image
    EXPECT_EQ(m_Content.At(25, 50), Red);                     // the group's brick
    EXPECT_EQ(m_Content.At((330 + 3 * 52) / 8, 200 / 8), Red);  // a brick of the row
    // The board exists from the build-up's end on: its picture's left half at its centre.
    EXPECT_EQ(level.GetBoard()->GetDrawCount(), boardDraws + 1);
    const CBoard& board = *level.GetBoard();
    const int bx = static_cast<int>(board.GetPos().x / 8), by = static_cast<int>(board.GetPos().y / 8);
    bool boardShown = false;
    for (int y = by - 4; y <= by + 4; ++y) boardShown = boardShown || m_Content.At(bx - 2, y) == White;
    EXPECT_TRUE(boardShown) << "board at " << bx << ", " << by;
}

}  // namespace
}  // namespace tarn
