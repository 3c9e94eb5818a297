#include "engine/gui/base_window.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/system_integration.h"

namespace brio::gui {

CBaseWindow::CBaseWindow(const std::wstring& id) : CBaseWidget(id) {}

CBaseWindow::~CBaseWindow() {
    if (m_ChildWindow) DetachChild(m_ChildWindow);
}

void CBaseWindow::DetachChild(const WindowPtr& child) {
    // However it leaves (closed, dead, replaced, its parent destroyed) its run is over for good.
    child->m_Closed = true;
    child->m_ParentWindow = nullptr;
    child->OnLeftParent();
}

bool CBaseWindow::CanTakeChildWindow(const CBaseWindow* window) const {
    // The walks end: no chain of parents or children holds a loop, so none may gain one.
    for (const CBaseWindow* up = this; up; up = up->m_ParentWindow)
        if (up == window) return false;
    return CanTakeChild(window);
}

namespace {
void LogOwnAncestor(const CBaseWindow& window) {
    GetLog().LogFormat(core::Error, L"AddChildWindow: the window \"%ls\" cannot become its own ancestor",
                       window.GetId().c_str());
}
}  // namespace

void CBaseWindow::AddChildWindow(const WindowPtr& window) {
    if (!window) return;
    if (!CanTakeChildWindow(window.get())) return LogOwnAncestor(*window);
    WindowPtr held = window;
    if (const WindowPtr old = m_ChildWindow; old && old != held) DetachChild(old);
    m_ChildWindow = held;
    held->m_ParentWindow = this;  // a window that has left a parent stays closed: it acts on nothing again
    held->OnOpen();
}

void CBaseWindow::RemoveChildWindow() {
    if (!m_ChildWindow || !m_ChildWindow->OnClose()) return;
    const WindowPtr child = m_ChildWindow;
    m_ChildWindow.reset();
    DetachChild(child);
}

int CBaseWindow::DoModal(const WindowPtr& window) {
    if (!window) return 0;
    if (!CanTakeChildWindow(window.get())) {
        LogOwnAncestor(*window);
        return 0;
    }
    if (window->m_Closed) {  // its buttons would no longer end a new run
        GetLog().LogFormat(core::Error, L"DoModal: the run of the window \"%ls\" has ended",
                           window->GetId().c_str());
        return 0;
    }
    const WindowPtr held = window;
    AddChildWindow(held);
    if (core::CApplication* app = core::GetApplication())
        if (core::CSystemIntegration* system = app->GetSystemIntegration()) {
            const int outer = held->m_ModalLevel;
            held->m_ModalLevel = ++s_ModalLevels;
            system->RunModalLoop();
            --s_ModalLevels;
            held->m_ModalLevel = outer;
        }
    RemoveChildWindow();
    return held->GetModalResult();
}

void CBaseWindow::UpdateTree() {
    CBaseWidget::UpdateTree();
    if (m_ChildWindow && (m_ChildWindow->GetFlags() & FlagDead)) {
        const WindowPtr child = m_ChildWindow;
        m_ChildWindow.reset();
        DetachChild(child);
    }
    if (const WindowPtr child = m_ChildWindow) child->UpdateTree();
}

void CBaseWindow::DoDraw(graphics::CRenderer* renderer) {
    if (!(m_Flags & FlagHidden)) CBaseWidget::DoDraw(renderer);
}

void CBaseWindow::RenderOverlay(graphics::CRenderer* renderer) {
    if (const WindowPtr child = m_ChildWindow)
        if (!(child->GetFlags() & FlagHidden)) child->Render(renderer);
}

bool CBaseWindow::CanEndModal() const { return m_ModalLevel != 0 && m_ModalLevel == s_ModalLevels; }

bool CBaseWindow::EndModal(int result) {
    if (!CanEndModal()) {
        GetLog().LogFormat(core::Error, L"EndModal: the window \"%ls\" runs no modal loop that it can end",
                           GetId().c_str());
        return false;
    }
    m_ModalResult = result;
    m_ModalLevel = 0;  // the loop ends once the current event has been handled
    if (core::CApplication* app = core::GetApplication())
        if (core::CSystemIntegration* system = app->GetSystemIntegration()) system->ExitLoop();
    return true;
}

misc::Vector<float> CBaseWindow::GetAbsPos(bool withParents) const {
    if (!withParents) return {0.0f, 0.0f};
    if (!m_ParentWindow) return m_Offset;
    return m_Offset + m_ParentWindow->GetAbsPos(true);
}

bool CBaseWindow::CanFocus(const CWidget* widget) {
    return widget && (widget->GetFlags() & (FlagDisabled | FlagDead | FlagHidden)) == 0;
}

void CBaseWindow::SetChildFocused(CWidget* widget) {
    if (widget == m_Focused.get()) return;
    boost::intrusive_ptr<CWidget> old = m_Focused;
    if (CanFocus(old.get())) old->SetFocused(false);
    if (CanFocus(widget)) widget->SetFocused(true);
    m_Focused = widget;
}

CBaseWindow::WindowPtr CBaseWindow::InputChild() const {
    return m_ChildWindow;
}

namespace {
bool TakesInput(const CBaseWindow& window) {
    return (window.GetFlags() & (FlagDisabled | FlagDead)) == 0;
}
}  // namespace

bool CBaseWindow::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnChar(ch, keys, data, broadcast);
        return true;
    }
    // A key the focused widget took is not routed to it a second time.
    if (!broadcast && CanFocus(m_Focused.get()) && m_Focused->OnChar(ch, keys, data, false)) return true;
    return CBaseWidget::OnChar(ch, keys, data, broadcast);
}

bool CBaseWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnKeyDown(key, keys, data, broadcast);
        return true;
    }
    // A key the focused widget took is not routed to it a second time.
    if (!broadcast && CanFocus(m_Focused.get()) && m_Focused->OnKeyDown(key, keys, data, false)) return true;
    return CBaseWidget::OnKeyDown(key, keys, data, broadcast);
}

bool CBaseWindow::OnKeyUp(int key, int keys, int data, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnKeyUp(key, keys, data, broadcast);
        return true;
    }
    // A key the focused widget took is not routed to it a second time.
    if (!broadcast && CanFocus(m_Focused.get()) && m_Focused->OnKeyUp(key, keys, data, false)) return true;
    return CBaseWidget::OnKeyUp(key, keys, data, broadcast);
}

bool CBaseWindow::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnMouseMove(child->AdaptPos(point), keys, broadcast);
        return true;
    }
    return CBaseWidget::OnMouseMove(point, keys, broadcast);
}

bool CBaseWindow::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnMouseDown(child->AdaptPos(point), button, keys, broadcast);
        return true;
    }
    return CBaseWidget::OnMouseDown(point, button, keys, broadcast);
}

bool CBaseWindow::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnMouseUp(child->AdaptPos(point), button, keys, broadcast);
        return true;
    }
    return CBaseWidget::OnMouseUp(point, button, keys, broadcast);
}

bool CBaseWindow::OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnDoubleClick(child->AdaptPos(point), keys, broadcast);
        return true;
    }
    return CBaseWidget::OnDoubleClick(point, keys, broadcast);
}

bool CBaseWindow::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    if (const WindowPtr child = InputChild()) {
        if (TakesInput(*child)) child->OnMouseWheel(child->AdaptPos(point), delta, keys, broadcast);
        return true;
    }
    return CBaseWidget::OnMouseWheel(point, delta, keys, broadcast);
}

}  // namespace brio::gui
