// A game window on the game application of the test folder: a HUD description "tarn_game_window",
// the constants the game window reads, script functions that record their calls, and a campaign of
// tiny levels written through the campaign writer. Every update advances 20 ms of the test clock.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/system_integration.h"
#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/main_menu.h"
#include "game/app/tarn_app.h"
#include "game/level_data/campaigns.h"
#include "game/player/difficulty.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "game/player/statistics.h"
#include "game/world/level.h"
#include "tests/game/app/app_fixture.h"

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

/// Records every call as "name,arg,arg" in the global list `calls`; the window arrives as nil.
constexpr const char* RecordingScripts = R"(
calls = {}
local function rec(name)
  return function(...)
    local t = {name}
    for i = 1, select('#', ...) do t[#t + 1] = tostring((select(i, ...))) end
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

class GameWindowFixture : public AppFixture {
protected:
    GameWindowFixture() {
        CGameWindow::ForgetInGameMouseMode();
        CMainMenu::SetCheatsEnabled(false);
        Write("properties/gui.xml", GameWindowGui);
        Write("properties/constants.xml", GameWindowConstants);
        WriteGameXml("enable_finish_level_effect=\"true\"");
    }
    ~GameWindowFixture() override {
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        CProfileManager::Instance().Clear();
        CStatistics::Instance().Clear();
        CMainMenu::SetCheatsEnabled(false);
        CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyNormal);
        CGameOptions::Instance().GetCurrentProfileOptions().DifDialogShowed = false;
        m_App.reset();
        CGameWindow::ForgetInGameMouseMode();
    }

    /// game.xml with these attributes of "settings" and of its group "gameplay".
    void WriteGameSettings(const std::string& settings, const std::string& gameplay) {
        Write("game.xml", "<settings company=\"Test Co\" product=\"Tarn\" version=\"100\" log=\"false\" "
                          "enable_finish_level_effect=\"true\" " + settings + "><gameplay " + gameplay +
                          "/></settings>");
    }
    /// The application on the folder (after the test wrote its files) and the recording scripts.
    void StartApp() {
        m_App = std::make_unique<CTarnApp>([this] { return m_Now.load(); });
        m_App->SetTickWait([this] { m_Now = m_Now + m_Step; });
        m_App->SetSystemIntegration(&m_System);
        ASSERT_TRUE(m_App->Init());
        m_App->GetMainLua()->Run(std::string(RecordingScripts));
    }
    /// A campaign of that many empty levels, written and entered into the collection; its GUID.
    std::wstring AddCampaign(int levels, const std::wstring& id = L"Tiny") {
        le::CCampaign campaign;
        campaign.SetId(id);
        for (int i = 0; i < levels; ++i) campaign.AddLevel(le::Level());
        le::CCampaigns::Instance().AddCampaign(campaign, true);
        return campaign.GetGUIDStr();
    }
    /// The application, a campaign of `levels` levels and a window playing it from its first level.
    /// With a profile name, a current profile of that name is made first (m_Profile).
    CGameWindow& StartGame(int levels = 3, bool testMode = false, const wchar_t* profile = nullptr) {
        StartApp();
        m_Profile = profile ? CProfileManager::Instance().CreateProfile(profile, true) : nullptr;
        m_Guid = AddCampaign(levels);
        m_Window = new CGameWindow(testMode);
        m_App->SetMainWindow(m_Window);
        m_Window->InitGame(m_Guid, 0, 0, 0, 3);
        return *m_Window;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) m_App->Update();
    }
    /// Updates until the predicate holds; false after maxFrames.
    template <class Pred>
    bool FramesUntil(Pred pred, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            m_App->Update();
        }
        return pred();
    }
    /// The recorded calls since the last Take, in order.
    std::vector<std::string> TakeCalls() {
        lua_State* L = m_App->GetMainLua()->GetLuaState();
        lua_getglobal(L, "calls");
        std::vector<std::string> out;
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            out.emplace_back(lua_tostring(L, -1));
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        m_App->GetMainLua()->Run(std::string("calls = {}"));
        return out;
    }
    static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
        int n = 0;
        for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    brio::core::CStandaloneApplication m_System{false, true};
    std::unique_ptr<CTarnApp> m_App;
    boost::intrusive_ptr<CGameWindow> m_Window;
    std::wstring m_Guid;
    CProfile* m_Profile = nullptr;
    double m_Step = 20.0;
};

}  // namespace tarn::test
