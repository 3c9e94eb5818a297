// A ball playing against a row of bricks in a level built in code: the physics reports turn it off
// bricks and walls, the bricks take its hits, and it is lost below the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/physics/physics_manager.h"
#include "game/common/timer_names.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

/// A wide board standing still at the bottom: the physics reports bounce balls straight up off it.
class StillBoard : public CBoard {
public:
    StillBoard(float x, float y, float width) : m_Pos(x, y) {
        GetBody().SetSize(width, 20);
        GetBody().SetPos(x, y);
    }
    brio::misc::Vector<float> GetPos() const override { return m_Pos; }
    // Neither steered nor resized, and always bouncing straight up.
    void DoUpdate() override {}
    brio::misc::Vector<float> GetBounceDirection(const brio::misc::Vector<float>&,
                                                 const brio::misc::Vector<float>&) const override {
        return {0, -1};
    }

private:
    brio::misc::Vector<float> m_Pos;
};

class BallPlayTest : public LevelFixture {
protected:
    BallPlayTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        LoadSettings(R"(<?xml version="1.0"?><Constants><ball><sizes medium="20"/><mass medium="1"/>
            <bounce_random angle="0"/></ball><difficulty_levels><ball_acceleration normal="0"/>
            <ball_min_speed normal="400"/><ball_max_speed normal="400"/></difficulty_levels></Constants>)");
    }
};

TEST_F(BallPlayTest, TheBallBreaksBricksBouncesOffTheWallsAndIsLostBelow) {
    CLevel& level = MakeLevel();
    const brio::misc::Rect<float> rect(0, 0, 400, 300);
    level.SetRect(rect);
    physics::CPhysicsManager::Instance().CreateWalls();
    std::vector<boost::intrusive_ptr<CBrick>> bricks;
    for (int i = 0; i < 8; ++i) {
        boost::intrusive_ptr<CBrick> brick(new CBrick);
        brick->GetBody().SetPos(25.0f + 50.0f * i, 40);
        brick->GetBody().SetPlaneJointMode(physics::PlaneNoMovement);
        brick->SetHp(2);
        level.AddBrick(brick);
        bricks.push_back(brick);
    }
    boost::intrusive_ptr<CBall> ball(new CBall(&level));
    brio::core::CSettingsGroup group(L"ball_template");
    group.AddAttribute(L"vel", L"120 -380");
    group.AddAttribute(L"pos", L"190 250");
    ball->Load(group);
    level.AddBall(ball);
    level.SetBoard(new StillBoard(200, 285, 400));

    int hitBricks = 0;
    bool lost = false;
    for (int frame = 0; frame < 1000 && !lost; ++frame) {
        // Once a brick has broken the board goes and the ball falls out.
        if (level.GetBoard() && std::any_of(bricks.begin(), bricks.end(), [](const auto& b) { return b->IsDead(); }))
            level.RemoveBoard();
        Advance(20);
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
        const brio::misc::Vector<float> pos = ball->GetPos();
        EXPECT_GE(pos.x, rect.x) << frame;
        EXPECT_LE(pos.x, rect.x + rect.width) << frame;
        EXPECT_GE(pos.y, rect.y) << frame;
        lost = ball->IsDead();
        level.Update();
        hitBricks = static_cast<int>(std::count_if(bricks.begin(), bricks.end(),
                                                   [](const auto& b) { return b->GetHp() < 2; }));
    }
    EXPECT_GT(hitBricks, 0);
    EXPECT_TRUE(std::any_of(bricks.begin(), bricks.end(), [](const auto& b) { return b->IsDead(); }))
        << "a brick dies after two hits";
    for (const auto& brick : bricks) EXPECT_EQ(brick->IsDead(), brick->GetHp() == 0);
    EXPECT_TRUE(lost);
    EXPECT_EQ(level.EnumBalls(), 0);
}

/// Walls alone reflect a path of 2 degrees for over thirty crossings of the field before it comes
/// down; a wall leaves no path that flat, so the ball comes down to the board within a few.
TEST_F(BallPlayTest, AFlatPathBetweenTheWallsComesDownToTheBoardWithinAFewWallHits) {
    CLevel& level = MakeLevel();
    level.SetRect({0, 0, 1024, 768});
    physics::CPhysicsManager::Instance().CreateWalls();
    boost::intrusive_ptr<CBall> ball(new CBall(&level));
    brio::core::CSettingsGroup group(L"ball_template");
    const float a = 2 * 3.14159265f / 180;
    group.AddAttribute(L"vel", std::to_wstring(400 * std::cos(a)) + L" " + std::to_wstring(-400 * std::sin(a)));
    group.AddAttribute(L"pos", L"512 400");
    ball->Load(group);
    level.AddBall(ball);

    constexpr float BoardHeight = 720;
    int sideHits = 0;
    float vx = ball->GetVelocity().x;
    for (int frame = 0; frame < 5000 && ball->GetPos().y < BoardHeight; ++frame) {
        Advance(20);
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
        level.Update();
        if ((ball->GetVelocity().x > 0) != (vx > 0)) ++sideHits;
        vx = ball->GetVelocity().x;
    }
    EXPECT_GE(ball->GetPos().y, BoardHeight);
    EXPECT_LE(sideHits, 8);
}

}  // namespace
}  // namespace tarn::test
