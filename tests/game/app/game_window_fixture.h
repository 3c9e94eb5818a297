// A game window on the game application of the test folder: a HUD description "tarn_game_window",
// the constants the game window reads, script functions that record their calls, and a campaign of
// tiny levels written through the campaign writer. Every update advances 20 ms of the test clock.
#pragma once

#include <lua.hpp>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/system_integration.h"
#include "engine/lua/lua.h"
#include "game/app/game_window.h"
#include "game/app/main_menu.h"
#include "game/app/tarn_app.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaigns.h"
#include "game/player/difficulty.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "game/player/statistics.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "tests/game/app/app_fixture.h"
#include "tests/game/app/game_window_content.h"

namespace tarn::test {

/// The game's flow as shipped: the attribute "enable_finish_level_effect" of the content's game.xml
/// (absent there, none).
inline std::string ShippedFlowSettings() {
    std::ifstream in(std::string(TARN_CONTENT_DIR) + "/game.xml");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch found;
    return std::regex_search(text, found, std::regex("enable_finish_level_effect=\"[^\"]*\"")) ? found.str()
                                                                                                 : std::string();
}

class GameWindowFixture : public AppFixture {
protected:
    GameWindowFixture() {
        CGameWindow::ForgetInGameMouseMode();
        CMainMenu::SetCheatsEnabled(false);
        Write("properties/gui.xml", GameWindowGui);
        Write("properties/constants.xml", GameWindowConstants);
        WriteGameXml(ShippedFlowSettings());
        Write("scripts/helpers.lua", "function ManageThreads() end");  // the level's script threads
    }
    ~GameWindowFixture() override {
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        CBrickTemplateSets::Instance().Clear();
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
        Write("game.xml", "<settings company=\"Test Co\" product=\"Tarn\" version=\"100\" log=\"false\" " +
                          ShippedFlowSettings() + " " + settings + "><gameplay " + gameplay +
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
    /// A campaign of that many levels of one brick each (Frames breaks it as soon as it stands),
    /// written and entered into the collection; its GUID.
    std::wstring AddCampaign(int levels, const std::wstring& id = L"Tiny") {
        le::CCampaign campaign;
        campaign.SetId(id);
        le::Level level;
        le::Brick brick;
        brick.TemplateId = L"red";
        if (!CBrickTemplateSets::Instance().FindTemplate(brick.TemplateId)) CBrickTemplateSets::Instance().Load();
        brick.Template = CBrickTemplateSets::Instance().FindTemplate(brick.TemplateId);
        brick.PhysicalState = CBrickTemplate::PhysicalStatic;
        brick.Pos = {512, 200};
        brick.Size = {50, 26};
        level.Data.Layers.resize(1);
        level.Data.Layers[0].Objects.Bricks.push_back(brick);
        for (int i = 0; i < levels; ++i) campaign.AddLevel(level);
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
    /// One update; the playing level's bricks break first unless m_KeepBricks, so that a level is won
    /// as soon as it plays.
    void Update() {
        if (m_Window && !m_KeepBricks)
            for (const auto& brick : m_Window->GetLevel()->GetBricks()) brick->SetHp(0);
        m_App->Update();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Update();
    }
    /// Updates until the predicate holds; false after maxFrames.
    template <class Pred>
    bool FramesUntil(Pred pred, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Update();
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
    /// The levels' bricks stand until struck (Update breaks them otherwise).
    bool m_KeepBricks = false;
    std::wstring m_Guid;
    CProfile* m_Profile = nullptr;
    double m_Step = 20.0;
};

}  // namespace tarn::test
