// The rule table between collision groups and the per-body modes that override it.
#include "game/physics/collision_rules.h"

#include "physics_fixture.h"

namespace tarn::physics::test {
namespace {

constexpr CollisionRule I = CollisionRule::Ignore;
constexpr CollisionRule C = CollisionRule::Collide;
constexpr CollisionRule R = CollisionRule::Report;

TEST(CollisionRulesTest, TableOverGroupPairs) {
    struct Case {
        int a, b;
        CollisionRule rule;
    } const cases[] = {
        // Balls: bricks and walls reported; the floor, other balls, destroyed bricks, bonuses and
        // gems passed; the board's trigger and trigger objects overlap them.
        {GroupBalls, GroupBricks, R}, {GroupBalls, GroupBricksIgnoringBricks, R}, {GroupBalls, GroupWalls, R},
        {GroupBalls, GroupFloor, I}, {GroupBalls, GroupBalls, I}, {GroupBalls, GroupDestroyedBricks, I},
        {GroupBalls, GroupBonuses, I}, {GroupBalls, GroupGems, I}, {GroupBalls, GroupBoard, R},
        {GroupBalls, GroupNone, R},
        // Bricks: stack silently on bricks; group 7 ignores both brick groups; walls and floor reported.
        {GroupBricks, GroupBricks, C}, {GroupBricks, GroupBricksIgnoringBricks, I},
        {GroupBricksIgnoringBricks, GroupBricksIgnoringBricks, I}, {GroupBricks, GroupWalls, R},
        {GroupBricks, GroupFloor, R}, {GroupBricksIgnoringBricks, GroupFloor, R}, {GroupBricks, GroupBoard, R},
        {GroupBricks, GroupNone, R}, {GroupBricks, GroupBonuses, I}, {GroupBricks, GroupGems, I},
        // Bonuses and gems overlap only the board; destroyed bricks meet nothing.
        {GroupBonuses, GroupBoard, R}, {GroupGems, GroupBoard, R}, {GroupBonuses, GroupWalls, I},
        {GroupGems, GroupFloor, I}, {GroupBonuses, GroupGems, I}, {GroupDestroyedBricks, GroupBricks, I},
        {GroupDestroyedBricks, GroupBoard, I}, {GroupDestroyedBricks, GroupFloor, I},
        // The board and trigger objects.
        {GroupBoard, GroupWalls, I}, {GroupBoard, GroupBoard, I}, {GroupBoard, GroupNone, R},
        {GroupNone, GroupNone, I}, {GroupNone, GroupWalls, I},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "-" << c.b);
        EXPECT_EQ(GetTableRule(c.a, c.b), c.rule);
    }
    for (int a = 0; a < GroupCount; ++a)
        for (int b = 0; b < GroupCount; ++b) EXPECT_EQ(GetTableRule(a, b), GetTableRule(b, a)) << a << "-" << b;
    EXPECT_EQ(GetTableRule(-1, GroupBalls), I);
    EXPECT_EQ(GetTableRule(GroupBalls, GroupCount), I);
}

TEST(CollisionRulesTest, ModesOverrideTheTable) {
    EXPECT_EQ(ResolveRule(GroupBricks, GroupModeReport, GroupBricks, GroupModeTable), R);
    EXPECT_EQ(ResolveRule(GroupBricks, GroupModeTable, GroupBricks, GroupModeReport), R);
    EXPECT_EQ(ResolveRule(GroupBalls, GroupModeIgnore, GroupBricks, GroupModeReport), I);
    EXPECT_EQ(ResolveRule(GroupBalls, GroupModeTable, GroupFloor, GroupModeTable), I);
}

using GroupModeTest = PhysicsTest;

// A ball dropped onto a brick, with the ball's mode against bricks as given.
struct Drop {
    int reports;
    bool passedThrough;
};

Drop DropBallOnBrick(std::initializer_list<int> modes) {
    FakeOwner ball(BallType), brick(BrickType);
    ball.body.CreateShape(ShapeSphere, {20, 20});
    ball.body.RaiseFlag(FlagNoDamping);
    ball.body.SetGroup(GroupBalls);
    ball.body.SetPos(100, 0);
    ball.body.SetVelocity(0, 300);
    brick.body.CreateShape(ShapeBox, {100, 26});
    brick.body.SetGroup(GroupBricks);
    brick.body.SetPlaneJointMode(PlaneNoMovement);
    brick.body.SetPos(100, 100);
    for (int mode : modes) CPhysicsManager::Instance().SetActorGroupMode(ball.body, GroupBricks, mode);
    for (int i = 0; i < 50; ++i) {
        CPhysicsManager::Instance().Simulate(20);
        CPhysicsManager::Instance().FetchResults();
    }
    return {static_cast<int>(ball.hits.size()), ball.body.GetPos().y > 150};
}

TEST_F(GroupModeTest, IgnoredPairPassesReportingPairReportsModeZeroRestoresTheTable) {
    struct Case {
        std::initializer_list<int> modes;
        int reports;
        bool passedThrough;
    } const cases[] = {
        {{GroupModeTable}, 1, false},
        {{GroupModeIgnore}, 0, true},
        {{GroupModeIgnore, GroupModeTable}, 1, false},
        {{GroupModeReport}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modes.size());
        const Drop drop = DropBallOnBrick(c.modes);
        EXPECT_EQ(drop.reports, c.reports);
        EXPECT_EQ(drop.passedThrough, c.passedThrough);
    }
}

TEST_F(GroupModeTest, BricksReportEachOtherOnlyOnRequest) {
    FakeOwner lower(BrickType), upper(BrickType);
    MakeBrick(lower, {100, 26}, {0, 100});
    MakeBrick(upper, {50, 26}, {0, 40}, true);
    upper.body.SetVelocity(0, 200);
    Step(20);
    EXPECT_TRUE(upper.brickCollisions.empty());  // they collide silently
    EXPECT_NEAR(upper.body.GetPos().y, 74, 1);

    // Reporting asked for, then withdrawn: lift the brick and drop it again each time.
    const int modes[] = {GroupModeReport, GroupModeTable, GroupModeIgnore};
    const std::size_t expectedReports[] = {1, 1, 1};
    const bool resting[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(modes[i]);
        ASSERT_TRUE(Manager().SetActorGroupMode(upper.body, GroupBricks, modes[i]));
        EXPECT_EQ(upper.body.GetGroupMode(GroupBricks), modes[i]);
        upper.body.SetPos(0, 20);
        upper.body.SetVelocity(0, 200);
        Step(20);
        EXPECT_EQ(upper.brickCollisions.size(), expectedReports[i]);
        EXPECT_EQ(std::fabs(upper.body.GetPos().y - 74) < 1, resting[i]);
    }
    EXPECT_FALSE(Manager().SetActorGroupMode(upper.body, GroupCount, GroupModeIgnore));
    EXPECT_FALSE(Manager().SetActorGroupMode(upper.body, GroupBricks, 3));
}

}  // namespace
}  // namespace tarn::physics::test
