// Level-wide bonus effects: extra points, the explosion of the strong bricks, the nuke's three phases
// with its explosions and the shaking picture.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "game/render/icons_panel.h"
#include "game/effects/balloons_effect.h"
#include "game/effects/barrier_effect.h"
#include "game/effects/gravitation_ball_effect.h"
#include "game/physics/physics_manager.h"
#include "game/world/bullets.h"
#include "game/effects/effects_factory.h"
#include "game/effects/explosion_effect.h"
#include "game/effects/nuke_effect.h"
#include "game/effects/one_shot_level_effects.h"
#include "engine/graphics/renderer.h"
#include "tests/game/world/brick_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn::test {
namespace {


class LevelEffectsTest : public BrickFixture {
protected:
    LevelEffectsTest() {
        m_Time.AttachTimer(L"bonus_main_timer");
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="boom" type="explosion_effect" explosion_radius="10" affect_radius="20"/>
            <effect id="points" type="extra_effect" extra_points="500"/>
            <effect id="clear" type="level_bricks_explosion_effect" max_hp_limit="3"/>
            </Effects>)");
        LoadSettings(R"(<?xml version="1.0"?><Constants><difficulty_levels><green_bonuses_koef normal="2"/>
            <red_bonuses_koef normal="0.5"/></difficulty_levels></Constants>)");
        RegisterEffectTypes();
        MakeLevel();
        m_Level->SetRect({0, 0, 800, 600});
        m_Level->AddBrick(new FakeBrick(true));  // the level stays in play: a win would end a nuke
    }
    /// An effect of the factory loaded from these attributes.
    template <class T = CEffect>
    boost::intrusive_ptr<T> Make(const std::string& type, const std::string& attributes) {
        const EffectPtr effect = CEffectsFactory::Instance().CreateEffect(
            brio::misc::ToWideString(type), std::wstring());
        if (!effect) return nullptr;
        m_Loaded = effect->Load(Parse("<effect " + attributes + "/>")->GetFirstChild());
        return boost::dynamic_pointer_cast<T>(effect);
    }
    boost::intrusive_ptr<CBall> Ball(float x, float y, bool visible = true) {
        boost::intrusive_ptr<CBall> ball(new CBall);
        ball->GetBody().SetPos(x, y);
        m_Level->AddBall(ball);
        if (!visible) m_Level->HideBall(ball);
        return ball;
    }
    /// A brick of that many maximum hit points in the level.
    boost::intrusive_ptr<CBrick> Brick(int maxHp, std::uint32_t flags = 0, int state = CBrick::PhysicalStatic) {
        const BrickTemplatePtr strength(new CBrickTemplate(
            Parse("<brick_template id=\"s\" max_hp=\"" + std::to_string(maxHp) + "\"/>")->GetFirstChild()));
        le::Brick record = Record(strength, maxHp);
        record.Flags = flags;
        record.PhysicalState = state;
        auto brick = BrickFixture::Make(record);
        m_Level->AddBrick(brick);
        return brick;
    }
    int Count(const std::wstring& name) const {
        int n = 0;
        for (const EffectPtr& effect : m_Level->GetEffects()) n += effect->GetName() == name ? 1 : 0;
        return n;
    }
    template <class T>
    int CountOf() const {
        int n = 0;
        for (const EffectPtr& effect : m_Level->GetEffects()) n += dynamic_cast<const T*>(effect.get()) ? 1 : 0;
        return n;
    }

    bool m_Loaded = false;
};

TEST_F(LevelEffectsTest, ExtraPointsGoToThePlayerOnce) {
    const struct {
        const char* attributes;
        int score;
    } cases[] = {{R"(extra_points="0")", 1000}, {R"(extra_points="500")", 1500}, {R"(extra_points="x")", 1000}};
    for (const auto& c : cases) {
        m_Player.SetScore(1000);
        const auto effect = Make<CExtraPointsEffect>("extra_effect", c.attributes);
        ASSERT_TRUE(effect) << c.attributes;
        EXPECT_TRUE(m_Level->AddEffect(effect));
        EXPECT_TRUE(effect->IsFinished());
        EXPECT_EQ(m_Player.GetScore(), c.score) << c.attributes;
    }
    m_Log.Clear();
    EXPECT_FALSE(Make("extra_points_effect", ""));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"Cannot find effect of type \"extra_points_effect\""));
}

