// The flame thrower's speed, burning and sound, and the lightning bonus's bolts and bands, on a board
// in play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/timer.h"
#include "engine/graphics/particle_system.h"
#include "game/effects/weapons/flame_thrower_effect.h"
#include "game/effects/weapons/lighting_effect.h"
#include "tests/game/effects/weapon_fixture.h"

namespace tarn::test {
namespace {

using brio::misc::Vector;

class FlameLightningTest : public WeaponFixture {
protected:
    FlameLightningTest() {
        brio::graphics::SetParticleRandomState(7);
        LoadSettings(R"(<?xml version="1.0"?><Particles>
            <particle id="fire" emission="1000" life_time_min="200" life_time_max="200" flags="2048"
                max_life_particles="1000" size="1 1 1 0 0" start_color="#255 255 255 255"
                mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/></Particles>)");
        const std::string flame = R"( type="flame_thrower_effect" name="flame_thrower_effect"
                reload_delay="0" creation_time="0" flame_effect="fire_flame" damage_particle_id="fire"
                min_start_speed="60" max_start_speed="300" start_speed_incres_per_second="150"
                use_charge_by_one_shoot_value="0.05" fire_sound="roar" flame_system_offset="0 -100")";
        std::string unnamed = flame;
        unnamed.erase(unnamed.find(R"( damage_particle_id="fire")"), 26);
        Effects(R"(<effect id="flame" ammo="100")" + flame + R"(/><effect id="short_flame" ammo="1")" + flame + R"(/>
            <effect id="unnamed_flame" ammo="100")" + unnamed + R"(/>
            <effect id="fire_flame"><particle id="fire"/></effect>
            <effect id="bolts" type="lighting_effect" direction_flags="3" time="200" distruct_delay="100"/>
            <effect id="across" type="lighting_effect" direction_flags="2" time="200" distruct_delay="0"/>
            <effect id="none" type="lighting_effect" direction_flags="0" time="200"/>)");
    }
};

/// The shipped flame thrower: our particles and effects on the board in play.
class ShippedFlameTest : public WeaponFixture {
protected:
    ShippedFlameTest() {
        brio::graphics::SetParticleRandomState(7);
        for (const char* file : {"/properties/particle.xml", "/properties/effects.xml"}) {
            std::ifstream in(std::string(TARN_CONTENT_DIR) + file);
            LoadSettings(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
    }
};

// ---- flame thrower ----

TEST_F(FlameLightningTest, TheFlamesSpeedRisesWhileHeldAndFallsTwiceAsFast) {
    auto flame = Make<CFlameThrowerEffect>(L"flame");
    ASSERT_TRUE(m_Board->AddBoardEffect(flame));
    EXPECT_FLOAT_EQ(flame->GetStartSpeed(), 60);
    Hold();
    for (int i = 0; i < 40; ++i) Frame();  // 800 ms: half the way
    EXPECT_NEAR(flame->GetStartSpeed(), 180, 3.1f);
    for (int i = 0; i < 45; ++i) Frame();
    EXPECT_FLOAT_EQ(flame->GetStartSpeed(), 300);
    Release();
    for (int i = 0; i < 20; ++i) Frame();  // 400 ms back: half the way down
    EXPECT_NEAR(flame->GetStartSpeed(), 180, 6.1f);
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_FLOAT_EQ(flame->GetStartSpeed(), 60);
}

TEST_F(FlameLightningTest, TheFlameBurnsMortalBricksNearItsParticles) {
    auto flame = Make<CFlameThrowerEffect>(L"flame");
    ASSERT_TRUE(m_Board->AddBoardEffect(flame));
    auto near = BrickAt(512, 600);
    auto ignoring = BrickAt(512, 600, CBrick::FlagIgnoreBalls);
    auto immortal = BrickAt(512, 600, CBrick::FlagImmortal);
    auto far = BrickAt(900, 600);
    Hold();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(flame->IsFireSoundPlaying());
    EXPECT_TRUE(near->IsDead());
    EXPECT_FALSE(ignoring->IsDead());
    EXPECT_FALSE(immortal->IsDead());
    EXPECT_FALSE(far->IsDead());
    flame->OnLevelFinished();
    EXPECT_FALSE(flame->IsFireSoundPlaying());
}

// Without the id of the burning emitter the flame's only emitter burns, and the entry is reported.
TEST_F(FlameLightningTest, WithoutADamageParticleIdTheFlamesOnlyEmitterBurns) {
    auto flame = Make<CFlameThrowerEffect>(L"unnamed_flame");
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"no damage_particle_id"));
    ASSERT_TRUE(m_Board->AddBoardEffect(flame));
    auto near = BrickAt(512, 600);
    Hold();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(near->IsDead());
}

TEST_F(FlameLightningTest, OutOfAmmunitionTheFlameBurnsOutBeforeTheWeaponGoes) {
    auto flame = Make<CFlameThrowerEffect>(L"short_flame");
    ASSERT_TRUE(m_Board->AddBoardEffect(flame));
    Hold();
    int frames = 0;
    while (flame->GetAmmo() > 0 && frames++ < 200) Frame();
    ASSERT_EQ(flame->GetAmmo(), 0);
    Frame();
    EXPECT_GT(flame->GetFlame().GetParticleCount(), 0u) << "still burning";
    EXPECT_FALSE(flame->IsFinished());
    auto late = BrickAt(512, 600);
    Frame();
    Frame();
    Frame();
    EXPECT_TRUE(late->IsDead()) << "it burns until its last particle";
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(m_Board->FindEffect(L"flame_thrower_effect"), nullptr);
    EXPECT_FALSE(flame->IsFireSoundPlaying()) << "a burn check without particles stops the sound";
}

TEST_F(FlameLightningTest, PickedUpAgainWhileBurningOutTheFlameShowsItsIconAgain) {
    auto flame = Make<CFlameThrowerEffect>(L"short_flame");
    ASSERT_TRUE(m_Board->AddBoardEffect(flame));
    Hold();
    for (int frames = 0; flame->GetAmmo() > 0 && frames < 200; ++frames) Frame();
    Frame();
    ASSERT_FALSE(flame->IsFinished());
    ASSERT_TRUE(flame->GetIcon()->IsLeaving());
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CFlameThrowerEffect>(L"short_flame")));
    EXPECT_EQ(flame->GetAmmo(), 1);
    ASSERT_FALSE(flame->GetIcon()->IsLeaving());
    const auto shown = m_Level->GetIconsPanel().GetShownIcons();
    EXPECT_NE(std::find(shown.begin(), shown.end(), flame->GetIcon()), shown.end());
}

