#include "game/app/game_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "binding/corvid/call_lua_function.h"
#include "binding/corvid/corvid.h"
#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/cursor.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/lua/lua.h"
#include "engine/sound/audio_manager.h"
#include "game/common/game_utils.h"
#include "game/app/main_menu.h"
#include "game/fx/music_player.h"
#include "game/app/tarn_app.h"
#include "game/fx/particle_widget.h"
#include "game/fx/sound_player.h"
#include "game/render/bubble_help_window.h"
#include "game/common/gui_helpers.h"
#include "game/render/info_panel.h"
#include "game/gui/level_widget.h"
#include "game/level_data/campaigns.h"
#include "game/player/difficulty.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "game/player/record_table.h"
#include "game/player/statistics.h"
#include "game/world/background_widget.h"
#include "game/world/bonus.h"
#include "game/common/game_timers.h"
#include "game/world/gem.h"
#include "game/world/level.h"
#include "game/world/world_random.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;
using brio::misc::Vector;

/// The most characters a HUD label shows, and the width it fits a text to when it has none itself.
constexpr std::size_t MaxHudTextLength = 256;
constexpr float HudWidth = 1024.0f;

/// The longest start of the text that fits the label in its font: a long name is cut once when it is
/// set instead of being laid out in every frame.
std::wstring FitLabelText(const brio::gui::CLabelWidget& label, std::wstring text) {
    if (text.size() > MaxHudTextLength) text.resize(MaxHudTextLength);
    const brio::graphics::CFont* font = label.GetFont();
    if (!font) return text;
    const float width = (label.GetSize().x > 0 ? label.GetSize().x : HudWidth) / label.GetFontScale();
    auto fits = [&](std::size_t length) { return font->GetStringWidth(text.substr(0, length)) <= width; };
    if (fits(text.size())) return text;
    std::size_t low = 0, high = text.size();  // fits(low), not fits(high)
    while (high - low > 1) {
        const std::size_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    text.resize(low);
    return text;
}

constexpr int KeyEnter = brio::platform::VK_RETURN;
constexpr int KeyEscape = brio::platform::VK_ESCAPE;
constexpr int KeySpace = brio::platform::VK_SPACE;
constexpr int KeyF2 = 113, KeyF3 = 114, KeyF4 = 115, KeyF5 = 116, KeyF6 = 117, KeyF7 = 118, KeyF8 = 119,
              KeyF9 = 120;
constexpr std::uint32_t DebugTextFlag = 1;
constexpr std::uint32_t NoDropFlag = 2;
constexpr float GemAngleScale = 0.017452778f;
constexpr unsigned int DefaultMaxUnsentRecords = 20;
constexpr int FirstCursorKind = 3;

/// What a cheat key does with the cheat setting on.
enum CheatAction { Drop, ApplyBonus, ApplyWeapon, ExtraLife, WarpLevel };

struct CheatKey {
    int key;
    const char* bonus;
    CheatAction action;
};

constexpr CheatKey CheatKeys[] = {
    {67, "random_bonus", Drop},
    {65, "fast_ball", ApplyBonus},
    {83, "slow_ball", ApplyBonus},
    {49, "shrink_ball", ApplyBonus},
    {50, "grow_ball", ApplyBonus},
    {51, "shrink_board", ApplyBonus},
    {52, "expand_board", ApplyBonus},
    {53, "balloons", ApplyBonus},
    {55, "three_ball_split", ApplyBonus},
    {56, "eight_ball_split", ApplyBonus},
    {57, "super_three_ball_split", ApplyBonus},
    {81, "gravitation_ball", ApplyBonus},
    {87, "anti_gravitation_ball", ApplyBonus},
    {69, "barrier", ApplyBonus},
    {82, "crazy_ball", ApplyBonus},
    {90, "rail_ball", ApplyBonus},
    {70, "fire_ball", ApplyBonus},
    {86, "vacuum_ball", ApplyBonus},
    {68, "detonate_ball", ApplyBonus},
    {78, "gold_ball", ApplyBonus},
    {77, "bonus_brick_ball", ApplyBonus},
    {88, "bonus_magnet", ApplyBonus},
    {73, "indestructible_explosion", ApplyBonus},
    {84, "air_ball", ApplyBonus},
    {71, "aim_ball", ApplyBonus},
    {72, "horizontal_lighting", ApplyBonus},
    {74, "vertical_lighting", ApplyBonus},
    {75, "balls_magnet", ApplyWeapon},
    {76, "ball_catcher", ApplyWeapon},
    {89, "chain_lighting_gun", ApplyWeapon},
    {85, "angry_ball", ApplyBonus},
    {79, "extra_points", ApplyBonus},
    {80, "extra_life", ExtraLife},
    {48, "life_loss", ApplyBonus},
    {54, "rockets", ApplyWeapon},
    {189, "warp_level", WarpLevel},
    {186, "laser_gun", ApplyWeapon},
    {219, "mine", ApplyBonus},
    {221, "laser_shock", ApplyBonus},
    {192, "cannon", ApplyWeapon},
    {188, "plasma_ball", ApplyBonus},
    {190, "nuke", ApplyBonus},
    {191, "flame_thrower", ApplyWeapon},
    {222, "droid", ApplyBonus},
    {187, "force_field", ApplyBonus},
};

const CheatKey* FindCheatKey(int key) {
    for (const CheatKey& entry : CheatKeys)
        if (entry.key == key) return &entry;
    return nullptr;
}

std::optional<int> g_InGameMouseMode;
std::optional<bool> g_RightClickPauseSwitch;

bool CheatSettingOn() { return GetGameplaySettings().GetValue(L"cheats") == L"true"; }

bool IsPlayTestRun() {
    const CTarnApp* app = CTarnApp::Get();
    return app && app->IsPlayTest();
}

brio::sound::CAudioManager* Audio() { return CSoundPlayer::Instance().GetAudioManager(); }

Vector<float> Centre(const brio::gui::CWidget& widget) {
    return {widget.GetOffset().x + widget.GetSize().x / 2, widget.GetOffset().y + widget.GetSize().y / 2};
}

float ReadFloat(const CSettingsGroup& group, const wchar_t* key, float fallback) {
    float value = fallback;
    group.ReadValue(key, value);
    return value;
}

/// The widget of that id below the window when it is a T, silently null otherwise.
template <class T>
boost::intrusive_ptr<T> FindOptional(brio::gui::CBaseWidget& window, const std::wstring& id) {
    return boost::dynamic_pointer_cast<T>(window.GetWidget(id, true));
}

}  // namespace

