// brio::lua::CLua: the engine's script state. One Lua 5.1 interpreter with the standard libraries and
// LuaFileSystem ("lfs"), a corvid binding host, an optional watcher that reloads changed script files,
// and a process-wide registry of states by id. Script and binding failures end in ReportError, which
// writes standard error and the "lua" channel and shows a "Lua Error!" message box; the script goes on.
#pragma once

#include <boost/noncopyable.hpp>
#include <functional>
#include <memory>
#include <string>

#include "binding/corvid/call_lua_function.h"
#include "binding/corvid/host.h"
#include "engine/base/tracked_object.h"

namespace brio::misc {
class CFileWatcher;
}

namespace brio::lua {

/// Title of the message box of every report.
constexpr const char* ErrorBoxTitle = "Lua Error!";
/// Size of the process-wide buffer ReportError formats into.
constexpr std::size_t ReportBufferSize = 65536;

/// Tracked: handles to a state (found by id) learn when the state is destroyed.
class CLua : public corvid::CHost, public misc::CTrackedObject, private boost::noncopyable {
public:
    /// Receives every report's text (already formatted, without a final newline added).
    using ReportSink = std::function<void(const std::string& text)>;
    /// Shows text in a modal box with an OK button and no owner window.
    using MessageBoxFunction = void (*)(const char* title, const char* text);

    /// A non-empty id is entered into the registry unless a state already holds it. With watchFiles
    /// every loaded script file is watched and CheckFileChanges reloads it.
    CLua(const std::wstring& id, bool watchFiles);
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
    void CallLuaFunction(const char* name) { corvid::CallLuaFunction<void>(GetLuaState(), name); }
    /// The same with one object of a bound class as the argument; a null object arrives as nil.
    template <class T>
    void CallLuaFunction(const char* name, T* object) {
        corvid::CallLuaFunction<void>(GetLuaState(), name, object);
    }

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
    /// The message box DefaultReport shows; the platform's box by default, null for none.
    static void SetMessageBoxFunction(MessageBoxFunction function);
    /// Standard error (text and "\n"), the "lua" channel at level Error, then the message box.
    static void DefaultReport(const std::string& text);

private:
    void OpenFileSystemLibrary();

    lua_State* m_L;
    std::wstring m_Id;
    bool m_WatchFiles;
    std::shared_ptr<misc::CFileWatcher> m_FileWatcher;
};

/// Registers the engine's whole script interface in the state: core, graphics, misc and clip
/// animation, lua, gui, sound, in that order.
void RegisterEngineBindings(CLua& lua);

}  // namespace brio::lua