TEST_F(LevelEffectsTest, TheBricksExplosionSparesWeakImmortalAndRestrainedBricks) {
    const struct {
        int maxHp;
        std::uint32_t flags;
        int state;
        bool broken;
    } cases[] = {{1, 0, CBrick::PhysicalStatic, false},
                 {2, 0, CBrick::PhysicalStatic, false},
                 {3, 0, CBrick::PhysicalStatic, true},
                 {4, 0, CBrick::PhysicalDynamic, true},
                 {5, CBrick::FlagImmortal, CBrick::PhysicalStatic, false},
                 {5, 0, CBrick::PhysicalRestrainMovement, false}};
    std::vector<boost::intrusive_ptr<CBrick>> bricks;
    for (const auto& c : cases) bricks.push_back(Brick(c.maxHp, c.flags, c.state));
    const auto effect = Make("level_bricks_explosion_effect", R"(max_hp_limit="3")");
    ASSERT_TRUE(effect);
    EXPECT_FALSE(bricks.front()->AddEffect(Make("level_bricks_explosion_effect", "")));  // only the level
    ASSERT_TRUE(m_Level->AddEffect(effect));
    Frames(1);
    EXPECT_TRUE(effect->IsFinished());
    for (std::size_t i = 0; i < bricks.size(); ++i)
        EXPECT_EQ(bricks[i]->IsDead(), cases[i].broken) << cases[i].maxHp << " " << cases[i].state;
}

