// The ball effects in play: size and speed changes, drops, the crazy and angry balls, rail,
// explosive, air and plasma balls, the level-wide modifier and the detonate chain, on a level with
// balls and bricks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/settings_group.h"
#include "game/effects/ball_change_effects.h"
#include "game/effects/ball_drop_effects.h"
#include "game/effects/ball_modify_effect.h"
#include "game/effects/ball_state_kinds.h"
#include "game/effects/ball_steer_effects.h"
#include "game/effects/detonate_effects.h"
#include "game/effects/explosion_effect.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/physics/physics_manager.h"
#include "game/player/difficulty.h"
#include "game/world/plasma_bullet.h"
#include "support/log_service.h"
#include "tests/game/world/play_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

constexpr float Pi = 3.14159265f;

class BallKindsTest : public PlayFixture {
protected:
    BallKindsTest() {
        LoadSettings(R"(<?xml version="1.0"?><Constants>
            <ball><sizes tiny="10" small="15" medium="20" big="30" giant="40"/>
                <mass tiny="1" small="2" medium="3" big="4" giant="5"/></ball>
            <difficulty_levels>
                <ball_min_speed normal="200" hard="250"/><ball_max_speed normal="600" hard="600"/>
                <red_bonuses_koef normal="0.5" hard="1"/><green_bonuses_koef normal="2" hard="1"/>
            </difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="fire_ball_effect_impl" type="rail_ball_effect" name="fire_ball_effect" time="3000"/>
            <effect id="odd_impl" type="brick_explosion_effect"/>
            <effect id="grow_impl" type="ball_change_size_effect" name="grow" time="1000"/>
            <effect id="boom" type="brick_explosion_effect" explosion_radius="1" affect_radius="1"/>
            <effect id="fire_ball_effect" type="rail_ball_effect" name="fire_ball_effect" time="1000"/>
            <effect id="detonate_ball_effect" type="detonate_ball_effect" name="detonate_ball_effect"
                time="600" time_after_end_ball_effect="400"/>
            </Effects>)");
        MakePlayLevel();
        m_Ball = AddBall(400, 500);
    }
    ~BallKindsTest() override { CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyNormal); }

    boost::intrusive_ptr<CBall> AddBall(float x, float y, float vx = 0, float vy = -300) {
        boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
        ball->SetPos(x, y);
        ball->SetSizeIndex(2, true);
        ball->GetBody().SetVelocity(vx, vy);
        ball->SetDirection(vx, vy);
        ball->SetSpeed(std::sqrt(vx * vx + vy * vy));
        m_Level->AddBall(ball);
        return ball;
    }
    /// An effect of the kind loaded from the attributes.
    template <class Kind>
    boost::intrusive_ptr<Kind> Make(const std::string& attributes, const std::wstring& name = L"") {
        boost::intrusive_ptr<Kind> effect(new Kind(name));
        effect->Load(Parse("<effect " + attributes + "/>")->GetFirstChild());
        return effect;
    }
    void BallFrames(int count, double ms) {
        for (int i = 0; i < count; ++i) {
            Advance(ms);
            m_Ball->Update();
        }
    }
    static float Heading(const CBall& ball) { return std::atan2(ball.GetVel().y, ball.GetVel().x); }

    boost::intrusive_ptr<CBall> m_Ball;
};

// ---- size and speed ----

TEST_F(BallKindsTest, SizeStepsAreRefusedAtTheEndsAndTwoGrowsReachGiant) {
    m_Ball->SetSizeIndex(4, true);
    EXPECT_FALSE(m_Ball->AddEffect(Make<CBallChangeSizeEffect>("time=\"100\"")));
    m_Ball->SetSizeIndex(0, true);
    EXPECT_FALSE(m_Ball->AddEffect(Make<CBallChangeSizeEffect>("time=\"100\" grow=\"false\"")));

    m_Ball->SetSizeIndex(2, true);
    ASSERT_TRUE(m_Ball->AddEffect(Make<CBallChangeSizeEffect>("time=\"1000\"")));
    BallFrames(25, 20);
    ASSERT_TRUE(m_Ball->AddEffect(Make<CBallChangeSizeEffect>("time=\"1000\"")));
    EXPECT_EQ(m_Ball->GetSizeIndex(), 4);
    BallFrames(60, 20);
    EXPECT_FLOAT_EQ(m_Ball->GetDiameter(), 40);
    EXPECT_FLOAT_EQ(m_Ball->GetMass(), 5);
    EXPECT_TRUE(m_Ball->GetEffects().empty());
}

