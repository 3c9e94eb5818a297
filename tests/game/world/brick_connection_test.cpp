// Bricks joined by the scripts and the outline geometry behind it: which pairs a joint joins, where a
// loose joint's anchor and connector picture sit, where a line leaves a brick and whether a segment
// crosses it; the connector picture leaving with the other brick.
#include <gtest/gtest.h>

#include "game/effects/brick_connection_effect.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

class BrickConnectionTest : public test::BrickFixture {
protected:
    BrickConnectionTest() {
        MakeLevel();
        LoadSettings(R"(<?xml version="1.0"?><Constants><brick_connection image="white"/></Constants>)");
    }
    /// A brick of the shape at the point; circles take w as their diameter.
    boost::intrusive_ptr<CBrick> Brick(const Vector<float>& at, int state = CBrick::PhysicalDynamic,
                                       int shape = physics::ShapeBox, Vector<float> size = {50, 26}) {
        boost::intrusive_ptr<CBrick> brick(new CBrick(m_Level.get()));
        brick->GetBody().CreateShape(shape, size);
        brick->SetPhysicalState(state);
        brick->SetPos(at.x, at.y);
        return brick;
    }
    static const CBrickConnectionEffect* Connector(const CBrick& brick) {
        for (const EffectPtr& effect : brick.GetEffects())
            if (auto* connector = dynamic_cast<const CBrickConnectionEffect*>(effect.get())) return connector;
        return nullptr;
    }
};

TEST_F(BrickConnectionTest, ImmovablePairsAreNotJoined) {
    auto a = Brick({100, 100}, CBrick::PhysicalStatic), b = Brick({150, 100}, CBrick::PhysicalStatic);
    EXPECT_FALSE(a->Connect(b, true));
    EXPECT_FALSE(a->Connect(b, false));
    EXPECT_FALSE(Connector(*a));
    auto c = Brick({100, 150});
    EXPECT_TRUE(a->Connect(c, true));
    EXPECT_FALSE(Connector(*a));  // a fixed joint draws nothing
}

TEST_F(BrickConnectionTest, TouchingBoxesAreJoinedOnTheirCommonEdge) {
    auto a = Brick({100, 100}), b = Brick({150, 100}, CBrick::PhysicalStatic);
    a->SetRotationAngle(3.1415f / 2);
    ASSERT_TRUE(a->Connect(b, false));
    const CBrickConnectionEffect* connector = Connector(*a);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(connector->GetOther(), b.get());
    // The anchor (125, 100) in a's quarter-turned frame.
    EXPECT_NEAR(connector->GetAnchor().x, 0, 0.01);
    EXPECT_NEAR(connector->GetAnchor().y, -25, 0.01);
    EXPECT_FALSE(Connector(*b));
}

TEST_F(BrickConnectionTest, RefusedJoinsAreLogged) {
    auto a = Brick({100, 100}), overlapping = Brick({110, 100});
    m_Log.Clear();
    EXPECT_FALSE(a->Connect(a, true));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"itself"));
    EXPECT_FALSE(a->Connect(overlapping, false));  // its centre lies inside a
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"outline"));
    EXPECT_TRUE(a->Connect(overlapping, true));
}

TEST_F(BrickConnectionTest, WhereALineLeavesTheOutline) {
    auto box = Brick({100, 100});
    auto turnedTriangle = Brick({100, 100}, CBrick::PhysicalDynamic, physics::ShapeTriangle, {60, 60});
    auto circle = Brick({100, 100}, CBrick::PhysicalDynamic, physics::ShapeSphere, {40, 40});
    box->SetRotationAngle(0.7f);  // boxes count as unrotated
    turnedTriangle->SetRotationAngle(3.1415927f);
    const struct {
        const char* name;
        CBrick* brick;
        Vector<float> target;
        bool found;
        Vector<float> point;
    } cases[] = {
        {"box right", box.get(), {300, 100}, true, {125, 100}},
        {"box below", box.get(), {100, 300}, true, {100, 113}},
        {"box inside", box.get(), {110, 105}, false, {}},
        {"triangle apex down", turnedTriangle.get(), {100, 300}, true, {100, 140}},
        {"triangle base up", turnedTriangle.get(), {100, 0}, true, {100, 80}},
        {"circle", circle.get(), {100, 0}, true, {100, 80}},
        {"circle at its centre", circle.get(), {100, 100}, true, {100, 100}},
    };
    for (const auto& c : cases) {
        Vector<float> point(-1, -1);
        EXPECT_EQ(c.brick->GetOutlinePoint(c.target, point), c.found) << c.name;
        if (!c.found) continue;
        EXPECT_NEAR(point.x, c.point.x, 1e-3) << c.name;
        EXPECT_NEAR(point.y, c.point.y, 1e-3) << c.name;
    }
}

TEST_F(BrickConnectionTest, WhichSegmentsCrossABrick) {
    auto box = Brick({100, 100});
    auto circle = Brick({100, 100}, CBrick::PhysicalDynamic, physics::ShapeSphere, {40, 40});
    box->SetRotationAngle(0.7f);
    const struct {
        const char* name;
        CBrick* brick;
        Vector<float> a, b;
        bool crosses;
    } cases[] = {
        {"box, through", box.get(), {0, 100}, {200, 100}, true},
        {"box, past a corner of the turned body", box.get(), {60, 80}, {80, 60}, false},
        {"box, inside", box.get(), {95, 100}, {105, 100}, false},
        {"circle, vertical from inside outward", circle.get(), {100, 110}, {100, 150}, true},
        {"circle, vertical through the centre", circle.get(), {100, 50}, {100, 150}, false},
        {"circle, horizontal", circle.get(), {90, 100}, {50, 100}, true},
        {"circle, slanted", circle.get(), {80, 80}, {120, 120}, false},
        {"circle, vertical far away", circle.get(), {200, 110}, {200, 150}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.brick->IntersectsSegment(c.a, c.b), c.crosses) << c.name;
}

TEST(BrickSegments, CrossingsAndBounds) {
    Vector<float> at;
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0}, at));
    EXPECT_FLOAT_EQ(at.x, 5);
    EXPECT_FLOAT_EQ(at.y, 5);
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 0}, {10, 5}, {10, -5}, at));  // ends included
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {11, 5}, {11, -5}, at));
    EXPECT_FALSE(IntersectSegments({0, 0}, {10, 0}, {0, 0.0005f}, {10, 0.0015f}, at));  // all but parallel
    EXPECT_TRUE(IsStrictlyBetween(5, 10, 0));
    EXPECT_FALSE(IsStrictlyBetween(10, 10, 0));
}

TEST_F(BrickConnectionTest, TheConnectorLeavesWhenTheOtherBrickDies) {
    auto a = Brick({100, 100}), b = Brick({150, 100});
    ASSERT_TRUE(a->Connect(b, false));
    a->UpdateFrame();
    ASSERT_TRUE(Connector(*a));
    b->SetDead(true);
    a->UpdateFrame();
    a->UpdateFrame();
    EXPECT_FALSE(Connector(*a));
    // A connector whose other brick is gone ends too.
    auto c = Brick({150, 100});
    ASSERT_TRUE(a->Connect(c, false));
    c.reset();
    a->UpdateFrame();
    a->UpdateFrame();
    EXPECT_FALSE(Connector(*a));
}

}  // namespace
}  // namespace tarn
