// The contact and trigger reports, with fake owners in a small scene.
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/core/settings.h"
#include "engine/misc/system_utils.h"
#include "physics_fixture.h"

namespace tarn::physics::test {
namespace {

constexpr float Pi = 3.14159265f;

class ReportTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LoadConstants(10);
    }

    void LoadConstants(float bounceRandom) {
        const std::string xml =
            "<?xml version=\"1.0\"?>\n<constants><ball><bounce_random angle=\"" + std::to_string(bounceRandom) +
            "\"/></ball><collisions><sounds collision_ball_side=\"collision_ball_side\" "
            "collision_brick_brick=\"collision_brick_brick\" collision_brick_side=\"collision_brick_side\"/>"
            "</collisions></constants>";
        brio::core::CSettings settings;
        ASSERT_TRUE(settings.ParseXml(xml.data(), xml.size()));
        Manager().GetReport().LoadConstants(settings.GetChild(L"constants"));
    }

    /// A box-shaped trigger of the board in group 5 at the position.
    static void MakeBoard(FakeOwner& board, Vector<float> pos) {
        board.body.CreateShape(ShapeBox, {200, 40});
        board.body.RaiseFlag(FlagTrigger);
        board.body.SetGroup(GroupBoard);
        board.body.SetPos(pos.x, pos.y);
    }

    std::size_t CountSounds(const std::wstring& name) const {
        std::size_t n = 0;
        for (const Sound& s : sounds) n += s.Name == name;
        return n;
    }
};

float AngleBetween(const Vector<float>& a, const Vector<float>& b) {
    const float c = a.Dot(b) / std::sqrt(a.ModSqr() * b.ModSqr());
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 180 / Pi;
}

TEST_F(ReportTest, BallOnBrickReflectsWithinTheRandomAngleAndHitsTheBrick) {
    for (float bounceRandom : {0.0f, 10.0f}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << bounceRandom << " seed " << seed);
            brio::misc::SRand(seed);
            LoadConstants(bounceRandom);
            FakeOwner ball(BallType), brick(BrickType);
            MakeBall(ball, 20, {100, 0}, {100, 300});
            MakeBrick(brick, {200, 26}, {150, 100});
            brick.dead = true;  // marked dead only: reports still reach it
            Step(25);

            ASSERT_EQ(ball.hits.size(), 1u);
            EXPECT_EQ(ball.hits[0].Other, &brick);
            EXPECT_NEAR(ball.hits[0].Normal.x, 0, 1e-3f);
            EXPECT_NEAR(ball.hits[0].Normal.y, -1, 1e-3f);  // towards the ball, which is above
            EXPECT_NEAR(ball.hits[0].Point.y, 87, 1);
            ASSERT_EQ(brick.ballCollisions.size(), 1u);
            EXPECT_EQ(brick.ballCollisions[0], &ball);
            ASSERT_EQ(ball.directions.size(), 1u);
            const float deviation = AngleBetween(ball.directions[0], {100, -300});
            EXPECT_LE(deviation, bounceRandom + 0.01f);
            EXPECT_TRUE(ball.sparks.empty());
            EXPECT_TRUE(sounds.empty());
        }
    }
}

TEST_F(ReportTest, BallAgainstAWallAsksForTheSideSound) {
    Manager().SetLevelRect({0, 0, 1024, 768});
    Manager().CreateWalls();
    LoadConstants(0);
    FakeOwner ball(BallType);
    MakeBall(ball, 20, {50, 300}, {-400, 100});
    Step(10);
    ASSERT_EQ(CountSounds(L"collision_ball_side"), 1u);
    EXPECT_NEAR(sounds[0].At.x, 10, 10);
    ASSERT_EQ(ball.sparks.size(), 1u);
    EXPECT_NEAR(ball.sparks[0].Normal.x, 1, 1e-3f);
    EXPECT_NEAR(ball.sparks[0].Point.x, 0, 1);
    ASSERT_EQ(ball.directions.size(), 1u);
    EXPECT_NEAR(ball.directions[0].x, 400, 0.5f);
    EXPECT_NEAR(ball.directions[0].y, 100, 0.5f);
    EXPECT_TRUE(ball.hits.empty());
}

