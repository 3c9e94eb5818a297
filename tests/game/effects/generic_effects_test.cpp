// The generic effects: a particle system drawn before or after its owner and faded with a brick, the
// float offsets of two float effects adding up, and the script call made once on a named state.
#include "game/effects/generic_effects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/renderer.h"
#include "engine/lua/lua.h"
#include "game/effects/effects_factory.h"
#include "game/world/brick.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

/// "dot": one half-transparent white particle of the 4 x 4 texture "white" that stays where it is
/// born and lives long.
const char* const ParticlesXml = R"(<?xml version="1.0"?>
<Particles><particle id="dot" emission="1000" life_time_min="100000" life_time_max="100000" flags="2048"
  max_life_particles="1" size="1 1 1 0 0" start_color="#128 255 255 255" mid_color="#128 255 255 255"
  end_color="#128 255 255 255" tex_id="white"/></Particles>)";
const char* const EffectsXml = R"(<?xml version="1.0"?><Effects>
  <effect id="after" type="particle_effect"><particle id="dot"/></effect>
  <effect id="before" type="particle_effect" pre_draw="true"><particle id="dot"/></effect>
  <effect id="relative" type="particle_effect" relative="true"><particle id="dot"/></effect>
  <effect id="cw" type="float_object_effect" period="1000" amplitude="10"/>
  <effect id="ccw" type="float_object_effect" period="1000" amplitude="5" clockwise="false"/>
  <effect id="still" type="float_object_effect" period="0" amplitude="5"/>
  <effect id="garbled" type="float_object_effect" period="1000" amplitude="five"/>
  <effect id="call" type="lua_call_effect" lua="effects_test" bonus_script="bump"/>
  <effect id="missing" type="lua_call_effect" lua="effects_test" bonus_script="nowhere"/>
  <effect id="stateless" type="lua_call_effect" lua="no_such_state" bonus_script="bump"/>
</Effects>)";

/// Covers a 20 x 20 square around (64, 64) with opaque black.
class BlackSquare : public CEffectOwner {
public:
    void DoDraw(brio::graphics::CRenderer& r) override {
        brio::misc::Poly<4> square;
        square.Point(0) = {54, 54};
        square.Point(1) = {74, 54};
        square.Point(2) = {74, 74};
        square.Point(3) = {54, 74};
        r.RenderFilledPoly4(square, brio::graphics::Color(0, 0, 0, 255));
    }
};

/// Keeps the translation its drawing and its shadow see.
class MatrixProbe : public CEffectOwner {
public:
    void DoDraw(brio::graphics::CRenderer& r) override { drawn = {r.GetMatrix()(2, 0), r.GetMatrix()(2, 1)}; }
    void DoDrawShadow(brio::graphics::CRenderer& r) override {
        shadow = {r.GetMatrix()(2, 0), r.GetMatrix()(2, 1)};
    }
    brio::misc::Vector<float> drawn, shadow;
};

struct NoWindowHost : brio::graphics::IRendererHost {
    brio::platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

class GenericEffectsTest : public LevelFixture {
protected:
    GenericEffectsTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        LoadSettings(ParticlesXml);
        LoadSettings(EffectsXml);
        RegisterEffectTypes();
    }
    ~GenericEffectsTest() override { SetRandomSource({}); }

    static EffectPtr Make(const wchar_t* id) { return CEffectsFactory::Instance().CreateAndLoadEffect(id); }
    /// The owner with the effect, updated after a step of the clock, drawn once on black.
    void DrawOnce(CEffectOwner& owner, const wchar_t* id, const brio::misc::Vector<float>& at) {
        const EffectPtr effect = Make(id);
        ASSERT_TRUE(owner.AddEffect(effect));
        static_cast<CParticleEffect&>(*effect).SetPos(at);
        Advance(20);
        owner.Update();
        m_Content.Frame([&](brio::graphics::CRenderer& r) { owner.Draw(r); });
        owner.DetachAllEffects();
    }
    int Red(int x, int y) const { return static_cast<int>(m_Content.At(x, y) >> 16); }

    GlContent m_Content;
};

TEST_F(GenericEffectsTest, AParticleEffectDrawsOnceBeforeOrAfterItsOwner) {
    ASSERT_TRUE(m_Content.Open());
    BlackSquare owner;
    DrawOnce(owner, L"after", {64, 64});
    EXPECT_NEAR(Red(64, 64), 128, 3) << "drawn once over the owner (twice would be about 192)";
    DrawOnce(owner, L"before", {64, 64});
    EXPECT_EQ(Red(64, 64), 0) << "drawn before the owner only";
}

