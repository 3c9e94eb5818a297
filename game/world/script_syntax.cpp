#include "game/world/script_syntax.h"

#include <algorithm>
#include <cstdlib>
#include <lua.hpp>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace tarn {

namespace {

/// Instructions one script call, or one resume of a script thread, of a level may run: the work of
/// about 20 to 50 ms, and a hundred times what an update of our levels' scripts does at most.
constexpr std::uint64_t ScriptInstructionBudget = 2'000'000;
/// Work all script calls of one level update may do, the level's load included; past it the level's
/// scripts are stopped.
constexpr std::uint64_t ScriptUpdateBudget = 2 * ScriptInstructionBudget;
/// The AddressSanitizer's build runs the same scripts about ten times slower on the same processor
/// clock (our levels' slowest update of script time: 1.2 ms here, 12 ms there): it gives them this
/// many times the time.
#if defined(__SANITIZE_ADDRESS__)
constexpr int ScriptTimeFactor = 4;
#else
constexpr int ScriptTimeFactor = 1;
#endif
/// Script time all script calls of one level update may take; past it the level's scripts are
/// stopped.
constexpr std::chrono::milliseconds ScriptUpdateTime{50 * ScriptTimeFactor};
/// Memory a level's script state may hold.
constexpr std::size_t ScriptMemoryLimit = std::size_t{64} << 20;
/// Bytes of texts whose check is remembered; past it the remembered checks are forgotten.
constexpr std::size_t RememberedTextBytes = std::size_t{4} << 20;

}  // namespace

brio::lua::StateOptions LevelScriptOptions() {
    brio::lua::StateOptions options;
    options.sandbox = true;
    options.instructionBudget = ScriptInstructionBudget;
    options.memoryLimit = ScriptMemoryLimit;
    options.updateBudget = ScriptUpdateBudget;
    options.updateTime = ScriptUpdateTime;
    return options;
}

// Each ends on the text's first line (the ";" keeps a text that opens with a bracket its own statement).
const char* const BrickScriptHeads[3] = {"(self, brick) Wait(0); ", "(self, ball) Wait(0); ", "(self) "};
const wchar_t* const BrickScriptFields[3] = {L"On Brick Collision", L"On Ball Collision", L"On Destroy"};

namespace {

constexpr const char* ChunkName = "script";

int CountLines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
}

/// A wrapped line as a line of the text: the head's lines come first, the closing "end" after it.
int TextLine(long wrapped, int headLines, int textLines) {
    return static_cast<int>(std::clamp(wrapped - headLines, 1L, static_cast<long>(textLines)));
}

/// Every "at line N" of the parser's message counted in the text; a reference to the wrapping's own
/// function ("(to close 'function' at line 1)") is left out.
std::string RenumberReferences(std::string message, int headLines, int textLines) {
    const std::string wrapping = "(to close 'function' at line 1)";
    const std::string mark = "at line ";
    for (std::size_t at = message.find(mark); at != std::string::npos; at = message.find(mark, at)) {
        at += mark.size();
        char* end = nullptr;
        const long wrapped = std::strtol(message.c_str() + at, &end, 10);
        const std::size_t digits = static_cast<std::size_t>(end - (message.c_str() + at));
        if (digits == 0) continue;
        const std::size_t open = message.rfind(" (", at);
        const std::size_t close = message.find(')', at);
        if (open != std::string::npos && close != std::string::npos &&
            message.compare(open + 1, close + 1 - (open + 1), wrapping) == 0) {
            message.erase(open, close + 1 - open);
            at = open;
            continue;
        }
        const std::string line = std::to_string(TextLine(wrapped, headLines, textLines));
        message.replace(at, digits, line);
        at += line.size();
    }
    return message;
}

}  // namespace

namespace {

/// The parser's message of the wrapped text, empty when it compiles: in a state under a level's
/// memory limit (no script runs, so no budget applies), each distinct text within the compiler's
/// bounds once while its result is remembered.
std::string CompileError(const std::string& wrapped) {
    static std::mutex guard;
    static std::unordered_map<std::string, std::string> remembered;
    static std::size_t rememberedBytes = 0;
    const std::lock_guard<std::mutex> lock(guard);
    if (auto it = remembered.find(wrapped); it != remembered.end()) return it->second;
    // Past the compiler's bounds the text is never compiled, here or where it would run.
    if (std::string past = brio::lua::CompileBoundPast(wrapped.data(), wrapped.size()); !past.empty())
        return "the text is not compiled: it " + past;
    brio::lua::StateOptions options;
    options.memoryLimit = ScriptMemoryLimit;
    const std::unique_ptr<lua_State, void (*)(lua_State*)> state(
        brio::lua::NewLimitedState(options), [](lua_State* L) {
            brio::lua::ScriptLimits* limits = &brio::lua::LimitsOf(L);
            lua_close(L);
            delete limits;
        });
    if (!state) return std::string();
    std::string message;
    const std::string name = std::string("=") + ChunkName;
    if (luaL_loadbuffer(state.get(), wrapped.data(), wrapped.size(), name.c_str()) != 0) {
        const char* raw = lua_tostring(state.get(), -1);
        message = raw ? raw : "syntax error";
    }
    if (rememberedBytes + wrapped.size() > RememberedTextBytes) {
        remembered.clear();
        rememberedBytes = 0;
    }
    rememberedBytes += wrapped.size();
    remembered.emplace(wrapped, message);
    return message;
}

}  // namespace

std::string FindScriptSyntaxError(const std::string& text, const char* head) {
    const std::string wrapped = std::string("function f") + head + text + "\nend";
    std::string message = CompileError(wrapped);
    if (message.empty()) return std::string();
    const int headLines = CountLines(head) - 1;
    const int textLines = CountLines(text);
    // The parser's form: "script:N: what".
    const std::string prefix = std::string(ChunkName) + ":";
    int line = 1;
    if (message.compare(0, prefix.size(), prefix) == 0) {
        char* end = nullptr;
        const long wrappedLine = std::strtol(message.c_str() + prefix.size(), &end, 10);
        if (end && *end == ':') {
            line = TextLine(wrappedLine, headLines, textLines);
            message.erase(0, static_cast<std::size_t>(end + 1 - message.c_str()));
            if (!message.empty() && message.front() == ' ') message.erase(0, 1);
        }
    }
    return "line " + std::to_string(line) + ": " + RenumberReferences(message, headLines, textLines);
}

}  // namespace tarn