TEST_F(BallKindsTest, AChangeOfNoDurationJumpsToItsTarget) {
    auto size = Make<CBallChangeSizeEffect>("");
    ASSERT_TRUE(m_Ball->AddEffect(size));
    BallFrames(1, 0);
    EXPECT_FLOAT_EQ(m_Ball->GetDiameter(), 30);
    ASSERT_TRUE(m_Ball->AddBallEffect(Make<CBallChangeSpeedEffect>("delta_speed=\"100\"")));
    BallFrames(1, 0);
    EXPECT_NEAR(m_Ball->GetSpeed(), 400, 0.01f);
}

TEST_F(BallKindsTest, SpeedChangesStayWithinTheDifficultysBounds) {
    const struct {
        int difficulty;
        float reached;
    } cases[] = {{CDifficulty::DifficultyNormal, 200}, {CDifficulty::DifficultyHard, 250}};
    for (const auto& c : cases) {
        CDifficulty::Instance().SetDifficultyLevel(c.difficulty);
        auto ball = AddBall(300, 500);
        ASSERT_TRUE(ball->AddBallEffect(Make<CBallChangeSpeedEffect>("time=\"1000\" delta_speed=\"-100\"")));
        for (int i = 0; i < 60; ++i) {
            Advance(20);
            ball->Update();
        }
        EXPECT_NEAR(ball->GetSpeed(), c.reached, 0.01f);
    }
}

TEST_F(BallKindsTest, ASecondSpeedEffectRetargetsTheFirst) {
    auto first = Make<CBallChangeSpeedEffect>("time=\"1000\" delta_speed=\"100\" name=\"faster\"");
    ASSERT_TRUE(m_Ball->AddBallEffect(first));
    BallFrames(25, 20);
    const float now = m_Ball->GetSpeed();
    EXPECT_NEAR(now, 350, 1);
    EXPECT_FALSE(m_Ball->AddBallEffect(Make<CBallChangeSpeedEffect>("time=\"1000\" delta_speed=\"100\" name=\"faster\"")));
    EXPECT_NEAR(first->GetTargetSpeed(), 500, 0.01f);
    EXPECT_NEAR(first->GetTime(), 1000, 0.01f);
    BallFrames(60, 20);
    EXPECT_NEAR(m_Ball->GetSpeed(), 500, 0.01f);

    auto top = Make<CBallChangeSpeedEffect>("time=\"100\" delta_speed=\"500\" name=\"top\"");
    ASSERT_TRUE(m_Ball->AddBallEffect(top));
    EXPECT_FALSE(m_Ball->AddBallEffect(Make<CBallChangeSpeedEffect>("time=\"100\" delta_speed=\"50\" name=\"top\"")));
    EXPECT_NEAR(top->GetTargetSpeed(), 600, 0.01f) << "already at the maximum";
    BallFrames(10, 20);
    EXPECT_TRUE(m_Level->IsMaxSpeedRewardGiven());
}

// ---- drops ----

TEST_F(BallKindsTest, BonusDropsComeAtTheirIntervalAndASecondEffectAddsItsDrops) {
    LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="wide"/></Bonuses>)");
    auto drops = Make<CBonusDropBallEffect>("num_bonus_in_ball=\"3\" time_interval=\"1000\" bonus_id=\"wide\"",
                                            L"drop_bonus");
    ASSERT_TRUE(m_Ball->AddBallEffect(drops));
    BallFrames(1, 0);
    EXPECT_EQ(m_Level->EnumBonuses(), 1);
    EXPECT_FALSE(m_Ball->AddBallEffect(
        Make<CBonusDropBallEffect>("num_bonus_in_ball=\"2\" time_interval=\"1000\"", L"drop_bonus")));
    BallFrames(49, 20);
    EXPECT_EQ(m_Level->EnumBonuses(), 1);
    BallFrames(1, 20);
    EXPECT_EQ(m_Level->EnumBonuses(), 2);
    BallFrames(150, 20);
    EXPECT_EQ(m_Level->EnumBonuses(), 5);
    EXPECT_TRUE(drops->IsFinished());
}

