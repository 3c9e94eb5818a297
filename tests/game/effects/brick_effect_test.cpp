// Brick effects: what a data effect's renderer changes goes back to the brick, only bricks take them,
// phasing fades the brick and lets balls through, a gem brick releases its gem.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/effects/brick_data_effect.h"
#include "game/effects/brick_occurrence_effect.h"
#include "game/effects/brick_particle_system.h"
#include "game/effects/brick_phasing_effect.h"
#include "game/effects/gem_brick_effect.h"
#include "game/physics/collision_rules.h"
#include "game/world/gem.h"
#include "game/world/world_random.h"
#include "tests/game/fx/particle_fixture.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

using Change = std::function<void(BrickDrawState&)>;

class ChangingRenderer : public CBaseEffectRenderer {
public:
    explicit ChangingRenderer(Change change) : m_Change(std::move(change)) {}
    bool Update(BrickDrawState& state) override {
        m_Change(state);
        return false;
    }

private:
    Change m_Change;
};

class ChangingData : public CBaseEffectData {
public:
    explicit ChangingData(Change change) : m_Change(std::move(change)) {}
    EffectRendererPtr CreateRenderer() override { return new ChangingRenderer(m_Change); }

private:
    Change m_Change;
};

class BrickEffectTest : public test::BrickFixture {
protected:
    BrickEffectTest() {
        m_Time.AttachTimer(L"bonus_main_timer");
        MakeLevel();
    }
    ~BrickEffectTest() override { SetRandomSource(nullptr); }
};

TEST_F(BrickEffectTest, WhatTheRendererChangesGoesBackToTheBrick) {
    const brio::misc::Matrix<float> turned = brio::misc::MatrixRotation(0.5f);
    struct Case {
        const char* name;
        Change change;
        float angle;
        int red;
        float x;
        float width;
    };
    const Case cases[] = {
        {"nothing", [](BrickDrawState&) {}, 0, 200, 100, 50},
        {"scale and light only", [](BrickDrawState& s) { s.scale = {3, 3}; s.lightCoefficient = 0.2f; }, 0, 200, 100, 50},
        {"rotation", [&](BrickDrawState& s) { s.rotation = turned; }, 0.5f, 200, 100, 50},
        {"colour", [](BrickDrawState& s) { s.color.r = 7; }, 0, 7, 100, 50},
        {"position", [](BrickDrawState& s) { s.position.x = 140; }, 0, 200, 140, 50},
        {"size", [](BrickDrawState& s) { s.size.x = 80; }, 0, 200, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        le::Brick record = Record(Template());
        record.Color = brio::graphics::Color(200, 200, 200, 255);
        record.LightK = 0.7f;
        auto brick = Make(record);
        ASSERT_TRUE(brick->AddEffect(new CBrickDataEffect(new ChangingData(c.change), L"")));
        brick->UpdateFrame();
        EXPECT_NEAR(brick->GetAngle(), c.angle, 1e-5);
        EXPECT_EQ(brick->GetColor().r, c.red);
        EXPECT_NEAR(brick->GetPos().x, c.x, 1e-3);
        EXPECT_NEAR(brick->GetBody().GetWidth(), c.width, 1e-3);
        EXPECT_FLOAT_EQ(brick->GetLightCoefficient(), 0.7f);
    }
}

TEST_F(BrickEffectTest, OnlyBricksTakeDataEffects) {
    CBall ball;
    EXPECT_FALSE(ball.AddEffect(new CBrickDataEffect(new ChangingData([](BrickDrawState&) {}), L"")));
    EXPECT_FALSE(ball.AddEffect(new CBrickPhasingEffect(new CPhasingEffectData, L"")));
}

TEST_F(BrickEffectTest, RecordEffectsBecomeTheirKinds) {
    le::Brick record = Record(Template());
    record.Effects = {new CPhasingEffectData(L"p", L"phasing_effect"), new CImageEffectData(L"g", L"gem_brick_effect"),
                      new CBaseEffectData(L"l", L"light_effect")};
    auto brick = Make(record);
    EXPECT_NE(dynamic_cast<CGemBrickEffect*>(brick->FindEffect(L"gem_brick_effect")), nullptr);
}

TEST_F(BrickEffectTest, PhasingToAlphaZeroMakesTheBrickPassableAndRemovingItKeepsThat) {
    auto brick = Make(Record(Template()));
    brick->AddPhasing(0, 100, 0, 0);
    brick->UpdateFrame();
    EXPECT_EQ(brick->GetColor().a, 255);
    EXPECT_FALSE(brick->IsFlag(CBrick::FlagIgnoreBalls));
    Advance(150);
    brick->UpdateFrame();
    EXPECT_EQ(brick->GetColor().a, 0);
    EXPECT_TRUE(brick->IsFlag(CBrick::FlagIgnoreBalls));
    EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBalls), physics::GroupModeIgnore);
    brick->RemovePhasing();
    EXPECT_EQ(brick->FindEffect(L"brick_phasing_effect_from_script"), nullptr);
    Advance(150);
    brick->UpdateFrame();
    EXPECT_EQ(brick->GetColor().a, 0);
    EXPECT_TRUE(brick->IsFlag(CBrick::FlagIgnoreBalls));
}