TEST_F(LevelEffectsTest, TheNukeSlowsExplodesAndSpeedsUpTheBalls) {
    const auto a = Ball(100, 100), b = Ball(200, 100), hidden = Ball(300, 100, false);
    const auto nuke = Make<CNukeEffect>("nuke_effect", R"(name="nuke_effect" pre_time="100" nuke_time="50"
        after_time="100" explosion_effect="boom" shake_time="500" sin_period="100" sin_radius="5")");
    ASSERT_TRUE(m_Loaded);
    ASSERT_TRUE(m_Level->AddEffect(nuke));
    const auto factors = [&] {
        return std::vector<float>{a->GetSpeedFactor(), b->GetSpeedFactor(), hidden->GetSpeedFactor()};
    };
    Frames(1, 50);
    EXPECT_EQ(factors(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    Frames(1, 50);
    EXPECT_EQ(factors(), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(nuke->GetPhase(), CNukeEffect::PhaseExploding);
    EXPECT_EQ(CountOf<CExplosionEffect>(), 2);  // the hidden ball does not explode
    EXPECT_EQ(Count(CShakeLevelEffect::Name), 1);
    const auto early = Make("nuke_effect", R"(name="nuke_effect" pre_time="100")");
    EXPECT_FALSE(m_Level->AddEffect(early));  // refused while exploding

    Frames(1, 50);
    EXPECT_EQ(nuke->GetPhase(), CNukeEffect::PhaseSpeeding);
    Frames(1, 50);
    EXPECT_EQ(factors(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_NE(m_Level->GetTransform(), brio::misc::MatrixIdentity());  // shaking
    Frames(1, 50);
    EXPECT_TRUE(nuke->IsFinished());
    EXPECT_EQ(factors(), (std::vector<float>{1, 1, 1}));
    Frames(1, 100);
    EXPECT_NE(m_Level->GetTransform(), brio::misc::MatrixIdentity());  // the shake outlives the nuke
    Frames(2, 200);
    EXPECT_EQ(m_Level->GetTransform(), brio::misc::MatrixIdentity());
    Frames(1);
    EXPECT_EQ(Count(CShakeLevelEffect::Name), 0);
}

TEST_F(LevelEffectsTest, ASpeedingNukeIsReplacedAndNoAfterTimeRestoresAtOnce) {
    const auto ball = Ball(100, 100);
    const std::string attributes = R"(name="nuke_effect" pre_time="10" nuke_time="10")";
    const auto first = Make("nuke_effect", attributes);
    ASSERT_TRUE(m_Level->AddEffect(first));
    Frames(1, 10);
    Frames(1, 10);
    EXPECT_FLOAT_EQ(ball->GetSpeedFactor(), 0);
    const auto second = Make("nuke_effect", attributes);
    ASSERT_TRUE(m_Level->AddEffect(second));  // the first is speeding up now
    EXPECT_TRUE(first->IsFinished());
    Frames(1, 5);
    EXPECT_FLOAT_EQ(ball->GetSpeedFactor(), 0.5f);

    const auto quick = Make<CNukeEffect>("nuke_effect", R"(pre_time="10")");
    m_Level->DetachAllEffects();
    ASSERT_TRUE(m_Level->AddEffect(quick));
    Frames(1, 10);
    Frames(1, 0);  // exploding ends at once
    Frames(1, 0);
    EXPECT_FLOAT_EQ(ball->GetSpeedFactor(), 1);
    EXPECT_TRUE(quick->IsFinished());

    Make("nuke_effect", R"(after_time="10")");
    EXPECT_FALSE(m_Loaded);  // no pre_time
}

/// A ball of the level at (x, y) flying at 100 along (0, dy).
boost::intrusive_ptr<CBall> Flying(CLevel& level, float x, float y, float dy) {
    boost::intrusive_ptr<CBall> ball(new CBall);
    ball->GetBody().SetPos(x, y);
    ball->SetSpeed(100);
    ball->SetDirection(0, dy);
    level.AddBall(ball);
    return ball;
}

TEST_F(LevelEffectsTest, FallingBallsBounceOffTheTopmostBarrierOneBarrierEach) {
    const std::string attributes = R"(name="barrier_effect" num_showed_barriers="3")";
    const auto barrier = Make<CBarrierEffect>("barrier_effect", attributes);
    ASSERT_TRUE(m_Level->AddEffect(barrier));
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(m_Level->AddEffect(Make("barrier_effect", attributes)));
    EXPECT_EQ(barrier->GetRemaining(), 3);
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().size(), 1u);
    EXPECT_FLOAT_EQ(barrier->GetBarrierY(0), 500);  // the first height above the bottom

    // Three shown: the bounce line is the third barrier's (360), then the second's (430).
    const auto a = Flying(*m_Level, 100, 505, 1), b = Flying(*m_Level, 200, 505, 1);
    const auto rising = Flying(*m_Level, 300, 505, -1), above = Flying(*m_Level, 400, 355, 1);
    barrier->Update();
    EXPECT_LT(a->GetVel().y, 0);
    EXPECT_LT(b->GetVel().y, 0);
    EXPECT_LT(rising->GetVel().y, 0);
    EXPECT_GT(above->GetVel().y, 0);
    EXPECT_EQ(barrier->GetRemaining(), 1);
    EXPECT_EQ(barrier->GetActiveCount(), 1);

    // One left: the line is the lowest barrier's.
    above->GetBody().SetPos(400, 505);
    barrier->Update();
    EXPECT_LT(above->GetVel().y, 0);
    EXPECT_EQ(barrier->GetRemaining(), 0);
    Frames(1);
    EXPECT_TRUE(barrier->IsFinished());
    Frames(1);
    EXPECT_TRUE(m_Level->GetIconsPanel().GetShownIcons().empty());
}

// A first height beyond the field's puts the barrier where no ball meets it: reported.
TEST_F(LevelEffectsTest, ABarrierOutsideTheFieldIsReported) {
    for (const char* height : {"-10", "900"}) {
        m_Log.Clear();
        const auto barrier = Make<CBarrierEffect>("barrier_effect", std::string(R"(first_barrier_height=")") + height + "\"");
        ASSERT_TRUE(m_Level->AddEffect(barrier));
        EXPECT_TRUE(m_Log.HasRecord(L"lua", L"outside the field")) << height;
        m_Level->DetachAllEffects();
    }
    m_Log.Clear();
    ASSERT_TRUE(m_Level->AddEffect(Make<CBarrierEffect>("barrier_effect", R"(first_barrier_height="6")")));
    EXPECT_FALSE(m_Log.HasRecord(L"lua", L"outside the field"));
}

TEST_F(LevelEffectsTest, TheBounceLineStaysAtTheTopShownBarrier) {
    const auto barrier = Make<CBarrierEffect>("barrier_effect", R"(num_showed_barriers="3")");
    ASSERT_TRUE(m_Level->AddEffect(barrier));
    barrier->SetRemaining(5);
    const struct {
        float y;
        bool bounces;
        int remaining;
    } steps[] = {{365, true, 4}, {365, true, 3}, {365, true, 2}, {365, false, 2}, {435, true, 1}};
    for (const auto& step : steps) {
        const auto ball = Flying(*m_Level, 100, step.y, 1);
        barrier->Update();
        EXPECT_EQ(ball->GetVel().y < 0, step.bounces) << step.remaining;
        EXPECT_EQ(barrier->GetRemaining(), step.remaining);
    }
}

TEST_F(LevelEffectsTest, ASecondBalloonsEffectLengthensTheFirst) {
    const std::string attributes = R"(name="balloons_effect" time="1000")";
    const auto first = Make<CBalloonsEffect>("balloons_effect", attributes);
    ASSERT_TRUE(m_Level->AddEffect(first));
    EXPECT_FLOAT_EQ(first->GetTime(), 2000);  // green bonuses last twice as long here
    EXPECT_FALSE(m_Level->AddEffect(Make("balloons_effect", attributes)));
    EXPECT_FLOAT_EQ(first->GetTime(), 4000);
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().size(), 1u);
    // Without the difficulty's factor the time is kept, not ended at once.
    m_App.GetSettings().RemoveChild(m_App.GetSettings().GetChild(L"Constants"));
    const auto unscaled = Make<CBalloonsEffect>("balloons_effect", R"(time="1000")");
    EXPECT_FLOAT_EQ(unscaled->GetTime(), 1000);
    ASSERT_TRUE(m_Level->AddEffect(unscaled));
    Frames(1);
    EXPECT_FALSE(unscaled->IsFinished());
}

TEST_F(LevelEffectsTest, BalloonsTurnTheBallsInPlayUpwards) {
    const auto balloons = Make<CBalloonsEffect>("balloons_effect", R"(time="100000" up_rotation_speed="1")");
    const auto right = Flying(*m_Level, 100, 300, 0), left = Flying(*m_Level, 200, 300, 0);
    right->SetDirection(1, 0);
    left->SetDirection(-1, 0);
    const auto hidden = Flying(*m_Level, 300, 300, 1);
    m_Level->HideBall(hidden);
    ASSERT_TRUE(m_Level->AddEffect(balloons));
    Advance(500);
    balloons->Update();
    EXPECT_NEAR(right->GetVel().x, 100 * std::cos(0.5f), 1e-3);
    EXPECT_NEAR(right->GetVel().y, -100 * std::sin(0.5f), 1e-3);
    EXPECT_NEAR(left->GetVel().x, -100 * std::cos(0.5f), 1e-3);
    EXPECT_NEAR(left->GetVel().y, -100 * std::sin(0.5f), 1e-3);
    EXPECT_FLOAT_EQ(hidden->GetVel().y, 100);
    Advance(4000);  // more than half a turn in one frame
    balloons->Update();
    EXPECT_NEAR(right->GetVel().x, 0, 1e-3);
    EXPECT_NEAR(right->GetVel().y, -100, 1e-3);
}

TEST_F(LevelEffectsTest, AntiGravitationEndsGravitationAndLosingTheBallEndsBoth) {
    m_Level->SetBoard(new CBoard(m_Level.get()));
    const auto ball = Flying(*m_Level, 100, 300, 1);
    const auto gravitation = Make<CGravitationBallEffect>(
        "gravitation_ball_effect", R"(name="gravitation_ball_effect" time="10000" bonus_type="red")");
    ASSERT_TRUE(m_Level->AddEffect(gravitation));
    EXPECT_FLOAT_EQ(gravitation->GetTime(), 5000);
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().size(), 1u);
    const auto anti = Make<CGravitationBallEffect>("gravitation_ball_effect",
                                                   R"(name="anti_gravitation_ball_effect" time="10000")");
    ASSERT_TRUE(m_Level->AddEffect(anti));
    EXPECT_TRUE(gravitation->IsFinished());
    EXPECT_FLOAT_EQ(anti->GetTime(), 10000);  // no kind: no factor
    Frames(1, 10);
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().size(), 1u);
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().front().get(), anti->GetIcon().Get());

    const auto balloons = Make<CBalloonsEffect>("balloons_effect", R"(time="10000")");
    ASSERT_TRUE(m_Level->AddEffect(balloons));
    m_Level->HideBall(ball);
    m_Level->GetInvisibleBalls().clear();
    Frames(1, 2000);
    EXPECT_TRUE(anti->IsFinished());
    EXPECT_TRUE(balloons->IsFinished());
}

