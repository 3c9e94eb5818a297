// A rocket drawn on a real renderer: its flame leaves a trail of particles along the way it flew.
#include <gtest/gtest.h>

#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "game/world/bullets.h"
#include "game/common/timer_names.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class BulletPixelTest : public LevelFixture {
protected:
    BulletPixelTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        brio::graphics::SetParticleRandomState(7);
        LoadSettings(R"(<?xml version="1.0"?><Particles><particle id="spark" emission="2000" life_time_min="100000"
            life_time_max="100000" flags="2048" max_life_particles="1000" size="1 1 1 0 0" start_color="#255 255 255 255"
            mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/></Particles>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="flame"><particle id="spark"/></effect></Effects>)");
        LoadSettings(R"(<?xml version="1.0"?><Constants><bullets><rocket_bullet dinamic_particle_system="flame"/>
            </bullets></Constants>)");
    }

    GlContent m_Content;
};

TEST_F(BulletPixelTest, ARocketsFlameLeavesATrailAlongItsWay) {
    ASSERT_TRUE(m_Content.Open());
    boost::intrusive_ptr<CRocket> rocket(new CRocket({4, 10}, nullptr, 0));
    for (float y = 120; y >= 40; y -= 10) {
        rocket->SetPos(64, y);
        Advance(10);
        rocket->Update();
    }
    m_Content.Frame([&](brio::graphics::CRenderer& r) { rocket->Draw(r); });
    for (int y : {50, 70, 90, 110}) EXPECT_EQ(m_Content.At(64, y), 0xFFFFFFu) << y;
    EXPECT_EQ(m_Content.At(100, 80), 0u);
    EXPECT_EQ(m_Content.At(64, 10), 0u) << "nothing ahead of the rocket";
}

}  // namespace
}  // namespace tarn::test