struct CGameWindow::HudLabels {
    boost::intrusive_ptr<brio::gui::CLabelWidget> score, gems, lives, level, campaign, difficulty, time;
};

CGameWindow::CGameWindow() = default;

CGameWindow::CGameWindow(bool testMode)
    : m_TestMode(testMode),
      m_FadeTimer(AttachChildOf(L"game")),
      m_LevelTimer(AttachChildOf(L"game")),
      m_PanelTimer(AttachChildOf(L"game")),
      m_Lua(brio::lua::CLua::GetLua(L"main")),
      m_Player(std::make_unique<CPlayer>(this)),
      m_Labels(std::make_unique<HudLabels>()) {
    m_Level = std::make_unique<CLevel>(this, m_Player.get(), testMode);
    GetInGameMouseMode();
    // game.g_Level is the playing game's level: a window made while a game plays takes it only when
    // it starts its own game.
    if (!s_Playing) PublishLevel();
    SetLua(m_Lua);
    const CSettingsGroup& gui = GetGUISettings();
    const CSettingsGroup* description = gui.GetChildByAttributeRef(L"window", L"id", L"tarn_game_window", true);
    if (!description) description = gui.GetChildRef(L"tarn_game_window", true);
    if (description)
        Load(*description, GetGUITemplatesSettings());
    else
        GetLuaLogChannel().LogString(brio::core::Error, L"Cannot find the window description tarn_game_window");
    UpdateLayout();
    SetInfoPanelWindow(this);
}

CGameWindow::~CGameWindow() {
    if (s_Playing == this) s_Playing = nullptr;
    if (!m_Level) return;  // a bare double
    // The game's pause goes with the window, whoever still holds it.
    GiveBackHolds();
    if (m_Paused) ApplyPause(false);
    if (brio::sound::CAudioManager* audio = Audio()) audio->StopGroup(L"sound", 0);
    UpdateCursorClip(true);
    if (GetInfoPanelWindow() == this) SetInfoPanelWindow(nullptr);
    m_Level.reset();
    m_Player.reset();
    for (brio::core::CTimer* timer : {m_FadeTimer, m_LevelTimer, m_PanelTimer})
        if (timer) timer->Destroy();
}

int CGameWindow::GetInGameMouseMode() {
    if (!g_InGameMouseMode) g_InGameMouseMode = StringToInt(GetGameplaySettings().GetValue(L"ingame_mouse"));
    return *g_InGameMouseMode;
}

void CGameWindow::ForgetInGameMouseMode() {
    g_InGameMouseMode.reset();
    g_RightClickPauseSwitch.reset();
}

// ---- loading ----

void CGameWindow::Load(const CSettingsGroup& description, const CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    m_InfoPanelGroups.clear();
    if (!m_Level) return;
    LoadHud();
}

void CGameWindow::LoadHud() {
    const CSettingsGroup& constants = GetConstantsSettings();
    const CSettingsGroup& level = constants.GetChild(L"level");
    m_FadeTime = ReadFloat(level.GetChild(L"lighting_delay"), L"go_to_light_delay", m_FadeTime);
    m_FlightSpeed = ReadFloat(level.GetChild(L"info_panel"), L"live_to_gem_effect_speed", m_FlightSpeed);

    for (const CSettingsGroup::Ptr& panel : constants.GetChild(L"info_panels_creation").GetChildren()) {
        if (panel->GetId() != L"panel") continue;
        InfoPanelGroup group;
        group.beforeMoveDelay = ReadFloat(*panel, L"before_move_delay", 0);
        group.moveTime = ReadFloat(*panel, L"move_time", 0);
        std::swscanf(panel->GetValue(L"start_offset_vector").c_str(), L"%f %f", &group.startOffset.x,
                     &group.startOffset.y);
        for (const CSettingsGroup::Ptr& entry : panel->GetChildren()) {
            if (entry->GetId() != L"widget") continue;
            if (WidgetPtr widget = GetWidget(entry->GetValue(L"id"), true))
                group.widgets.emplace_back(widget, widget->GetOffset());
        }
        m_InfoPanelGroups.push_back(std::move(group));
    }
    FindHudWidgets();

    boost::intrusive_ptr<brio::gui::CLabelWidget> start, finish, campaign;
    GetChildWidget(start, *this, L"start_level_label_num", true);
    GetChildWidget(finish, *this, L"finish_level_label", true);
    GetChildWidget(campaign, *this, L"finish_campaign_label", true);
    m_Level->CreateLevelTexts(start.get(), finish.get(), campaign.get());

    m_LevelWidget = FindOptional<CLevelWidget>(*this, L"tarn_level_widget");
    if (m_LevelWidget) {
        m_LevelWidget->SetLevel(m_Level.get());
        m_LevelWidget->SetOffset(m_LevelWidget->GetOffset().x, m_LevelWidget->GetOffset().y);
    } else if (GetInGameMouseMode() != 2) {
        ReportMissingWidget(L"tarn_level_widget");
    }
    m_PanelState = 0;
    if (m_PanelTimer) m_PanelTimer->SetTime(0);
}

