#include "game/app/tarn_app.h"

#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image_codec.h"
#include "engine/graphics/primitive_batch.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/base_window.h"
#include "engine/lua/lua.h"
#include "engine/misc/file_watcher.h"
#include "engine/misc/string_table.h"
#include "engine/misc/system_utils.h"
#include "game/common/game_utils.h"
#include "game/app/game_window.h"
#include "game/common/save_file.h"
#include "game/common/script_registrations.h"
#include "game/fx/sound_player.h"
#include "game/level_data/campaigns.h"
#include "game/physics/physics_manager.h"
#include "game/world/fallback_brick.h"
#include "game/player/game_options.h"
#include "game/player/profile_manager.h"
#include "game/player/record_table.h"
#include "game/player/statistics.h"
#include "game/level_data/brick_template_sets.h"
#include "game/common/setting_flag.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "platform/path.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;
using brio::core::CTimer;

constexpr std::chrono::milliseconds TickTimeout{100};
constexpr float ChangeCheckPeriod = 1000.0f;
constexpr std::chrono::milliseconds LoaderSleep{50};
constexpr std::uint32_t WatchInterval = 1000;
constexpr const char* MainScript = "scripts/main.lua";
constexpr const char* EditorScript = "scripts/bge/main.lua";
constexpr int VK_F11 = brio::platform::VK_F1 + 10;
constexpr unsigned int GameWidth = 1024;
constexpr unsigned int GameHeight = 768;
constexpr unsigned int EditorWidth = 1270;
constexpr unsigned int EditorHeight = 868;

/// The resource group "load" (what the loading screen shows), anywhere below "Resources".
const CSettingsGroup& LoadingScreenResources(const CSettingsGroup& settings) {
    return settings.GetChild(L"Resources").GetChildByAttribute(L"group", L"id", L"load", true);
}

struct TimerEntry {
    const wchar_t* id;
    const wchar_t* parent;
};

// In building order; every parent comes before its children.
constexpr TimerEntry GameTimers[] = {
    {L"game", L"main"},
    {L"physics", L"game"},
    {L"background_timer", L"game"},
    {L"gameplay_timer", L"game"},
    {L"feedback_timer", L"game"},
    {L"brick_feedback_timer", L"feedback_timer"},
    {L"bonus_main_timer", L"gameplay_timer"},
    {L"level_object_animation_timer", L"gameplay_timer"},
    {L"animation_timer", L"level_object_animation_timer"},
    {L"script_timer", L"level_object_animation_timer"},
    {L"occurrence_timer", L"game"},
    {L"visual_effects_timer", L"game"},
};

/// The windows' descriptions; without the main menu's a game has nothing to start with.
constexpr const wchar_t* MenuFile = L"properties/gui.xml";
constexpr const wchar_t* MenuRoot = L"GUI";

struct PropertyFile {
    const wchar_t* name;
    bool watched;
};

constexpr PropertyFile PropertyFiles[] = {
    {L"properties/resources.xml", false},
    {L"properties/fonts.xml", false},
    {L"properties/guitemplates.xml", true},
    {MenuFile, true},
    {L"properties/constants.xml", true},
    {L"properties/effects.xml", true},
    {L"properties/particle.xml", true},
    {L"properties/bonuses.xml", true},
    {L"properties/special_objects.xml", true},
    {L"properties/brick_possible_effects.xml", true},
    {L"properties/random_bonus_possible_effects.xml", true},
    {L"properties/Templates.xml", true},
    {L"properties/backgrounds.xml", false},
    {L"properties/settings.xml", false},
    {L"properties/version.xml", false},
};

bool IsTrue(const CSettingsGroup& group, const wchar_t* name) {
    return group.GetValue(name) == L"true";
}

void CreateFolder(const std::wstring& folder) {
    std::error_code ec;
    std::filesystem::create_directories(brio::platform::NativePath(folder), ec);
    if (ec) brio::core::GetLog().LogString(brio::core::Warning, L"Cannot create the folder " + folder);
}