TEST_F(LevelEffectsTest, AGravitationBallPullsLooseBricks) {
    physics::CPhysicsManager::Instance().CreateWalls();
    const auto ball = Flying(*m_Level, 300, 300, 1);
    ball->SetSpeed(0);
    boost::intrusive_ptr<CBrick> brick = Brick(1, 0, CBrick::PhysicalDynamic);
    brick->SetPos(380, 300);
    const auto hidden = Flying(*m_Level, 500, 300, 1);
    m_Level->HideBall(hidden);
    boost::intrusive_ptr<CBrick> far = Brick(1, 0, CBrick::PhysicalDynamic);
    far->SetPos(580, 300);  // near the hidden ball only
    const auto gravitation = Make<CGravitationBallEffect>(
        "gravitation_ball_effect", R"(time="10000" max_effect_radius="150" min_effect_radius="0"
        max_radius_force="1000" min_radius_force="1000" apply_force_period="20")");
    ASSERT_TRUE(m_Level->AddEffect(gravitation));
    for (int i = 0; i < 50; ++i) {
        Advance(20);
        gravitation->Update();
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
    }
    EXPECT_LT(brick->GetPos().x, 370);
    EXPECT_NEAR(far->GetPos().x, 580, 0.5);
}

TEST_F(LevelEffectsTest, ShownBarriersAreDrawnAcrossTheFieldFromTheFirstHeight) {
    GlContent content;
    ASSERT_TRUE(content.Open());
    m_Level->SetRect({0, 0, GlContent::Size, GlContent::Size});
    const auto barrier = Make<CBarrierEffect>("barrier_effect", R"(num_showed_barriers="3" barrier_image="white"
        first_barrier_height="20" between_barriers_space="30")");
    ASSERT_TRUE(m_Level->AddEffect(barrier));
    barrier->SetRemaining(5);
    content.Frame([&](brio::graphics::CRenderer& renderer) { barrier->PreDraw(renderer); });
    // The 4 x 4 picture stretched over the width at 108, 78 and 48; no fourth one at 18.
    for (const int y : {109, 79, 49}) {
        EXPECT_EQ(content.At(1, y), 0xFFFFFFu) << y;
        EXPECT_EQ(content.At(126, y), 0xFFFFFFu) << y;
    }
    for (const int y : {19, 60, 100}) EXPECT_EQ(content.At(64, y), 0u) << y;
}

