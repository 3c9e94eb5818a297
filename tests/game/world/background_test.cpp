#include "game/world/background.h"

#include <gtest/gtest.h>

#include "engine/gui/widget_factory.h"
#include "game/world/background_image_object.h"
#include "game/world/background_particle_object.h"
#include "game/world/background_widget.h"
#include "tests/game/world/background_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn {
namespace {

using V = Vector<float>;

class BackgroundTest : public test::BackgroundFixture {
protected:
    const brio::core::CSettingsGroup* Group(const std::wstring& name) {
        return m_App.GetSettings().GetChildByAttributeRef(L"background", L"name", name, true);
    }
};

TEST_F(BackgroundTest, LoadReadsPathsAndBothObjectKindsInFileOrder) {
    CBackground background(m_Parent);
    EXPECT_EQ(background.GetTimer()->GetParent(), m_Parent);
    background.Load(Group(L"hills"));
    EXPECT_EQ(background.GetSettingId(), L"forest");
    ASSERT_EQ(background.GetPaths().size(), 1u);
    CPath* path = background.FindPath(7);
    ASSERT_NE(path, nullptr);
    EXPECT_FALSE(path->IsClosed());
    EXPECT_EQ(path->GetPointCount(), 2);
    EXPECT_EQ(background.FindPath(0), nullptr);

    ASSERT_EQ(background.GetObjects().size(), 2u);
    auto* sun = dynamic_cast<CBackgroundImageObject*>(background.GetObjects()[0].get());
    auto* smoke = dynamic_cast<CBackgroundParticleObject*>(background.GetObjects()[1].get());
    ASSERT_NE(sun, nullptr);
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(sun->GetResId(), L"sun");
    EXPECT_EQ(sun->GetPath(), path);
    EXPECT_TRUE(sun->IsSnap());
    EXPECT_TRUE(sun->IsAdditive());
    EXPECT_FALSE(sun->IsFixEmitter());
    EXPECT_EQ(sun->GetAnimationBehavior(), AnimLoop);
    EXPECT_EQ(sun->GetKeyStates().size(), 2u);
    EXPECT_EQ(sun->GetAnimationTimer()->GetParent(), background.GetTimer());
    EXPECT_EQ(smoke->GetResId(), L"smoke");
    EXPECT_EQ(smoke->GetPath(), nullptr);
    EXPECT_FALSE(smoke->IsSnap());
    EXPECT_TRUE(smoke->IsFixEmitter());
    EXPECT_FLOAT_EQ(smoke->GetBeginTime(), 0.5f);
    EXPECT_EQ(smoke->GetEmitter().GetParticleCount(), 10u);  // half a second of 20 a second
    EXPECT_EQ(smoke->GetEmitter().GetPos(), V(10, 10));      // fixed: the widget's centre
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"cloud"));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"moon"));

    // Shown at time 0 at once: the sun centred on the path's start, the smoke where its state says.
    EXPECT_EQ(sun->GetOffset(), V(-5, -5));
    EXPECT_EQ(sun->GetSize(), V(10, 10));
    EXPECT_EQ(sun->GetLayer(), 1u);
    EXPECT_EQ(smoke->GetOffset(), V(30, 40));
    EXPECT_EQ(smoke->GetLayer(), 2u);

    background.Play();
    Advance(1000);
    background.Update();
    EXPECT_EQ(sun->GetPathPosition().point, 1);
    EXPECT_NEAR(sun->GetPathPosition().coefficient, 0.5f, 1e-4f);
    EXPECT_NEAR(sun->GetOffset().x, 45.0f, 1e-3f);
    EXPECT_NEAR(sun->GetOffset().y, -5.0f, 1e-3f);
    EXPECT_EQ(smoke->GetEmitter().GetParticleCount(), 30u);
    background.Pause();
    Advance(500);
    background.Update();
    EXPECT_NEAR(sun->GetOffset().x, 45.0f, 1e-3f);
    background.Stop();
    EXPECT_EQ(sun->GetOffset(), V(-5, -5));
    // Placed by hand, a snapped object centres on the path's nearest point.
    sun->SetOffset(70, 30);
    EXPECT_NEAR(sun->GetOffset().x, 70.0f, 1e-2f);
    EXPECT_NEAR(sun->GetOffset().y, -5.0f, 1e-2f);
    EXPECT_NEAR(sun->GetPathPosition().coefficient, 0.75f, 1e-3f);
    smoke->SetOffset(70, 30);
    EXPECT_EQ(smoke->GetOffset(), V(70, 30));

    background.Load(nullptr);
    EXPECT_TRUE(background.GetObjects().empty());
    EXPECT_TRUE(background.GetPaths().empty());
    EXPECT_EQ(background.GetSettingId(), L"");
}

