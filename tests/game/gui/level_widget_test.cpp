// The level widget: the level and the sound player follow its placement; with grabbing allowed the
// mouse picks lights before bricks and balls, removes bricks with a right press and carries or aims
// balls.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gui/widget_factory.h"
#include "game/fx/sound_player.h"
#include "game/gui/level_widget.h"
#include "game/world/point_light.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

using brio::gui::CBaseWidget;
using brio::misc::Rect;
using brio::misc::Vector;

class LevelWidgetTest : public test::LevelFixture {
protected:
    LevelWidgetTest() {
        CLevelWidget::ReleaseGrab();
        widget.SetLevel(&MakeLevel());
    }
    ~LevelWidgetTest() override { CLevelWidget::ReleaseGrab(); }
    /// Once a test: the first "settings" document is the one read.
    void AllowGrab() { LoadSettings(R"(<?xml version="1.0"?><settings allow_element_grab="true"/>)"); }
    boost::intrusive_ptr<CBrick> BrickAt(float x, float y) {
        boost::intrusive_ptr<CBrick> brick(new test::FakeBrick);
        brick->SetPos(x, y);
        m_Level->AddBrick(brick);
        return brick;
    }
    void Press(int x, int y, CBaseWidget::MouseButtons button) { widget.OnMouseDown({x, y}, button, 0, false); }

    CLevelWidget widget;
};

TEST_F(LevelWidgetTest, PlacementMovesTheLevelAndTheSoundRectangle) {
    widget.SetOffset(10, 20);
    widget.SetSize(300, 200);
    EXPECT_EQ(m_Level->GetRect(), Rect<float>(10, 20, 300, 200));
    EXPECT_EQ(CSoundPlayer::Instance().GetSoundRect(), Rect<float>(10, 20, 300, 200));
    CLevelWidget alone;
    alone.SetOffset(5, 6);
    EXPECT_EQ(CSoundPlayer::Instance().GetSoundRect(), Rect<float>(5, 6, 0, 0));
}

TEST_F(LevelWidgetTest, RightPressRemovesABrickOnlyWhenGrabbingIsAllowed) {
    const auto brick = BrickAt(100, 100);
    Press(100, 100, CBaseWidget::RightButton);  // grabbing not set
    EXPECT_FALSE(brick->IsDead());
    AllowGrab();
    Press(130, 100, CBaseWidget::RightButton);  // beside the brick
    EXPECT_FALSE(brick->IsDead());
    Press(110, 105, CBaseWidget::RightButton);
    EXPECT_TRUE(brick->IsDead());
}

TEST_F(LevelWidgetTest, LightNearTheMouseIsPickedBeforeTheBrickAndFollowsIt) {
    AllowGrab();
    const auto brick = BrickAt(100, 100);
    boost::intrusive_ptr<CPointLight> light(new CPointLight);
    light->SetPos(102, 100);
    m_Level->AddLight(light);
    Press(100, 100, CBaseWidget::RightButton);
    EXPECT_FALSE(brick->IsDead());
    widget.OnMouseMove({150, 160}, 0, false);
    EXPECT_EQ(light->GetPos(), Vector<float>(150, 160));
    widget.OnMouseUp({150, 160}, CBaseWidget::RightButton, 0, false);
    widget.OnMouseMove({10, 10}, 0, false);
    EXPECT_EQ(light->GetPos(), Vector<float>(150, 160));
}

TEST_F(LevelWidgetTest, LeftPressCarriesABrickByItsOffset) {
    AllowGrab();
    const auto brick = BrickAt(100, 100);
    Press(90, 95, CBaseWidget::LeftButton);
    widget.OnMouseMove({190, 195}, 0, false);
    EXPECT_EQ(brick->GetPos(), Vector<float>(200, 200));
    EXPECT_FALSE(brick->IsDead());
}

TEST_F(LevelWidgetTest, CarriedBallGetsItsMotionBackAndAimedBallKeepsItsSpeed) {
    AllowGrab();
    boost::intrusive_ptr<CBall> ball(new test::FakeBall);
    m_Level->AddBall(ball);
    ball->GetBody().SetPos(300, 300);
    ball->GetBody().SetVelocity(3, 4);
    Press(300, 300, CBaseWidget::LeftButton);
    EXPECT_EQ(ball->GetVelocity(), Vector<float>(0, 0));
    widget.OnMouseMove({320, 310}, 0, false);
    EXPECT_EQ(ball->GetPos(), Vector<float>(320, 310));
    widget.OnMouseUp({320, 310}, CBaseWidget::LeftButton, 0, false);
    EXPECT_EQ(ball->GetVelocity(), Vector<float>(3, 4));

    Press(320, 310, CBaseWidget::MiddleButton);
    widget.OnMouseMove({320, 410}, 0, false);  // straight down from the ball
    EXPECT_NEAR(ball->GetVelocity().x, 0, 1e-4f);
    EXPECT_NEAR(ball->GetVelocity().y, 5, 1e-4f);
}

TEST_F(LevelWidgetTest, FactoryMakesTheWidgetByItsType) {
    const CBaseWidget::WidgetPtr made(brio::gui::GetWidgetFactory().CreateObject(L"tarn_level_widget"));
    ASSERT_NE(dynamic_cast<CLevelWidget*>(made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CLevelWidget*>(made.get())->GetBroadcastMask(), 106);
}

}  // namespace
}  // namespace tarn
