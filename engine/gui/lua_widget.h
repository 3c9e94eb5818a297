// A widget whose handlers are the functions of a script table (its overload table): ".OnChildAction",
// ".OnChar", ".OnKeyDown", ".OnKeyUp", ".OnMouseMove", ".OnMouseDown", ".OnMouseUp", ".OnDoubleClick",
// ".OnMouseWheel", ".DoDraw", ".DoUpdate", each called with the widget first and then the handler's
// arguments. An input handler that the table defines answers by the bool-result rule of
// corvid::CallLuaFunction (true: handled); one it does not define (looked up first, no report), or one
// that answers false, leaves the event to the widget's own routing. Load hands the description to the
// table's ".Load".
#pragma once

#include <string>

#include "engine/gui/widget.h"

namespace brio::lua {
class CLua;
}

namespace brio::gui {

class CLuaWidget : public CWidget {
public:
    CLuaWidget(const std::wstring& id = std::wstring(), unsigned int layer = LayerTop, int broadcastMask = 0);

    /// The script state of that id (null when there is none).
    void SetLua(const std::wstring& id);
    lua::CLua* GetLua() const { return m_Lua; }
    /// Stores the name; with a state, the table's ".__CreateInstance" is called for the name of the
    /// instance's table, which is stored instead ("" when it fails, reported).
    void SetOverloadTable(const std::string& table);
    const char* GetOverloadTable() const { return m_Table.c_str(); }

    bool OnChar(wchar_t ch, int keys, int data, bool broadcast) override;
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    bool OnKeyUp(int key, int keys, int data, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;
    /// The table's ".OnChildAction" when it defines one, else on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    /// The table's ".DoUpdate", then the widget's own.
    void DoUpdate() override;
    /// The table's ".DoDraw", then the children.
    void DoDraw(graphics::CRenderer* renderer) override;

    /// The base keys, then "lua" (state id) and "lua_overload_table" (as by SetOverloadTable); then
    /// the table's ".Load" with the widget, the description and the templates (reported when missing).
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;

private:
    /// True when the table defines the handler and it answered true.
    template <class... Args>
    bool ScriptAnswers(const char* suffix, const Args&... args);
    /// True when the table defines the handler; it has run.
    template <class... Args>
    bool ScriptRuns(const char* suffix, const Args&... args);

    lua::CLua* m_Lua = nullptr;
    std::string m_Table;
};

}  // namespace brio::gui