TEST_F(GenericEffectsTest, OnABrickParticlesFadeWithItAndRelativeOnesFollowIt) {
    ASSERT_TRUE(m_Content.Open());
    struct Case {
        const wchar_t* id;
        int alpha;
        brio::misc::Vector<float> systemAt;
        int redAtBrick, redAtCorner;
    } const cases[] = {
        {L"after", 255, {64, 64}, 128, 0},
        {L"after", 0, {64, 64}, 0, 0},       // an invisible brick hides its particles
        {L"after", 255, {2, 2}, 0, 128},     // not relative: the system's own place
        {L"relative", 255, {0, 0}, 128, 0},  // in the brick's space: its centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " " << c.systemAt.x);
        boost::intrusive_ptr<CBrick> brick(new CBrick);
        brick->SetPos(64, 64);
        brick->SetColor(brio::graphics::Color(255, 255, 255, c.alpha));
        DrawOnce(*brick, c.id, c.systemAt);
        EXPECT_NEAR(Red(64, 64), c.redAtBrick, 3);
        EXPECT_NEAR(Red(2, 2), c.redAtCorner, 3);
    }
}

TEST_F(GenericEffectsTest, AParticleEffectEndsWhenItsSystemHasBurntOut) {
    brio::core::CSettingsGroup empty(L"effect");
    boost::intrusive_ptr<CParticleEffect> effect(new CParticleEffect);
    effect->Load(empty);
    BlackSquare owner;
    ASSERT_TRUE(owner.AddEffect(effect));
    owner.Update();
    EXPECT_TRUE(effect->IsFinished());
    owner.Update();
    EXPECT_TRUE(owner.GetEffects().empty());
}

TEST_F(GenericEffectsTest, FloatEffectsAddTheirOffsetsAndNeverEndByThemselves) {
    brio::test::FakeWorldScope fake;
    NoWindowHost host;
    brio::graphics::CRenderer renderer(&host, &brio::test::CreateFakeDirectDraw);
    int phase = 0;
    SetRandomSource([&] { return phase; });
    MatrixProbe owner;
    ASSERT_TRUE(owner.AddEffect(Make(L"cw")));
    phase = 1250;  // 250 ms into the turn
    ASSERT_TRUE(owner.AddEffect(Make(L"ccw")));
    owner.Update();  // no time has passed: the first one stands at 0 and still runs
    EXPECT_EQ(owner.GetEffects().size(), 2u);
    Advance(250);
    owner.Update();
    owner.DrawShadow(renderer);
    owner.Draw(renderer);
    // cw at a quarter turn: (0, 10); ccw at half a turn backwards: (-5, 0).
    EXPECT_NEAR(owner.drawn.x, -5, 1e-2);
    EXPECT_NEAR(owner.drawn.y, 10, 1e-2);
    EXPECT_NEAR(owner.shadow.x, -5, 1e-2);
    EXPECT_NEAR(owner.shadow.y, 10, 1e-2);
    Advance(250);  // ccw goes on counter-clockwise: three quarters backwards
    owner.Draw(renderer);
    EXPECT_NEAR(owner.drawn.x, -10, 1e-2);
    EXPECT_NEAR(owner.drawn.y, 5, 1e-2);
}

TEST_F(GenericEffectsTest, FloatEffectsNeedAPeriodAndReadBadNumbersAsZero) {
    const EffectPtr still = Make(L"still");
    ASSERT_TRUE(still);
    EXPECT_FALSE(still->Load(*FindEffectEntry(L"still")));
    const EffectPtr garbled = Make(L"garbled");
    ASSERT_TRUE(garbled);
    EXPECT_FLOAT_EQ(static_cast<CFloatObjectEffect&>(*garbled).GetAmplitude(), 0);
    EXPECT_TRUE(garbled->Load(*FindEffectEntry(L"garbled")));
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"amplitude").empty());
}

TEST_F(GenericEffectsTest, AScriptCallRunsOnceOnItsStateOrIsRefused) {
    std::string reports;
    brio::lua::CLua::SetMessageBoxFunction(nullptr);
    brio::lua::CLua::SetReportSink([&](const std::string& text) { reports += text; });
    EffectPtr orphan;
    {
        brio::lua::CLua lua(L"effects_test", false);
        ASSERT_TRUE(lua.Run("calls = 0 function bump() calls = calls + 1 end"));
        BlackSquare owner;
        ASSERT_TRUE(owner.AddEffect(Make(L"call")));
        ASSERT_TRUE(owner.AddEffect(Make(L"missing")));
        owner.Update();
        owner.Update();
        EXPECT_TRUE(owner.GetEffects().empty());
        ASSERT_TRUE(lua.Run("assert(calls == 1)"));
        EXPECT_NE(reports.find("can't find function nowhere"), std::string::npos) << reports;

        const EffectPtr stateless = Make(L"stateless");
        ASSERT_TRUE(stateless);
        EXPECT_FALSE(owner.AddEffect(stateless));
        EXPECT_FALSE(m_Log.FindRecords(L"lua", L"no_such_state").empty());
        orphan = Make(L"call");
        ASSERT_TRUE(orphan);
    }
    // Loaded while its state lived, attached after the state is gone: refused.
    BlackSquare owner;
    EXPECT_FALSE(owner.AddEffect(orphan));
    brio::lua::CLua::SetReportSink({});
}

}  // namespace
}  // namespace tarn::test
