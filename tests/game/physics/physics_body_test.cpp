// Bodies: shapes and their drawing transforms, queries, copies, thresholds, kinematic bodies,
// plane-joint modes, joints and refused input.
#include <cmath>

#include "engine/base/matrix.h"
#include "physics_fixture.h"

namespace tarn::physics::test {
namespace {

using brio::misc::Matrix;
using brio::misc::MatrixRotation;
using brio::misc::MatrixScale;
using brio::misc::MatrixTranslation;

constexpr float Tol = 0.05f;

void ExpectNear(const Vector<float>& actual, const Vector<float>& expected, float tol = Tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

Vector<float> Rotate(const Vector<float>& v, float a) {
    return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ShapesPlacePicturesAndCentresOnTheBody) {
    struct Case {
        int kind;
        Vector<float> size;
        Vector<float> expectedSize;
        Vector<float> imageScale;
        float pictureTop;  // the picture's top edge above the body's position
        int outlinePoints;
    } const cases[] = {
        {ShapeBox, {100, 52}, {100, 52}, {2, 2}, 26, 4},
        {ShapeTriangle, {60, 90}, {60, 90}, {1.2f, 1.2f}, 60, 3},
        {ShapeSphere, {25, 99}, {25, 25}, {0.5f, 0.5f}, 12.5f, 16},
    };
    const Vector<float> pos(300, 200);
    const float angle = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FakeOwner owner(BrickType);
        ASSERT_TRUE(owner.body.CreateShape(c.kind, c.size));
        owner.body.SetPos(pos.x, pos.y);
        owner.body.SetOrientation(MatrixRotation(angle));
        EXPECT_EQ(owner.body.GetShapeKind(), c.kind);
        ExpectNear(owner.body.GetSize(), c.expectedSize, 1e-4f);
        ExpectNear(owner.body.GetImageScale(), c.imageScale, 1e-4f);

        // The picture's corner goes to the turned corner of the body; its centre offset, scaled in
        // picture units first, to the body's position.
        const Vector<float> w = c.expectedSize;
        ExpectNear(Vector<float>(0, 0) * owner.body.GetDrawTransform(),
                   pos + Rotate(Vector<float>(-w.x / 2, -c.pictureTop), angle));
        const Vector<float> offset = owner.body.GetCenterOffset();
        const Matrix<float> particles = MatrixScale(c.imageScale.x, c.imageScale.y) *
                                        MatrixTranslation(offset.x, offset.y) * owner.body.GetDrawTransform();
        ExpectNear(Vector<float>(0, 0) * particles, pos);

        // The outline is the shape itself; for the triangle its centroid is the body's position.
        const auto outlines = Manager().GetOutlines();
        ASSERT_EQ(outlines.size(), 1u);
        ASSERT_EQ(outlines[0].size(), static_cast<std::size_t>(c.outlinePoints));
        Vector<float> centroid;
        for (const auto& p : outlines[0]) centroid += p / static_cast<float>(outlines[0].size());
        ExpectNear(centroid, pos);
        if (c.kind == ShapeTriangle) {
            bool apex = false;
            for (const auto& p : outlines[0])
                apex |= (p - (pos + Rotate({0, -60}, angle))).ModSqr() < 0.1f;
            EXPECT_TRUE(apex);
        }
    }
}

TEST_F(BodyTest, IntersectsCircle) {
    FakeOwner owner(BrickType);
    owner.body.CreateShape(ShapeBox, {100, 50});
    owner.body.SetPos(500, 500);
    struct Case {
        Vector<float> centre;
        float radius;
        bool expected;
    } const cases[] = {
        {{500, 500}, 1, true},  {{555, 500}, 6, true},  {{556, 500}, 5, false},
        {{500, 530}, 6, true},  {{500, 540}, 10, false}, {{556, 531}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.centre.x << "," << c.centre.y << " r" << c.radius);
        EXPECT_EQ(owner.body.IntersectsCircle(c.centre, c.radius), c.expected);
    }
    FakeOwner empty(BrickType);
    EXPECT_FALSE(empty.body.IntersectsCircle({0, 0}, 1000));
}

TEST_F(BodyTest, CopyFromTakesEverythingAndTheNewOwner) {
    FakeOwner source(BallType);
    source.body.CreateShape(ShapeTriangle, {40, 30});
    source.body.SetMass(3);
    source.body.SetGroup(GroupBricks);
    source.body.RaiseFlag(FlagNoDamping | FlagTrigger | FlagActor16);
    source.body.SetPos(120, 80);
    source.body.SetOrientation(MatrixRotation(0.3f));
    source.body.SetVelocity(50, -25);
    source.body.SetAngularVelocity(2);

    FakeOwner copy(BallType);
    FakeOwner other(BallType);
    copy.body.CopyFrom(&other, source.body);
    EXPECT_EQ(copy.body.GetOwner(), &other);
    EXPECT_EQ(copy.body.GetShapeKind(), ShapeTriangle);
    ExpectNear(copy.body.GetSize(), {40, 30}, 1e-4f);
    EXPECT_FLOAT_EQ(copy.body.GetMass(), 3);
    EXPECT_EQ(copy.body.GetGroup(), GroupBricks);
    EXPECT_EQ(copy.body.GetFlags(), FlagNoDamping | FlagTrigger | FlagActor16);
    ExpectNear(copy.body.GetPos(), {120, 80});
    EXPECT_NEAR(copy.body.GetAngle(), 0.3f, 1e-5f);
    ExpectNear(copy.body.GetVelocity(), {50, -25});
    EXPECT_NEAR(copy.body.GetAngularVelocity(), 2, 1e-5f);

    // Without damping both keep their speed alike.
    Step(5);
    ExpectNear(copy.body.GetPos(), source.body.GetPos(), 0.01f);
}

TEST_F(BodyTest, TransformIsTheRotationOnly) {
    FakeOwner owner(BrickType);
    owner.body.CreateShape(ShapeBox, {50, 26});
    owner.body.SetPos(10, 20);
    owner.body.SetOrientation(MatrixRotation(1.1f) * MatrixTranslation(300, 400));
    const Matrix<float> m = owner.body.GetTransform();
    const Matrix<float> expected = MatrixRotation(1.1f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m(r, c), expected(r, c), 1e-5f) << r << c;
    ExpectNear(owner.body.GetPos(), {10, 20}, 1e-3f);
    // The brick reads its angle back as -atan2 of the second row's first two entries.
    EXPECT_NEAR(-std::atan2(m(1, 0), m(1, 1)), 1.1f, 1e-5f);
}

TEST_F(BodyTest, SmallChangesOfMassSizeAndPositionAreIgnored) {
    FakeOwner owner(BrickType);
    owner.body.CreateShape(ShapeBox, {50, 26});
    owner.body.SetMass(2);
    owner.body.SetMass(2.0009f);
    EXPECT_FLOAT_EQ(owner.body.GetMass(), 2);
    owner.body.SetMass(2.002f);
    EXPECT_FLOAT_EQ(owner.body.GetMass(), 2.002f);

    owner.body.SetSize(50.09f, 25.91f);
    ExpectNear(owner.body.GetSize(), {50, 26}, 1e-5f);
    owner.body.SetSize(50, 26.2f);
    ExpectNear(owner.body.GetSize(), {50, 26.2f}, 1e-5f);

    owner.body.SetPos(100, 100);
    owner.body.SetPos(100.09f, 99.91f);
    ExpectNear(owner.body.GetPos(), {100, 100}, 1e-4f);
    owner.body.SetPos(100.2f, 100);
    ExpectNear(owner.body.GetPos(), {100.2f, 100}, 1e-4f);

    FakeOwner sphere(BallType);
    sphere.body.CreateShape(ShapeSphere, {20, 20});
    sphere.body.SetSize(30, 5);  // a sphere takes the width as its diameter
    ExpectNear(sphere.body.GetSize(), {30, 30}, 1e-5f);
}

TEST_F(BodyTest, SizeChangeKeepsTheVelocity) {
    FakeOwner gem(TriggerType);
    gem.body.CreateShape(ShapeSphere, {10, 10});
    gem.body.RaiseFlag(FlagNoDamping);
    gem.body.SetVelocity(100, 40);
    gem.body.SetSize(20, 20);
    ExpectNear(gem.body.GetVelocity(), {100, 40});
}

TEST_F(BodyTest, KinematicBodyIsMovedOverTheStepOrPlaced) {
    FakeOwner pusher(BrickType);
    pusher.body.CreateShape(ShapeBox, {40, 40});
    pusher.body.RaiseFlag(FlagKinematic);
    FakeOwner pushed(BrickType);
    MakeBrick(pushed, {40, 40}, {41, 0}, true);

    // Placed: there at once, and nothing was pushed.
    pusher.body.SetPos(0, 200);
    ExpectNear(pusher.body.GetPos(), {0, 200}, 1e-4f);
    pusher.body.SetPos(0, 0);

    // Moved: still where it was until the step, at the point after it, and it pushed what it met.
    pusher.body.SetPos(40, 0, true);
    ExpectNear(pusher.body.GetPos(), {0, 0}, 1e-4f);
    Step();
    ExpectNear(pusher.body.GetPos(), {40, 0}, 0.01f);
    ExpectNear(pusher.body.GetVelocity(), {0, 0}, 1e-4f);
    EXPECT_GT(pushed.body.GetPos().x, 50);

    // The move flag places a body that is not kinematic.
    FakeOwner dynamic(BrickType);
    dynamic.body.CreateShape(ShapeBox, {10, 10});
    dynamic.body.SetPos(-300, -300, true);
    ExpectNear(dynamic.body.GetPos(), {-300, -300}, 1e-4f);
}

TEST_F(BodyTest, VelocityAndForcesDoNothingOnAKinematicBody) {
    struct Case {
        const char* name;
        std::function<void(CPhysicsBody&)> push;
    } const cases[] = {
        {"SetVelocity", [](CPhysicsBody& b) { b.SetVelocity(100, 0); }},
        {"AddForceAtPos", [](CPhysicsBody& b) { b.AddForceAtPos({100, 0}, b.GetPos()); }},
        {"AddContinuousForceAtPos", [](CPhysicsBody& b) { b.AddContinuousForceAtPos({5000, 0}, b.GetPos()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOwner kinematic(BrickType), dynamic(BrickType);
        for (FakeOwner* o : {&kinematic, &dynamic}) {
            o->body.CreateShape(ShapeBox, {20, 20});
            o->body.SetPos(o == &kinematic ? 0.0f : 500.0f, 0);
        }
        kinematic.body.RaiseFlag(FlagKinematic);
        c.push(kinematic.body);
        c.push(dynamic.body);
        Step();
        ExpectNear(kinematic.body.GetPos(), {0, 0}, 1e-4f);
        EXPECT_GT(dynamic.body.GetPos().x, 500.5f);
    }
}

TEST_F(BodyTest, DampingIsOffOnlyWithFlag1) {
    FakeOwner damped(BrickType), free(BrickType);
    for (FakeOwner* o : {&damped, &free}) {
        o->body.CreateShape(ShapeBox, {20, 20});
        o->body.SetPos(o == &free ? 500.0f : 0.0f, 0);
    }
    free.body.RaiseFlag(FlagNoDamping);
    damped.body.SetVelocity(100, 0);
    free.body.SetVelocity(100, 0);
    Step(10);
    EXPECT_NEAR(free.body.GetVelocity().x, 100, 0.01f);
    EXPECT_LT(damped.body.GetVelocity().x, 90);
    free.body.ClearFlag(FlagNoDamping);
    Step(10);
    EXPECT_LT(free.body.GetVelocity().x, 90);
}

TEST_F(BodyTest, PlaneJointModes) {
    struct Case {
        int mode;
        bool moves;
        bool turns;
        bool onlyAlongX;
    } const cases[] = {
        {PlaneFree, true, true, false},
        {PlaneNoMovement, false, false, false},
        {PlaneNoRotation, true, false, false},
        {PlaneRestrained, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FakeOwner brick(BrickType);
        brick.body.CreateShape(ShapeBox, {50, 26});
        brick.body.RaiseFlag(FlagNoDamping);
        brick.body.SetPos(100, 100);
        brick.body.SetRestrainDirection({2, 0});
        ASSERT_TRUE(brick.body.SetPlaneJointMode(c.mode));
        EXPECT_EQ(brick.body.GetPlaneJointMode(), c.mode);
        // A push up and to the right, off the centre so that it also turns the brick.
        brick.body.AddForceAtPos({30, 40}, {100, 110});
        Step(10);
        const Vector<float> moved = brick.body.GetPos() - Vector<float>(100, 100);
        EXPECT_EQ(moved.ModSqr() > 1, c.moves);
        EXPECT_EQ(std::fabs(brick.body.GetAngle()) > 0.01f, c.turns);
        if (c.onlyAlongX) {
            EXPECT_GT(moved.x, 1);
            EXPECT_NEAR(moved.y, 0, 0.05f);
        }
    }
}

TEST_F(BodyTest, RestrainedBodyMovesAlongANewDirectionFromWhereItIsPlaced) {
    FakeOwner brick(BrickType);
    brick.body.CreateShape(ShapeBox, {50, 26});
    brick.body.RaiseFlag(FlagNoDamping);
    brick.body.SetPlaneJointMode(PlaneRestrained);
    brick.body.SetRestrainDirection({1, 1});
    ExpectNear(brick.body.GetRestrainDirection(), {0.7071f, 0.7071f}, 1e-4f);
    brick.body.SetPos(200, 0);
    brick.body.SetVelocity(0, 100);
    Step(10);
    const Vector<float> moved = brick.body.GetPos() - Vector<float>(200, 0);
    EXPECT_GT(moved.y, 1);
    EXPECT_NEAR(moved.x, moved.y, 0.05f);
}

TEST_F(BodyTest, FixedJointMovesBothAsOne) {
    FakeOwner a(BrickType), b(BrickType);
    MakeBrick(a, {50, 26}, {0, 0}, true);
    MakeBrick(b, {50, 26}, {50, 0}, true);
    ASSERT_TRUE(Manager().CreateJoint(a.body, b.body, true, {25, 0}));
    a.body.AddForceAtPos({0, 30}, {0, 0});
    Step(20);
    const Vector<float> d = b.body.GetPos() - a.body.GetPos();
    EXPECT_NEAR(std::sqrt(d.ModSqr()), 50, 0.2f);
    EXPECT_NEAR(a.body.GetAngle(), b.body.GetAngle(), 0.005f);
    EXPECT_GT(std::fabs(a.body.GetAngle()), 0.05f);
}

TEST_F(BodyTest, RevoluteJointKeepsTheAnchorAndLetsThemTurn) {
    FakeOwner fixed(BrickType), swinging(BrickType);
    MakeBrick(fixed, {50, 26}, {0, 0});
    MakeBrick(swinging, {50, 26}, {60, 0}, true);
    ASSERT_TRUE(Manager().CreateJoint(fixed.body, swinging.body, false, {30, 0}));
    swinging.body.AddForceAtPos({0, 50}, {85, 0});
    Step(20);
    const Vector<float> arm = swinging.body.GetPos() - Vector<float>(30, 0);
    EXPECT_NEAR(std::sqrt(arm.ModSqr()), 30, 0.2f);
    EXPECT_GT(std::fabs(swinging.body.GetAngle()), 0.05f);
}

TEST_F(BodyTest, LongFramesAreSplitSoThatFastBodiesKeepTheirSpeed) {
    struct Case {
        float speed;
        float ms;
    } const cases[] = {{600, 20}, {6000, 20}, {6000, 100}, {300, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " px/s, " << c.ms << " ms");
        FakeOwner ball(BallType);
        MakeBall(ball, 10, {0, 0}, {c.speed, 0});
        Step(1, c.ms);
        EXPECT_NEAR(ball.body.GetPos().x, c.speed * c.ms / 1000, 0.5f);
    }
    EXPECT_GT(Manager().GetLastSubSteps(), 1);
}

TEST_F(BodyTest, RefusedInputKeepsTheOldShapeAndLogs) {
    auto& log = brio::test::LogService::Instance();
    struct Case {
        const char* name;
        int kind;
        Vector<float> size;
    } const cases[] = {
        {"zero", ShapeBox, {0, 26}},          {"negative", ShapeBox, {50, -1}},
        {"not a number", ShapeSphere, {NAN, NAN}}, {"infinite", ShapeBox, {INFINITY, 5}},
        {"flat triangle", ShapeTriangle, {50, 0.1f}}, {"unknown kind", 4, {50, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeOwner brick(BrickType);
        ASSERT_TRUE(brick.body.CreateShape(ShapeBox, {50, 26}));
        log.Clear();
        EXPECT_FALSE(brick.body.CreateShape(c.kind, c.size));
        EXPECT_TRUE(log.HasRecord(L"physics", L"CreateShape"));
        EXPECT_EQ(brick.body.GetShapeKind(), ShapeBox);
        ExpectNear(brick.body.GetSize(), {50, 26}, 0);
        EXPECT_EQ(Manager().GetOutlines().at(0).size(), 4u);
    }

    FakeOwner a(BrickType), shapeless(BrickType);
    a.body.CreateShape(ShapeBox, {50, 26});
    log.Clear();
    EXPECT_FALSE(Manager().CreateJoint(a.body, a.body, true, {0, 0}));
    EXPECT_TRUE(log.HasRecord(L"physics", L"itself"));
    EXPECT_FALSE(Manager().CreateJoint(a.body, shapeless.body, false, {0, 0}));
    EXPECT_TRUE(log.HasRecord(L"physics", L"without a shape"));
    EXPECT_FALSE(a.body.SetRestrainDirection({0, 0}));
    EXPECT_FALSE(a.body.SetPlaneJointMode(4));
    EXPECT_FALSE(a.body.SetGroup(10));
    Step();
}

TEST_F(BodyTest, ReleaseLeavesBodiesHarmless) {
    FakeOwner brick(BrickType);
    brick.body.CreateShape(ShapeBox, {50, 26});
    Manager().Release();
    EXPECT_EQ(brick.body.GetShapeKind(), ShapeNone);
    brick.body.SetPos(5, 5);
    brick.body.SetVelocity(1, 1);
    EXPECT_FALSE(brick.body.CreateShape(ShapeBox, {50, 26}));
    EXPECT_FALSE(brick.body.IntersectsCircle({0, 0}, 100));
}

}  // namespace
}  // namespace tarn::physics::test
