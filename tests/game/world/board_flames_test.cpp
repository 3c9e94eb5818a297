// The board's flames follow its sideways movement and settle back when it stops.
#include <gtest/gtest.h>

#include <cmath>

#include "game/world/board_particle_systems.h"
#include "game/common/timer_names.h"
#include "tests/game/world/game_fixture.h"

namespace tarn::test {
namespace {

class BoardFlamesTest : public GameFixture {
protected:
    BoardFlamesTest() : GameFixture(BonusMainTimerId) { m_Time.AttachTimer(VisualEffectsTimerId); }
    void LoadFlames(const char* system) {
        LoadSettings(std::string(R"(<?xml version="1.0"?><Constants><board><board_flame_systems><system )") + system +
                     R"(/></board_flame_systems></board></Constants>)");
    }
};

TEST_F(BoardFlamesTest, MovementStrengthensTheFlameAwayFromItAndDecays) {
    LoadFlames(R"(sleep_koef="0.5" move_corelation_koef="0.1" flame_koef_acc="0.5" flame_koef_slow="0.2"
        min_flame_value="0.2" max_flame_value="3" stop_mul_koef="1" flame_offset="4 2")");
    CBoardParticleSystems systems;
    ASSERT_EQ(1u, systems.GetFlames().size());
    CBoardParticleSystems::Flame& flame = systems.GetFlames().front();
    systems.AdvanceSystems(0, 500, 700, 100, 40, 0);
    EXPECT_FLOAT_EQ(0, flame.movement);  // the first update sees no movement
    EXPECT_FLOAT_EQ(1, flame.leftScale);
    EXPECT_FLOAT_EQ(1, flame.rightScale);

    systems.AdvanceSystems(0, 480, 700, 100, 40, 0);  // 20 to the left
    EXPECT_FLOAT_EQ(2, flame.movement);
    EXPECT_FLOAT_EQ(2, flame.rightScale);  // T = 2: 2 - (1 / 2) * (2 - 2)
    EXPECT_FLOAT_EQ(0.6f, flame.leftScale);
    EXPECT_FLOAT_EQ(430 + 4, flame.left.GetPosition().x);
    EXPECT_FLOAT_EQ(530 - 4, flame.right.GetPosition().x);
    EXPECT_FLOAT_EQ(680 + 2, flame.left.GetPosition().y);

    systems.AdvanceSystems(1000, 480, 700, 100, 40, 5);  // standing: halves per second
    EXPECT_FLOAT_EQ(1, flame.movement);
    EXPECT_FLOAT_EQ(680 + 2 - 5, flame.right.GetPosition().y);  // sunk with the board
    systems.AdvanceSystems(10000, 480, 700, 100, 40, 0);  // no more than 3 s
    EXPECT_FLOAT_EQ(0.125f, flame.movement);

    systems.AdvanceSystems(0, 580, 700, 100, 40, 0);  // 100 to the right
    EXPECT_LT(flame.movement, 0);
    EXPECT_GT(flame.leftScale, flame.rightScale);
}

TEST_F(BoardFlamesTest, AMaximumOfOneGivesTheStrongFlameItsThrust) {
    LoadFlames(R"(stop_mul_koef="0.5")");
    CBoardParticleSystems systems;
    CBoardParticleSystems::Flame& flame = systems.GetFlames().front();
    systems.AdvanceSystems(0, 500, 700, 100, 40, 0);
    systems.AdvanceSystems(0, 400, 700, 100, 40, 0);
    EXPECT_FLOAT_EQ(1, flame.rightScale);  // T = min(1, ...) with no division by 0
    EXPECT_FALSE(std::isnan(flame.leftScale));
}

TEST_F(BoardFlamesTest, WithoutFlameSettingsOnlyTheCentralSystemIsLeft) {
    CBoardParticleSystems systems;
    EXPECT_TRUE(systems.GetFlames().empty());
    systems.AdvanceSystems(20, 500, 700, 100, 40, 0);
    EXPECT_FLOAT_EQ(500, systems.GetCentral().GetPosition().x);
    EXPECT_FLOAT_EQ(700, systems.GetCentral().GetPosition().y);
}

}  // namespace
}  // namespace tarn::test