TEST_F(LevelEffectsTest, ALaserShockFiresARingFromEveryBallUpToTheLimit) {
    for (const float x : {100.0f, 200.0f, 300.0f}) Ball(x, 300);
    const auto shock = Make("laser_shock_effect", R"(bullets_count="8" bullets_speed="50" bullet_size="4 20")");
    ASSERT_TRUE(m_Level->AddEffect(shock));
    EXPECT_TRUE(shock->IsFinished());
    ASSERT_EQ(m_Level->GetBullets().size(), 24u);
    const auto first = boost::dynamic_pointer_cast<CBullet>(m_Level->GetBullets().front());
    const auto second = boost::dynamic_pointer_cast<CBullet>(*std::next(m_Level->GetBullets().begin()));
    ASSERT_TRUE(first && second);
    const float a1 = std::atan2(-first->GetVel().y, first->GetVel().x);
    const float a2 = std::atan2(-second->GetVel().y, second->GetVel().x);
    EXPECT_NEAR(std::remainder(a2 - a1, 6.2831853f), 6.28f / 8, 1e-3);
    EXPECT_NEAR(std::hypot(first->GetVel().x, first->GetVel().y), 50, 1e-3);

    // Near the limit only the bullets up to it are made.
    std::vector<boost::intrusive_ptr<CLaserBullet>> others;
    while (CLaserBullet::GetLiveCount() < CLaserShockEffect::MaxLaserBullets - 5)
        others.push_back(new CLaserBullet({4, 20}));
    ASSERT_TRUE(m_Level->AddEffect(Make("laser_shock_effect", R"(bullets_count="8")")));
    EXPECT_EQ(m_Level->GetBullets().size(), 29u);
    // Only the level takes it.
    EXPECT_FALSE(Brick(1)->AddEffect(Make("laser_shock_effect", "")));
}

}  // namespace
}  // namespace tarn::test
