// The mine setter and its mines: one laying per press and reload, frozen balls, the mines' end with
// or without an explosion, and the shared particle system's level effect outliving the setter.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/effects/explosion_effect.h"
#include "game/effects/mine_setter_effect.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

class MineSetterTest : public BoardKindsFixture {
protected:
    MineSetterTest() {
        Effects(R"(<effect id="mines" type="mine_effect" name="mine_effect" ammo="2" reload_delay="100"
                mine_time="500" explosion_effect="nothing_here"/>
            <effect id="quiet_mines" type="mine_effect" name="mine_effect" ammo="1" mine_time="500"/>
            <effect id="loud_mines" type="mine_effect" name="mine_effect" ammo="1" reload_delay="10" mine_time="300"
                explosion_effect="boom"/>
            <effect id="boom" type="brick_explosion_effect" explosion_radius="40" particle_effect="boom_sparks"/>
            <effect id="boom_sparks"/>)");
    }
    int Mines() const {
        const auto& effects = m_Level->GetEffects();
        return static_cast<int>(std::count_if(effects.begin(), effects.end(), [](const EffectPtr& e) {
            return e->GetName() == CMineSetterEffect::CMineEffect::Name;
        }));
    }
    boost::intrusive_ptr<CMineSetterEffect> Attach(const wchar_t* id = L"mines") {
        auto setter = Make<CMineSetterEffect>(id);
        EXPECT_TRUE(m_Board->AddBoardEffect(setter));
        return setter;
    }
};

TEST_F(MineSetterTest, OnePressLaysAMineAtEveryBallForOneUnit) {
    const auto setter = Attach();
    EXPECT_EQ(100, setter->GetOrder());
    ASSERT_NE(nullptr, setter->GetMineLevelEffect());
    for (const float x : {200.0f, 400.0f, 600.0f}) Ball(x, 300, 0, -300);
    m_Board->OnButtonDown({0, 0});
    Frame();
    EXPECT_EQ(3, Mines());
    EXPECT_EQ(1, setter->GetAmmo());
    EXPECT_EQ(3, setter->GetMineLevelEffect()->GetLiveMines());
    Frame();  // held, but within the reload delay
    EXPECT_EQ(3, Mines());
    Frame(100);
    EXPECT_EQ(6, Mines());  // a new batch once the delay has passed
    EXPECT_EQ(0, setter->GetAmmo());
    Frame();
    EXPECT_TRUE(setter->IsFinished());
}

TEST_F(MineSetterTest, FrozenBallsLayNothingButRestartTheDelay) {
    const auto setter = Attach();
    Ball(300, 300, 0, -300)->RaiseFlag(CBall::FlagFrozen);
    m_Board->OnButtonDown({0, 0});
    Frame();
    EXPECT_EQ(0, Mines());
    EXPECT_EQ(2, setter->GetAmmo());
    EXPECT_FLOAT_EQ(0, setter->GetReloadTimer().GetTime());
}

TEST_F(MineSetterTest, MinesOutliveTheSetterAndTheLevelEffectOutlivesTheLastMine) {
    const auto setter = Attach(L"quiet_mines");
    const boost::intrusive_ptr<CMineLevelEffect> shared(setter->GetMineLevelEffect());
    Ball(300, 300, 0, -300);
    m_Board->OnButtonDown({0, 0});
    Frame(1001);  // past the default reload delay of 1000
    ASSERT_EQ(1, Mines());
    EXPECT_EQ(0, setter->GetAmmo());
    Frame();
    Frame();
    EXPECT_TRUE(m_Board->GetEffects().empty());
    EXPECT_TRUE(shared->IsSetterGone());
    EXPECT_FALSE(shared->IsFinished());
    EXPECT_EQ(1, Mines());
    Frame(500);  // the mine's time: it goes, without an explosion id
    Frame();
    EXPECT_EQ(0, Mines());
    EXPECT_EQ(0, shared->GetLiveMines());
    Frame();
    EXPECT_TRUE(shared->IsFinished());
    Frame();
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

TEST_F(MineSetterTest, AMineWithAnUnknownExplosionJustGoesAndASecondSetterAddsAmmo) {
    m_Log.Clear();
    const auto setter = Attach();
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"nothing_here"));
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CMineSetterEffect>(L"mines")));
    EXPECT_EQ(4, setter->GetAmmo());
    Ball(300, 300, 0, -300);
    m_Board->OnButtonDown({0, 0});
    Frame();
    m_Board->OnButtonUp({0, 0});
    ASSERT_EQ(1, Mines());
    Frame(500);
    Frame();
    EXPECT_EQ(0, Mines());
    ASSERT_EQ(1u, m_Level->GetEffects().size());  // no explosion beside the mine level effect
    EXPECT_EQ(CMineLevelEffect::Name, m_Level->GetEffects().front()->GetName());
}

TEST_F(MineSetterTest, AMineGoesOffAtItsTimeAsTheNamedExplosion) {
    Attach(L"loud_mines");
    Ball(300, 300, 0, -300);
    m_Board->OnButtonDown({0, 0});
    Frame();
    ASSERT_EQ(1, Mines());
    Frame(280);
    EXPECT_TRUE(m_Level->GetParticleSystems().empty());
    Frame(20);
    const CExplosionEffect* explosion = nullptr;
    for (const EffectPtr& effect : m_Level->GetEffects())
        if (auto* found = dynamic_cast<const CExplosionEffect*>(effect.get())) explosion = found;
    ASSERT_NE(nullptr, explosion);
    EXPECT_FLOAT_EQ(300, explosion->GetPos().x);
    EXPECT_FLOAT_EQ(300, explosion->GetPos().y);
    EXPECT_FLOAT_EQ(40, explosion->GetExplosionRadius());
    ASSERT_EQ(1u, m_Level->GetParticleSystems().size());
    EXPECT_EQ(235, m_Level->GetParticleSystems().front()->GetRenderLayer());
}

TEST_F(MineSetterTest, DroppingEveryLevelEffectAtOnceIsSafe) {
    const auto setter = Attach();
    Ball(300, 300, 0, -300);
    m_Board->OnButtonDown({0, 0});
    Frame();
    ASSERT_EQ(1, Mines());
    m_Level->DetachAllEffects();  // the level effect before its mine, in list order
    EXPECT_TRUE(m_Level->GetEffects().empty());
}

}  // namespace
}  // namespace tarn::test
