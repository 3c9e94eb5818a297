// Level objects and trigger objects: type keys, level and dead flag, trigger bodies and the physics
// reports reaching the declared kinds.
#include <gtest/gtest.h>

#include "game/physics/physics_manager.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/bullet.h"
#include "game/world/gem.h"
#include "game/world/level_image.h"
#include "game/world/object_group.h"
#include "game/world/point_light.h"
#include "game/world/special_object.h"
#include "game/world/trigger_object.h"
#include "support/log_service.h"

namespace tarn {
namespace {

using brio::misc::Vector;

class LevelObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        brio::test::LogService::Instance();
        physics::CPhysicsManager::Instance().Release();
    }
    void TearDown() override { physics::CPhysicsManager::Instance().Release(); }
};

TEST_F(LevelObjectTest, EachKindAnswersWithItsKeyAndRole) {
    CBall ball;
    CBoard board;
    CBrick brick;
    CBonus bonus;
    CGem gem;
    CBullet bullet;
    CSpecialObject special;
    CTriggerObject trigger;
    CLevelImage image;
    CPointLight light;
    CObjectGroup group;
    struct Case {
        const CLevelObject& object;
        const TypeId& key;
        ReportRole role;
    } const cases[] = {
        {ball, CBall::ClassTypeId, ReportRole::Ball},
        {board, CBoard::ClassTypeId, ReportRole::Board},
        {brick, CBrick::ClassTypeId, ReportRole::Brick},
        {bonus, CBonus::ClassTypeId, ReportRole::Bonus},
        {gem, CTriggerObject::ClassTypeId, ReportRole::Trigger},
        {bullet, CTriggerObject::ClassTypeId, ReportRole::Trigger},
        {special, CTriggerObject::ClassTypeId, ReportRole::Trigger},
        {trigger, CTriggerObject::ClassTypeId, ReportRole::Trigger},
        {image, CLevelImage::ClassTypeId, ReportRole::None},
        {light, CPointLight::ClassTypeId, ReportRole::None},
        {group, CObjectGroup::ClassTypeId, ReportRole::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.Name);
        EXPECT_EQ(&c.object.GetTypeId(), &c.key);
        // The physics reports see the same key through their interface.
        const physics::IPhysicsOwner& owner = c.object;
        EXPECT_EQ(&owner.GetTypeId(), &c.key);
        EXPECT_EQ(owner.GetTypeId().Role, c.role);
    }
    EXPECT_NE(&CLevelObject::ClassTypeId, &CEffectOwner::ClassTypeId);
    EXPECT_EQ(ball.GetRenderLayer(), 200);
}

TEST_F(LevelObjectTest, TriggerObjectStartsAliveWithoutLevelOnATriggerBody) {
    CTriggerObject trigger;
    EXPECT_FALSE(trigger.IsDead());
    EXPECT_EQ(trigger.GetLevel(), nullptr);
    EXPECT_EQ(trigger.GetRenderLayer(), 250);
    EXPECT_EQ(trigger.GetBody().GetOwner(), static_cast<physics::IPhysicsOwner*>(&trigger));
    EXPECT_TRUE(trigger.GetBody().IsFlag(physics::FlagTrigger));
    trigger.SetDead(true);
    trigger.SetDead(false);
    EXPECT_FALSE(trigger.IsDead());

    // Kinds with a body answer with its position; the trigger object itself with (0, 0).
    CGem gem;
    gem.GetBody().SetPos(30, 40);
    EXPECT_NEAR(gem.GetPos().x, 30, 1e-4f);
    EXPECT_NEAR(gem.GetPos().y, 40, 1e-4f);
    gem.GetBody().SetPos(60, 80);
    EXPECT_NEAR(gem.GetPos().x, 60, 1e-4f);
    EXPECT_NEAR(gem.GetPos().y, 80, 1e-4f);
    trigger.GetBody().SetPos(10, 10);
    EXPECT_EQ(trigger.GetPos(), Vector<float>(0, 0));
}

/// A bullet that notes the bricks entering it.
class RecordingBullet : public CBullet {
public:
    void OnBrickTrigger(physics::IPhysicsOwner& brick) override { hits.push_back(&brick); }
    std::vector<physics::IPhysicsOwner*> hits;
};

TEST_F(LevelObjectTest, PhysicsReportsReachTheDeclaredKinds) {
    CBrick brick;
    brick.GetBody().SetPlaneJointMode(physics::PlaneNoMovement);
    brick.GetBody().SetPos(100, 100);
    RecordingBullet bullet;
    bullet.GetBody().CreateShape(physics::ShapeBox, {4, 20});
    bullet.GetBody().RaiseFlag(physics::FlagNoDamping);
    bullet.GetBody().SetPos(100, 300);
    bullet.GetBody().SetVelocity(0, -1000);
    CBoard board;
    board.GetBody().SetPos(500, 500);
    CBonus bonus;
    bonus.GetBody().SetPos(500, 500);
    for (int i = 0; i < 15; ++i) {
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
    }
    ASSERT_EQ(bullet.hits.size(), 1u);
    EXPECT_EQ(bullet.hits[0], static_cast<physics::IPhysicsOwner*>(&brick));
}

}  // namespace
}  // namespace tarn