TEST_F(BallKindsTest, BonusBricksAreLaidBehindTheBall) {
    const struct {
        Vector<float> direction;
        int shape;
        Vector<float> size;
        Vector<float> at;
    } cases[] = {
        {{0, -1}, physics::ShapeSphere, {30, 30}, {100, 137.5f}},
        {{1, 0}, physics::ShapeBox, {40, 20}, {46, 100}},
        {{1, 0}, physics::ShapeTriangle, {40, 20}, {25, 100}},
    };
    for (const auto& c : cases) {
        const Vector<float> at = CBonusBrickBallEffect::PlaceBehind({100, 100}, c.direction, 10, c.shape, c.size);
        EXPECT_NEAR(at.x, c.at.x, 1e-3f);
        EXPECT_NEAR(at.y, c.at.y, 1e-3f);
    }
    // Without the bonus brick template no brick is laid.
    ASSERT_TRUE(m_Ball->AddBallEffect(Make<CBonusBrickBallEffect>("num_bonus_in_ball=\"1\"")));
    BallFrames(1, 0);
    EXPECT_EQ(m_Level->EnumBricks(), 0);
}

TEST_F(BallKindsTest, ACampaignWhoseBonusBrickIsMissingLaysTheDefaultOne) {
    CBrickTemplateSets& sets = CBrickTemplateSets::Instance();
    const BrickTemplatePtr fallback = Template(), own = Template();
    auto& log = brio::test::LogService::Instance();
    struct Case {
        const char* what;
        const wchar_t* named;  // null: no campaign
        bool withDefault;
        BrickTemplatePtr found;
        const wchar_t* logged;  // null: nothing
    };
    const Case cases[] = {
        {"its own", L"own", true, own, nullptr},
        {"a missing one", L"gone", true, fallback,
         L"no brick template \"gone\"; the default \"bonus_brick\" is laid"},
        {"no campaign", nullptr, true, fallback, nullptr},
        {"no default either", L"gone", false, nullptr, L"no brick template \"gone\"; none is laid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sets.Clear();
        GameSetting set;
        set.id = L"standard";
        set.templates[L"own"] = own;
        if (c.withDefault) set.templates[le::CCampaign::DefaultBonusBrickTemplate] = fallback;
        sets.GetSettings().push_back(set);
        le::CCampaign campaign;
        if (c.named) campaign.SetBonusBrickTemplate(c.named);
        log.Clear();
        EXPECT_EQ(CBonusBrickBallEffect::FindBrickTemplate(c.named ? &campaign : nullptr), c.found);
        if (c.logged)
            EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Warning, c.logged));
        else
            EXPECT_TRUE(log.FindRecords(L"lua", L"Bonus brick").empty());
    }
    sets.Clear();
}

// ---- crazy and angry ----

TEST_F(BallKindsTest, ACrazyBallSwingsWithinFortyFiveDegreesOfItsHeading) {
    m_Ball->SetSpeed(200);
    const float start = Heading(*m_Ball);
    auto crazy = Make<CCrazyBallEffect>("time=\"10000\"", L"crazy");
    ASSERT_TRUE(m_Ball->AddBallEffect(crazy));
    EXPECT_NEAR(Heading(*m_Ball) - start, -Pi / 4, 1e-3f);
    float low = 0;
    float high = 0;
    for (int i = 0; i < 700; ++i) {
        BallFrames(1, 1);
        const float off = std::remainder(Heading(*m_Ball) - start, 2 * Pi);
        low = std::min(low, off);
        high = std::max(high, off);
        if (i == 314) {
            EXPECT_NEAR(off, Pi / 4, 0.02f) << "one swing takes 314.15 ms at speed 200";
        }
    }
    EXPECT_NEAR(low, -Pi / 4, 0.02f);
    EXPECT_NEAR(high, Pi / 4, 0.02f);
    const float heading = Heading(*m_Ball);
    EXPECT_FALSE(m_Ball->AddBallEffect(Make<CCrazyBallEffect>("time=\"1000\"", L"crazy")));
    EXPECT_FLOAT_EQ(Heading(*m_Ball), heading);
}

