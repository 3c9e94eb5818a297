// brio::lua::CLua: the engine's script state. One Lua 5.1 interpreter with the standard libraries and
// LuaFileSystem ("lfs"), a corvid binding host, an optional watcher that reloads changed script files,
// and a process-wide registry of states by id. Script and binding failures end in ReportError, which
// writes standard error and the "lua" channel and shows a "Lua Error!" message box; the script goes on.
// A state for scripts from anyone (a level's) is made with Options: a sandbox of the safe libraries,
// an instruction budget per script call and per update, a clock behind them, and a memory limit
// (their rules: level_sandbox.h).
#pragma once

#include <boost/noncopyable.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "binding/corvid/call_lua_function.h"
#include "binding/corvid/host.h"
#include "engine/core/log.h"
#include "engine/base/tracked_object.h"
#include "engine/lua/level_sandbox.h"

namespace brio::misc {
class CFileWatcher;
}

namespace brio::lua {

/// Title of the message box of every report.
constexpr const char* ErrorBoxTitle = "Lua Error!";
/// Size of the process-wide buffer ReportError formats into.
constexpr std::size_t ReportBufferSize = 65536;

/// Tracked: handles to a state (found by id) learn when the state is destroyed.
class CLua : public corvid::CHost,
             public misc::CTrackedObject,
             private core::IRecordGate,
             private boost::noncopyable {
public:
    /// Receives every report's text (already formatted, without a final newline added).
    using ReportSink = std::function<void(const std::string& text)>;
    /// Shows text in a modal box with an OK button and no owner window.
    using MessageBoxFunction = void (*)(const char* title, const char* text);

    using Options = StateOptions;

    /// A non-empty id is entered into the registry unless a state already holds it. With watchFiles
    /// every loaded script file is watched and CheckFileChanges reloads it.
    CLua(const std::wstring& id, bool watchFiles, const Options& options = Options());
    ~CLua() override;

    /// Loads and runs a script file; failures are reported. Values the chunk returns stay on the stack.
    void LoadScript(const std::wstring& path);
    void LoadScript(const char* path);
    /// Runs source text; false after a report.
    bool Run(const std::string& source);
    bool Run(const std::wstring& source);
    /// Reloads the watched script files that changed since the last call.
    void CheckFileChanges();

    /// Calls the script function under the dotted name ("game_window.save_statistics") in protected
    /// mode; a missing function or a script error is reported, and the stack is as it was.
    /// The arguments are converted as corvid converts them; a null object arrives as nil.
    template <class... A>
    void CallLuaFunction(const char* name, const A&... args) {
        if (IsStopped()) return;
        const ScriptCall call(*this);
        corvid::CallLuaFunction<void>(GetLuaState(), name, args...);
    }

    /// Open while the program runs script code of this state: the outermost one starts the
    /// instruction budget afresh; nested ones (a script calling back into the program) share it.
    /// With a budget every log record written meanwhile is priced as a report before it is written.
    class ScriptCall {
    public:
        explicit ScriptCall(CLua& lua);
        ~ScriptCall();
        ScriptCall(const ScriptCall&) = delete;
        ScriptCall& operator=(const ScriptCall&) = delete;

    private:
        CLua& m_Lua;
        core::CRecordGateScope m_Records;
    };

    /// Counts work the program does for the running script call against its budgets (no error is
    /// raised here; the script fails at its next instructions); nothing outside a script call.
    void CountWork(std::uint64_t work);
    /// CountWork of the work of reporting a text of that length.
    void CountReport(std::size_t length);
    /// Starts the update budget afresh.
    void BeginUpdate();
    /// Whether an update ran past its budget; a stopped state runs no script code again (calls,
    /// Run and LoadScript do nothing).
    bool IsStopped() const;

    /// Bytes the state holds now, with the heap memory of its script objects.
    std::size_t GetMemoryUsed() const;
    /// Of that, the heap memory of its script objects as counted.
    std::size_t GetObjectMemoryCount() const;
    /// With a memory limit the heap memory of the state's script objects counts against it as Lua's
    /// own does: past it garbage is collected, and what is still over fails the bound call with
    /// Lua's memory error; a call on such objects fails first unless the state has room for them
    /// to grow by their size.
    void CountEngineMemory(lua_State* L, std::ptrdiff_t delta, bool mayRaise) override;
    void CheckEngineMemory(lua_State* L, std::size_t room) override;
    /// After every bound call: past the memory limit, the budget or the update's time the call fails.
    void SettleBoundCall(lua_State* L) override;

    const std::wstring& GetId() const { return m_Id; }

    /// The state registered under id, or null.
    static CLua* GetLua(const std::wstring& id);

    /// Formats printf-style, hands the text to the report sink and returns: the failing binding call
    /// returns no values.
    void ReportError(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    /// Reports the error value at the top of the stack (never as a format) and pops it; other values
    /// stay. A value that is not a string or a number is reported as "(error object is not a string)".
    virtual void ReportLuaError();

    /// Replaces the process-wide report sink; an empty function restores DefaultReport.
    static void SetReportSink(ReportSink sink);
    /// Where this state's reports go while no process-wide sink is set (DefaultReport when empty).
    void SetStateReportSink(ReportSink sink) { m_StateSink = std::move(sink); }
    /// The message box DefaultReport shows; the platform's box by default, null for none.
    static void SetMessageBoxFunction(MessageBoxFunction function);
    /// Standard error (text and "\n"), the "lua" channel at level Error, then the message box.
    static void DefaultReport(const std::string& text);

private:
    void OpenFileSystemLibrary();
    /// Spends a record's report work from the running call; refused when it alone passes a budget.
    bool AdmitRecord(std::size_t length) override;

    std::unique_ptr<ScriptLimits> m_Limits;  ///< the allocator's and the hook's data; outlives the Lua state
    lua_State* m_L;
    std::wstring m_Id;
    bool m_WatchFiles;
    std::shared_ptr<misc::CFileWatcher> m_FileWatcher;
    ReportSink m_StateSink;
};

/// Registers the engine's whole script interface in the state: core, graphics, misc and clip
/// animation, lua, gui, sound, in that order.
void RegisterEngineBindings(CLua& lua);
/// The part of it a level plays with, for a state of scripts from anyone: what EngineLevelReach
/// (level_reach.h) lists, whose insert filter stays on the state.
void RegisterLevelEngineBindings(CLua& lua);

}  // namespace brio::lua
