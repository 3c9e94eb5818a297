#include "game/fx/composite_particle_system.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/core/timer.h"
#include "tests/game/fx/particle_fixture.h"

namespace tarn {
namespace {

using brio::graphics::ParticleFlagEndless;
using brio::graphics::ParticleFlagStopped;
using V = Vector<float>;

class CompositeParticleSystemTest : public test::ParticleFixture {
protected:
    /// A system of the description's children, its emitters on the test's timer.
    void Make(CCompositeParticleSystem& system, const std::string& children) {
        system.Load(Describe(children)->GetFirstChild());
        system.AttachTimers(m_Parent);
    }
    static std::uint32_t Flags(CCompositeParticleSystem& system, int emitter) {
        return system.GetEmitter(emitter)->GetFlags();
    }
};

TEST_F(CompositeParticleSystemTest, LoadMakesOneEmitterPerKnownParticle) {
    CCompositeParticleSystem system;
    EXPECT_EQ(system.GetEmitterCount(), 0);
    EXPECT_TRUE(system.IsStarted());
    EXPECT_FLOAT_EQ(system.GetScale(), 1.0f);
    Make(system,
         "<particle id=\"spark\"/><particle id=\"missing\"/><other id=\"spark\"/>"
         "<particle id=\"glow\" static_draw=\"true\"/>");
    ASSERT_EQ(system.GetEmitterCount(), 2);
    EXPECT_FALSE(system.IsStaticDraw(0));
    EXPECT_TRUE(system.IsStaticDraw(1));
    EXPECT_EQ(system.FindEmitter(L"glow"), system.GetEmitter(1));
    EXPECT_EQ(system.FindEmitter(L"missing"), nullptr);
    EXPECT_EQ(system.GetEmitter(0)->GetTimer()->GetParent(), m_Parent);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"missing"));

    system.Load(Describe("")->GetFirstChild());
    EXPECT_EQ(system.GetEmitterCount(), 0);
    EXPECT_TRUE(system.Update());
}

TEST_F(CompositeParticleSystemTest, UpdateIsTrueOnceEveryEmitterHasEndedAndTheMarksFollow) {
    CCompositeParticleSystem system;
    Make(system, "<particle id=\"burst\"/>");
    Advance(20);
    EXPECT_FALSE(system.Update());  // five particles of 50 ms
    EXPECT_EQ(system.GetParticleCount(), 5u);
    EXPECT_FALSE(system.IsStarted());
    EXPECT_FALSE(system.IsFinished());
    Advance(100);
    EXPECT_TRUE(system.Update());
    EXPECT_TRUE(system.IsFinished());
    system.TriggerEmission();
    EXPECT_TRUE(system.IsStarted());
    EXPECT_TRUE(system.IsFinished());
    Advance(20);
    EXPECT_FALSE(system.Update());
    EXPECT_FALSE(system.IsStarted());
    EXPECT_FALSE(system.IsFinished());
    system.Restart();
    EXPECT_TRUE(system.IsStarted());
    EXPECT_EQ(system.GetParticleCount(), 0u);

    CCompositeParticleSystem endless;
    Make(endless, "<particle id=\"burst\"/><particle id=\"spark\"/>");
    for (int i = 0; i < 3; ++i) {
        Advance(100);
        EXPECT_FALSE(endless.Update());
    }
}

TEST_F(CompositeParticleSystemTest, CopyKeepsLayerFlagsPositionParticlesAndScale) {
    boost::intrusive_ptr<CCompositeParticleSystem> system(new CCompositeParticleSystem);
    Make(*system, "<particle id=\"spark\"/><particle id=\"glow\" static_draw=\"1\"/>");
    system->SetRenderLayer(7);
    system->SetPosition(V(30, 40));
    system->SetScale(2.0f);
    Advance(100);
    system->Update();
    ASSERT_GT(system->GetParticleCount(), 0u);
    boost::intrusive_ptr<CCompositeParticleSystem> copy(new CCompositeParticleSystem(*system));
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(copy->GetRenderLayer(), 7);
    EXPECT_EQ(copy->GetFlags(), system->GetFlags());
    EXPECT_EQ(copy->GetPosition(), V(30, 40));
    EXPECT_FLOAT_EQ(copy->GetScale(), 2.0f);
    EXPECT_EQ(copy->GetParticleCount(), system->GetParticleCount());
    EXPECT_TRUE(copy->IsStaticDraw(1));
    EXPECT_NE(copy->GetEmitter(0)->GetTimer(), system->GetEmitter(0)->GetTimer());
    EXPECT_EQ(copy->GetEmitter(0)->GetPos(), V(30, 40));
    EXPECT_EQ(copy->GetEmitter(1)->GetPos(), V(0, 0));  // static_draw emitters stay at the origin
    EXPECT_FLOAT_EQ(copy->GetEmitter(0)->GetParticles()[0].scaleX, 2.0f);
}