TEST_F(ReportTest, BoardBouncesABallOnEnteringAndStayingWithSparksOnEnteringOnly) {
    struct Case {
        const char* name;
        Vector<float> start;
        Vector<float> velocity;
        bool frozen;
        bool bounced;
    } const cases[] = {
        {"falling from above", {500, 650}, {0, 100}, false, true},
        {"frozen", {500, 650}, {0, 100}, true, false},
        {"rising", {500, 682}, {0, -100}, false, false},
        {"below the centre", {500, 710}, {0, 100}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOwner board(BoardType), ball(BallType);
        MakeBoard(board, {500, 700});
        MakeBall(ball, 20, c.start, c.velocity);
        ball.frozen = c.frozen;
        int steps = 0;
        while (ball.directions.empty() && steps < 20) {
            Step();
            ++steps;
        }
        if (!c.bounced) {
            EXPECT_EQ(board.ballHits, 0);
            EXPECT_TRUE(ball.directions.empty());
            continue;
        }
        ASSERT_FALSE(ball.directions.empty());
        Step(4);  // inside the board and still high enough
        EXPECT_EQ(board.ballHits, 5);
        EXPECT_EQ(ball.directions.size(), 5u);
        EXPECT_EQ(ball.directions.back(), Vector<float>(0, -1));
        ASSERT_EQ(ball.sparks.size(), 1u);
        EXPECT_NEAR(ball.sparks[0].Point.y, 680, 1e-3f);
        EXPECT_NEAR(ball.sparks[0].Normal.y, -1, 1e-6f);
    }
}

/// The player puts the board between two steps; within a step it goes from where it stood to where it
/// is put while the ball makes its way. A fast ball (60 px a step) falls at x 500 and crosses the
/// board's top at mid-step, ending too low to be taken where it is.
TEST_F(ReportTest, BoardTakesAFastBallWhereItStoodWhenTheBallCrossedItsTop) {
    struct Case {
        const char* name;
        float from, to;  ///< the board's x before and after the step
        bool bounced;
    } const cases[] = {
        {"standing under it", 500, 500, true},        {"sweeping under it", 100, 900, true},
        {"sweeping the other way", 900, 100, true},   {"arriving after it has passed", 900, 500, false},
        {"leaving before it comes", 500, 150, false}, {"standing beside it", 800, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager().Release();
        FakeOwner board(BoardType), ball(BallType);
        MakeBoard(board, {c.from, 700});
        Step();  // where the board stands before the player moves it
        MakeBall(ball, 20, {500, 640}, {0, 3000});
        board.body.SetPos(c.to, 700);
        Step();
        EXPECT_EQ(board.ballHits, c.bounced ? 1 : 0);
        if (!c.bounced) {
            EXPECT_TRUE(ball.directions.empty());
            continue;
        }
        ASSERT_EQ(ball.sparks.size(), 1u);
        EXPECT_NEAR(ball.sparks[0].Point.x, 500, 1e-3f);
        EXPECT_NEAR(ball.sparks[0].Point.y, 680, 1e-3f);
        EXPECT_NEAR(ball.body.GetPos().y, 670, 0.5f) << "put back where it met the board";
    }
}

TEST_F(ReportTest, BoardMarksBricksDeadAndCatchesBonusesOnEnteringAndStaying) {
    FakeOwner board(BoardType), brick(BrickType), bonus(BonusType), gem(TriggerType);
    MakeBoard(board, {500, 700});
    MakeBrick(brick, {50, 26}, {450, 700}, true);
    bonus.body.CreateShape(ShapeSphere, {20, 20});
    bonus.body.SetGroup(GroupBonuses);
    bonus.body.SetPos(550, 700);
    gem.body.CreateShape(ShapeSphere, {20, 20});
    gem.body.RaiseFlag(FlagTrigger);
    gem.body.SetGroup(GroupGems);
    gem.body.SetPos(500, 700);

    Step();
    EXPECT_TRUE(brick.dead);
    EXPECT_EQ(bonus.catchReports, 1);
    EXPECT_TRUE(bonus.caught);
    ASSERT_EQ(gem.triggers.size(), 1u);
    EXPECT_EQ(gem.triggers[0], &board);

    brick.dead = false;
    Step(2);
    EXPECT_TRUE(brick.dead);  // staying
    EXPECT_EQ(bonus.catchReports, 3);
    EXPECT_EQ(gem.triggers.size(), 1u);  // a trigger object hears of entering only

    // Out of the board, then back in: entering again.
    board.body.SetPos(500, 300);
    Step();
    board.body.SetPos(500, 700);
    Step();
    EXPECT_EQ(gem.triggers.size(), 2u);
}

TEST_F(ReportTest, TwoBricksReportOncePerPairAndBricksHearOfWalls) {
    Manager().SetLevelRect({0, 0, 1024, 768});
    Manager().CreateWalls();
    FakeOwner lower(BrickType), upper(BrickType), sliding(BrickType);
    MakeBrick(lower, {100, 26}, {500, 400});
    MakeBrick(upper, {50, 26}, {500, 340}, true);
    Manager().SetActorGroupMode(upper.body, GroupBricks, GroupModeReport);
    upper.body.SetVelocity(0, 300);
    MakeBrick(sliding, {50, 26}, {100, 100}, true);
    sliding.body.SetVelocity(-400, 0);
    Step(30);

    ASSERT_EQ(upper.brickCollisions.size(), 1u);
    EXPECT_EQ(upper.brickCollisions[0], &lower);
    ASSERT_EQ(lower.brickCollisions.size(), 1u);
    EXPECT_EQ(lower.brickCollisions[0], &upper);
    EXPECT_EQ(CountSounds(L"collision_brick_brick"), 1u);
    EXPECT_EQ(sliding.wallCollisions, 1);
    EXPECT_EQ(CountSounds(L"collision_brick_side"), 1u);
    EXPECT_EQ(lower.wallCollisions + upper.wallCollisions, 0);
}

TEST_F(ReportTest, TriggerObjectsHearOfWhatEntersThem) {
    FakeOwner bullet(TriggerType), brick(BrickType), ball(BallType), special(TriggerType), board(BoardType);
    // A bullet flying into a brick that does not move.
    bullet.body.CreateShape(ShapeBox, {20, 4});
    bullet.body.RaiseFlag(FlagTrigger);
    bullet.body.RaiseFlag(FlagNoDamping);
    bullet.body.SetPos(100, 300);
    bullet.body.SetVelocity(0, -1000);
    MakeBrick(brick, {50, 26}, {100, 100});
    // A ball and the board meeting a special object.
    special.body.CreateShape(ShapeSphere, {60, 60});
    special.body.RaiseFlag(FlagTrigger);
    special.body.SetPos(700, 300);
    MakeBall(ball, 20, {700, 200}, {0, 500});
    MakeBoard(board, {900, 300});
    board.body.SetPos(750, 300);
    Step(15);

    ASSERT_EQ(bullet.triggers.size(), 1u);
    EXPECT_EQ(bullet.triggers[0], &brick);
    EXPECT_TRUE(brick.ballCollisions.empty());
    ASSERT_EQ(special.triggers.size(), 2u);
    EXPECT_EQ(special.triggers[0], &board);
    EXPECT_EQ(special.triggers[1], &ball);
}

TEST_F(ReportTest, BallSensorBodyHitsBricksWithZeroVectors) {
    FakeOwner ball(BallType), brick(BrickType);
    MakeBall(ball, 20, {100, 0}, {0, 400});
    CPhysicsBody sensor(&ball);
    sensor.CopyFrom(&ball, ball.body);
    sensor.RaiseFlag(FlagTrigger);
    Manager().SetActorGroupMode(ball.body, GroupBricks, GroupModeIgnore);
    MakeBrick(brick, {100, 26}, {100, 100});
    Step(25);
    ASSERT_EQ(ball.hits.size(), 1u);
    EXPECT_EQ(ball.hits[0].Other, &brick);
    EXPECT_EQ(ball.hits[0].Point, Vector<float>(0, 0));
    EXPECT_EQ(ball.hits[0].Normal, Vector<float>(0, 0));
    EXPECT_EQ(brick.ballCollisions.size(), 1u);
    EXPECT_TRUE(ball.directions.empty());
    EXPECT_GT(ball.body.GetPos().y, 150);  // the main body passed through
}

TEST_F(ReportTest, FastBallDoesNotPassThroughAThinBrick) {
    for (bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "dynamic brick" : "brick without movement");
        FakeOwner ball(BallType), brick(BrickType);
        MakeBall(ball, 10, {100, 0}, {0, 3000});
        MakeBrick(brick, {200, 10}, {100, 400}, dynamic);
        brick.body.SetMass(1000);
        Step(20);
        EXPECT_EQ(ball.hits.size(), 1u);
        EXPECT_LT(ball.body.GetPos().y, 400);
    }
}

TEST_F(ReportTest, HandlersMayCreateAndReleaseBodies) {
    auto left = std::make_unique<FakeOwner>(BrickType);
    auto right = std::make_unique<FakeOwner>(BrickType);
    FakeOwner ballLeft(BallType), ballRight(BallType);
    MakeBrick(*left, {50, 26}, {100, 100});
    MakeBrick(*right, {50, 26}, {300, 100});
    MakeBall(ballLeft, 20, {100, 40}, {0, 300});
    MakeBall(ballRight, 20, {300, 40}, {0, 300});

    // Whichever brick hears first drops a bonus and takes the other brick away, which then hears
    // nothing; a queued callback runs once the reports are done.
    std::vector<std::unique_ptr<FakeOwner>> bonuses;
    bool callbackInsideStep = true;
    bool handlerInsideStep = false;
    auto handler = [&](std::unique_ptr<FakeOwner>& other, Vector<float> at) {
        return [&, at] {
            auto bonus = std::make_unique<FakeOwner>(BonusType);
            bonus->body.CreateShape(ShapeSphere, {20, 20});
            bonus->body.SetGroup(GroupBonuses);
            bonus->body.SetPos(at.x, at.y);
            bonus->body.SetVelocity(0, 100);
            bonuses.push_back(std::move(bonus));
            other.reset();
            handlerInsideStep = Manager().IsInsideStep();
            Manager().QueueCallback([&] { callbackInsideStep = Manager().IsInsideStep(); });
        };
    };
    left->onBallCollision = handler(right, {100, 100});
    right->onBallCollision = handler(left, {300, 100});
    Step(10);

    ASSERT_EQ(bonuses.size(), 1u);
    EXPECT_EQ(ballLeft.hits.size() + ballRight.hits.size(), 1u);
    EXPECT_TRUE(!left != !right);
    EXPECT_TRUE(handlerInsideStep);
    EXPECT_FALSE(callbackInsideStep);
    const float y = bonuses[0]->body.GetPos().y;
    Step(5);
    EXPECT_GT(bonuses[0]->body.GetPos().y, y);
}

}  // namespace
}  // namespace tarn::physics::test
