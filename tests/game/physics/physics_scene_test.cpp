// End to end: balls among bricks inside the walls of a level.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/misc/system_utils.h"
#include "physics_fixture.h"

namespace tarn::physics::test {
namespace {

using SceneTest = PhysicsTest;

TEST_F(SceneTest, WallsStandOnTheLevelRectangleAndFollowIt) {
    struct Case {
        brio::misc::Rect<float> level;
        // Left, right, top, floor: from and to.
        float expected[4][4];
    } const cases[] = {
        {{0, 0, 1024, 768},
         {{0, -768, 0, 768}, {1024, -768, 1024, 768}, {-1024, 0, 1024, 0}, {-1024, 768, 1024, 768}}},
        // Moved and beyond the scene bounds: the walls still close the level.
        {{100, 50, 1024, 768},
         {{100, -768, 100, 818}, {1124, -768, 1124, 818}, {-1024, 50, 1124, 50}, {-1024, 818, 1124, 818}}},
    };
    Manager().CreateWalls();
    for (const Case& c : cases) {
        Manager().SetLevelRect(c.level);
        const auto outlines = Manager().GetOutlines();
        ASSERT_EQ(outlines.size(), 4u);
        for (const auto& wall : c.expected) {
            const Vector<float> from(wall[0], wall[1]), to(wall[2], wall[3]);
            int found = 0;
            for (const auto& outline : outlines)
                found += outline.size() == 2 && (outline[0] - from).ModSqr() < 1e-4f && (outline[1] - to).ModSqr() < 1e-4f;
            EXPECT_EQ(found, 1) << from.x << "," << from.y << " to " << to.x << "," << to.y;
        }
    }
}

TEST_F(SceneTest, BallsStayInsideTheWallsExceptThroughTheFloor) {
    const brio::misc::Rect<float> level(0, 0, 1024, 768);
    Manager().SetLevelRect(level);
    Manager().CreateWalls();
    brio::misc::SRand(7);

    std::vector<std::unique_ptr<FakeOwner>> bricks;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) {
            auto brick = std::make_unique<FakeOwner>(BrickType);
            // Every fourth brick is dynamic: it may be knocked about and fall to the floor.
            MakeBrick(*brick, {50, 26}, {150.0f + col * 75, 100.0f + row * 40}, (row * 10 + col) % 4 == 0);
            bricks.push_back(std::move(brick));
        }
    std::vector<std::unique_ptr<FakeOwner>> balls;
    for (int i = 0; i < 20; ++i) {
        auto ball = std::make_unique<FakeOwner>(BallType);
        const float angle = 0.3f + i * 0.27f;
        MakeBall(*ball, 16, {60.0f + i * 45, 620}, {600 * std::cos(angle), -600 * std::fabs(std::sin(angle)) - 50});
        balls.push_back(std::move(ball));
    }

    int lostThroughFloor = 0;
    for (int step = 0; step < 500; ++step) {
        Step();
        for (auto& ball : balls) {
            if (!ball) continue;
            const Vector<float> p = ball->body.GetPos();
            ASSERT_GE(p.x, level.x) << "step " << step;
            ASSERT_LE(p.x, level.x + level.width) << "step " << step;
            ASSERT_GE(p.y, level.y) << "step " << step;
            if (p.y > level.y + level.height + 8 + 2) {
                ++lostThroughFloor;
                ball.reset();
            }
        }
        for (auto& brick : bricks) {
            const Vector<float> p = brick->body.GetPos();
            ASSERT_TRUE(level.IsContains(p.x, p.y)) << "brick at " << p.x << "," << p.y << " step " << step;
        }
    }
    // Balls keep their speed (they bounce without loss), so some find the floor in ten seconds.
    std::size_t hits = 0;
    for (auto& ball : balls)
        if (ball) hits += ball->hits.size();
    EXPECT_GT(hits + static_cast<std::size_t>(lostThroughFloor), 0u);
}

/// count 10 by 10 boxes 12 apart, 100 to a row, made in that order.
std::vector<std::unique_ptr<FakeOwner>> Grid(int count, const TypeId& type, std::uint32_t flags = 0) {
    std::vector<std::unique_ptr<FakeOwner>> owners;
    for (int i = 0; i < count; ++i) {
        auto owner = std::make_unique<FakeOwner>(type);
        owner->body.CreateShape(ShapeBox, {10, 10});
        owner->body.RaiseFlag(flags);
        owner->body.SetPos(static_cast<float>(i % 100) * 12, 100.0f + static_cast<float>(i / 100) * 12);
        owners.push_back(std::move(owner));
    }
    return owners;
}

TEST_F(SceneTest, BodiesStandingStillAreNotCountedAsMoving) {
    for (const int bricks : {1600, 5000}) {
        SCOPED_TRACE(bricks);
        Manager().Release();
        const auto still = Grid(bricks, BrickType, FlagKinematic);  // static bricks: kinematic at rest
        FakeOwner ball(BallType);
        MakeBall(ball, 16, {600, 900}, {0, 300});
        Step();
        EXPECT_FALSE(ball.body.IsHeld());
        EXPECT_NEAR(ball.body.GetPos().y, 906, 0.5f);
        EXPECT_EQ(Manager().CountMovingBodies(), 1u);
    }
}

TEST_F(SceneTest, PastTheMovingBoundTheNewestAreHeldBallsLastAndLetGoWhenThereIsRoom) {
    auto capsules = Grid(static_cast<int>(MaxMovingBodies) + 10, BonusType);
    FakeOwner ball(BallType);  // the newest body
    MakeBall(ball, 16, {600, 900}, {0, 300});
    Step();
    EXPECT_FALSE(ball.body.IsHeld());
    EXPECT_GT(ball.body.GetPos().y, 900.0f);
    std::size_t held = 0;
    for (std::size_t i = 0; i < capsules.size(); ++i) {
        held += capsules[i]->body.IsHeld();
        EXPECT_EQ(capsules[i]->body.IsHeld(), i >= capsules.size() - 11) << i;
    }
    EXPECT_EQ(held, 11u);
    EXPECT_EQ(Manager().CountMovingBodies(), MaxMovingBodies);
    EXPECT_TRUE(brio::test::LogService::Instance().HasRecord(
        L"physics", brio::core::Error,
        L"The scene moves 1500 bodies at most: the newest past them are held"));

    capsules.erase(capsules.begin(), capsules.begin() + 20);  // caught or lost: room for the held ones
    Step();
    for (const auto& capsule : capsules) EXPECT_FALSE(capsule->body.IsHeld());
    capsules.back()->body.SetVelocity(0, 100);
    Step();
    EXPECT_GT(capsules.back()->body.GetPos().y, capsules[capsules.size() - 2]->body.GetPos().y);
}

TEST_F(SceneTest, KinematicBodiesCountOnlyWhenMovedAndPastTheBoundSkipTheirMove) {
    const auto paths = Grid(static_cast<int>(MaxMovingBodies) + 100, BrickType, FlagKinematic);
    std::vector<float> starts;
    for (const auto& brick : paths) {
        starts.push_back(brick->body.GetPos().y);
        // A path's move over the next step.
        brick->body.SetPos(brick->body.GetPos().x, starts.back() + 5, true);
    }
    Step();
    std::size_t moved = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        moved += paths[i]->body.GetPos().y > starts[i] + 2;
        EXPECT_FALSE(paths[i]->body.IsHeld());  // one that skips its move stays in the scene
    }
    EXPECT_EQ(moved, MaxMovingBodies);
    EXPECT_EQ(Manager().CountMovingBodies(), 0u);  // standing again after the step
}

}  // namespace
}  // namespace tarn::physics::test
