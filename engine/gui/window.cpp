#include "engine/gui/window.h"

#include "engine/base/text_conversion.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/gui/effect_factory.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/gui_sound.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/script_handler.h"
#include "engine/lua/lua.h"

namespace brio::gui {

namespace {

/// The tip's label below the pointer, inside a margin of its back picture.
const misc::Vector<float> ToolTipDrop(0.0f, 20.0f);
constexpr float ToolTipMargin = 2.0f;

/// The deepest widget under the point that carries a tool tip text, in the topmost child under it.
CWidget* ToolTipWidgetAt(const CBaseWidget& parent, const misc::Vector<int>& point) {
    for (const CBaseWidget::WidgetPtr& child : parent.GetChildren()) {
        if (child->GetFlags() & (FlagHidden | FlagDead)) continue;
        const misc::Vector<int> local = child->AdaptPos(point);
        const misc::Vector<float>& size = child->GetSize();
        if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y) continue;
        if (CWidget* deeper = ToolTipWidgetAt(*child, local)) return deeper;
        return child->GetToolTipText().empty() ? nullptr : child.get();
    }
    return nullptr;
}

}  // namespace

CWindow::CWindow() : m_ToolTip(new CLabelWidget()), m_ToolTipBack(new CImageWidget()) {}

CWindow::CWindow(const graphics::CImage& background, const std::wstring& id)
    : CBaseWindow(id), m_ToolTip(new CLabelWidget()), m_ToolTipBack(new CImageWidget()) {
    SetBackground(background);
}

CWindow::~CWindow() = default;

void CWindow::SetBackground(const graphics::CImage& background) {
    if (m_Background) {
        m_Background->SetImage(background);
    } else {
        m_Background = new CImageWidget(background, std::wstring(), LayerTop, 0);
        m_Background->SetAnchors(AnchorLeft | AnchorRight | AnchorTop | AnchorBottom);
        AddWidget(m_Background);
    }
    // The window takes the picture's size; the picture, which its anchors have just grown with the
    // window, is put back to cover the window exactly.
    const misc::Vector<float> size = m_Background->GetPreferredSize();
    SetSize(size.x, size.y);
    m_Background->SetOffset(0.0f, 0.0f);
    m_Background->SetSize(size.x, size.y);
}

template <class... Args>
bool CWindow::ScriptAnswers(const char* suffix, const Args&... args) {
    // While a child window is open the input is its alone.
    if (m_ScriptTable.empty() || GetChildWindow()) return false;
    return CallScriptHandler(m_Lua, m_ScriptTable + suffix, this, args...);
}

template <class... Args>
void CWindow::ScriptRuns(const std::string& function, const Args&... args) {
    if (!function.empty()) RunScriptHandler(m_Lua, function, this, args...);
}

void CWindow::LoadWindowKeys(const core::CSettingsGroup& group) {
    if (group.IsValue(L"lua")) {
        const std::wstring& id = group.GetValue(L"lua");
        m_Lua = lua::CLua::GetLua(id);
        if (!m_Lua) description::LogProblem(group, L"no script state \"" + id + L"\"");
    }
    if (group.IsValue(L"lua_table")) m_ScriptTable = group.GetNarrowValue(L"lua_table");
    if (group.IsValue(L"on_action_script")) m_ActionScript = group.GetNarrowValue(L"on_action_script");
    description::ReadString(group, L"open_sound", m_OpenSound);
    description::ReadString(group, L"close_sound", m_CloseSound);
    description::ReadString(group, L"show_effect", m_ShowEffect);
    description::ReadString(group, L"hide_effect", m_HideEffect);
    description::ReadBool(group, L"moveable", m_CanDrag);
    if (group.IsValue(L"tool_tip_font")) {
        const std::wstring& id = group.GetValue(L"tool_tip_font");
        const core::CResourceManager* resources = core::CResourceManager::GetCurrent();
        m_ToolTip->SetFont(resources ? resources->GetFont(id) : nullptr);
        if (!m_ToolTip->GetFont()) description::LogProblem(group, L"no font \"" + id + L"\"");
    }
    graphics::CImage tipBack;
    if (description::ReadPicture(group, L"tool_tip_image", tipBack)) m_ToolTipBack->SetImage(tipBack);
    if (group.IsValue(L"image")) {
        const std::wstring& name = group.GetValue(L"image");
        const graphics::CImage background(name);
        if (!background.GetTexture()) description::LogProblem(group, L"no picture \"" + name + L"\"");
        SetBackground(background);
    }
}

void CWindow::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadWindowKeys(description::FindTemplate(description, templates, L"window"));
    LoadWindowKeys(description);
    CBaseWindow::Load(description, templates);
}

void CWindow::StartEffect(const std::wstring& name) {
    if (name.empty()) return;
    if (const EffectPtr effect = CreateEffect(name)) AddEffect(effect);
}

void CWindow::OnOpen() {
    PlayGuiSound(m_OpenSound);
    StartEffect(m_ShowEffect);
}