TEST_F(BallKindsTest, AnAngryBallTurnsOnlyInTheBandAndEveryFrameWithoutWaits) {
    const std::string keys =
        "time=\"10000\" min_change_direction_time=\"0\" max_change_direction_time=\"0\" "
        "change_direction_spread=\"1\" effect_active_height=\"100\"";
    ASSERT_TRUE(m_Ball->AddBallEffect(Make<CAngryBallEffect>(keys)));
    m_Ball->SetPos(400, 450);  // 150 above the bottom edge
    float heading = Heading(*m_Ball);
    BallFrames(5, 20);
    EXPECT_FLOAT_EQ(Heading(*m_Ball), heading);
    int turns = 0;
    for (int i = 0; i < 5; ++i) {
        m_Ball->SetPos(400, 550);
        heading = Heading(*m_Ball);
        BallFrames(1, 20);
        turns += Heading(*m_Ball) != heading ? 1 : 0;
    }
    EXPECT_GE(turns, 4);
}

TEST_F(BallKindsTest, DifficultyCoefficientsScaleTheDurations) {
    EXPECT_FLOAT_EQ(Make<CCrazyBallEffect>("time=\"10000\"")->GetTime(), 5000);
    EXPECT_FLOAT_EQ(Make<CAngryBallEffect>("time=\"10000\"")->GetTime(), 5000);
    EXPECT_FLOAT_EQ(Make<CRailBallEffect>("time=\"8000\"")->GetTime(), 16000);
    EXPECT_FLOAT_EQ(Make<CExplosiveBallEffect>("time=\"8000\"")->GetTime(), 16000);
    EXPECT_FLOAT_EQ(Make<CPlasmaBallEffect>("time=\"8000\"")->GetTime(), 16000);
    EXPECT_FLOAT_EQ(Make<CAirBallEffect>("time=\"8000\"")->GetTime(), 8000);
    // A difficulty without the factors keeps the durations.
    CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyExpert);
    EXPECT_FLOAT_EQ(Make<CCrazyBallEffect>("time=\"10000\"")->GetTime(), 10000);
    EXPECT_FLOAT_EQ(Make<CRailBallEffect>("time=\"8000\"")->GetTime(), 8000);
}

TEST_F(BallKindsTest, BadNumbersReadAsZeroWithALineAndAShortSizeFillsWhatItCan) {
    auto plasma = Make<CPlasmaBallEffect>("id=\"bad\" bullets_speed=\"fast\" bullet_size=\"7\"");
    EXPECT_EQ(plasma->GetBulletSpeed(), 0);
    EXPECT_EQ(plasma->GetBulletSize(), Vector<float>(7, 0));
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"attribute bullets_speed \"fast\" is no number").size(), 1u);
}

// ---- rail, explosive, air ----

TEST_F(BallKindsTest, RailAndExplosiveBallsKillMortalBricksAtOnce) {
    auto rail = Make<CRailBallEffect>("time=\"1000\"", L"rail_ball_effect");
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagSensor));
    auto strong = Add(400, 300, 0, 5, "", CBrick::PhysicalStatic);
    auto rock = Add(300, 300, CBrick::FlagImmortal, 5, "", CBrick::PhysicalStatic);
    rail->OnHit(*strong, {});
    rail->OnHit(*rock, {});
    EXPECT_TRUE(strong->IsDead());
    EXPECT_FALSE(rock->IsDead());

    auto explosive =
        Make<CExplosiveBallEffect>("time=\"1000\" explosion_effect=\"no_such_explosion\"", L"fire_ball_effect");
    ASSERT_TRUE(m_Ball->AddBallEffect(explosive));
    EXPECT_TRUE(rail->IsFinished()) << "a rival state ends the rail ball";
    auto brick = Add(500, 300, 0, 5);
    explosive->OnHit(*brick, {});
    EXPECT_TRUE(brick->IsDead());
    EXPECT_EQ(brick->GetDestructionEffect(), nullptr);
    auto armed = Make<CExplosiveBallEffect>("explosion_effect=\"boom\"");
    auto other = Add(600, 300, 0, 5);
    armed->OnHit(*other, {});
    EXPECT_NE(other->GetDestructionEffect(), nullptr);
    auto immortal = Add(700, 300, CBrick::FlagImmortal, 5);
    armed->OnHit(*immortal, {});
    EXPECT_FALSE(immortal->IsDead());
}