// Held, the shipped flame is a steady jet from the board straight up that reaches bricks far above
// it, not a cloud of puffs around the board.
TEST_F(ShippedFlameTest, TheFlameJetsUpFromTheBoard) {
    auto flame = Make<CFlameThrowerEffect>(L"flame_thrower_effect");
    ASSERT_NE(flame, nullptr);
    ASSERT_TRUE(m_Board->AddBoardEffect(flame));
    Hold();
    Frames(120);
    const brio::graphics::CParticleSystem* jet = flame->GetFlame().FindEmitter(L"flame_thrower_p");
    ASSERT_NE(jet, nullptr);
    ASSERT_GT(jet->GetParticleCount(), 20u);
    const float top = m_Board->GetPos().y - m_Board->GetSize().y / 2;
    int below = 0, aside = 0;
    float highest = top;
    for (std::uint32_t i = 0; i < jet->GetParticleCount(); ++i) {
        const Vector<float> p = jet->GetParticles()[i].pos;
        below += p.y > m_Board->GetPos().y + 3;  // the flame starts at the board's centre
        aside += std::fabs(p.x - m_Board->GetPos().x) > 80;
        highest = std::min(highest, p.y);
    }
    EXPECT_EQ(below, 0);
    EXPECT_EQ(aside, 0);
    EXPECT_GT(top - highest, 350);
}

// ---- lightning ----

TEST_F(FlameLightningTest, BoltsRunFromEveryBallAsTheFlagsSay) {
    Ball(512, 400, 0, -300);
    Ball(100, 300, 0, -300);
    auto both = Make<CLightingEffect>(L"bolts");
    ASSERT_TRUE(m_Level->AddEffect(both));
    const auto& segments = both->GetSegments();
    ASSERT_EQ(segments.size(), 4u);
    EXPECT_EQ(segments[0].end, Vector<float>(0, 400)) << "the middle sends it left";
    EXPECT_EQ(segments[1].end, Vector<float>(512, 0));
    EXPECT_EQ(segments[2].end, Vector<float>(1024, 300));
    int drawings = 0;
    for (const EffectPtr& effect : m_Level->GetEffects()) drawings += dynamic_cast<CLightingDrawEffect*>(effect.get()) ? 1 : 0;
    EXPECT_EQ(drawings, 4);
    EXPECT_FLOAT_EQ(both->GetHalfWidth(), 25);

    auto none = Make<CLightingEffect>(L"none");
    ASSERT_TRUE(m_Level->AddEffect(none));
    EXPECT_TRUE(none->GetSegments().empty());
}

TEST_F(FlameLightningTest, TheBandKillsMortalBricksInsideOrTouchingItAfterTheDelay) {
    Ball(100, 400, 0, -300);
    auto inside = BrickAt(600, 410);
    auto immortal = BrickAt(700, 390, CBrick::FlagImmortal);
    auto edge = BrickAt(800, 436);  // centre outside, its box (26 high) reaches into the band
    auto outside = BrickAt(900, 480);
    ASSERT_TRUE(m_Level->AddEffect(Make<CLightingEffect>(L"across")));
    Frame();
    EXPECT_TRUE(inside->IsDead());
    EXPECT_FALSE(immortal->IsDead());
    EXPECT_TRUE(edge->IsDead());
    EXPECT_FALSE(outside->IsDead());
}

TEST_F(FlameLightningTest, PausingGameplayFreezesTheBoltsPicturesButNotTheEffect) {
    Ball(100, 400, 0, -300);
    auto bolts = Make<CLightingEffect>(L"bolts");
    ASSERT_TRUE(m_Level->AddEffect(bolts));
    CLightingDrawEffect* drawing = nullptr;
    for (const EffectPtr& effect : m_Level->GetEffects())
        if (auto* d = dynamic_cast<CLightingDrawEffect*>(effect.get())) drawing = d;
    ASSERT_NE(drawing, nullptr);
    m_Time.GetTimer(BonusMainTimerId)->Pause(true);
    for (int i = 0; i < 12; ++i) {
        Advance(20);
        m_Level->CEffectOwner::Update();
    }
    EXPECT_TRUE(bolts->IsFinished()) << "200 ms of its own time";
    EXPECT_FALSE(drawing->IsFinished());
}

}  // namespace
}  // namespace tarn::test