void CGameWindow::FindHudWidgets() {
    HudLabels& labels = *m_Labels;
    const std::pair<boost::intrusive_ptr<brio::gui::CLabelWidget>*, const wchar_t*> hud[] = {
        {&labels.score, L"score_value"},       {&labels.gems, L"gems_value"},
        {&labels.lives, L"lives_value"},       {&labels.level, L"level_value"},
        {&labels.campaign, L"campaign_value"}, {&labels.difficulty, L"difficulty_value"},
        {&labels.time, L"level_time_value"}};
    for (const auto& [label, id] : hud) GetChildWidget(*label, *this, id, true);

    brio::core::CTimer* game = FindGameTimer(L"game");
    GetChildWidget(m_BallImage, *this, L"ball_image", true);
    GetChildWidget(m_GemImage, *this, L"gem_image", true);
    for (brio::gui::CImageWidget* image : {m_BallImage.get(), m_GemImage.get()})
        if (image && image->GetImage().GetTimer() && game)
            image->GetImage().ResetTimer(image->GetImage().GetTimer()->Clone(game));

    const std::pair<boost::intrusive_ptr<CParticleWidget>*, const wchar_t*> particles[] = {
        {&m_AddLivePre, L"add_live_effect_pre_draw"},         {&m_AddLivePost, L"add_live_effect_post_draw"},
        {&m_AddGemPre, L"add_gem_effect_pre_draw"},           {&m_AddGemPost, L"add_gem_effect_post_draw"},
        {&m_GemParticlePre, L"gem_particle_effect_pre_draw"}, {&m_GemParticlePost, L"gem_particle_effect_post_draw"}};
    for (const auto& [widget, id] : particles) {
        *widget = FindOptional<CParticleWidget>(*this, id);
        if (*widget) (*widget)->SetTimerParent(game);
    }
    GetChildWidget(m_GemToLive, *this, L"gem_to_live_particle_widget", true);
    if (m_GemToLive) {
        m_GemToLive->SetTimerParent(game);
        m_GemToLive->AddFlags(brio::gui::FlagHidden);
        m_GemToLive->SetEmissionStopped(true);
    }
    m_FinalBackground = FindOptional<CBackgroundWidget>(*this, L"final_effect_background");
    if (m_FinalBackground) m_FinalBackground->SetParentTimer(game);
    if (m_BallImage) m_LivesIconCentre = Centre(*m_BallImage);
    if (m_GemImage) m_GemIconCentre = Centre(*m_GemImage);
}

// ---- the game ----

void CGameWindow::ReportUnloadedLevel(const le::CCampaign* campaign, int levelIndex) const {
    const std::wstring file = campaign ? campaign->GetFilePath() : std::wstring();
    GetLuaLogChannel().LogFormat(brio::core::Error, L"Level %d of the campaign file \"%ls\" cannot be played",
                                 levelIndex + 1, file.c_str());
    brio::platform::ShowMessageBox(L"Error!", L"Level " + std::to_wstring(levelIndex + 1) +
                                                  L" of the campaign file \"" + file +
                                                  L"\" cannot be loaded. The game ends.");
}

void CGameWindow::PublishLevel() {
    // Scripts see the level once its class is bound.
    if (!m_Lua || !m_Lua->FindClass(corvid::impl::ClassTypeOf<CLevel>())) return;
    auto* game = corvid::Namespace("game");
    game->AddConstant(corvid::Constant("g_Level", m_Level.get()));
    m_Lua->Insert(game);
}

void CGameWindow::GiveBackHolds() {
    m_CallPauses.clear();
    m_EndPause.Release();
    m_DebugPause.Release();
}

void CGameWindow::LeaveGame() {
    GiveBackHolds();
    RemoveChildWindow();
    m_LevelLoaded = false;
    m_Level->Clear();
}

bool CGameWindow::InitGame(const std::wstring& campaignGuid, int levelIndex, int score, int gems, int lives) {
    if (!m_Level) return false;
    // One game at a time: a window kept from the last one (a script may still hold it) neither keeps
    // the game's pause nor leaves its level's bodies in the physics scene, where its capsules would
    // still be caught.
    if (s_Playing && s_Playing != this) s_Playing->LeaveGame();
    s_Playing = this;
    PublishLevel();
    m_FinalBackgroundOn = false;
    m_PlayingCampaign = le::CCampaigns::Instance().GetCampaignByGUID(campaignGuid);
    le::CCampaign* campaign = m_PlayingCampaign;
    m_Player->SetCampaign(campaign);
    if (m_LevelTimer) m_LevelTimer->SetTime(0);
    le::Level* record = campaign ? campaign->GetLevel(levelIndex) : nullptr;
    if (!record) {
        // An index outside the campaign never reaches the player: nothing is played.
        if (campaign)
            GetLuaLogChannel().LogFormat(brio::core::Error, L"InitGame: no level %d in the campaign \"%ls\"",
                                         levelIndex, campaignGuid.c_str());
        else
            GetLuaLogChannel().LogFormat(brio::core::Error, L"InitGame: no campaign \"%ls\"", campaignGuid.c_str());
        m_LevelLoaded = false;
        m_Level->Clear();
        return false;
    }
    m_Player->SetLevelIndex(levelIndex);
    // A message of the last game (a caught bonus) is no part of this one.
    if (GetInfoPanelWindow() == this) ClearInfoPanelText();
    m_LevelLoaded = m_Level->Load(*record);
    if (!m_LevelLoaded) {
        // Nothing is played, counted or saved.
        m_Level->Clear();
        ReportUnloadedLevel(campaign, levelIndex);
        return false;
    }
    m_LastSecond = 0;
    m_Player->SetLives(lives);
    m_Player->SetScore(score);
    m_Player->SetGems(gems, false);
    m_GameEnded = false;
    if (IsPlayTestRun()) CStatistics::Instance().AddRecord(*m_Player);
    SaveProgress(false);
    // The menu that started the game, and any hold of the game before, give the game back.
    GiveBackHolds();
    if (!m_Paused) UpdateCursorClip(false);
    if (m_TestMode) {
        m_FadeState = FadeLit;
        m_OverlayAlpha = 0;
    } else {
        m_FadeState = FadeInRequested;
    }
    return true;
}

