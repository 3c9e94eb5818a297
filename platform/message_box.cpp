#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/text_conversion.h"

namespace brio::platform {

namespace {

int g_Enabled = -1;  // -1: decided by the environment
MessageBoxHandler g_Handler;

bool EnabledByEnvironment() {
    const char* off = std::getenv("TARN_NO_MESSAGE_BOXES");
    if (off && *off) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    return true;
}

}  // namespace

void ShowMessageBox(const std::wstring& title, const std::wstring& text) {
    const std::string utf8Title = misc::WideToUtf8(title);
    const std::string utf8Text = misc::WideToUtf8(text);
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    if (g_Handler) {
        g_Handler(title, text);
        return;
    }
    if (!AreMessageBoxesEnabled()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Title.c_str(), utf8Text.c_str(), nullptr);
}

void SetMessageBoxesEnabled(bool enabled) {
    g_Enabled = enabled ? 1 : 0;
}

bool AreMessageBoxesEnabled() {
    return g_Enabled < 0 ? EnabledByEnvironment() : g_Enabled == 1;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(g_Handler);
    g_Handler = std::move(handler);
    return previous;
}

}  // namespace brio::platform
