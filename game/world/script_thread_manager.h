// The holder of the level's script threads: it knows the current level's script state, resumes the
// threads once per level update (the script function ManageThreads of "scripts/helpers.lua" does the
// bookkeeping) and reports script errors, with a message box only when not quiet (test play).
#pragma once

#include <string>

namespace brio::lua {
class CLua;
}

namespace tarn {

class CScriptThreadManager {
public:
    /// Made on first use, kept for the run.
    static CScriptThreadManager& Instance();

    /// Not owned; the level that owns the state calls Reset before destroying it.
    void SetLua(brio::lua::CLua* lua) { m_Lua = lua; }
    brio::lua::CLua* GetLua() const { return m_Lua; }
    void Reset() { m_Lua = nullptr; }
    void SetQuiet(bool quiet) { m_Quiet = quiet; }
    bool IsQuiet() const { return m_Quiet; }

    /// Calls the script function ManageThreads when a state is set; the level points the state's
    /// reports at ReportError.
    void ManageThreads();
    /// Standard error and the "lua" channel; unless quiet, a "Lua Error!" message box too.
    void ReportError(const std::string& text) const;

private:
    CScriptThreadManager() = default;

    brio::lua::CLua* m_Lua = nullptr;
    bool m_Quiet = false;
};

}  // namespace tarn
