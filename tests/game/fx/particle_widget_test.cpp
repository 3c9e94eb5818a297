#include "game/fx/particle_widget.h"

#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/widget_factory.h"
#include "tests/game/fx/particle_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn {
namespace {

using V = Vector<float>;
constexpr std::uint32_t White = 0xFFFFFF;

class ParticlePixelTest : public test::ParticleFixture {
protected:
    test::GlContent m_Content;
};

TEST_F(ParticlePixelTest, FactoryWidgetShowsABurstAfterTriggerEmission) {
    ASSERT_TRUE(m_Content.Open());
    const brio::gui::CBaseWidget::WidgetPtr made(
        brio::gui::GetWidgetFactory().CreateObject(L"particle_widget"));
    auto* widget = dynamic_cast<CParticleWidget*>(made.get());
    ASSERT_NE(widget, nullptr);
    const auto element =
        test::Parse("<particle_widget x=\"32\" y=\"32\"><particle id=\"burst\"/></particle_widget>");
    widget->Load(element->GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(widget->GetOffset(), V(32, 32));
    widget->SetTimerParent(m_Parent);
    EXPECT_EQ(widget->GetTimer()->GetParent(), m_Parent);
    auto render = [&](brio::graphics::CRenderer& renderer) { widget->Render(&renderer); };

    // The burst a new emitter starts with, then nothing once its particles have died.
    Advance(20);
    widget->UpdateTree();
    EXPECT_EQ(widget->GetParticleCount(), 5u);
    Advance(100);
    widget->UpdateTree();
    EXPECT_EQ(widget->GetParticleCount(), 0u);
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(32, 32), 0u);

    widget->TriggerEmission();
    Advance(20);
    widget->UpdateTree();
    EXPECT_EQ(widget->GetParticleCount(), 5u);
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(32, 32), White);
    EXPECT_EQ(m_Content.At(31, 31), White);
    EXPECT_EQ(m_Content.At(36, 32), 0u);
}

TEST_F(ParticlePixelTest, StaticDrawEmittersTravelWithTheSystem) {
    ASSERT_TRUE(m_Content.Open());
    CCompositeParticleSystem system;
    system.Load(
        Describe("<particle id=\"spark\"/><particle id=\"glow\" static_draw=\"true\"/>")->GetFirstChild());
    system.AttachTimers(m_Parent);
    system.SetPosition(V(20, 40));
    Advance(100);
    system.Update();
    system.SetPosition(V(80, 40));
    auto render = [&](brio::graphics::CRenderer& renderer) { system.Draw(renderer); };
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(20, 40), White);  // the spark's particles stay where they were born
    EXPECT_EQ(m_Content.At(80, 40), White);  // the glow's move with the system
    system.SetStaticEmittersHidden(true);
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(20, 40), White);
    EXPECT_EQ(m_Content.At(80, 40), 0u);
}

}  // namespace
}  // namespace tarn