std::wstring CGameWindow::GetCampaignId() const {
    const le::CCampaign* campaign = m_Player ? m_Player->GetCampaign() : nullptr;
    return campaign ? campaign->GetId() : std::wstring();
}

std::wstring CGameWindow::GetCampaignGUID() const {
    const le::CCampaign* campaign = m_Player ? m_Player->GetCampaign() : nullptr;
    return campaign ? campaign->GetGUIDStr() : std::wstring();
}

int CGameWindow::GetCampaignLevelCount() const {
    const le::CCampaign* campaign = m_Player ? m_Player->GetCampaign() : nullptr;
    return campaign ? campaign->EnumLevels() : 0;
}

int CGameWindow::GetLevelIndex() const { return m_Player ? m_Player->GetLevelIndex() : 0; }

void CGameWindow::AddLivesToPlayer(int n) {
    if (!m_Player) return;
    m_Player->AddLives(n);
    TriggerBurst(m_AddLivePre.get(), m_AddLivePost.get());
}

void CGameWindow::SaveProgress(bool gameEnded) {
    if (m_Player) CProfileManager::Instance().SaveProgress(*m_Player, gameEnded);
}

bool CGameWindow::HasStatistics() const { return !CStatistics::Instance().GetRecords().empty(); }

template <class... Args>
void CGameWindow::CallScript(const char* name, const Args&... args) {
    if (m_Lua) corvid::CallLuaFunction<void>(m_Lua->GetLuaState(), name, this, args...);
}

void CGameWindow::DoUpdate() {
    if (!m_Level) {
        CWindow::DoUpdate();
        return;
    }
    if (m_OpenMenuOnNextUpdate) {
        m_OpenMenuOnNextUpdate = false;
        // A window opened since the request (a menu, a hint) holds the game already and is what the
        // player answers: a second pause would outlive it with no menu to undo it.
        if (!GetChildWindow()) {
            HoldForMenu();
            CallScript("game_window.start_game_menu_script");
        }
    }
    UpdatePanels();
    UpdateFade();
    if (m_Flying || m_Landing) UpdateFlight();
    if (m_LevelLoaded) {
        m_Level->Update();
        if (m_Level->IsOverrun()) {
            // Cleared by the level (logged): the game ends here, its progress kept as saved at the start.
            m_LevelLoaded = false;
            m_GameEnded = true;
            PauseGame(true);
            brio::platform::ShowMessageBox(L"Error!", L"Level " + std::to_wstring(GetLevelIndex() + 1) +
                                                          L" cannot be played here: its updates ran far past "
                                                          L"their time. The game ends.");
            CallScript("game_window.start_game_menu_script");
        }
    }
    if (m_LevelLoaded) {
        CMusicPlayer::Instance().Update();
        m_Level->CheckBallLost();

        const int second = static_cast<int>(m_LevelTimer ? m_LevelTimer->GetTime() : 0.0f) / 1000;
        if (second != m_LastSecond) {
            if (m_Lua) corvid::CallLuaFunction<void>(m_Lua->GetLuaState(), "game.update");
            RefreshHud();
            m_LastSecond = second;
        }
        if (CStatistics::Record* record = CStatistics::Instance().GetCurrentRecord()) {
            record->LevelTime = static_cast<int>((m_LevelTimer ? m_LevelTimer->GetTime() : 0.0f) / 1000);
            record->LivesEnd = static_cast<std::uint32_t>(m_Player->GetLives());
            record->ScoresEnd = static_cast<std::uint32_t>(m_Player->GetScore());
            record->GemsEnd = static_cast<std::uint32_t>(m_Player->GetGems());
        }
        // One outcome a level, the first: lives below 0 once it is won (a script's) leave the player none
        // to spare, and a lost level is never won (CLevel::RunGameplay).
        if (!m_GameEnded && m_Player->GetLives() < 0) {
            if (m_Level->GetCurrentStage() > CLevel::StageGameplay)
                m_Player->SetLives(0);
            else
                LoseGame();
        }
        if (m_Level->IsComplete() && !EndLevel()) return;
    }
    UpdateGemToLiveHint();
    CWindow::DoUpdate();
    if (s_PauseCheck) s_PauseCheck(*this);
}

bool CGameWindow::EndLevel() {
    if (CStatistics::Record* record = CStatistics::Instance().GetCurrentRecord())
        record->StopReason = m_Level->IsWarped() ? CStatistics::LevelCompleteWarpLevel : CStatistics::LevelComplete;
    if (m_TestMode) {
        EndModal(0);
        return false;
    }
    if (m_GameEnded) return true;

    EnterRecord();
    CRecordTable& records = CRecordTable::Instance();

    const bool playTest = IsPlayTestRun();
    if (playTest) {
        m_GameEnded = true;
        CPauseToken rating = TakePause();
        CallScript("game_window.level_rating");
        const CSettingsGroup& settings = GetSettingsRoot().GetChild(L"settings");
        unsigned int max = DefaultMaxUnsentRecords;
        if (settings.IsValue(L"max_count_no_sended_records"))
            max = static_cast<unsigned int>(std::max(0, StringToInt(settings.GetValue(L"max_count_no_sended_records"))));
        CStatistics& statistics = CStatistics::Instance();
        statistics.Save();
        statistics.Clear();
        const int unsent = statistics.GetCountNoSendedRecords();
        brio::core::GetLog().LogFormat(brio::core::Info, "count_no_sended = %d", unsent);
        brio::core::GetLog().LogFormat(brio::core::Info, "max_count_no_sended_records = %d", static_cast<int>(max));
        // A maximum of 0 never asks for sending.
        if (unsent != 0 && max != 0 && static_cast<unsigned int>(unsent) % max == 0)
            CallScript("game_window.need_send_statistics");
        m_GameEnded = false;
        rating.Release();
    }

    const int next = m_Player->GetLevelIndex() + 1;
    m_Player->SetLevelIndex(next);
    le::CCampaigns::Instance().ClearCache();
    if (brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent())
        resources->CollectUnusedResources();

    le::CCampaign* campaign = m_Player->GetCampaign();
    le::Level* record = campaign ? campaign->GetLevel(next) : nullptr;
    if (record) {
        records.Save();
        m_LastSecond = 0;
        if (m_LevelTimer) m_LevelTimer->SetTime(0);
        if (!m_Level->Load(*record)) {
            // Neither played nor won: the game ends here and its progress stays at the level before.
            m_LevelLoaded = false;
            m_Level->Clear();
            m_GameEnded = true;
            HoldAtEnd();
            ReportUnloadedLevel(campaign, next);
            CallScript("game_window.start_game_menu_script");
            return false;
        }
        m_FadeState = FadeInRequested;
        if (playTest) CStatistics::Instance().AddRecord(*m_Player);
        m_PanelState = 0;
        if (m_PanelTimer) m_PanelTimer->SetTime(0);
        RefreshHud();
        SaveProgress(false);
        return true;
    }
    m_GameEnded = true;
    SaveProgress(true);
    records.Save();
    HoldAtEnd();
    // Won without a current profile: the script gets an empty name.
    CProfile* current = CProfileManager::Instance().GetCurrentProfile();
    const std::wstring name = current ? current->GetName() : std::wstring();
    CallScript("game_window.win_game_script", name, m_Player->GetGems(), m_Player->GetScore());
    return true;
}

