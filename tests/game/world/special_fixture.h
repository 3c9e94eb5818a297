// A level built in code for the special objects: 1200 × 800, balls kept between 100 and 500 of speed
// without acceleration, their clock `bonus_main_timer` advanced by hand with the physics.
#pragma once

#include <cmath>

#include "game/common/timer_names.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {

class SpecialFixture : public LevelFixture {
protected:
    SpecialFixture() {
        m_Time.AttachTimer(BonusMainTimerId);
        LoadSettings(R"(<?xml version="1.0"?><Constants><ball><sizes medium="20"/><mass medium="1"/></ball>
            <difficulty_levels><ball_acceleration normal="0"/><ball_min_speed normal="100"/>
            <ball_max_speed normal="500"/></difficulty_levels></Constants>)");
        MakeLevel().SetRect(brio::misc::Rect<float>(0.0f, 0.0f, 1200.0f, 800.0f));
    }

    /// A ball of the level at the place with its own velocity.
    CLevel::BallPtr Ball(brio::misc::Vector<float> pos, brio::misc::Vector<float> velocity) {
        CLevel::BallPtr ball(new FakeBall);
        m_Level->AddBall(ball);
        ball->SetPos(pos.x, pos.y);
        ball->SetSpeed(std::sqrt(velocity.ModSqr()));
        ball->SetDirection(velocity.x, velocity.y);
        return ball;
    }
    /// Frames of 16 ms: the clock, the physics step, the level.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            Advance(16.0);
            physics::CPhysicsManager::Instance().Simulate(16.0f);
            physics::CPhysicsManager::Instance().FetchResults();
            m_Level->Update();
        }
    }
};

}  // namespace tarn::test
