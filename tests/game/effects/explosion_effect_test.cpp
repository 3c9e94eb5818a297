// Explosions and the destruction effects bricks keep: the blast's reach, push and delay, the layer
// of its particles, a chain of exploding bricks set off by one hit, and bad entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/settings_group.h"
#include "game/effects/brick_destruction_effects.h"
#include "game/effects/effects_factory.h"
#include "game/effects/explosion_effect.h"
#include "tests/game/world/play_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

class ExplosionTest : public PlayFixture {
protected:
    ExplosionTest() {
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="sparks" type="particle_effect"/>
            <effect id="chain" type="brick_explosion_effect" explosion_radius="60" affect_radius="60"/>
            <effect id="dust" type="brick_particle_effect" sound="crumble"/>
            </Effects>)");
        MakePlayLevel();
    }

    /// An explosion loaded from the attributes, at the centre, attached to the level.
    boost::intrusive_ptr<CExplosionEffect> Explode(const std::string& attributes, const Vector<float>& centre) {
        boost::intrusive_ptr<CExplosionEffect> effect(new CExplosionEffect());
        EXPECT_TRUE(effect->Load(Parse("<effect " + attributes + "/>")->GetFirstChild()));
        effect->SetPos(centre);
        EXPECT_TRUE(m_Level->AddEffect(effect));
        return effect;
    }
    static const std::string Blast;
};

const std::string ExplosionTest::Blast =
    "explosion_radius=\"50\" affect_radius=\"150\" min_affect_impulse=\"10\" max_affect_impulse=\"100\"";

TEST_F(ExplosionTest, TheBlastKillsInsideTheExplosionRadiusAndPushesLessWithDistance) {
    const struct {
        Vector<float> at;
        std::uint32_t flags;
        bool dies;
        Vector<float> velocity;
    } cases[] = {
        {{430, 300}, 0, true, {100, 0}},                     // inside: the maximum
        {{370, 300}, CBrick::FlagImmortal, false, {-100, 0}},  // immortal: pushed only
        {{400, 400}, 0, false, {0, 55}},                     // halfway through the band
        {{550, 300}, 0, false, {10, 0}},                     // at the affect radius: the minimum
        {{400, 300}, 0, true, {0, 0}},                       // on the centre: no direction, still killed
        {{400, 454}, 0, false, {0, 0}},                      // body within reach, centre beyond it
        {{700, 300}, 0, false, {0, 0}},                      // out of reach
    };
    std::vector<boost::intrusive_ptr<CBrick>> bricks;
    for (const auto& c : cases) bricks.push_back(Add(c.at.x, c.at.y, c.flags));
    Explode(Blast, {400, 300});
    m_Level->Update();

    for (std::size_t i = 0; i < bricks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bricks[i]->IsDead(), cases[i].dies);
        const Vector<float> v = bricks[i]->GetBody().GetVelocity();
        EXPECT_NEAR(v.x, cases[i].velocity.x, 0.05f);
        EXPECT_NEAR(v.y, cases[i].velocity.y, 0.05f);
    }
}