bool FileExists(const char* path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

CTarnApp::CTarnApp() : CTarnApp(brio::core::CTimeManager::Clock()) {}

CTarnApp::CTarnApp(brio::core::CTimeManager::Clock clock)
    : CApplication(std::move(clock)),
      m_Lua(std::make_unique<brio::lua::CLua>(L"main", true)),
      m_FileWatcher(std::make_unique<brio::misc::CFileWatcher>(true, WatchInterval)),
      m_AppWidget(L"app_widget", 0) {
    brio::lua::RegisterEngineBindings(*m_Lua);
    RunScriptRegistrations(*m_Lua, ScriptTable::MainState);
}

CTarnApp::~CTarnApp() {
    DoShutdown();
    // The script state goes only now: the windows of modal runs that a shutdown ended still run their
    // scripts while those runs unwind.
    std::unique_ptr<brio::lua::CLua> lua = std::move(m_Lua);
    lua.reset();
    m_Tick.Stop();
    physics::CPhysicsManager::Instance().Release();
    JoinLoader();
    m_FileWatcher.reset();
    ForgetFallbackBrickOfNoLevel();  // its animation timer is one of the game's
    if (m_MainTimer) GetTimeManager().RemoveTimer(m_MainTimer);
    m_MainTimer = nullptr;
    m_PhysicsTimer = nullptr;
}

CTarnApp* CTarnApp::Get() {
    return dynamic_cast<CTarnApp*>(brio::core::GetApplication());
}

bool CTarnApp::Init() {
    m_Tick.Start();
    BuildTimerTree();
    RunScriptRegistrations(*m_Lua, m_Mode == ModeBackgroundEditor);
    if (!CApplication::Init()) return false;

    const CSettingsGroup& settings = GetSettings().GetChild(L"settings");
    m_PlayTest = IsTrue(settings, L"play_test");
    // The engine has switched watching off unless "watch_files" is "true".
    brio::misc::CStringTable::Instance().SetFileName(L"properties/strings.xml");
    if (!LoadPropertyFiles()) return false;
    // The contact reports' bounce angles and collision sounds.
    physics::CPhysicsReport& report = physics::CPhysicsManager::Instance().GetReport();
    report.LoadConstants(GetConstantsSettings());
    report.SetSoundHandler([](const std::wstring& sound, const brio::misc::Vector<float>& at) {
        CSoundPlayer::Instance().PlayAt(sound, at);
    });
    PrepareDataFolders();
    // The campaigns' counters are read only when the campaigns are: what a killed save left goes now.
    RemoveStaleTemporaries(le::CCampaigns::Instance().GetInfoPath());

    CGameOptions::Instance().Load();
    CProfileManager::Instance().Load();
    if (m_Mode == ModeGame && m_PlayTest) CStatistics::Instance().Load();

    if (brio::core::CFrameRenderer* renderer = GetRenderer()) {
        if (m_Mode == ModeBackgroundEditor) {
            renderer->SetSourceResolution(EditorWidth, EditorHeight);
            if (ChangeScreenMode(false, true, EditorWidth, EditorHeight) || renderer->GetWidth() == EditorWidth)
                renderer->InitWindow(false, true, EditorWidth, EditorHeight);
        } else {
            renderer->SetSourceResolution(GameWidth, GameHeight);
        }
    }
    if (m_Mode == ModeGame) {
        // The options then hold the mode the renderer settled on: the message names the one asked for.
        const ScreenModeInfo mode = CGameOptions::Instance().GetScreenMode();
        CGameOptions::Instance().ApplyOptionsChanges();
        // Without a window there is nothing to play in: the start ends here rather than looping.
        if (GetSystemIntegration() && !GetSystemIntegration()->GetWindow()) {
            GetLuaLogChannel().LogFormat(brio::core::Error, "The game window (%i x %i) cannot be opened",
                                         mode.Width, mode.Height);
            brio::platform::ShowMessageBox(
                L"Error!", L"The game window cannot be opened (" + std::to_wstring(mode.Width) + L" x " +
                               std::to_wstring(mode.Height) + L"). The game ends.");
            return false;
        }
    }

    const CSettingsGroup& load = LoadingScreenResources(GetSettings());
    brio::core::LoadResourceGroups(load);
    if (GetResourceManager() && &load != &CSettingsGroup::GetEmptyGroup())
        GetResourceManager()->LoadResource(load);
    brio::core::LoadResourceGroups(GetSettings().GetChild(L"Fonts"));
    return true;
}

void CTarnApp::BuildTimerTree() {
    brio::core::CTimeManager& time = GetTimeManager();
    if (m_MainTimer) time.RemoveTimer(m_MainTimer);
    m_MainTimer = time.AttachTimer(L"main", time.GetRoot());
    for (const TimerEntry& entry : GameTimers) {
        CTimer* parent = time.GetTimer(entry.parent);
        if (parent) time.AttachTimer(entry.id, parent);
    }
    m_PhysicsTimer = time.GetTimer(L"physics");
}

bool CTarnApp::LoadPropertyFiles() {
    bool menuRead = false;
    for (const PropertyFile& file : PropertyFiles) {
        bool whole = false;
        const bool read = GetSettings().LoadXml(file.name, &whole);
        if (file.name == MenuFile) menuRead = read && whole;
        if (file.watched) m_FileWatcher->WatchFile(file.name, false);
    }
    if (m_Mode != ModeGame) return true;
    const char* fault = !menuRead                            ? "cannot be read whole"
                        : !GetSettings().GetChildRef(MenuRoot) ? "has no GUI root"
                                                               : nullptr;
    if (!fault) return true;
    GetLuaLogChannel().LogFormat(brio::core::Error, "%s %s: the game cannot start",
                                 brio::misc::WideToUtf8(MenuFile).c_str(), fault);
    brio::platform::ShowMessageBox(L"Error!", L"The main menu cannot be built from \"" + std::wstring(MenuFile) +
                                                  L"\". The game ends.");
    return false;
}

void CTarnApp::PrepareDataFolders() {
    const CSettingsGroup& settings = GetSettings().GetChild(L"settings");
    const bool useAppData = !settings.IsValue(L"use_app_data_folder") || IsTrue(settings, L"use_app_data_folder");
    const std::wstring& lang = settings.GetValue(L"lang");
    // Every game sets the folders of the player data (an earlier game of the process may have set others).
    auto setFolders = [](const std::wstring& folder, const std::wstring& campaigns) {
        le::CCampaigns::Instance().SetFolder(campaigns);
        CProfileManager::Instance().SetFolder(folder);
        CRecordTable::Instance().SetFolder(folder);
        CGameOptions::Instance().SetSavesFolder(folder);
    };
    if (!useAppData && IsTrue(settings, L"save_to_app_data_folder") && !lang.empty() &&
        !GetAppDataFolder().empty()) {
        const std::wstring folder = brio::misc::AppendPath(GetAppDataFolder(), lang);
        CreateFolder(folder);
        setFolders(folder, folder + L"\\properties\\campaigns");
        CreateFolder(brio::misc::AppendPath(folder, L"saves"));
        return;  // the game's own folder is only read
    }
    // Without a data folder the player data is written below the current one.
    for (const wchar_t* local : {L"properties/campaigns", L"saves"})
        if (!brio::misc::CheckExistPath(local)) CreateFolder(local);
    setFolders(L"", L"");
}

void CTarnApp::DoShutdown() {
    if (m_GameShutDown) return;
    m_GameShutDown = true;
    if (m_Mode == ModeGame && m_PlayTest) {
        CStatistics& statistics = CStatistics::Instance();
        if (CStatistics::Record* record = statistics.GetCurrentRecord())
            if (record->StopReason == CStatistics::Unknown) record->StopReason = CStatistics::AbortByCloseButton;
        statistics.Save();
        statistics.Clear();
    }
    if (m_ShutdownSave) m_ShutdownSave();
    if (!IsShutDown())
        GetLog().LogFormat(brio::core::Trace, "Frame passes: %d updates, %d renders", m_Updates, m_Draws);
    CApplication::DoShutdown();
}

void CTarnApp::Update() {
    if (m_TickWait)
        m_TickWait();
    else
        m_Tick.Wait(TickTimeout);
    // The sign that the loop runs, for whoever watches the log (the launcher's test waits for it).
    if (++m_Updates == 1) GetLog().LogString(brio::core::Trace, "First update");

    const float now = m_MainTimer ? m_MainTimer->GetTime() : 0.0f;
    if (!m_Checked) {
        m_Checked = true;
        m_LastCheck = now;
    } else if (now - m_LastCheck >= ChangeCheckPeriod) {
        // Not while the loader thread may replace groups of the settings tree.
        const int state = GetState();
        if (state != brio::core::StateLoading && state != brio::core::StateLoadingPaused) {
            if (m_Lua) m_Lua->CheckFileChanges();
            ReloadChangedFiles();
            m_LastCheck = now;
        }
    }

    physics::CPhysicsManager& physics = physics::CPhysicsManager::Instance();
    physics.Simulate(m_PhysicsTimer ? m_PhysicsTimer->GetFrameDelta() : 0.0f);
    physics.FetchResults();

    m_AppWidget.UpdateTree();
    CApplication::Update();
    m_PrevTriangles = brio::graphics::GetFrameTriangleCount();
    m_PrevDrawCalls = brio::graphics::GetFrameDrawCallCount();
}

void CTarnApp::ReloadChangedFiles() {
    if (!m_FileWatcher->IsFilesChanged()) return;
    brio::core::CSettings& settings = GetSettings();
    for (const std::wstring& file : m_FileWatcher->GetChangedFiles()) {
        brio::core::CSettings fresh;
        fresh.LoadXml(file);
        const std::wstring name = fresh.GetFirstChild().GetId();
        if (const CSettingsGroup* old = settings.GetChildRef(name)) settings.RemoveChild(*old);
        settings.LoadXml(file);
    }
    m_FileWatcher->ResetChanges();
}

void CTarnApp::Draw(brio::graphics::CRenderer* renderer) {
    ++m_Draws;
    CApplication::Draw(renderer);
    if (!renderer) return;
    if (IsDebugRender()) {
        const brio::graphics::Color green(0, 255, 0, 255);
        const brio::misc::Vector<float> corners[] = {{0, 0}, {1024, 0}, {1024, 768}, {0, 768}};
        for (int i = 0; i < 4; ++i) renderer->RenderLine(corners[i], corners[(i + 1) % 4], green);
    }
    if (!m_FontLooked) {
        m_FontLooked = true;
        if (const brio::core::CResourceManager* manager = brio::core::CResourceManager::GetCurrent())
            m_FpsFont = manager->GetFont(L"regular_font");
    }
    if (!m_ShowFps || !m_FpsFont) return;
    ++m_FramesCounted;
    if (!m_FpsTimer) {
        m_FpsTimer = GetTimeManager().AttachTimer(std::wstring(), nullptr);
        m_LastReading = m_FpsTimer ? m_FpsTimer->GetTime() : 0.0f;
    }
    const float now = m_FpsTimer ? m_FpsTimer->GetTime() : 0.0f;
    if (now - m_LastReading > 1000.0f) {
        m_Fps = m_FramesCounted;
        m_FramesCounted = 0;
        m_LastReading = now;
    }
    const brio::graphics::Color white(255, 255, 255, 255);
    const float line = static_cast<float>(m_FpsFont->GetPixelHeight());
    const unsigned int values[] = {static_cast<unsigned int>(m_Fps), m_PrevTriangles, m_PrevDrawCalls};
    for (int i = 0; i < 3; ++i)
        renderer->RenderString(m_FpsFont, std::to_wstring(values[i]), 0.0f, line * static_cast<float>(i), -1, -1,
                               1.0f, white, brio::graphics::Color(0, 0, 0, 0));
}

brio::platform::LResult CTarnApp::OnWindowMessage(brio::platform::HWindow window, std::uint32_t message,
                                                  brio::platform::WParam wParam,
                                                  brio::platform::LParam lParam) {
    if (message == brio::platform::WM_KEYDOWN && GetGameplaySettings().GetValue(L"cheats") == L"true") {
        const int modifiers = GetGuiRoot().GetKeyModifiers();
        const bool controlAlt = (modifiers & brio::gui::ControlPressed) && (modifiers & brio::gui::AltPressed);
        const bool game = m_Mode == ModeGame;
        if (wParam == 'R' && controlAlt && game) {
            if (m_Lua) m_Lua->LoadScript(MainScript);
            return 0;
        }
        if (wParam == 'U' && controlAlt && game && GetMainWindow()) {
            if (m_Lua) m_Lua->CallLuaFunction("update_game.try", GetMainWindow().get());
            return 0;
        }
        if (wParam == static_cast<brio::platform::WParam>(VK_F11)) TakeScreenshot();
    }
    return CApplication::OnWindowMessage(window, message, wParam, lParam);
}

void CTarnApp::OnActiveChanged(bool running) {
    CApplication::OnActiveChanged(running);
    if (running) return;
    if (auto* game = dynamic_cast<CGameWindow*>(GetTopWindow().get())) game->ShowOptionsOnNextUpdate();
}

void CTarnApp::TakeScreenshot() {
    ++m_Screenshots;
    brio::graphics::CRenderer* renderer = GetRenderer() ? GetRenderer()->GetRenderer() : nullptr;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
    if (!renderer || !renderer->GrabBackBuffer(pixels, width, height, brio::misc::Rect<int>())) return;
    brio::graphics::SaveJpeg(L"screenshot" + std::to_wstring(m_Screenshots) + L".jpg", pixels.get(),
                             static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 100);
}

bool CTarnApp::WaitWhilePaused() const {
    while (GetState() == brio::core::StateLoadingPaused) std::this_thread::sleep_for(LoaderSleep);
    return GetState() != brio::core::StateShuttingDown;
}

void CTarnApp::LoadResources() {
    const float start = GetTimeManager().GetTime();
    // The loading screen's group is loaded already (Init).
    brio::core::LoadResourceGroups(GetSettings().GetChild(L"Resources"), &LoadingScreenResources(GetSettings()));
    if (!WaitWhilePaused()) return;
    m_ShowFps = GetSettings().GetChild(L"settings").GetValue(L"show_fps") == L"true";
    if (!WaitWhilePaused()) return;
    CBrickTemplateSets::Instance().Load();
    if (!WaitWhilePaused()) return;
    if (m_Mode == ModeGame) le::CCampaigns::Instance().Load();
    // The background editor has no loading window to show meanwhile.
    if (m_Mode == ModeBackgroundEditor) return;
    if (m_MinLoadingTime < 0.0f)
        m_MinLoadingTime = GetConstantsSettings().GetChild(L"loading").GetFloatValue(L"time");
    while (GetTimeManager().GetTime() < start + m_MinLoadingTime && GetState() != brio::core::StateShuttingDown)
        std::this_thread::sleep_for(LoaderSleep);
}

void CTarnApp::StartScripts() {
    if (!m_Lua || m_GameShutDown) return;
    if (m_Mode == ModeBackgroundEditor) {
        GetSettings().LoadXml(L"bge_groups.xml");
        if (FileExists(EditorScript))
            m_Lua->LoadScript(EditorScript);
        else
            GetLuaLogChannel().LogFormat(brio::core::Error, "%s is missing", EditorScript);
        return;
    }
    if (FileExists(MainScript))
        m_Lua->LoadScript(MainScript);
    else
        GetLuaLogChannel().LogFormat(brio::core::Error, "%s is missing", MainScript);
    m_Lua->CallLuaFunction("update_game.check_update_try", &m_AppWidget);
}

}  // namespace tarn