void CGameWindow::EnterRecord() {
    const std::wstring difficulty = CDifficulty::Instance().GetName();
    CRecordTable& records = CRecordTable::Instance();
    CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    if (profile && records.GetMinScore(L"Local", difficulty) < m_Player->GetScore())
        records.AddRecord(*profile, difficulty, m_Player->GetScore(), m_Player->GetGems(), GetCampaignId());
}

void CGameWindow::LoseGame() {
    if (CStatistics::Record* record = CStatistics::Instance().GetCurrentRecord())
        record->StopReason = CStatistics::LostAllLives;
    m_GameEnded = true;
    // The score the game ended with, not only that of its last finished level, makes a record; a lost
    // game is over and leaves nothing to resume.
    EnterRecord();
    CRecordTable::Instance().Save();
    SaveProgress(true);
    HoldAtEnd();
    CSoundPlayer::Instance().Play(
        GetConstantsSettings().GetChild(L"campaign").GetChild(L"sounds").GetValue(L"lose"));
    CallScript("game_window.lose_game_script");
}

void CGameWindow::UpdateFade() {
    const float t = m_FadeTimer ? m_FadeTimer->GetTime() : 0.0f;
    const float duration = m_FadeTime != 0 ? m_FadeTime : 1.0f;
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    switch (m_FadeState) {
        case FadeInRequested:
            if (m_FadeTimer) m_FadeTimer->SetTime(0);
            m_FadeState = FadingIn;
            m_OverlayAlpha = 255;
            break;
        case FadingIn:
            m_OverlayAlpha = (1 - k) * 255;
            if (t > m_FadeTime) {
                m_OverlayAlpha = 0;
                m_FadeState = FadeLit;
            }
            break;
        case FadeOutRequested:
            if (m_FadeTimer) m_FadeTimer->SetTime(0);
            m_FadeState = FadingOut;
            m_OverlayAlpha = 0;
            break;
        case FadingOut:
            m_OverlayAlpha = k * 255;
            if (t > m_FadeTime) {
                m_OverlayAlpha = 255;
                m_FadeState = FadeDark;
            }
            break;
        default:
            break;
    }
}

void CGameWindow::DoDraw(brio::graphics::CRenderer* renderer) {
    if (GetFlags() & brio::gui::FlagHidden) return;
    CWindow::DoDraw(renderer);
    if (renderer && m_FadeState != FadeLit)
        renderer->RenderFilledPoly4(RectPoly(0, 0, 1024, 768),
                                    brio::graphics::Color(0, 0, 0, static_cast<int>(m_OverlayAlpha)));
}

// ---- HUD ----

void CGameWindow::RefreshHud() {
    if (!m_Player || !m_Labels) return;
    const HudLabels& labels = *m_Labels;
    auto set = [](const boost::intrusive_ptr<brio::gui::CLabelWidget>& label, const std::wstring& text) {
        // String references ("$237") are the game's own and short; the rest is cut to fit.
        if (label) label->SetText(!text.empty() && text[0] == L'$' ? text : FitLabelText(*label, text));
    };
    set(labels.score, std::to_wstring(m_Player->GetScore()));
    set(labels.lives, L"x " + std::to_wstring(std::max(0, m_Player->GetLives())));
    // After the last level the index is the level count; the HUD keeps showing the last level.
    const int count = GetCampaignLevelCount();
    const int shown = count > 0 ? std::min(m_Player->GetLevelIndex(), count - 1) : m_Player->GetLevelIndex();
    set(labels.level, std::to_wstring(shown + 1));
    set(labels.gems, L"x " + std::to_wstring(m_Player->GetGems()));
    set(labels.campaign, GetCampaignId());
    static const wchar_t* const DifficultyKeys[] = {L"$237", L"$238", L"$239", L"$240"};
    const int difficulty = CDifficulty::Instance().GetDifficultyLevel();
    set(labels.difficulty, DifficultyKeys[difficulty >= 0 && difficulty <= 3 ? difficulty : 1]);
    const int s = static_cast<int>(m_LevelTimer ? m_LevelTimer->GetTime() : 0.0f) / 1000;
    wchar_t text[32];
    std::swprintf(text, 32, L"%0.3i:%0.2i:%0.2i", s / 3600, s / 60 - (s / 3600) * 60, s % 60);
    set(labels.time, text);
}

void CGameWindow::ShowInfoPanelMessageWithValue(const std::wstring& textKey, const std::wstring& value) {
    tarn::ShowInfoPanelMessageWithValue(textKey, value);
}

