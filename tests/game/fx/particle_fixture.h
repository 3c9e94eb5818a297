// An application whose "Particles" group holds a few emitters of white 4 x 4 particles (the texture
// "white") that stand still where they are born, and a hand-driven timer for the emitters under test.
//   spark: endless, 100 a second, living 100 s;  glow: endless, 10 a second;
//   burst: one burst of 5 particles living 50 ms.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/timer.h"
#include "engine/graphics/particle_system.h"
#include "support/log_service.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn::test {

inline const char* const TestParticlesXml = R"(<?xml version="1.0"?>
<Particles>
	<particle id="spark" emission="100" life_time_min="100000" life_time_max="100000" flags="2048" max_life_particles="1000" size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/>
	<particle id="glow" emission="10" life_time_min="100000" life_time_max="100000" flags="2048" max_life_particles="1000" size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/>
	<particle id="burst" emission="5" life_time_min="50" life_time_max="50" flags="4096" max_life_particles="10" size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/>
</Particles>
)";

class ParticleFixture : public ::testing::Test {
protected:
    ParticleFixture() {
        m_Log.Clear();
        brio::graphics::SetParticleRandomState(7);
        const std::string xml = TestParticlesXml;
        EXPECT_TRUE(m_App.GetSettings().ParseXml(xml.data(), xml.size()));
    }
    /// Every timer of the test's time manager advances by ms.
    void Advance(double ms) {
        m_Now += ms;
        m_Time.Update();
    }
    /// An element holding the given children.
    static std::unique_ptr<brio::core::CSettings> Describe(const std::string& children) {
        return Parse("<effect id=\"test\">" + children + "</effect>");
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::core::CApplication m_App;
    double m_Now = 0.0;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    brio::core::CTimer* m_Parent = m_Time.AttachTimer(L"visual_effects_timer");
};

}  // namespace tarn::test
