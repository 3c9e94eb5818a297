// The object group: members carried by the group's key frames, tinted by its colour, left alone while
// stopped, and dropped once dead.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level_data/level_object.h"
#include "game/world/brick.h"
#include "game/world/level_image.h"
#include "game/world/object_group.h"
#include "game/world/point_light.h"
#include "game/world/special_object.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

using brio::graphics::Color;
using brio::misc::Vector;

le::CControlState GroupState(Vector<float> pos, float angle, Color color = Color(255, 255, 255, 255)) {
    le::CControlState state;
    state.SetPosition(pos);
    state.SetAngle(angle);
    state.SetColor(color);
    return state;
}

void ExpectNear(const Vector<float>& actual, const Vector<float>& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class ObjectGroupTest : public test::LevelFixture {
protected:
    ObjectGroupTest() {
        brick->SetPos(110, 200);
        brick->SetRotationAngle(0.25f);
        brick->SetColor(Color(255, 255, 255, 200));
        brick->PlayAnimation();
        image->SetPos(100, 210);
        image->SetAngle(0.5f);
        image->SetColor(Color(100, 255, 255, 255));
        image->PlayAnimation();
        light->SetPos(90, 200);
        light->PlayAnimation();
        special->SetPosition(100, 190);
        Apply(GroupState({100, 200}, 0));
        group->AddBrick(brick.get());
        group->AddImage(image.get());
        group->AddLight(light.get());
        group->AddSpecialObject(special.get());
    }
    void Apply(const le::CControlState& state) { EXPECT_TRUE(group->ApplyState(&state, nullptr, 0)); }
    /// The colour is interpolated only between two states.
    void Tint(const Color& color) {
        const le::CControlState state = GroupState({100, 200}, 0, color);
        EXPECT_TRUE(group->ApplyState(&state, &state, 0.5f));
    }

    boost::intrusive_ptr<CObjectGroup> group{new CObjectGroup};
    boost::intrusive_ptr<CBrick> brick{new CBrick};
    boost::intrusive_ptr<CLevelImage> image{new CLevelImage};
    boost::intrusive_ptr<CPointLight> light{new CPointLight};
    boost::intrusive_ptr<CSpecialObject> special{new CSpecialObject};
};

TEST_F(ObjectGroupTest, MoveCarriesEveryMemberAndKeepsTheirAngles) {
    Apply(GroupState({110, 200}, 0));
    ExpectNear(brick->GetPos(), {120, 200}, "brick");
    ExpectNear(image->GetPos(), {110, 210}, "image");
    ExpectNear(light->GetPos(), {100, 200}, "light");
    ExpectNear(special->GetPos(), {110, 190}, "special");
    EXPECT_NEAR(brick->GetAngle(), 0.25f, 1e-4f);
    EXPECT_NEAR(image->GetAngle(), 0.5f, 1e-4f);
}

TEST_F(ObjectGroupTest, QuarterTurnTurnsOffsetsAndAddsToAngles) {
    const float quarter = float(M_PI / 2);
    Apply(GroupState({100, 200}, quarter));
    ExpectNear(brick->GetPos(), {100, 210}, "brick");  // offset (10, 0)
    ExpectNear(image->GetPos(), {90, 200}, "image");   // offset (0, 10)
    ExpectNear(light->GetPos(), {100, 190}, "light");  // offset (-10, 0)
    EXPECT_NEAR(brick->GetAngle(), 0.25f + quarter, 1e-4f);
    EXPECT_NEAR(image->GetAngle(), 0.5f + quarter, 1e-4f);
}

TEST_F(ObjectGroupTest, GroupColourModulatesTheColourAtJoining) {
    Apply(GroupState({100, 200}, 0, Color(255, 255, 255, 128)));
    EXPECT_EQ(image->GetColor(), Color(100, 255, 255, 255));  // a lone state leaves the colour
    Tint(Color(255, 255, 255, 128));
    EXPECT_EQ(brick->GetColor().a, 100);  // 200 * 128 / 255, truncated
    EXPECT_EQ(image->GetColor(), Color(100, 255, 255, 128));
    Tint(Color(128, 128, 128, 128));
    EXPECT_EQ(image->GetColor(), Color(50, 128, 128, 128));
    EXPECT_EQ(special->GetPos(), Vector<float>(100, 190));
}

TEST_F(ObjectGroupTest, KeyFramesInterpolateTheGroup) {
    const le::CControlState from = GroupState({100, 200}, 0, Color(0, 0, 0, 0));
    const le::CControlState to = GroupState({200, 200}, 1, Color(255, 255, 255, 255));
    EXPECT_TRUE(group->ApplyState(&from, &to, 0.5f));
    EXPECT_EQ(group->GetPos(), Vector<float>(150, 200));
    EXPECT_FLOAT_EQ(group->GetAngle(), 0.5f);
    EXPECT_EQ(group->GetColor(), Color(127, 127, 127, 127));
}

TEST_F(ObjectGroupTest, StoppedMemberStaysWhileTheOthersMove) {
    image->StopAnimation();
    const Vector<float> before = image->GetPos();
    Apply(GroupState({150, 200}, 0));
    EXPECT_EQ(image->GetPos(), before);
    ExpectNear(light->GetPos(), {140, 200}, "light");
}

TEST_F(ObjectGroupTest, DeadMembersLeaveOnTheNextUpdateButImagesStay) {
    brick->SetDead(true);
    light->SetDead(true);
    image->SetDead(true);
    EXPECT_EQ(group->GetBricks().size(), 1u);
    group->UpdateGroup();
    EXPECT_TRUE(group->GetBricks().empty());
    EXPECT_TRUE(group->GetLights().empty());
    EXPECT_EQ(group->GetImages().size(), 1u);
    EXPECT_EQ(group->GetSpecialObjects().size(), 1u);
    Apply(GroupState({150, 200}, 0));
    ExpectNear(special->GetPos(), {150, 190}, "special");
}

TEST_F(ObjectGroupTest, LoadTakesPlacementColourAndAnimationAndFindsThePath) {
    CLevel& level = MakeLevel();
    CPath path;
    path.SetName(L"track");
    level.AddPath(path);
    le::ObjectGroup record;
    record.Object.Pos = {5, 6};
    record.Object.Angle = 0.75f;
    record.Object.Color = Color(1, 2, 3, 4);
    record.Object.Animation.Path = L"track";
    record.Object.Animation.Behavior = AnimLoop;
    record.Object.Animation.States = {le::ControlStatePtr(new le::CControlState)};
    CObjectGroup loaded;
    loaded.Load(record, &level);
    EXPECT_EQ(loaded.GetPos(), Vector<float>(5, 6));
    EXPECT_FLOAT_EQ(loaded.GetAngle(), 0.75f);
    EXPECT_EQ(loaded.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(loaded.GetAnimationBehavior(), AnimLoop);
    EXPECT_EQ(loaded.GetKeyStates().size(), 1u);
    EXPECT_EQ(loaded.GetPath(), level.FindPath(L"track"));
    EXPECT_NE(loaded.GetPath(), nullptr);
    record.Object.Animation.Path = L"none";
    loaded.Load(record, &level);
    EXPECT_EQ(loaded.GetPath(), nullptr);
}

}  // namespace
}  // namespace tarn