TEST_F(BrickEffectTest, AGemBrickReleasesItsGemOnDestruction) {
    LoadSettings(R"(<?xml version="1.0"?><Constants><gems><speeds min_start_speed="100" max_start_speed="200"/>
        <direction direction="60" spread="0"/><sizes def_size="20"/></gems></Constants>)");
    const struct {
        int side;
        float angle;
    } cases[] = {{0, 1.04717f}, {32767, 2.09433f}};
    for (const auto& c : cases) {
        le::Brick record = Record(Template());
        record.Size = {100, 39};  // image scale (2, 1.5)
        record.Effects = {new CImageEffectData(L"gem", L"gem_brick_effect")};
        auto brick = Make(record);
        SetRandomSource([side = c.side, i = 0]() mutable { return i++ == 1 ? side : 16384; });
        const std::size_t before = m_Level->GetGems().size();
        brick->SetDead(true);
        brick->Destroy();
        ASSERT_EQ(m_Level->GetGems().size(), before + 1);
        const CGem& gem = *m_Level->GetGems().back();
        EXPECT_FLOAT_EQ(gem.GetSize(), 30.0f);
        const brio::misc::Vector<float> v = gem.GetVel();
        EXPECT_NEAR(std::atan2(v.y, v.x), c.angle, 1e-4);
        EXPECT_NEAR(std::hypot(v.x, v.y), 150.0f, 0.1f);
        EXPECT_NEAR(gem.GetPos().x, 100.0f, 1e-3);
    }
}

}  // namespace
}  // namespace tarn

namespace tarn {
namespace {

TEST_F(BrickEffectTest, ABrickParticleSystemOfAnUnknownIdFinishesAtOnce) {
    auto brick = Make(Record(Template()));
    m_Log.Clear();
    ASSERT_TRUE(brick->AddEffect(new CBrickParticleSystem(L"nothing_known", L"sparks")));
    brick->AddEffect(new CBrickParticleSystem(L"nothing_known", L"more"));
    brick->UpdateFrame();
    EXPECT_EQ(brick->FindEffect(L"sparks"), nullptr);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"nothing_known").size(), 1u);  // once per id
}

TEST_F(BrickEffectTest, AMissingBrickPictureIsReportedOncePerId) {
    const BrickTemplatePtr pictured(new CBrickTemplate(
        test::Parse(R"(<brick_template id="p" max_hp="1"><image hp="1" image_id="picture_nobody_made"/>
            </brick_template>)")->GetFirstChild()));
    m_Log.Clear();
    auto first = Make(Record(pictured, 1));
    auto second = Make(Record(pictured, 1));
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Cannot find image \"picture_nobody_made\"").size(), 1u);
}

TEST_F(BrickEffectTest, ARemovedParticleSystemLeavesItsLiveParticlesToTheLevel) {
    LoadSettings(test::TestParticlesXml);
    LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="hit"><particle id="spark"/></effect></Effects>)");
    auto brick = Make(Record(Template()));
    brick->SetRenderLayer(123);
    boost::intrusive_ptr<CBrickParticleSystem> sparks(new CBrickParticleSystem(L"hit", L"sparks"));
    ASSERT_TRUE(brick->AddEffect(sparks));
    for (int i = 0; i < 5; ++i) {
        Advance(20);
        brick->UpdateFrame();
    }
    ASSERT_GT(sparks->GetSystem().GetParticleCount(), 0u);
    const std::size_t before = m_Level->GetParticleSystems().size();
    brick->RemoveEffect(sparks.get());
    ASSERT_EQ(m_Level->GetParticleSystems().size(), before + 1);
    EXPECT_EQ(m_Level->GetParticleSystems().back()->GetRenderLayer(), 123);
}

TEST_F(BrickEffectTest, AnOccurrenceWaitsThenFadesIn) {
    m_Time.AttachTimer(L"occurrence_timer");
    CBrickOccurrenceEffect occurrence(300, 200);
    const struct {
        double advance;
        float alpha;
        bool finished;
    } steps[] = {{0, 0, false}, {300, 0, false}, {1, 0, false}, {100, 127.5f, false}, {100, 255, false},
                 {1, 256.275f, true}};
    for (const auto& s : steps) {
        Advance(s.advance);
        occurrence.Update();
        EXPECT_NEAR(occurrence.GetAlpha(), s.alpha, 0.01f) << s.advance;
        EXPECT_EQ(occurrence.IsFinished(), s.finished);
    }
}

}  // namespace
}  // namespace tarn