TEST_F(BallKindsTest, AnAirBallOfPeriodZeroPushesEveryFrameTimesThePeriods) {
    auto air = Make<CAirBallEffect>("time=\"1000\" apply_force_period=\"0\" max_effect_radius=\"100\"");
    ASSERT_TRUE(m_Ball->AddBallEffect(air));
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagPassBricks));
    EXPECT_FLOAT_EQ(air->GetForce().applyForcePeriod, 0.1f);
    BallFrames(1, 20);
    EXPECT_NEAR(air->GetForce().periodsDue, 200, 1);
}

// ---- plasma ----

TEST_F(BallKindsTest, APlasmaBallFiresFromTheHitBrickTowardsTheNearestOne) {
    auto plasma = Make<CPlasmaBallEffect>("time=\"1000\" bullets_speed=\"300\" sound=\"zap\"");
    ASSERT_TRUE(m_Ball->AddBallEffect(plasma));
    auto a = Add(400, 300, 0, 3, "", CBrick::PhysicalStatic);
    auto b = Add(450, 300, 0, 3, "", CBrick::PhysicalStatic);
    Add(400, 380, 0, 3, "", CBrick::PhysicalStatic);
    plasma->OnHit(*a, {});
    BallFrames(1, 0);
    ASSERT_EQ(m_Level->GetBullets().size(), 1u);
    const auto& bullet = m_Level->GetBullets().front();
    EXPECT_EQ(bullet->GetPos(), a->GetPos());
    EXPECT_NEAR(static_cast<const CBullet&>(*bullet).GetVel().x, 300, 0.01f);

    // A cloned ball's plasma effect fires with the construction values.
    auto clone = m_Ball->Clone();
    m_Level->AddBall(clone);
    auto copy = boost::dynamic_pointer_cast<CPlasmaBallEffect>(clone->GetBallEffects().front());
    ASSERT_NE(copy, nullptr);
    copy->OnHit(*a, {});
    clone->Update();
    ASSERT_EQ(m_Level->GetBullets().size(), 2u);
    EXPECT_NEAR(static_cast<const CBullet&>(*m_Level->GetBullets().back()).GetVel().x, 100, 0.01f);

    m_Level->Clear();
    m_Level->SetRect({0, 0, 800, 600});
    auto last = Add(400, 300);
    copy->OnHit(*last, {});
    clone->Update();
    EXPECT_TRUE(m_Level->GetBullets().empty()) << "the last brick fires nothing";
}

// ---- level-wide modifier ----

TEST_F(BallKindsTest, ALevelModifierArmsEveryBallAndLivesAsLongAsTheyKeepTheEffect) {
    AddBall(300, 500);
    AddBall(500, 500);
    const std::string fire = "ball_effect_name=\"fire_ball_effect\" name=\"level_fire_ball_effect\"";
    auto modifier = Make<CBallsModifyLevelEffect>(fire);
    ASSERT_TRUE(m_Level->AddEffect(modifier));
    for (const auto& ball : m_Level->GetBalls()) {
        auto* effect = dynamic_cast<CRailBallEffect*>(ball->FindEffect(L"fire_ball_effect"));
        ASSERT_NE(effect, nullptr);
        EXPECT_FLOAT_EQ(effect->GetTime(), 6000);  // 3000 times green 2
    }
    m_Level->Update();
    EXPECT_FLOAT_EQ(modifier->GetIcon()->GetValue(), 6);

    auto second = Make<CBallsModifyLevelEffect>(fire);
    EXPECT_FALSE(m_Level->AddEffect(second));
    EXPECT_FLOAT_EQ(modifier->GetTime(), 12000);
    EXPECT_FLOAT_EQ(m_Ball->FindEffect(L"fire_ball_effect") ? static_cast<CTimerEffect*>(
                        m_Ball->FindEffect(L"fire_ball_effect"))->GetTime() : 0, 12000);

    auto rail = Make<CBallsModifyLevelEffect>("ball_effect_name=\"odd\" name=\"level_rail_ball_effect\"");
    ASSERT_TRUE(m_Level->AddEffect(rail));
    EXPECT_TRUE(modifier->IsFinished());
    EXPECT_EQ(m_Ball->FindEffect(L"odd"), nullptr) << "an _impl entry of another kind arms no ball";
    m_Level->Update();
    EXPECT_TRUE(rail->IsFinished()) << "no ball keeps its effect";
}

