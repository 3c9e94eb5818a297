// A level under test: the game's named timers on the test's hand-driven clock, a recording game
// window and player, and level-object doubles that count what the level asks of them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "game/app/game_window.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/physics/physics_manager.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/level_data/brick_template_sets.h"
#include "game/world/level.h"
#include "game/world/script_thread_manager.h"
#include "tests/game/world/game_fixture.h"

namespace tarn::test {

class FakeGameWindow : public CGameWindow {
public:
    void PlayFinalEffect() override { ++finalEffects; }
    void StartFadeOut() override {
        ++fadeOuts;
        m_FadeState = FadeOutRequested;
    }
    void ShowDifficultyMenu() override { ++difficultyMenus; }
    void SetFadeState(std::int32_t state) { m_FadeState = state; }
    int GetCampaignLevelCount() const override { return levelCount; }
    void LoadFinalEffects(const std::wstring& setting, bool lastLevel) override {
        finalEffectSetting = setting;
        finalEffectsLast = lastLevel;
        ++finalEffectLoads;
    }
    void StopFinalEffect() override { ++finalEffectStops; }

    int finalEffects = 0;
    int fadeOuts = 0;
    int difficultyMenus = 0;
    int levelCount = 10;
    std::wstring finalEffectSetting;
    bool finalEffectsLast = false;
    int finalEffectLoads = 0;
    int finalEffectStops = 0;
};

/// A brick whose hit feedback runs until `ready` is set; counts its ends and steps.
class FakeBrick : public CBrick {
public:
    explicit FakeBrick(bool needed = true) { SetFlags(needed ? 0 : FlagNotNeedToWin); }
    void UpdateFrame() override {
        ++updates;
        if (onUpdate) onUpdate(*this);
        CBrick::UpdateFrame();
    }
    bool IsReadyToDestroy() const override { return ready; }
    void Destroy() override { ++destroyed; }

    bool ready = true;
    int destroyed = 0;
    int updates = 0;
    std::function<void(FakeBrick&)> onUpdate;
};

class FakeBall : public CBall {
public:
    void StopParticleEmission(bool stop) override { stops += stop ? 1 : 0; }
    void OnRemove() override { ++removed; }
    int stops = 0;
    int removed = 0;
};

class FakeBonus : public CBonus {
public:
    void OnRemove() override { ++removed; }
    void OnAddedToLevel() override { ++added; }
    int removed = 0;
    int added = 0;
};

/// "scripts/helpers.lua" for a level's load: each started function runs as a coroutine, resumed once
/// a frame; Started() lists the names started, each followed by ";".
inline void WriteHelpersScript(const std::filesystem::path& contentFolder) {
    std::filesystem::create_directories(contentFolder / "scripts");
    std::ofstream(contentFolder / "scripts" / "helpers.lua") << R"(
started = ''
local threads = {}
function CreateScript(name, ...)
    started = started .. name .. ';'
    table.insert(threads, { co = coroutine.create(_G[name]), args = { ... } })
end
function ManageThreads()
    for _, t in ipairs(threads) do
        if coroutine.status(t.co) ~= 'dead' then coroutine.resume(t.co, unpack(t.args)) end
    end
end
function Started() return started end
)";
}

/// A campaign in the content folder `folder` (the current folder): "scripts/helpers.lua", the brick
/// sets `brickSetsXml` as "properties/settings.xml", the archive `write` makes at the path it is given;
/// loaded into `campaigns` with the board "test_board" and the ball "test_ball" (an archive keeps no
/// templates) and handed to `player` at its first level with three lives.
inline void InstallTestCampaign(const std::filesystem::path& folder, const char* brickSetsXml,
                                const std::function<void(const std::wstring&)>& write, le::CCampaigns& campaigns,
                                CPlayer& player) {
    WriteHelpersScript(folder);
    std::filesystem::create_directories(folder / "properties" / "campaigns");
    std::ofstream(folder / "properties" / "settings.xml") << brickSetsXml;
    CBrickTemplateSets::Instance().Clear();
    EXPECT_TRUE(CBrickTemplateSets::Instance().LoadFile(L"properties/settings.xml", L"TarnSettings", false));
    write((folder / "properties" / "campaigns" / "000001.qbx").wstring());
    campaigns.SetFolder((folder / "user_campaigns").wstring());
    campaigns.Load();
    if (le::CCampaign* campaign = campaigns.GetCampaign(0)) {
        campaign->SetBoardTemplate(L"test_board");
        campaign->SetBallTemplate(L"test_ball");
    }
    player.SetCampaign(campaigns.GetCampaign(0));
    player.SetLives(3);
    player.SetLevelIndex(0);
}

class LevelFixture : public GameFixture {
protected:
    LevelFixture() : GameFixture(L"game") {
        brio::graphics::CImage::SetTimeManager(&m_Time);
        m_Time.AttachTimer(L"background_timer");
        m_Time.AttachTimer(L"level_object_animation_timer");
        m_Time.AttachTimer(L"animation_timer");
        physics::CPhysicsManager::Instance().Release();
    }
    ~LevelFixture() override {
        m_Level.reset();
        physics::CPhysicsManager::Instance().Release();
        brio::graphics::CImage::SetTimeManager(nullptr);
    }

    /// A level of the fake window and player, made after the settings the test loaded.
    CLevel& MakeLevel(bool testPlay = false, bool withWindow = true) {
        m_Level = std::make_unique<CLevel>(withWindow ? &m_Window : nullptr, &m_Player, testPlay);
        return *m_Level;
    }
    /// Settings with the finishing effects on and the given delays.
    void LoadFinishSettings() {
        LoadSettings(R"(<?xml version="1.0"?><settings enable_finish_level_effect="true"/>)");
        LoadSettings(R"(<?xml version="1.0"?><Constants><level><finish_level_effect ball_stop_delay="1000"
            final_effect_main_delay="5000" final_effect_main_camp_delay="9000"/><finish_info win_text="won %i"
            win_score="500" warp_text="warp"/><difficulty_dialog after_level_number="3"/></level></Constants>)");
    }
    /// Board at y 700, medium balls of 20 launched at 400 and kept within 100 .. 1000 without
    /// acceleration; the templates "test_ball" and "test_board" (100 wide, with that picture).
    void LoadPlaySettings(const std::string& boardImage) {
        LoadSettings(R"(<?xml version="1.0"?><Constants><board><pos y="700"/><bounce min_angle="20"/></board>
            <ball><sizes medium="20"/><mass medium="1"/></ball><difficulty_levels><ball_start_speed normal="400"/>
            <ball_acceleration normal="0"/><ball_min_speed normal="100"/><ball_max_speed normal="1000"/>
            </difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates><ball_template id="test_ball" vel="0 0"/>
            <board_template id="test_board"><states><state id="medium" image=")" + boardImage +
                     R"(" width="100"/></states></board_template></Templates>)");
    }
    /// One game frame of 10 ms as the game window runs it: the level's update, the physics step and
    /// its reports, the lost-ball check.
    void PlayFrame() {
        Advance(10);
        m_Level->Update();
        physics::CPhysicsManager::Instance().Simulate(10);
        physics::CPhysicsManager::Instance().FetchResults();
        m_Level->CheckBallLost();
    }
    void Frames(int count, double ms = 0) {
        for (int i = 0; i < count; ++i) {
            Advance(ms);
            m_Level->Update();
        }
    }

    CPlayer m_Player{nullptr};
    FakeGameWindow m_Window;
    std::unique_ptr<CLevel> m_Level;
};

}  // namespace tarn::test