bool CWindow::OnClose() {
    PlayGuiSound(m_CloseSound);
    StartEffect(m_HideEffect);
    return true;
}

bool CWindow::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    if (!broadcast) HideToolTip();
    return ScriptAnswers(".OnChar", ch, keys, data, broadcast) ||
           CBaseWindow::OnChar(ch, keys, data, broadcast);
}

bool CWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (!broadcast) HideToolTip();
    return ScriptAnswers(".OnKeyDown", key, keys, data, broadcast) ||
           CBaseWindow::OnKeyDown(key, keys, data, broadcast);
}

bool CWindow::OnKeyUp(int key, int keys, int data, bool broadcast) {
    return ScriptAnswers(".OnKeyUp", key, keys, data, broadcast) ||
           CBaseWindow::OnKeyUp(key, keys, data, broadcast);
}

bool CWindow::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (!broadcast) RestPointer(point);
    if (ScriptAnswers(".OnMouseMove", point, keys, broadcast)) return true;
    if (m_Dragging && !broadcast) {
        const misc::Vector<float> moved = m_Offset + misc::Vector<float>(point - m_DragStart);
        SetOffset(moved.x, moved.y);
        return true;
    }
    return CBaseWindow::OnMouseMove(point, keys, broadcast);
}

bool CWindow::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (!broadcast) HideToolTip();
    if (ScriptAnswers(".OnMouseDown", point, button, keys, broadcast)) return true;
    if (CBaseWindow::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast || button != LeftButton || !m_CanDrag || GetChildWindow()) return false;
    m_Dragging = true;
    m_DragStart = point;
    return true;
}

bool CWindow::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (ScriptAnswers(".OnMouseUp", point, button, keys, broadcast)) return true;
    if (m_Dragging && !broadcast && button == LeftButton) {
        m_Dragging = false;
        return true;
    }
    return CBaseWindow::OnMouseUp(point, button, keys, broadcast);
}

bool CWindow::OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) {
    return ScriptAnswers(".OnDoubleClick", point, keys, broadcast) ||
           CBaseWindow::OnDoubleClick(point, keys, broadcast);
}

bool CWindow::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    if (!broadcast) HideToolTip();
    return ScriptAnswers(".OnMouseWheel", point, delta, keys, broadcast) ||
           CBaseWindow::OnMouseWheel(point, delta, keys, broadcast);
}

void CWindow::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (!m_ActionScript.empty())
        ScriptRuns(m_ActionScript, event, sender);
    else if (!m_ScriptTable.empty())
        ScriptRuns(m_ScriptTable + ".OnChildAction", event, sender);
}

void CWindow::DoUpdate() {
    if (!m_ScriptTable.empty()) ScriptRuns(m_ScriptTable + ".DoUpdate");
    CBaseWindow::DoUpdate();
    UpdateToolTip();
}

void CWindow::DoDraw(graphics::CRenderer* renderer) {
    if (m_Flags & FlagHidden) return;
    if (!m_ScriptTable.empty()) ScriptRuns(m_ScriptTable + ".DoDraw");
    CBaseWindow::DoDraw(renderer);
    if (!m_ToolTipShown) return;
    if (m_ToolTipBack->GetImage().GetTexture()) m_ToolTipBack->Render(renderer);
    m_ToolTip->Render(renderer);
}

void CWindow::RestPointer(const misc::Vector<int>& point) {
    HideToolTip();
    m_RestPoint = point;
    m_RestStart = m_ToolTipTimer.GetTime();
    m_ToolTipOwner = GetChildWindow() ? nullptr : ToolTipWidgetAt(*this, point);
}

void CWindow::HideToolTip() {
    m_ToolTipShown = false;
    m_ToolTipOwner.reset();
}

void CWindow::UpdateToolTip() {
    if (m_ToolTipShown || !m_ToolTipOwner || m_ToolTipTimer.GetTime() - m_RestStart < ToolTipDelay) return;
    if (!m_ToolTipOwner->GetParent() || (m_ToolTipOwner->GetFlags() & (FlagHidden | FlagDead))) {
        m_ToolTipOwner.reset();
        return;
    }
    m_ToolTip->SetText(m_ToolTipOwner->GetToolTipText());
    m_ToolTip->ResizeToFitText(true);
    const misc::Vector<float> at = misc::Vector<float>(m_RestPoint) + ToolTipDrop;
    const misc::Vector<float> size = m_ToolTip->GetSize();
    m_ToolTip->SetOffset(at.x + ToolTipMargin, at.y + ToolTipMargin);
    m_ToolTipBack->SetOffset(at.x, at.y);
    m_ToolTipBack->SetSize(size.x + 2 * ToolTipMargin, size.y + 2 * ToolTipMargin);
    m_ToolTipShown = true;
}

const CLabelWidget* CWindow::GetShownToolTip() const {
    return m_ToolTipShown ? m_ToolTip.get() : nullptr;
}

}  // namespace brio::gui
