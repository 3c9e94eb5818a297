#include "game/app/run_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/core/system_integration.h"
#include "engine/base/text_conversion.h"
#include "game/app/load_window.h"
#include "game/app/tarn_app.h"
#include "game/level_data/campaigns.h"
#include "game/player/game_options.h"
#include "game/player/profile_manager.h"
#include "game/player/record_table.h"
#include "game/level_data/brick_template_sets.h"
#include "platform/window.h"

namespace tarn {

namespace {

std::uint32_t g_Module = 0;

/// The one line a person starting the game without a display sees; logged as well.
int NoWindow() {
    std::string reason = brio::platform::GetWindowSystem().GetWindowError();
    if (reason.empty()) reason = "unknown reason";
    std::fprintf(stderr, "tarn: no window can be opened (%s)\n", reason.c_str());
    brio::core::GetLog().LogFormat(brio::core::Error, "No window can be opened (%s)", reason.c_str());
    return 1;
}

/// Written when the application shuts down, before its windows and script states go: a script that
/// never lets its state close cannot cost the player the run.
void SavePlayerData() {
    le::CCampaigns::Instance().WriteInfo();
    CProfileManager::Instance().Save();
    CRecordTable::Instance().Save();
    CGameOptions::Instance().Save();
}

/// Once the application is gone, nothing refers to the player data any more.
void ClearPlayerData() {
    le::CCampaigns::Instance().Reset();  // the next game reads its own counters
    CBrickTemplateSets::Instance().Clear();
    CProfileManager::Instance().Clear();
}

}  // namespace

int ModeFromText(const char* mode) {
    return mode && std::strcmp(mode, "bge") == 0 ? CTarnApp::ModeBackgroundEditor : CTarnApp::ModeGame;
}

bool IsOutputRedirected(const brio::core::CSettingsGroup& root) {
    const brio::core::CSettingsGroup& settings = root.GetChild(L"settings");
    return !settings.IsValue(L"log") || settings.GetValue(L"log") == L"true";
}

std::wstring GameFolderFromCommandLine(const std::wstring& commandLine) {
    const std::size_t last = commandLine.find_last_of(L"\\/");
    if (last == std::wstring::npos || last < 1) return std::wstring();
    return commandLine.substr(1, last - 1);
}

std::wstring GetCommandLine() {
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return L"\"" + brio::misc::Utf8ToWide(current.string()) + L"/tarn\"";
}

std::uint32_t GetModuleHandle() {
    return g_Module;
}

int RunGame(std::uint32_t module, std::uint32_t reserved, const char* mode, const RunHooks* hooks) {
    (void)reserved;
    if (!brio::platform::GetWindowSystem().GetWindowError().empty()) return NoWindow();
    g_Module = module;
    bool restart = false;
    bool initialised = false;
    {
        auto entry = std::make_unique<brio::core::CSettings>();
        entry->LoadXml(L"game.xml");
        if (IsOutputRedirected(*entry)) {
            if (!std::freopen("tarn_stdout.txt", "wt", stdout))
                brio::core::GetLog().LogString(brio::core::Warning, "Cannot open tarn_stdout.txt");
            if (!std::freopen("tarn_stderr.txt", "wt", stderr))
                brio::core::GetLog().LogString(brio::core::Warning, "Cannot open tarn_stderr.txt");
        }
        {
            // The application shuts its window down as it goes: the window outlives it.
            brio::core::CStandaloneApplication window(false, true);
            CTarnApp app(hooks ? hooks->clock : brio::core::CTimeManager::Clock());
            if (hooks && hooks->tickWait) app.SetTickWait(hooks->tickWait);
            app.SetGameFolder(GameFolderFromCommandLine(GetCommandLine()));
            app.SetSystemIntegration(&window);
            app.SetMode(ModeFromText(mode));
            // The editor loads everything before its first frame: its window appears with that frame.
            window.SetShownAfterFirstFrame(app.GetMode() == CTarnApp::ModeBackgroundEditor);
            initialised = app.Init();
            // The record tables take their sizes from the constants, which are gone at exit: built
            // here, a run that never shows them still saves every kept record.
            if (initialised) {
                CRecordTable::Instance();
                app.SetShutdownSave(SavePlayerData);
            }
            if (!initialised) {
                // Without the engine's window frame there is no loop to run, and the player data
                // was never read: saving it would replace the player's files with defaults.
            } else if (app.GetMode() == CTarnApp::ModeBackgroundEditor) {
                app.Load();
                app.StartScripts();
                app.Run();
            } else {
                boost::intrusive_ptr<CLoadWindow> loading(new CLoadWindow);
                const brio::core::CSettingsGroup& root = app.GetSettings();
                loading->Load(root.GetChildByAttribute(L"window", L"id", L"loading", true),
                              root.GetChild(L"GUITemplates"));
                app.SetMainWindow(loading);
                app.Run();
                loading.reset();
            }
            restart = app.IsNeedRestart();
            std::fflush(stdout);
            std::fflush(stderr);
        }
        entry.reset();
    }
    if (initialised) ClearPlayerData();
    return restart || !initialised ? 1 : 0;  // a start that failed ends with 1 as well
}

}  // namespace tarn