TEST_F(BallKindsTest, ALevelModifierOfASizeStepGrowsEveryBallUntilTheStepEnds) {
    auto other = AddBall(500, 500);
    auto grow = Make<CBallsModifyLevelEffect>("ball_effect_name=\"grow\" name=\"level_grow_ball_effect\"");
    ASSERT_TRUE(m_Level->AddEffect(grow));
    for (const auto& ball : m_Level->GetBalls()) {
        EXPECT_NE(dynamic_cast<CBallChangeSizeEffect*>(ball->FindEffect(L"grow")), nullptr);
        EXPECT_EQ(ball->GetSizeIndex(), 3);
    }
    EXPECT_FLOAT_EQ(grow->GetTime(), 1000);
    for (int i = 0; i < 60; ++i) {
        Advance(20);
        m_Level->Update();
    }
    EXPECT_FLOAT_EQ(other->GetDiameter(), 30);
    EXPECT_TRUE(grow->IsFinished());
}

// ---- detonate ----

class DetonateTest : public BallKindsTest {
protected:
    DetonateTest() { CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyHard); }
    boost::intrusive_ptr<CLevelDetonateEffect> Detonate() {
        return Make<CLevelDetonateEffect>(
            "time=\"10000\" time_after_end_ball_effect=\"3000\" explosion_effect=\"boom\" name=\"detonate\"");
    }
    void Frames(int count, double ms) {
        for (int i = 0; i < count; ++i) {
            Advance(ms);
            m_Level->Update();
        }
    }
};

TEST_F(DetonateTest, BombsGoOffTogetherAfterTheBallPhaseAndTheDelay) {
    auto first = Add(400, 200, 0, 3, "", CBrick::PhysicalStatic);
    auto second = Add(500, 200, 0, 3, "", CBrick::PhysicalStatic);
    auto rock = Add(600, 200, CBrick::FlagImmortal, 3, "", CBrick::PhysicalStatic);
    auto detonate = Detonate();
    ASSERT_TRUE(m_Level->AddEffect(detonate));
    auto* armed = dynamic_cast<CBallEffect*>(m_Ball->FindEffect(CLevelDetonateEffect::BallEffectName));
    ASSERT_NE(armed, nullptr);
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagNoDamage));
    for (const auto& brick : {first, second, first, rock}) armed->OnHit(*brick, {});
    EXPECT_EQ(first->GetEffects().size(), 1u) << "one bomb per brick";
    EXPECT_TRUE(rock->GetEffects().empty());

    Frames(499, 20);  // 9980 ms
    EXPECT_NE(m_Ball->FindEffect(CLevelDetonateEffect::BallEffectName), nullptr);
    Frames(3, 20);
    EXPECT_EQ(m_Ball->FindEffect(CLevelDetonateEffect::BallEffectName), nullptr);
    EXPECT_FALSE(m_Ball->IsFlag(CBall::FlagNoDamage));
    Frames(145, 20);
    EXPECT_FALSE(first->IsDead());
    Frames(6, 20);
    EXPECT_TRUE(first->IsDead() && second->IsDead());
    EXPECT_NE(first->GetDestructionEffect(), nullptr);
}

