// The game's one entry: RunGame decides the redirection of the standard streams from "game.xml",
// builds the game application, runs the game (or the background editor) until the user quits,
// tears it down and saves the player data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/timer.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// What tests change in a run: the application's clock, and the wait for the tick (a test's wait
/// returns at once and advances its clock).
struct RunHooks {
    brio::core::CTimeManager::Clock clock;
    std::function<void()> tickWait;
};

/// 1 when a script asked for a restart, else 0. mode "bge" (exactly) starts the background editor.
int RunGame(std::uint32_t module, std::uint32_t reserved, const char* mode, const RunHooks* hooks = nullptr);

/// Mode "bge" (these three letters and the end) is the background editor, every other text the game.
int ModeFromText(const char* mode);
/// The standard streams go to files unless the value "log" of the group "settings" is present and
/// not exactly "true".
bool IsOutputRedirected(const brio::core::CSettingsGroup& root);
/// The program's folder: the text from the second character up to the last slash or backslash of
/// the whole line; empty without one.
std::wstring GameFolderFromCommandLine(const std::wstring& commandLine);
/// The command line this platform gives: the current folder with "/tarn", quoted.
std::wstring GetCommandLine();
/// The module handle RunGame was given.
std::uint32_t GetModuleHandle();

}  // namespace tarn