TEST_F(ExplosionTest, TheBlastWaitsForItsTimeAndTimeZeroBlastsOnTheFirstUpdate) {
    auto now = Add(420, 300);
    auto later = Add(620, 300);
    Explode(Blast, {400, 300});
    Explode(Blast + " time=\"100\"", {600, 300});
    m_Level->Update();
    EXPECT_TRUE(now->IsDead());
    EXPECT_FALSE(later->IsDead());
    Advance(60);
    m_Level->Update();
    EXPECT_FALSE(later->IsDead());
    Advance(40);
    m_Level->Update();
    EXPECT_TRUE(later->IsDead());
    m_Level->Update();
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

TEST_F(ExplosionTest, ParticlesGoToTheLevelOnTheirLayer) {
    const struct {
        std::string attributes;
        float layer;
        int expected;
    } cases[] = {
        {"", -1, 160},
        {"explosion_radius=\"5\"", -1, 170},
        {"affect_radius=\"5\"", -1, 170},
        {"affect_radius=\"5\"", 235.7f, 235},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        boost::intrusive_ptr<CExplosionEffect> effect(new CExplosionEffect());
        effect->Load(Parse("<effect particle_effect=\"sparks\" " + c.attributes + "/>")->GetFirstChild());
        effect->SetPos({123, 45});
        effect->SetParticleLayer(c.layer);
        const std::size_t before = m_Level->GetParticleSystems().size();
        ASSERT_TRUE(m_Level->AddEffect(effect));
        ASSERT_EQ(m_Level->GetParticleSystems().size(), before + 1);
        const auto& system = m_Level->GetParticleSystems().back();
        EXPECT_EQ(system->GetRenderLayer(), c.expected);
        EXPECT_EQ(system->GetPosition(), Vector<float>(123, 45));
    }
}

TEST_F(ExplosionTest, BadValuesReadAsDefaultsWithOneLineEach) {
    boost::intrusive_ptr<CExplosionEffect> effect(new CExplosionEffect());
    EXPECT_TRUE(effect->Load(
        Parse("<effect id=\"bad\" affect_radius=\"wide\" explosion_radius=\"\" max_affect_impulse=\"7\" "
              "particle_effect=\"no_such_sparks\"/>")
            ->GetFirstChild()));
    EXPECT_EQ(effect->GetAffectRadius(), 0);
    EXPECT_EQ(effect->GetExplosionRadius(), 0);
    EXPECT_EQ(effect->GetMaxImpulse(), 7);
    EXPECT_EQ(effect->GetParticles(), nullptr);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"attribute affect_radius \"wide\" is no number").size(), 1u);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Cannot find particle effect \"no_such_sparks\"").size(), 1u);
    EXPECT_TRUE(m_Level->AddEffect(effect));
    EXPECT_TRUE(m_Level->GetParticleSystems().empty());
    m_Level->Update();
}

TEST_F(ExplosionTest, ExplodingBricksSetEachOtherOffOnSuccessiveUpdates) {
    // Static bricks die without waiting for a feedback.
    auto a = Add(300, 300, 0, 1, "destruction_effect=\"chain\"", CBrick::PhysicalStatic);
    auto b = Add(350, 300, 0, 1, "destruction_effect=\"chain\"", CBrick::PhysicalStatic);
    auto c = Add(400, 300, 0, 1, "destruction_effect=\"chain\"", CBrick::PhysicalStatic);
    auto far = Add(520, 300);
    ASSERT_NE(a->GetDestructionEffect(), nullptr);
    a->Hit(a->GetPos());
    ASSERT_TRUE(a->IsDead());

    for (int left : {2, 1, 0}) {
        m_Level->Update();
        EXPECT_EQ(m_Level->EnumBricks() - 1, left);
    }
    EXPECT_TRUE(b->IsDead() && c->IsDead());
    EXPECT_FALSE(far->IsDead());
    m_Level->Update();
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

TEST_F(ExplosionTest, ABrickOutsideALevelSetsOffNothing) {
    le::Brick record = Record(Template("destruction_effect=\"chain\""), 1);
    boost::intrusive_ptr<CBrick> loose(new CBrick(nullptr));
    ASSERT_TRUE(loose->InitFromTemplate(record));
    loose->Destroy();
    EXPECT_TRUE(loose->GetDestructionEffect()->IsFinished());
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

TEST_F(ExplosionTest, ABrickParticleEffectLeavesItsParticlesAtTheBrick) {
    auto brick = Add(250, 200, 0, 1, "destruction_effect=\"dust\"", CBrick::PhysicalStatic);
    auto effect = boost::dynamic_pointer_cast<CBrickParticleEffect>(brick->GetDestructionEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetSound(), L"crumble");
    brick->SetHp(0);
    m_Level->Update();
    ASSERT_EQ(m_Level->GetParticleSystems().size(), 1u);
    EXPECT_EQ(m_Level->GetParticleSystems().front()->GetRenderLayer(), 160);
    EXPECT_EQ(m_Level->GetParticleSystems().front()->GetPosition(), Vector<float>(250, 200));
    m_Level->Update();
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

}  // namespace
}  // namespace tarn::test