void CGameWindow::PlacePanelGroup(const InfoPanelGroup& group, const Vector<float>& offset) {
    for (const auto& [widget, home] : group.widgets) widget->SetOffset(home.x + offset.x, home.y + offset.y);
}

void CGameWindow::UpdatePanels() {
    const float t = m_PanelTimer ? m_PanelTimer->GetTime() : 0.0f;
    switch (m_PanelState) {
        case 0:
            m_PanelState = 1;
            break;
        case 1:
            if (t > 0) {  // the panel start delay is 0
                m_PanelState = 2;
                const std::wstring& text = GetConstantsSettings().GetChild(L"level").GetChild(L"begin_info").GetValue(L"text");
                tarn::ShowInfoPanelMessageWithValue(text, std::to_wstring(GetLevelIndex() + 1));
                if (m_PanelTimer) m_PanelTimer->SetTime(0);
            } else {
                for (const InfoPanelGroup& group : m_InfoPanelGroups) PlacePanelGroup(group, group.startOffset);
            }
            break;
        case 2: {
            bool allDone = true;
            for (InfoPanelGroup& group : m_InfoPanelGroups) {
                Vector<float> offset = group.startOffset;
                if (t > group.beforeMoveDelay) {
                    const float u = t - group.beforeMoveDelay;
                    if (u > group.moveTime) {
                        offset = {0, 0};
                    } else {
                        allDone = false;
                        if (!group.soundPlayed) {
                            CSoundPlayer::Instance().Play(GetConstantsSettings()
                                                              .GetChild(L"sound")
                                                              .GetChild(L"info_panel_start_move")
                                                              .GetValue(L"sound_name"));
                            group.soundPlayed = true;
                        }
                        const float k = 1 - u / group.moveTime;
                        offset = {group.startOffset.x * k, group.startOffset.y * k};
                    }
                } else {
                    allDone = false;
                }
                PlacePanelGroup(group, offset);
            }
            if (allDone) m_PanelState = 3;
            break;
        }
        default:
            break;
    }
}

void CGameWindow::TriggerBurst(CParticleWidget* pre, CParticleWidget* post) {
    if (pre) pre->TriggerEmission();
    if (post) post->TriggerEmission();
    RefreshHud();
}

void CGameWindow::PlayGemCaughtEffect() { TriggerBurst(m_AddGemPre.get(), m_AddGemPost.get()); }

void CGameWindow::AddLivesForGems(int lives) {
    if (!m_Flying && !m_Landing) {
        m_FlightPos = m_GemIconCentre;
        if (m_GemToLive) m_GemToLive->SetOffset(m_FlightPos.x, m_FlightPos.y);
        m_LivesToAdd = lives;
        m_FlightDirection = {0.0f, -1.0f};
        if (m_GemToLive) {
            m_GemToLive->RemFlags(brio::gui::FlagHidden);
            m_GemToLive->SetEmissionStopped(false);
        }
        m_Flying = true;
    }
    const std::wstring& sound = GetConstantsSettings().GetChild(L"live").GetChild(L"sounds").GetValue(L"life_for_gems");
    brio::sound::CAudioManager* audio = Audio();
    m_GemToLiveSound = audio ? audio->Play(sound, -2, -2, -2, -2, -2) : 0;
}

void CGameWindow::UpdateFlight() {
    const float dx = m_LivesIconCentre.x - m_FlightPos.x;
    const float dy = m_LivesIconCentre.y - m_FlightPos.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if ((d < 0.01f || m_LivesIconCentre.y > m_FlightPos.y) && !m_Landing) {
        m_Flying = false;
        if (m_GemToLive) m_GemToLive->SetEmissionStopped(true);
        m_Player->AddLives(m_LivesToAdd);
        m_Landing = true;
        TriggerBurst(m_AddLivePre.get(), m_AddLivePost.get());
    }
    if (m_Landing && (!m_GemToLive || m_GemToLive->GetParticleCount() == 0)) m_Landing = false;
    const float dt = (m_LevelTimer ? m_LevelTimer->GetFrameDelta() : 0.0f) / 1000;
    m_FlightPos.x += m_FlightDirection.x * m_FlightSpeed * dt;
    m_FlightPos.y += m_FlightDirection.y * m_FlightSpeed * dt;
    if (m_GemToLive) m_GemToLive->SetOffset(m_FlightPos.x, m_FlightPos.y);
}

void CGameWindow::UpdateGemToLiveHint() {
    if (m_GemToLiveSound == 0) return;
    const brio::sound::CAudioManager* audio = Audio();
    if (audio && audio->IsSoundPlaying(m_GemToLiveSound)) return;
    // Not over a window open on the game (a menu, another hint): it would replace that window and
    // the pause it holds.
    if (GetChildWindow()) return;
    m_GemToLiveSound = 0;
    CProfileManager& profiles = CProfileManager::Instance();
    CProfile* profile = profiles.GetCurrentProfile();
    const std::wstring action = L"gem_to_live";
    if (!profile || profile->HasAction(action) || !profile->IsShow() || !profiles.HasAction(action)) return;
    profile->AddAction(action);
    Vector<float> pos, size;
    if (WidgetPtr label = GetWidget(L"lives_label", true)) {
        pos = AbsolutePosition(*label);
        size = label->GetSize();
    }
    boost::intrusive_ptr<CBubbleHelpWindow> hint(
        new CBubbleHelpWindow(pos.x + size.x * 0.5f, pos.y + size.y * 0.5f, size.x, size.y));
    if (const CSettingsGroup* description =
            GetGUISettings().GetChildByAttributeRef(L"window", L"id", L"tarn_gem_to_live_info_window", true))
        hint->Load(*description, GetGUITemplatesSettings());
    if (auto* text = dynamic_cast<brio::gui::CLabelWidget*>(hint->GetWidget(L"text", true).get()))
        text->SetText(BreakToLabelWidth(*text, text->GetText()));
    AddChildWindow(hint);
}

// ---- finish effects ----