TEST_F(CompositeParticleSystemTest, SettersReachTheirEmittersOnly) {
    CCompositeParticleSystem system;
    Make(system, "<particle id=\"spark\"/><particle id=\"glow\" static_draw=\"true\"/>");
    system.SetCountScale(0.5f);
    system.SetCountScale(0.5f);
    EXPECT_FLOAT_EQ(system.GetEmitter(0)->GetEmission(), 50.0f);  // half the loaded 100, not a quarter
    system.SetEmission(30.0f);
    EXPECT_FLOAT_EQ(system.GetEmitter(1)->GetEmission(), 30.0f);

    system.StopNonStaticEmission(true);
    EXPECT_TRUE(Flags(system, 0) & ParticleFlagStopped);
    EXPECT_FALSE(Flags(system, 1) & ParticleFlagStopped);
    system.SetStaticEmittersHidden(true);
    EXPECT_TRUE(system.IsEmitterEnabled(0));
    EXPECT_FALSE(system.IsEmitterEnabled(1));
    system.SetStaticEmittersHidden(false);
    EXPECT_TRUE(system.IsEmitterEnabled(1));
    system.SetEmissionStopped(true);
    EXPECT_TRUE(Flags(system, 1) & ParticleFlagStopped);
    system.SetEmissionStopped(false);
    EXPECT_FALSE(Flags(system, 0) & ParticleFlagStopped);

    system.SetEndless(false);
    EXPECT_FALSE(Flags(system, 0) & ParticleFlagEndless);
    EXPECT_FALSE(Flags(system, 1) & ParticleFlagEndless);
    system.SetEndless(true);
    EXPECT_TRUE(Flags(system, 0) & ParticleFlagEndless);
    EXPECT_TRUE(Flags(system, 1) & ParticleFlagEndless);

    system.SetDirection(1.5f);
    EXPECT_FLOAT_EQ(system.GetEmitter(0)->GetEmitterAngle(), 1.5f);
    system.SetAnchor(0.5f);
    EXPECT_FLOAT_EQ(system.GetEmitter(1)->GetEmitterAngle(), 0.5f);
    system.SetEmitterSize(8, 6);
    EXPECT_EQ(system.GetEmitter(1)->GetEmitterSize(), V(8, 6));
    system.Simulate(200, 20);
    EXPECT_GT(system.GetParticleCount(), 0u);
}

TEST_F(CompositeParticleSystemTest, BoundsOfTheLiveParticles) {
    CCompositeParticleSystem system;
    system.SetPosition(V(10, 20));
    Make(system, "<particle id=\"spark\"/>");
    EXPECT_EQ(GetParticleBounds(*system.GetEmitter(0)), brio::misc::Rect<float>(0, 0, 0, 0));
    Advance(50);
    system.Update();
    system.SetPosition(V(30, 25));
    Advance(50);
    system.Update();
    const brio::misc::Rect<float> bounds = GetParticleBounds(*system.GetEmitter(0));
    EXPECT_NEAR(bounds.x, 10, 1e-3f);
    EXPECT_NEAR(bounds.y, 20, 1e-3f);
    EXPECT_NEAR(bounds.width, 20, 1e-3f);
    EXPECT_NEAR(bounds.height, 5, 1e-3f);
}

// A burst loaded anywhere and then put in its place (an explosion at a ball, dust at a brick) is born
// there, not strung along the line back to where it was loaded.
TEST_F(CompositeParticleSystemTest, AFreshSystemPutInPlaceBurstsThere) {
    CCompositeParticleSystem system;
    Make(system, "<particle id=\"burst\"/>");
    system.SetPosition(V(400, 300));
    Advance(20);
    system.Update();
    ASSERT_EQ(system.GetParticleCount(), 5u);
    EXPECT_EQ(GetParticleBounds(*system.GetEmitter(0)), brio::misc::Rect<float>(400, 300, 0, 0));
}

}  // namespace
}  // namespace tarn
