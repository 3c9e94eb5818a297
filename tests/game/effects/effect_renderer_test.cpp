// Effect renderers of brick effect data: the phasing alpha over time, the float offset, and the kinds
// that draw nothing.
#include "game/effects/effect_renderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/renderer.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/game/effects/effect_data_fixture.h"

namespace tarn {
namespace {

struct NoWindowHost : brio::graphics::IRendererHost {
    brio::platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

class EffectRendererTest : public test::EffectDataFixture {
protected:
    /// A phasing renderer of period P, change time D and alpha A, on bonus_main_timer.
    boost::intrusive_ptr<CPhasingEffectRenderer> Phasing(float period, float change, int alpha) {
        boost::intrusive_ptr<CPhasingEffectData> data(new CPhasingEffectData);
        data->SetPeriod(period);
        data->SetAlphaChangeTime(change);
        data->SetAlpha(alpha);
        return boost::static_pointer_cast<CPhasingEffectRenderer>(data->CreateRenderer());
    }
    int AlphaAfter(CPhasingEffectRenderer& renderer, double ms) {
        Advance(ms);
        BrickDrawState state;
        state.color.a = 1;
        EXPECT_FALSE(renderer.Update(state));
        return state.color.a;
    }

    brio::test::FakeWorldScope m_Fake;
    NoWindowHost m_Host;
    brio::graphics::CRenderer m_Renderer{&m_Host, &brio::test::CreateFakeDirectDraw};
};

TEST_F(EffectRendererTest, PhasingFadesOutAndInPeriodByPeriod) {
    const auto renderer = Phasing(1000, 200, 55);
    struct Step {
        double advance;
        int alpha;
        bool phased;
    } const steps[] = {
        {0, 255, false},    // opaque from the start
        {700, 255, false},  // before the change window
        {200, 155, false},  // t 900: halfway from 255 to 55
        {150, 55, true},    // t 1050: one period passed, faded; the timer keeps 50
        {850, 155, true},   // t 900 again: halfway back
        {1300, 55, true},   // t 2200 skips two whole periods: no toggle, the timer keeps 200
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.advance);
        EXPECT_EQ(AlphaAfter(*renderer, s.advance), s.alpha);
        EXPECT_EQ(renderer->IsPhased(), s.phased);
    }
    EXPECT_EQ(renderer->GetTimer()->GetTime(), 200.0f);
}

TEST_F(EffectRendererTest, PhasingWithoutPeriodStaysOpaque) {
    for (float period : {0.0f, -100.0f}) {
        const auto renderer = Phasing(period, 0, 10);
        EXPECT_EQ(AlphaAfter(*renderer, 0), 255);
        EXPECT_EQ(AlphaAfter(*renderer, 5000), 255);
        EXPECT_FALSE(renderer->IsPhased());
    }
    // A period under a millisecond still divides by a whole one.
    const auto tiny = Phasing(0.5f, 0, 10);
    EXPECT_EQ(AlphaAfter(*tiny, 3), 10);
}

TEST_F(EffectRendererTest, FloatMovesAroundItsCircle) {
    boost::intrusive_ptr<CFloatEffectData> data(new CFloatEffectData);
    data->SetAmplitude(10);
    const auto renderer = data->CreateRenderer();
    Advance(250);
    struct Case {
        int period;
        bool clockwise;
        float x, y;
    } const cases[] = {
        {0, false, 0, 0},  // no period: no offset
        {-5, true, 0, 0},
        {1000, false, std::cos(-3.1415f / 2) * 10, std::sin(-3.1415f / 2) * 10},
        {1000, true, std::cos(3.1415f / 2) * 10, std::sin(3.1415f / 2) * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        data->SetPeriod(c.period);
        data->SetClockwise(c.clockwise);
        m_Renderer.PushState();
        renderer->PreDraw(m_Renderer, BrickDrawState());
        EXPECT_NEAR(m_Renderer.GetMatrix()(2, 0), c.x, 1e-4);
        EXPECT_NEAR(m_Renderer.GetMatrix()(2, 1), c.y, 1e-4);
        m_Renderer.PopState();
        m_Renderer.PushState();
        renderer->PreDrawShadow(m_Renderer);
        EXPECT_NEAR(m_Renderer.GetMatrix()(2, 1), c.y, 1e-4);
        m_Renderer.PopState();
    }
}

TEST_F(EffectRendererTest, PlainAndEmptyDestructionRenderersDoNothing) {
    const EffectRendererPtr renderers[] = {
        EffectDataPtr(new CBaseEffectData)->CreateRenderer(),
        EffectDataPtr(new CLightEffectData)->CreateRenderer(),
        EffectDataPtr(new CDestructionEffectData(L"d", L"destruction_effect"))->CreateRenderer()};
    for (const EffectRendererPtr& renderer : renderers) {
        BrickDrawState state;
        state.color = brio::graphics::Color(1, 2, 3, 4);
        state.position = {5, 6};
        EXPECT_FALSE(renderer->Update(state));
        EXPECT_EQ(state.color, brio::graphics::Color(1, 2, 3, 4));
        EXPECT_EQ(state.position.x, 5.0f);
        const brio::misc::Matrix<float> before = m_Renderer.GetMatrix();
        renderer->PreDraw(m_Renderer, state);
        renderer->PostDraw(m_Renderer, state);
        renderer->PreDrawShadow(m_Renderer);
        renderer->PostDrawShadow(m_Renderer);
        EXPECT_EQ(m_Renderer.GetMatrix(), before);
        EXPECT_EQ(m_Renderer.GetColor(), brio::graphics::Color(255, 255, 255, 255));
    }
    EXPECT_TRUE(m_Fake.world.draws.empty());
    // The plain renderer gives new plain data each time.
    const EffectRendererPtr plain(new CBaseEffectRenderer);
    EXPECT_NE(plain->GetEffectData(), plain->GetEffectData());
    EXPECT_EQ(plain->GetEffectData()->GetType(), L"");
}

TEST(BrickDrawStateTest, PlacementScalesCentresTurnsAndMoves) {
    BrickDrawState state;
    state.scale = {2, 1};
    state.size = {20, 10};
    state.position = {100, 50};
    state.rotation = brio::misc::MatrixRotation(3.1415926f / 2);
    // (5, 5) scales to (10, 5), the middle of the size, which lands on the position plus half the size.
    brio::misc::Vector<float> p(5, 5);
    p *= state.GetPlacement();
    EXPECT_NEAR(p.x, 110, 1e-3);
    EXPECT_NEAR(p.y, 55, 1e-3);
    brio::misc::Vector<float> corner(0, 0);
    corner *= state.GetPlacement();  // (-10, -5) turned a quarter: (5, -10)
    EXPECT_NEAR(corner.x, 115, 1e-3);
    EXPECT_NEAR(corner.y, 45, 1e-3);
}

}  // namespace
}  // namespace tarn