TEST_F(BackgroundTest, ObjectsCaptureAndBlendTheirKeyStates) {
    const boost::intrusive_ptr<CBackgroundObject> object(new CBackgroundObject(L"plain", m_Parent));
    EXPECT_TRUE(object->GetFlags() & brio::gui::FlagDrawFloatRect);
    object->SetOffset(10, 20);
    object->SetSize(40, 20);
    object->SetAngle(0);
    object->SetColor(brio::graphics::Color(0, 100, 255, 255));
    object->SetLayer(3);
    ASSERT_TRUE(object->AddKeyState(0));
    object->SetOffset(30, 60);
    object->SetSize(80, 40);
    object->SetAngle(90);
    object->SetColor(brio::graphics::Color(255, 100, 0, 55));
    object->SetVerticalFlip(true);
    ASSERT_TRUE(object->AddKeyState(2));
    const auto* second = dynamic_cast<const CBackgroundObjectState*>(object->GetKeyStates()[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPosition(), V(30, 60));
    EXPECT_EQ(second->GetSize(), V(80, 40));
    EXPECT_EQ(second->GetLayer(), 3);
    EXPECT_TRUE(second->IsVerticalFlip());
    object->GetKeyStates()[0]->SetBeginAnim(true);

    ASSERT_TRUE(object->ApplyAnimationTime(1.0f));
    EXPECT_EQ(object->GetOffset(), V(20, 40));
    EXPECT_EQ(object->GetSize(), V(60, 30));
    EXPECT_FLOAT_EQ(object->GetAngle(), 45.0f);
    EXPECT_EQ(object->GetColor(), brio::graphics::Color(127, 100, 127, 155));
    EXPECT_FALSE(object->IsVerticalFlip());
    // The widget turns about its centre.
    const V centre = V(30, 15).Transform(object->GetRotation());
    EXPECT_NEAR(centre.x, 30, 1e-3f);
    EXPECT_NEAR(centre.y, 15, 1e-3f);
    ASSERT_TRUE(object->ApplyAnimationTime(1.999f));
    EXPECT_TRUE(object->IsVerticalFlip());

    const CBackgroundObject::Ptr clone = object->Clone();
    EXPECT_EQ(clone->GetResId(), L"plain");
    EXPECT_TRUE(clone->GetKeyStates().empty());
    EXPECT_EQ(clone->GetAnimationTimer()->GetParent(), m_Parent);
}

TEST_F(BackgroundTest, ResetKeepsPlayingObjectsPlaying) {
    CBackground background(m_Parent);
    background.Load(Group(L"hills"));
    CBackgroundObject& sun = *background.GetObjects()[0];
    background.Play();
    Advance(1000);
    background.Update();
    background.Reset();
    EXPECT_EQ(sun.GetAnimation().GetPlayState(), AnimationPlaying);
    EXPECT_EQ(sun.GetOffset(), V(-5, -5));
    Advance(500);
    background.Update();
    EXPECT_NEAR(sun.GetOffset().x, 20.0f, 1e-3f);
}

TEST_F(BackgroundTest, WidgetChoosesItsBackgroundByName) {
    CBackgroundWidget widget;
    widget.SetParentTimer(m_Parent);
    EXPECT_EQ(widget.GetBackground(), nullptr);
    widget.SetBackgroundId(L"hills");
    ASSERT_NE(widget.GetBackground(), nullptr);
    CBackground* hills = widget.GetBackground();
    EXPECT_EQ(hills->GetTimer()->GetParent(), m_Parent);
    EXPECT_EQ(hills->GetObjects().size(), 2u);
    widget.SetBackgroundId(L"hills");
    EXPECT_EQ(widget.GetBackground(), hills);  // the same id changes nothing
    widget.SetBackgroundId(L"nowhere");
    EXPECT_EQ(widget.GetBackground(), nullptr);
    EXPECT_EQ(widget.GetBackgroundId(), L"hills");
    widget.SetBackgroundId(L"bare");
    ASSERT_NE(widget.GetBackground(), nullptr);
    EXPECT_TRUE(widget.GetBackground()->GetObjects().empty());
    EXPECT_EQ(widget.GetBackgroundId(), L"bare");

    brio::core::CTimer* other = m_Time.AttachTimer(L"game");
    widget.SetParentTimer(other);
    EXPECT_EQ(widget.GetBackground()->GetTimer()->GetParent(), other);
}

TEST_F(BackgroundTest, WidgetStopHidesOnceAndPlayShowsAgain) {
    CBackgroundWidget widget;
    widget.SetParentTimer(m_Parent);
    widget.SetBackgroundId(L"hills");
    const int hiddenAndDisabled = brio::gui::FlagHidden | brio::gui::FlagDisabled;
    widget.Play();
    EXPECT_EQ(widget.GetBackground()->GetObjects()[0]->GetAnimation().GetPlayState(), AnimationPlaying);
    EXPECT_TRUE(widget.Stop());
    EXPECT_EQ(widget.GetFlags() & hiddenAndDisabled, hiddenAndDisabled);
    EXPECT_EQ(widget.GetBackground()->GetObjects()[0]->GetAnimation().GetPlayState(), AnimationStopped);
    EXPECT_FALSE(widget.Stop());
    widget.Play();
    EXPECT_EQ(widget.GetFlags() & hiddenAndDisabled, 0);
    EXPECT_TRUE(widget.Stop());
}

TEST_F(BackgroundTest, FactoryMakesTheWidgetThatLoadsItsBackgroundAttribute) {
    const brio::gui::CBaseWidget::WidgetPtr made(
        brio::gui::GetWidgetFactory().CreateObject(L"background_not_edit_widget"));
    auto* widget = dynamic_cast<CBackgroundWidget*>(made.get());
    ASSERT_NE(widget, nullptr);
    widget->SetParentTimer(m_Parent);
    auto element = test::Parse("<background_not_edit_widget id=\"b\" x=\"5\" y=\"6\" background=\"bare\"/>");
    widget->Load(element->GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(widget->GetId(), L"b");
    EXPECT_EQ(widget->GetOffset(), V(5, 6));
    EXPECT_EQ(widget->GetBackgroundId(), L"bare");
    EXPECT_NE(widget->GetBackground(), nullptr);
}

}  // namespace
}  // namespace tarn