void CGameWindow::LoadFinalEffects(const std::wstring& settingName, bool lastLevel) {
    if (!m_FinalBackground) return;
    const CSettingsGroup* setting = GetConstantsSettings().GetChild(L"final_effects").GetChildByAttributeRef(
        L"setting", L"id", settingName);
    std::wstring effectId;
    if (setting) {
        if (lastLevel) {
            effectId = setting->GetValue(L"final_effect_id");
            if (setting->IsValue(L"campaign_final_sound_name"))
                m_FinalSoundName = setting->GetValue(L"campaign_final_sound_name");
            const brio::sound::CAudioManager* audio = Audio();
            m_MusicDuckTime = audio ? audio->GetTypeLength(m_FinalSoundName) : 0.0f;
        }
        if (m_FinalSoundName.empty()) {
            m_FinalSoundName = setting->GetValue(L"level_final_sound_name");
            m_MusicDuckTime = 3000000.0f;
        }
        if (effectId.empty()) {
            std::vector<std::wstring> ids;
            for (const CSettingsGroup::Ptr& child : setting->GetChildren())
                if (child->GetId() == L"effect") ids.push_back(child->GetValue(L"id"));
            const int n = static_cast<int>(ids.size());
            if (n > 0) {
                int index = 0;
                if (n > 1) {
                    do {
                        index = std::min(n - 1, static_cast<int>(DrawUnit() * n));
                    } while (settingName == m_LastFinalSetting && index == m_LastFinalIndex);
                }
                m_LastFinalSetting = settingName;
                m_LastFinalIndex = index;
                effectId = ids[index];
            }
        }
    }
    m_FinalBackground->SetBackgroundId(effectId);
    m_FinalBackground->SetParentTimer(FindGameTimer(L"game"));
}

void CGameWindow::StopFinalEffect() {
    if (m_FinalBackground) m_FinalBackground->Stop();
}

void CGameWindow::PlayFinalEffect() {
    if (!m_FinalBackground) return;
    m_FinalBackground->Stop();
    m_FinalBackground->Reset();
    m_FinalBackground->Play();
    CMusicPlayer::Instance().DuckForLevelEnd(m_MusicDuckTime);
    CSoundPlayer::Instance().Play(m_FinalSoundName);
}

// ---- pause, menus and input ----

void CGameWindow::PauseGame(bool pause) {
    if (pause) {
        m_CallPauses.push_back(TakePause());
    } else if (!m_CallPauses.empty()) {
        CPauseToken last = std::move(m_CallPauses.back());
        m_CallPauses.pop_back();
        last.Release();
    }
}

void CGameWindow::ApplyPause(bool pause) {
    brio::sound::CAudioManager* audio = Audio();
    brio::core::CTimer* game = FindGameTimer(L"game");
    if (pause) {
        if (game) game->Pause(true);
        if (audio) audio->PauseGroup(L"sound", true);
    } else {
        if (audio) audio->PauseGroup(L"sound", false);
        if (game) game->Pause(false);
    }
    m_Paused = pause;
    UpdateCursorClip(pause);
}

void CGameWindow::UpdateCursorClip(bool pausing) {
    if (GetInGameMouseMode() == 2) return;
    brio::core::CApplication* app = brio::core::GetApplication();
    const bool clip = !pausing;
    if (!app || app->IsCursorClipEnabled() == clip) return;
    brio::misc::Rect<int> rect;
    if (m_LevelWidget) {
        const Vector<float> pos = AbsolutePosition(*m_LevelWidget);
        rect = brio::misc::Rect<int>(static_cast<int>(pos.x), static_cast<int>(pos.y),
                                     static_cast<int>(m_LevelWidget->GetSize().x),
                                     static_cast<int>(m_LevelWidget->GetSize().y));
    }
    app->SetCursorClip(clip, rect);
    brio::platform::CWindowSystem& system = brio::platform::GetWindowSystem();
    if (clip)
        m_SavedCursor = system.GetCursorPos();
    else
        system.SetCursorPos(m_SavedCursor);
}

void CGameWindow::ShowDifficultyMenu() {
    if (!m_ShowDifDialog) return;
    ProfileOptions& options = CGameOptions::Instance().GetCurrentProfileOptions();
    if (options.DifDialogShowed) return;
    m_ShowDifDialog = false;
    HoldForMenu();
    CallScript("game_window.start_dificulty_menu_script");
    options.DifDialogShowed = true;
    // The file keeps the profiles' entries, not the current copy.
    CGameOptions::Instance().UpdateLocalSettings();
    CGameOptions::Instance().Save();
}

void CGameWindow::RaiseOnChild(const wchar_t* event) {
    // The topmost window answers: the one every other input goes to (hints opened together stand
    // one over the other, each the child window of the one before). An answered window still in
    // the chain is going, with the windows over it.
    WindowPtr top;
    for (WindowPtr window = GetChildWindow(); window && !(window->GetFlags() & brio::gui::FlagDead);
         window = window->GetChildWindow())
        top = window;
    if (top) top->OnChildAction(event, nullptr);
}

bool CGameWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (!m_Level) return CWindow::OnKeyDown(key, keys, data, broadcast);
    if (WindowPtr child = GetChildWindow()) {
        if (key == KeyEnter || key == KeyEscape) {
            RaiseOnChild(key == KeyEnter ? L"key_down_enter" : L"key_down_escape");
            return true;
        }
        return child->OnKeyDown(key, keys, data, broadcast);
    }
    if (key == KeyEscape) {
        if (m_TestMode) {
            EndModal(0);
        } else {
            HoldForMenu();
            CallScript("game_window.start_game_menu_script");
        }
        return true;
    }
    if (key == KeySpace && m_TestMode) CaptureThumbnail();
    if (key == KeyF6 && m_TestMode) {
        EndModal(0);
        return true;
    }
    HandleCheatKey(key);
    return CWindow::OnKeyDown(key, keys, data, broadcast);
}

