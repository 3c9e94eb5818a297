#include "engine/gui/lua_widget.h"

#include "binding/corvid/call_lua_function.h"
#include "engine/core/settings_group.h"
#include "engine/gui/script_handler.h"
#include "engine/lua/lua.h"

namespace brio::gui {

CLuaWidget::CLuaWidget(const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask) {}

void CLuaWidget::SetLua(const std::wstring& id) {
    m_Lua = lua::CLua::GetLua(id);
}

void CLuaWidget::SetOverloadTable(const std::string& table) {
    m_Table = table;
    if (!m_Lua) return;
    m_Table = corvid::CallLuaFunction<std::string>(m_Lua->GetLuaState(), table + ".__CreateInstance");
}

template <class... Args>
bool CLuaWidget::ScriptAnswers(const char* suffix, const Args&... args) {
    if (m_Table.empty()) return false;
    const boost::intrusive_ptr<CLuaWidget> hold(this);
    return CallScriptHandler(m_Lua, m_Table + suffix, this, args...);
}

template <class... Args>
bool CLuaWidget::ScriptRuns(const char* suffix, const Args&... args) {
    if (m_Table.empty()) return false;
    const boost::intrusive_ptr<CLuaWidget> hold(this);
    return RunScriptHandler(m_Lua, m_Table + suffix, this, args...);
}

bool CLuaWidget::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    return ScriptAnswers(".OnChar", ch, keys, data, broadcast) || CWidget::OnChar(ch, keys, data, broadcast);
}

bool CLuaWidget::OnKeyDown(int key, int keys, int data, bool broadcast) {
    return ScriptAnswers(".OnKeyDown", key, keys, data, broadcast) ||
           CWidget::OnKeyDown(key, keys, data, broadcast);
}

bool CLuaWidget::OnKeyUp(int key, int keys, int data, bool broadcast) {
    return ScriptAnswers(".OnKeyUp", key, keys, data, broadcast) ||
           CWidget::OnKeyUp(key, keys, data, broadcast);
}

bool CLuaWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    return ScriptAnswers(".OnMouseMove", point, keys, broadcast) ||
           CWidget::OnMouseMove(point, keys, broadcast);
}

bool CLuaWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    return ScriptAnswers(".OnMouseDown", point, button, keys, broadcast) ||
           CWidget::OnMouseDown(point, button, keys, broadcast);
}

bool CLuaWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    return ScriptAnswers(".OnMouseUp", point, button, keys, broadcast) ||
           CWidget::OnMouseUp(point, button, keys, broadcast);
}

bool CLuaWidget::OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) {
    return ScriptAnswers(".OnDoubleClick", point, keys, broadcast) ||
           CWidget::OnDoubleClick(point, keys, broadcast);
}

bool CLuaWidget::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    return ScriptAnswers(".OnMouseWheel", point, delta, keys, broadcast) ||
           CWidget::OnMouseWheel(point, delta, keys, broadcast);
}

void CLuaWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (!ScriptRuns(".OnChildAction", event, sender)) CWidget::OnChildAction(event, sender);
}

void CLuaWidget::DoUpdate() {
    const misc::CCallHold self(*this);
    ScriptRuns(".DoUpdate");
    CWidget::DoUpdate();
}

void CLuaWidget::DoDraw(graphics::CRenderer* renderer) {
    const misc::CCallHold self(*this);
    ScriptRuns(".DoDraw");
    CWidget::DoDraw(renderer);
}

void CLuaWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    CWidget::Load(description, templates);
    if (description.IsValue(L"lua")) SetLua(description.GetValue(L"lua"));
    if (description.IsValue(L"lua_overload_table"))
        SetOverloadTable(description.GetNarrowValue(L"lua_overload_table"));
    if (m_Lua && !m_Table.empty()) {
        const boost::intrusive_ptr<CLuaWidget> hold(this);
        corvid::CallLuaFunction<void>(m_Lua->GetLuaState(), m_Table + ".Load", this, description, templates);
    }
}

}  // namespace brio::gui
