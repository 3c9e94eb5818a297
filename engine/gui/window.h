// A window driven by a script table: each handler first calls the script function named by the
// window's table followed by ".OnChar", ".OnKeyDown", ".OnKeyUp", ".OnMouseMove", ".OnMouseDown",
// ".OnMouseUp", ".OnDoubleClick", ".OnMouseWheel", ".DoDraw", ".DoUpdate" or ".OnChildAction" when the
// script defines it, with the window first and then the handler's arguments; an input handler whose
// function answers true (the bool-result rule of corvid::CallLuaFunction) is done, otherwise the
// CBaseWindow routing runs (while a child window is open, input goes to it without the script). ".DoDraw" and
// ".DoUpdate" run before the window's own drawing and update;
// ".OnChildAction" (or the template's "on_action_script") replaces the empty base. Windows open with
// a sound and a GUI effect, close with another pair, and can be dragged with the left button on a
// place no child takes. The tool tip text of the widget under a pointer that has rested 500 ms shows
// in a label over a back picture until the next move, press or key. Loaded from a "window" element
// (docs/gui-descriptions.md).
#pragma once

#include <string>

#include "engine/gui/base_window.h"
#include "engine/gui/effect_timer.h"

namespace brio::graphics {
class CImage;
}
namespace brio::lua {
class CLua;
}

namespace brio::gui {

class CImageWidget;
class CLabelWidget;

/// Milliseconds the pointer rests on a widget before its tool tip shows.
constexpr float ToolTipDelay = 500.0f;

class CWindow : public CBaseWindow {
public:
    /// An empty window that Load fills.
    CWindow();
    /// A window whose first child shows the background (anchored on all sides) and which takes its size.
    CWindow(const graphics::CImage& background, const std::wstring& id);
    ~CWindow() override;

    void SetCanDrag(bool canDrag) { m_CanDrag = canDrag; }
    bool IsCanDrag() const { return m_CanDrag; }

    /// The state the handlers run in (null: none) and the table that holds them.
    void SetLua(lua::CLua* lua) { m_Lua = lua; }
    lua::CLua* GetLua() const { return m_Lua; }
    void SetScriptTable(const std::string& table) { m_ScriptTable = table; }
    const std::string& GetScriptTable() const { return m_ScriptTable; }

    /// The window keys from the element's "window_template" and then from the element itself: "lua",
    /// "lua_table", "on_action_script", "open_sound", "close_sound", "show_effect", "hide_effect",
    /// "moveable", "image", "tool_tip_font", "tool_tip_image"; then the base keys and the children.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;

    /// The open sound and the show effect.
    void OnOpen() override;
    /// The close sound and the hide effect; true.
    bool OnClose() override;

    bool OnChar(wchar_t ch, int keys, int data, bool broadcast) override;
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    bool OnKeyUp(int key, int keys, int data, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    void DoUpdate() override;
    void DoDraw(graphics::CRenderer* renderer) override;

    // The CBaseWindow handlers, for scripts that pass an event on.
    bool SuperOnChar(wchar_t ch, int keys, int data, bool broadcast) {
        return CBaseWindow::OnChar(ch, keys, data, broadcast);
    }
    bool SuperOnKeyDown(int key, int keys, int data, bool broadcast) {
        return CBaseWindow::OnKeyDown(key, keys, data, broadcast);
    }
    bool SuperOnKeyUp(int key, int keys, int data, bool broadcast) {
        return CBaseWindow::OnKeyUp(key, keys, data, broadcast);
    }
    bool SuperOnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
        return CBaseWindow::OnMouseMove(point, keys, broadcast);
    }
    bool SuperOnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
        return CBaseWindow::OnMouseDown(point, button, keys, broadcast);
    }
    bool SuperOnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
        return CBaseWindow::OnMouseUp(point, button, keys, broadcast);
    }
    bool SuperOnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) {
        return CBaseWindow::OnDoubleClick(point, keys, broadcast);
    }
    bool SuperOnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
        return CBaseWindow::OnMouseWheel(point, delta, keys, broadcast);
    }
    void SuperOnChildAction(const std::wstring& event, CWidget* sender) {
        CBaseWindow::OnChildAction(event, sender);
    }

    /// The tool tip label while a tip shows, else null.
    const CLabelWidget* GetShownToolTip() const;

private:
    /// Calls the table's function of that suffix when the script defines it; true when it answered true.
    template <class... Args>
    bool ScriptAnswers(const char* suffix, const Args&... args);
    /// Calls the table's function of that suffix, when defined, for no result.
    template <class... Args>
    void ScriptRuns(const std::string& function, const Args&... args);
    void LoadWindowKeys(const core::CSettingsGroup& group);
    void SetBackground(const graphics::CImage& background);
    void StartEffect(const std::wstring& name);
    /// The pointer rests from now at the point; a shown tip goes.
    void RestPointer(const misc::Vector<int>& point);
    void HideToolTip();
    /// Shows the tip of the rested-on widget once the delay has passed.
    void UpdateToolTip();

    lua::CLua* m_Lua = nullptr;
    std::string m_ScriptTable;
    std::string m_ActionScript;
    std::wstring m_OpenSound;
    std::wstring m_CloseSound;
    std::wstring m_ShowEffect;
    std::wstring m_HideEffect;
    boost::intrusive_ptr<CImageWidget> m_Background;
    bool m_CanDrag = true;
    bool m_Dragging = false;
    misc::Vector<int> m_DragStart;

    boost::intrusive_ptr<CLabelWidget> m_ToolTip;
    boost::intrusive_ptr<CImageWidget> m_ToolTipBack;
    bool m_ToolTipShown = false;
    /// The widget with a tip under the resting pointer (null: none, or the tip was dismissed).
    boost::intrusive_ptr<CWidget> m_ToolTipOwner;
    misc::Vector<int> m_RestPoint;
    float m_RestStart = 0.0f;
    CEffectTimer m_ToolTipTimer{nullptr};
};

}  // namespace brio::gui