void CGameWindow::HandleCheatKey(int key) {
    const bool setting = CheatSettingOn();
    if (!setting && !CMainMenu::IsCheatsEnabled()) return;
    if (key == KeyF5) {
        m_Level->SetComplete();
        return;
    }
    if (!setting) {
        DropBonus(key);
        return;
    }
    lua_State* L = m_Lua ? m_Lua->GetLuaState() : nullptr;
    const CheatKey* cheat = FindCheatKey(key);
    if (cheat && cheat->action != Drop) {
        if (!L) return;
        switch (cheat->action) {
            case ApplyBonus:
                corvid::CallLuaFunction<void>(L, "bonus.apply_bonus_effect", std::string(cheat->bonus));
                break;
            case ApplyWeapon:
                corvid::CallLuaFunction<void>(L, "bonus.apply_weapon_effect", std::string(cheat->bonus));
                break;
            case ExtraLife:
                corvid::CallLuaFunction<void>(L, "bonus.extra_life");
                break;
            default:
                corvid::CallLuaFunction<void>(L, "bonus.warp_level");
                break;
        }
        return;
    }
    switch (key) {
        case KeyF2:
            m_Level->SetDebugFlags(m_Level->GetDebugFlags() ^ NoDropFlag);
            break;
        case KeyF3:
            if (m_DebugPause.IsHeld())
                m_DebugPause.Release();
            else
                m_DebugPause = TakePause();
            break;
        case KeyF4:
            m_Level->SetDebugFlags(m_Level->GetDebugFlags() ^ DebugTextFlag);
            break;
        case KeyF7:
            AddLivesForGems(0);
            break;
        case KeyF8:
            if (m_FinalBackground) {
                m_FinalBackgroundOn = !m_FinalBackgroundOn;
                m_FinalBackground->Stop();
                if (m_FinalBackgroundOn) {
                    m_FinalBackground->Reset();
                    m_FinalBackground->Play();
                }
            }
            break;
        case KeyF9:
            DropGem();
            break;
        default:
            DropBonus(key);
            break;
    }
}

void CGameWindow::DropBonus(int key) {
    if (m_Level->GetDebugFlags() & NoDropFlag) return;
    const CheatKey* cheat = FindCheatKey(key);
    if (!cheat) return;
    const float x = DrawUnit() * 650 + 50;
    const float speed = static_cast<float>(100 + DrawRandom() % 50);
    m_Level->AddBonus(new CBonus(brio::misc::ToWideString(cheat->bonus), Vector<float>(x, 150), speed, true));
}

void CGameWindow::DropGem() {
    const CSettingsGroup& gems = GetConstantsSettings().GetChild(L"gems");
    const CSettingsGroup& speeds = gems.GetChild(L"speeds");
    const CSettingsGroup& direction = gems.GetChild(L"direction");
    const float minSpeed = TemplateFloat(speeds, L"min_start_speed");
    const float maxSpeed = TemplateFloat(speeds, L"max_start_speed");
    const float angleBase = TemplateFloat(direction, L"direction") * GemAngleScale;
    const float spread = TemplateFloat(direction, L"spread") * GemAngleScale;
    boost::intrusive_ptr<CGem> gem(
        new CGem(L"special_elements_gem_nmgem_gem", TemplateFloat(gems.GetChild(L"sizes"), L"def_size")));
    const float speed = minSpeed + DrawUnit() * (maxSpeed - minSpeed);
    float angle = DrawUnit() < 0.5f ? spread / 2 + angleBase : spread / 2 + (3.1415f - angleBase);
    angle -= DrawUnit() * spread;
    gem->SetPos(DrawUnit() * 650 + 50, 150);
    gem->SetCompositeParticle(nullptr);
    gem->SetVelocity(speed * std::cos(angle), speed * std::sin(angle));
    m_Level->AddGem(gem);
}

void CGameWindow::CaptureThumbnail() {
    le::CCampaign* campaign = m_Player->GetCampaign();
    le::Level* record = campaign ? campaign->GetLevel(m_Player->GetLevelIndex()) : nullptr;
    brio::core::CApplication* app = brio::core::GetApplication();
    brio::graphics::CRenderer* renderer = app && app->GetRenderer() ? app->GetRenderer()->GetRenderer() : nullptr;
    if (!record || !renderer) return;
    brio::misc::Rect<int> rect;
    std::swscanf(GetConstantsSettings().GetChild(L"level_thumbnail").GetValue(L"rect").c_str(), L"%i %i %i %i",
                 &rect.x, &rect.y, &rect.width, &rect.height);
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
    if (!renderer->GrabBackBuffer(pixels, width, height, rect) || !pixels) return;
    record->SetThumbnail(pixels.get(), static_cast<int>(width), static_cast<int>(height));  // scaled to 128 x 128
}

bool CGameWindow::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (m_Level) {
        if (GetChildWindow() && button == RightButton) RaiseOnChild(L"mouse_right_click");
        // As for a menu request: a window still over the game (one answered but not yet removed
        // included) is what the click went to, and a menu would not open over it.
        if (m_RightClickPause && button == RightButton && !broadcast && !m_Paused && !GetChildWindow()) {
            if (!g_RightClickPauseSwitch)
                g_RightClickPauseSwitch =
                    GetSettingsRoot().GetChild(L"settings").GetValue(L"enable_right_click_pause") == L"true";
            if (*g_RightClickPauseSwitch) {
                HoldForMenu();
                CallScript("game_window.start_game_menu_script");
                return true;
            }
        }
    }
    return CWindow::OnMouseDown(point, button, keys, broadcast);
}

bool CGameWindow::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    if (m_Level && GetInGameMouseMode() == 0 && !broadcast && !GetChildWindow())
        brio::gui::CCursor::Instance().SetCursor(FirstCursorKind);
    return CWindow::OnMouseMove(point, keys, broadcast);
}

bool CGameWindow::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    return CWindow::OnMouseUp(point, button, keys, broadcast);
}

}  // namespace tarn
