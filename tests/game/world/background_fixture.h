// The application's settings hold a "properties/backgrounds.xml" as the background editor writes it
// and a particle description, and a hand-driven timer for the backgrounds under test.
#pragma once

#include <string>

#include "tests/game/world/game_fixture.h"

namespace tarn::test {

/// "hills": the path 7 from (0, 0) to (100, 0); an image "sun" of 10 x 10 snapped to it, from its start
/// at 0 s to its end at 2 s, looping; then an unknown element and an image without animation, both
/// skipped; then the particle system "smoke" (4 x 4 white particles that stay where they are born, at
/// the centre of its 20 x 20 widget at (30, 40)). "bare": no paths, no objects.
inline const char* const BackgroundsXml = R"(<?xml version="1.0"?>
<Backgrounds>
	<background name="hills" setting="forest">
	<paths>
		<path  id="7"  name="Path 7"  lock="false" >
			<point  x="0"  y="0"  line="1" >
				<first  x="0"  y="0" />
				<second  x="40"  y="0" />
			</point>
			<point  x="100"  y="0"  line="1" >
				<first  x="60"  y="0" />
				<second  x="60"  y="0" />
			</point>
		</path>
	</paths>
	<objects>
		<image  name="sun"  res_id="sun"  description=""  maintain_ratio="0"  additive="1"  fix_emiter="0"  no_drag="0"  begin_time="0"  path="7"  snap="1" >
			<animation  behavior="loop" >
				<state  time="0"  begin_anim="1"  x="0"  y="0"  width="10"  height="10"  angle="0"  red="255"  green="255"  blue="255"  alpha="255"  acc="0"  layer="1"  vertical_flip="0"  horizontal_flip="0"  path_point="1"  path_coefficient="0" />
				<state  time="2"  begin_anim="0"  x="0"  y="0"  width="10"  height="10"  angle="0"  red="255"  green="255"  blue="255"  alpha="255"  acc="0"  layer="1"  vertical_flip="0"  horizontal_flip="0"  path_point="1"  path_coefficient="1" />
			</animation>
		</image>
		<cloud  res_id="sun" ><animation/></cloud>
		<image  name="moon"  res_id="moon" />
		<particle_system  name="smoke"  res_id="smoke"  additive="0"  fix_emiter="1"  begin_time="0.500"  path="0"  snap="0" >
			<animation  behavior="one" >
				<state  time="0"  begin_anim="0"  x="30"  y="40"  width="20"  height="20"  angle="0"  red="255"  green="255"  blue="255"  alpha="255"  acc="0"  layer="2"  vertical_flip="0"  horizontal_flip="0"  path_point="1"  path_coefficient="0" />
			</animation>
		</particle_system>
	</objects>
	</background>
	<background name="bare" setting="">
	<paths>
	</paths>
	<objects>
	</objects>
	</background>
</Backgrounds>
)";

inline const char* const ParticlesXml = R"(<?xml version="1.0"?>
<Particles><particle id="smoke" emission="20" life_time_min="5000" life_time_max="5000" flags="2048" max_life_particles="100"
	size="1 1 1 0 0" start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/></Particles>
)";

class BackgroundFixture : public GameFixture {
protected:
    BackgroundFixture() : GameFixture(L"background_timer") {
        LoadSettings(BackgroundsXml);
        LoadSettings(ParticlesXml);
    }
};

}  // namespace tarn::test
