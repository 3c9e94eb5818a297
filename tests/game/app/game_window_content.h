// The content a game window needs, for the game window's tests and benchmark: the HUD description
// "tarn_game_window", the constants the window reads, and script functions that record their calls.
#pragma once

namespace tarn::test {

constexpr const char* GameWindowGui = R"(<GUI><window id="loading"/>
<window id="tarn_game_window" lua="main" lua_table="test_gw">
  <label_widget id="score_value" x="100" y="10" width="80" height="20"/>
  <label_widget id="gems_value" x="200" y="10" width="80" height="20"/>
  <label_widget id="lives_value" x="300" y="10" width="80" height="20"/>
  <label_widget id="lives_label" x="300" y="40" width="80" height="20"/>
  <label_widget id="level_value" x="400" y="10" width="80" height="20"/>
  <label_widget id="campaign_value" x="500" y="10" width="80" height="20"/>
  <label_widget id="difficulty_value" x="600" y="10" width="80" height="20"/>
  <label_widget id="level_time_value" x="700" y="10" width="80" height="20"/>
  <label_widget id="start_level_label_num" x="300" y="300" width="200" height="40"/>
  <label_widget id="finish_level_label" x="300" y="300" width="200" height="40"/>
  <label_widget id="finish_campaign_label" x="300" y="300" width="200" height="40"/>
  <image_widget id="ball_image" x="300" y="700" width="20" height="20"/>
  <image_widget id="gem_image" x="200" y="740" width="20" height="20"/>
  <particle_widget id="gem_to_live_particle_widget"/>
  <tarn_level_widget id="tarn_level_widget" x="40" y="60" width="700" height="600"/>
</window>
<window id="tarn_gem_to_live_info_window"/></GUI>)";

constexpr const char* GameWindowConstants = R"(<Constants><loading time="0"/>
<level><lighting_delay go_to_light_delay="100"/><info_panel live_to_gem_effect_speed="1000"/>
  <finish_level_effect ball_stop_delay="0" final_effect_main_delay="2500" final_effect_main_camp_delay="2500"/>
  <begin_info text="level %i"/></level>
<info_panels_creation>
  <panel before_move_delay="0" move_time="100" start_offset_vector="-200 0"><widget id="score_value"/></panel>
  <panel before_move_delay="50" move_time="100" start_offset_vector="0 -100"><widget id="lives_value"/></panel>
</info_panels_creation>
<sound><info_panel_start_move sound_name="panel_move"/></sound><live><sounds life_for_gems="gem_life"/></live>
<bubble_help><actions><action name="gem_to_live"/></actions></bubble_help>
<final_effects>
  <setting id="one"><effect id="only"/></setting>
  <setting id="two"><effect id="first"/><effect id="second"/></setting>
  <setting id="bare" level_final_sound_name="level_end"/>
</final_effects>
</Constants>)";

/// Records every call as "name,arg,arg" in the global list `calls`; an object (the window) as "object".
constexpr const char* RecordingScripts = R"(
calls = {}
local function rec(name)
  return function(...)
    local t = {name}
    for i = 1, select('#', ...) do
      local v = (select(i, ...))
      t[#t + 1] = type(v) == 'userdata' and 'object' or tostring(v)
    end
    calls[#calls + 1] = table.concat(t, ',')
  end
end
game_window = { start_game_menu_script = rec('menu'), level_rating = rec('rating'),
  need_send_statistics = rec('send'), win_game_script = rec('win'), lose_game_script = rec('lose'),
  start_dificulty_menu_script = rec('difficulty'), save_statistics = rec('save_statistics') }
game = game or {}
game.update = rec('update')
bonus = { apply_bonus_effect = rec('bonus'), apply_weapon_effect = rec('weapon'),
  extra_life = rec('extra_life'), warp_level = rec('warp') }
test_gw = { OnKeyDown = function(w, key) calls[#calls + 1] = 'key,' .. key; return false end }
)";

}  // namespace tarn::test
