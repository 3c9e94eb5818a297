// A ball without a level as the owner of the effects under test, its timers under the test's
// `bonus_main_timer`.
#pragma once

#include "engine/graphics/image.h"
#include "game/physics/physics_manager.h"
#include "game/world/ball.h"
#include "game/common/timer_names.h"
#include "tests/game/world/game_fixture.h"

namespace tarn::test {

class BallOwnerFixture : public GameFixture {
protected:
    BallOwnerFixture() : GameFixture(BonusMainTimerId) {
        physics::CPhysicsManager::Instance().Release();
        brio::graphics::CImage::SetTimeManager(&m_Time);
        m_Ball.reset(new CBall);
    }
    ~BallOwnerFixture() override {
        m_Ball.reset();
        physics::CPhysicsManager::Instance().Release();
        brio::graphics::CImage::SetTimeManager(nullptr);
    }
    /// The clock advances by ms and the ball and its effects update once.
    void Frame(double ms) {
        Advance(ms);
        m_Ball->Update();
    }

    boost::intrusive_ptr<CBall> m_Ball;
};

}  // namespace tarn::test
