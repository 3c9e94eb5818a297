// A level of a test campaign built up and played: its bricks fade in by the build template while the
// board slides in, then the launched ball hits a row of bricks that explode when destroyed, and the
// chain clears the whole row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/timer.h"
#include "game/effects/brick_occurrence_effect.h"
#include "game/effects/effects_factory.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level.h"
#include "game/physics/physics_manager.h"
#include "game/level_data/brick_template_sets.h"
#include "game/common/timer_names.h"
#include "support/temp_dir.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

/// One hit point; a destroyed brick explodes ("chain").
constexpr const char* BrickSetsXml = R"(<?xml version="1.0"?><TarnSettings><setting id="test"><BrickTemplates>
    <brick_template id="bang" max_hp="1" destruction_effect="chain"><image hp="0" image_id="none"/>
    <image hp="1" image_id="none"/></brick_template></BrickTemplates></setting></TarnSettings>)";

constexpr int RowLength = 6;

class LevelBuildUpPlayTest : public LevelFixture {
protected:
    LevelBuildUpPlayTest() : m_Folder("build_up_play"), m_Previous(std::filesystem::current_path()) {
        std::filesystem::current_path(m_Folder.Path());
        m_Time.AttachTimer(VisualEffectsTimerId);
        m_Time.AttachTimer(L"brick_feedback_timer");
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
        LoadSettings(R"(<?xml version="1.0"?><Constants><board><pos y="700"/></board>
            <ball><sizes medium="20"/><mass medium="1"/></ball><difficulty_levels><ball_start_speed normal="600"/>
            <ball_acceleration normal="0"/><ball_min_speed normal="100"/><ball_max_speed normal="1000"/>
            </difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates><ball_template id="test_ball" vel="0 0"/>
            <board_template id="test_board"><states><state id="medium" width="100"/></states></board_template>
            <level_build_template id="from_left" type="point" point="0 200" bricks_app_time="500"
              brick_go_visible_time="100" start_animation_time="200"/></Templates>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="chain" type="brick_explosion_effect" explosion_radius="60" affect_radius="60"/>
            </Effects>)");
        RegisterEffectTypes();
        InstallTestCampaign(m_Folder.Path(), BrickSetsXml, WriteCampaign, m_Campaigns, m_Player);
    }
    ~LevelBuildUpPlayTest() override {
        m_Level.reset();
        m_Player.SetCampaign(nullptr);
        CBrickTemplateSets::Instance().Clear();
        std::filesystem::current_path(m_Previous);
    }

    /// A row of exploding bricks 52 apart over the board's middle, built up from the left.
    static void WriteCampaign(const std::wstring& path) {
        le::CCampaign campaign;
        campaign.SetFilePath(path);
        le::Level level;
        level.Name = L"chain";
        level.Data.ChangeEffect = L"from_left";
        le::Layer layer;
        for (int i = 0; i < RowLength; ++i) {
            le::Brick brick;
            brick.SetTemplate(*CBrickTemplateSets::Instance().FindTemplate(L"bang"));
            brick.Pos = {512.0f + 52.0f * (i - RowLength / 2), 200};
            brick.SetSize(50, 26);
            brick.Hp = 1;
            brick.PhysicalState = CBrick::PhysicalStatic;
            brick.Color = brio::graphics::Color(255, 255, 255, 255);
            layer.Objects.Bricks.push_back(brick);
        }
        level.Data.Layers.push_back(layer);
        campaign.AddLevel(level);
        EXPECT_TRUE(campaign.Save(true));
    }

    brio::test::TempDir m_Folder;
    std::filesystem::path m_Previous;
    le::CCampaigns m_Campaigns;
};

TEST_F(LevelBuildUpPlayTest, TheBuildUpRunsThenOneHitSetsOffTheWholeRow) {
    ASSERT_EQ(m_Campaigns.EnumCampaigns(), 1);
    CLevel& level = MakeLevel();
    level.SetRect({0, 0, 1024, 768});
    level.Load(*m_Campaigns.GetCampaign(0)->GetLevel(0));
    ASSERT_EQ(level.EnumBricks(), RowLength);
    const brio::core::CTimer* animation = m_Time.GetTimer(L"level_object_animation_timer");
    EXPECT_EQ(animation->GetK(), 0) << "the level's animations wait for the build-up";

    // The leftmost brick shows first, the rightmost after the whole appearance time.
    PlayFrame();
    const auto fade = [](const CLevel::BrickPtr& brick) {
        return dynamic_cast<const CBrickOccurrenceEffect*>(brick->GetEffects().empty() ? nullptr
                                                                                       : brick->GetEffects().front().get());
    };
    ASSERT_NE(fade(level.GetBricks().back()), nullptr);
    EXPECT_EQ(fade(level.GetBricks().back())->GetAlpha(), 0);
    int frames = 0;
    for (; frames < 300 && level.GetCurrentStage() != CLevel::StageGameplay; ++frames) PlayFrame();
    ASSERT_EQ(level.GetCurrentStage(), CLevel::StageGameplay);
    EXPECT_GT(frames, 100) << "the board slides in for a second";
    EXPECT_EQ(animation->GetK(), 1);
    for (const auto& brick : level.GetBricks()) EXPECT_EQ(fade(brick), nullptr);
    ASSERT_NE(level.GetBoard(), nullptr);

    level.OnMouseMove({512, 600});
    for (int i = 0; i < 50 && level.GetBalls().empty(); ++i) PlayFrame();
    ASSERT_EQ(level.GetBalls().size(), 1u);
    level.OnMouseDown({512, 600}, 0);
    level.OnMouseUp({512, 600}, 0);
    for (frames = 0; frames < 1000 && level.EnumBricks() == RowLength; ++frames) PlayFrame();
    ASSERT_LT(frames, 1000) << "the ball reached the row";
    // The chain runs from brick to brick on successive updates, long before the ball could come back.
    for (frames = 0; frames < 2 * RowLength && level.EnumBricks() > 0; ++frames) PlayFrame();
    EXPECT_EQ(level.EnumBricks(), 0) << "one hit set off every brick of the row";
    EXPECT_TRUE(level.GetDyingBricks().empty());
    EXPECT_EQ(level.GetBalls().size(), 1u);
}

}  // namespace
}  // namespace tarn::test