TEST_F(DetonateTest, LosingTheOnlyBallBringsTheExplosionThreeSecondsLater) {
    auto brick = Add(400, 200, 0, 3, "", CBrick::PhysicalStatic);
    auto detonate = Detonate();
    ASSERT_TRUE(m_Level->AddEffect(detonate));
    dynamic_cast<CBallEffect*>(m_Ball->FindEffect(CLevelDetonateEffect::BallEffectName))->OnHit(*brick, {});
    Frames(200, 20);
    m_Ball->SetDead(true);
    m_Ball = nullptr;
    Frames(1, 0);
    EXPECT_NEAR(detonate->GetMainTime(), 3000, 0.01f);
    Frames(149, 20);
    EXPECT_FALSE(brick->IsDead());
    Frames(2, 20);
    EXPECT_TRUE(brick->IsDead());
}

TEST_F(DetonateTest, ASecondBonusDuringTheBallPhaseProlongsIt) {
    auto detonate = Detonate();
    ASSERT_TRUE(m_Level->AddEffect(detonate));
    Frames(300, 20);
    EXPECT_FALSE(m_Level->AddEffect(Detonate()));
    EXPECT_NEAR(detonate->GetBallTime(), 14000, 0.01f);
    EXPECT_NEAR(detonate->GetMainTime(), 17000, 0.01f);
}

TEST_F(DetonateTest, TheBlinkCycleShortensTowardsTheExplosion) {
    auto detonate = Make<CLevelDetonateEffect>(
        "time=\"10000\" time_after_end_ball_effect=\"0\" detonate_time_light_speed=\"300\" "
        "delta_time_light_speed=\"200\" delta_time=\"5000\" name=\"blink\"");
    ASSERT_TRUE(m_Level->AddEffect(detonate));
    const struct {
        double after;
        float cycle;
    } cases[] = {{0, 500}, {5000, 400}, {5000, 300}};
    for (const auto& c : cases) {
        Advance(c.after);
        detonate->Update();
        EXPECT_NEAR(detonate->GetBlinkCycle(), c.cycle, 0.5f);
    }
    EXPECT_FLOAT_EQ(detonate->ClampBlinkFactor(0), 1) << "the factor's sign at 0 is +1";
}

// ---- in play ----

class BallEffectsPlayTest : public BallKindsTest {
protected:
    BallEffectsPlayTest() {
        physics::CPhysicsManager::Instance().CreateWalls();
    }
    /// The physics step, then the level.
    void Step(int count) {
        for (int i = 0; i < count; ++i) {
            Advance(20);
            physics::CPhysicsManager::Instance().Simulate(20);
            physics::CPhysicsManager::Instance().FetchResults();
            m_Level->Update();
        }
    }
    void Column(int hp) {
        for (float y : {350.0f, 300.0f, 250.0f}) Add(400, y, 0, hp, "", CBrick::PhysicalStatic)->SetSize(40, 20);
    }
};

TEST_F(BallEffectsPlayTest, AFireBallMadeByIdPassesAndKillsTheBricksInItsWay) {
    Column(5);
    EffectPtr made = CEffectsFactory::Instance().CreateAndLoadEffect(L"fire_ball_effect");
    auto fire = boost::dynamic_pointer_cast<CBallEffect>(made);
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(m_Ball->AddBallEffect(fire));
    Step(40);
    EXPECT_EQ(m_Level->EnumBricks(), 0);
    EXPECT_LT(m_Ball->GetVel().y, 0) << "the ball flew on through them";
}

TEST_F(BallEffectsPlayTest, DetonateBombsPlantedInPlayGoOffTogether) {
    Column(1);
    ASSERT_TRUE(m_Level->AddEffect(CEffectsFactory::Instance().CreateAndLoadEffect(L"detonate_ball_effect")));
    int mined = 0;
    for (int i = 0; i < 25 && m_Level->EnumBricks() == 3; ++i) {
        Step(1);
        mined = 0;
        for (const auto& brick : m_Level->GetBricks()) mined += brick->FindEffect(CLevelDetonateEffect::BombName) ? 1 : 0;
    }
    ASSERT_GE(mined, 1);
    EXPECT_EQ(m_Level->EnumBricks(), 3) << "armed hits do no damage";
    int before = 3;
    int frames = 0;
    while (m_Level->EnumBricks() == before && frames++ < 100) Step(1);
    EXPECT_EQ(m_Level->EnumBricks(), 3 - mined) << "every bomb went off in the same frame";
}

}  // namespace
}  // namespace tarn::test
