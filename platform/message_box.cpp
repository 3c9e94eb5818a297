#include "platform/message_box.h"

#include <SDL.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/base/text_conversion.h"

namespace brio::platform {

namespace {

int g_Enabled = -1;  // -1: decided by the environment
MessageBoxHandler g_Handler;
MessageBoxShower g_Shower = nullptr;
std::atomic<bool> g_SessionEnding{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

constexpr std::chrono::milliseconds WatchPeriod{20};
/// Characters of the longest line a box shows: the box is as wide as its longest line, and a longer
/// line (a script error with its source) made it wider than the screen.
constexpr std::size_t BoxColumns = 80;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The text with every line longer than BoxColumns characters broken at its last blank within them,
/// or after BoxColumns characters where it has none.
std::string WrapForBox(const std::string& text) {
    std::string wrapped;
    std::size_t lineStart = 0, characters = 0, lastBlank = std::string::npos;
    for (const char c : text) {
        wrapped += c;
        if (c == '\n') {
            lineStart = wrapped.size();
            characters = 0;
            lastBlank = std::string::npos;
            continue;
        }
        if (IsContinuationByte(c)) continue;
        if (c == ' ') lastBlank = wrapped.size() - 1;
        if (++characters <= BoxColumns) continue;
        // The character just added is one too many: break before it, or at the last blank.
        if (lastBlank != std::string::npos && lastBlank > lineStart) {
            wrapped[lastBlank] = '\n';
            lineStart = lastBlank + 1;
        } else {
            wrapped.insert(wrapped.size() - 1, 1, '\n');
            lineStart = wrapped.size() - 1;
        }
        lastBlank = std::string::npos;
        characters = 0;
        for (std::size_t i = lineStart; i < wrapped.size(); ++i)
            if (!IsContinuationByte(wrapped[i])) ++characters;
    }
    return wrapped;
}

bool EnabledByEnvironment() {
    const char* off = std::getenv("TARN_NO_MESSAGE_BOXES");
    if (off && *off) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) return false;
    return true;
}

void ShowSdlBox(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

/// Ends the processes the thread started (the box's own); they keep nothing worth saving.
void EndChildrenOf(pid_t thread) {
    std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
    for (pid_t child = 0; children >> child;)
        if (child > 0) kill(child, SIGKILL);
}

/// While a box shows, a watch ends its processes once the session ends: the box call then returns.
class CBoxWatch {
public:
    CBoxWatch() : m_Thread(gettid()), m_Watch([this] { Watch(); }) {}
    ~CBoxWatch() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Closed = true;
        }
        m_Changed.notify_one();
        m_Watch.join();
    }
    CBoxWatch(const CBoxWatch&) = delete;
    CBoxWatch& operator=(const CBoxWatch&) = delete;

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Changed.wait_for(lock, WatchPeriod, [this] { return m_Closed; }))
            if (g_SessionEnding.load()) EndChildrenOf(m_Thread);
    }

    const pid_t m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Closed = false;
    std::thread m_Watch;
};

}  // namespace

void ShowMessageBox(const std::wstring& title, const std::wstring& text) {
    const std::string utf8Title = misc::WideToUtf8(title);
    const std::string utf8Text = misc::WideToUtf8(text);
    std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
    if (g_Handler) {
        g_Handler(title, text);
        return;
    }
    if (!AreMessageBoxesEnabled() || g_SessionEnding.load()) return;
    const CBoxWatch watch;
    (g_Shower ? g_Shower : &ShowSdlBox)(utf8Title.c_str(), WrapForBox(utf8Text).c_str());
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

MessageBoxShower SetMessageBoxShower(MessageBoxShower shower) {
    const MessageBoxShower previous = g_Shower;
    g_Shower = shower;
    return previous;
}

void EndMessageBoxes() {
    g_SessionEnding.store(true);
}

}  // namespace brio::platform
