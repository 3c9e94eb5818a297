// Special objects drawn on a real renderer: the entry's picture at the record's place and size,
// turned by its angle, and the particle system the entry names over it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/renderer.h"
#include "game/common/timer_names.h"
#include "game/level_data/level_object.h"
#include "game/world/special/special_objects_factory.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class SpecialPixelTest : public LevelFixture {
protected:
    SpecialPixelTest() {
        RegisterSpecialObjectTypes();
        m_Time.AttachTimer(VisualEffectsTimerId);
        LoadSettings(R"(<?xml version="1.0"?><SpecialObjects>
              <special_object id="pictured" type="exit_portal_special_object" image_id="white"/>
              <special_object id="dusty" type="exit_portal_special_object" particle_id="dust"/>
            </SpecialObjects>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects><composite_particle id="dust"><particle id="dust_p"/>
            </composite_particle></Effects>)");
        LoadSettings(
            R"(<?xml version="1.0"?><Particles><particle id="dust_p" tex_id="white" emission="200" life_time_min="5000" life_time_max="5000"
              start_speed_min="0" start_speed_max="0" size="1 1 1 1 1" spin="0 0 0 0 0" start_color="#255 255 255 255"
              mid_color="#255 255 255 255" end_color="#255 255 255 255" spread="0" direction="0" grav_min="0"
              grav_max="0" emiter_size="0 0" emiter_angle="0" flags="2048" max_life_particles="100"
              system_life_time="0"/></Particles>)");
    }
    SpecialObjectPtr Make(const wchar_t* id, float angle) {
        SpecialObjectPtr object = CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(id);
        le::CSpecialObject record;
        record.Pos = {64.0f, 64.0f};
        record.Size = {40.0f, 10.0f};
        record.Angle = angle;
        EXPECT_TRUE(object && object->InitFromRecord(record));
        return object;
    }

    GlContent m_Content;
};

TEST_F(SpecialPixelTest, ThePictureStandsAtThePlaceTurnedByTheAngle) {
    ASSERT_TRUE(m_Content.Open());
    struct Case {
        float angle;
        int litX, litY, darkX, darkY;
    } const cases[] = {
        {0.0f, 80, 64, 64, 76},
        {static_cast<float>(M_PI / 2), 64, 80, 80, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SpecialObjectPtr object = Make(L"pictured", c.angle);
        ASSERT_TRUE(object);
        m_Content.Frame([&](brio::graphics::CRenderer& r) { object->Draw(r); });
        EXPECT_EQ(m_Content.At(64, 64), 0xFFFFFFu);
        EXPECT_EQ(m_Content.At(c.litX, c.litY), 0xFFFFFFu);
        EXPECT_EQ(m_Content.At(c.darkX, c.darkY), 0u);
    }
}

TEST_F(SpecialPixelTest, TheParticleSystemIsDrawnAtThePlace) {
    ASSERT_TRUE(m_Content.Open());
    SpecialObjectPtr object = Make(L"dusty", 0.0f);
    ASSERT_TRUE(object);
    m_Content.Frame([&](brio::graphics::CRenderer& r) { object->Draw(r); });
    EXPECT_EQ(m_Content.At(64, 64), 0u) << "no picture, no particle yet";
    for (int i = 0; i < 10; ++i) {
        Advance(20);
        object->UpdateFrame();
    }
    m_Content.Frame([&](brio::graphics::CRenderer& r) { object->Draw(r); });
    EXPECT_NE(m_Content.At(64, 64), 0u);
    EXPECT_EQ(m_Content.At(100, 100), 0u);
}

}  // namespace
}  // namespace tarn::test
