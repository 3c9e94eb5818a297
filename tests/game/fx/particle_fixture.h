// The application's "Particles" group holds a few emitters of white 4 x 4 particles (the texture
// "white") that stand still where they are born, and a hand-driven timer for the emitters under test.
//   spark: endless, 100 a second, living 100 s;  glow: endless, 10 a second;
//   burst: one burst of 5 particles living 50 ms.
#pragma once

#include <memory>
#include <string>

#include "engine/graphics/particle_system.h"
#include "tests/game/world/game_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn::test {

inline const char* const TestParticlesXml = R"(<?xml version="1.0"?>
<Particles>
	<particle id="spark" emission="100" life_time_min="100000" life_time_max="100000" flags="2048" max_life_particles="1000" size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/>
	<particle id="glow" emission="10" life_time_min="100000" life_time_max="100000" flags="2048" max_life_particles="1000" size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/>
	<particle id="burst" emission="5" life_time_min="50" life_time_max="50" flags="4096" max_life_particles="10" size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/>
</Particles>
)";

class ParticleFixture : public GameFixture {
protected:
    ParticleFixture() : GameFixture(L"visual_effects_timer") {
        brio::graphics::SetParticleRandomState(7);
        LoadSettings(TestParticlesXml);
    }
    /// An element holding the given children.
    static std::unique_ptr<brio::core::CSettings> Describe(const std::string& children) {
        return Parse("<effect id=\"test\">" + children + "</effect>");
    }
};

}  // namespace tarn::test
