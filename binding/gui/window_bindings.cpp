#include "binding/gui/window_bindings.h"

#include <stdexcept>

#include "binding/gui/gui_classes.h"
#include "engine/graphics/image.h"
#include "engine/gui/cursor.h"
#include "engine/gui/window.h"

namespace brio::gui::binding {

namespace {

using WindowPtr = CBaseWindow::WindowPtr;

void SetCursorKind(CCursor& cursor, int kind) {
    cursor.SetCursor(kind);
}
int GetCursorKind(CCursor& cursor) {
    return cursor.GetCursor();
}

/// A window that would become its own ancestor is refused, reported to the script.
void RequireNoLoop(const CBaseWindow& window, const WindowPtr& child) {
    if (child && !window.CanTakeChildWindow(child.get()))
        throw std::invalid_argument("a window cannot become its own ancestor");
}
// The window is held by value for the whole call: a handler may drop every other reference.
int DoModal(CBaseWindow& window, WindowPtr child) {
    RequireNoLoop(window, child);
    if (child && child->IsClosed()) throw std::invalid_argument("the window's run has ended");
    return window.DoModal(child);
}
/// Out of its modal loop the call does nothing and fails, reported to the script.
void EndModal(CBaseWindow& window, int result) {
    if (!window.EndModal(result)) throw std::logic_error("the window runs no modal loop that it can end");
}
void AddChildWindow(CBaseWindow& window, WindowPtr child) {
    RequireNoLoop(window, child);
    window.AddChildWindow(child);
}
const WindowPtr GetConstChildWindow(const CBaseWindow& window) {
    return window.GetChildWindow();
}
WindowPtr GetChildWindow(CBaseWindow& window) {
    return window.GetChildWindow();
}
CBaseWindow* GetParentWindow(CBaseWindow& window) {
    return window.GetParentWindow();
}

ci::CustomClass<CBaseWindow>* DeclareBaseWindow() {
    using W = CBaseWindow;
    auto* cls = new ci::CustomClass<W>("CBaseWindow");
    cls->DeclareBase<CBaseWidget>()
        .DeclareConstructor<const std::wstring&>()
        .DeclareMethod("DoModal", &DoModal)
        .DeclareMethod("EndModal", &EndModal)
        .DeclareMethod("AddChildWindow", &AddChildWindow)
        .DeclareMethod("RemoveChildWindow", &W::RemoveChildWindow)
        .DeclareMethod("GetAbsPos", &W::GetAbsPos)
        .DeclareMethod("GetParentWindow", &GetParentWindow)
        .DeclareMethod("GetChildWindow", &GetConstChildWindow)
        .DeclareMethod("GetChildWindow", &GetChildWindow);
    return cls;
}

ci::CustomClass<CWindow>* DeclareWindow() {
    using W = CWindow;
    auto* cls = new ci::CustomClass<W>("CWindow");
    cls->DeclareBase<CBaseWindow>()
        .DeclareConstructor<>()
        .DeclareConstructor<const graphics::CImage&, const std::wstring&>()
        .DeclareMethod("SetCanDrag", &W::SetCanDrag)
        .DeclareMethod("IsCanDrag", &W::IsCanDrag)
        .DeclareMethod("SuperOnChar", &W::SuperOnChar)
        .DeclareMethod("SuperOnKeyDown", &W::SuperOnKeyDown)
        .DeclareMethod("SuperOnKeyUp", &W::SuperOnKeyUp)
        .DeclareMethod("SuperOnMouseMove", &W::SuperOnMouseMove)
        .DeclareMethod("SuperOnMouseUp", &W::SuperOnMouseUp)
        .DeclareMethod("SuperOnMouseDown", &W::SuperOnMouseDown)
        .DeclareMethod("SuperOnDoubleClick", &W::SuperOnDoubleClick)
        .DeclareMethod("SuperOnMouseWheel", &W::SuperOnMouseWheel)
        .DeclareMethod("SuperOnChildAction", &W::SuperOnChildAction);
    return cls;
}

}  // namespace

void DeclareCursor(ci::DeclaratedNamespace& gui) {
    auto* cls = new ci::CustomClass<CCursor>("CCursor");
    cls->DeclareMethod("SetCursor", &SetCursorKind)
        .DeclareMethod("GetCursor", &GetCursorKind)
        .DeclareMethod("IsCustomCursorsEnabled", &CCursor::IsCustomCursorsEnabled)
        .DeclareMethod("EnableCustomCursors", &CCursor::EnableCustomCursors);
    gui.AddClass(cls)->AddNamespace(
        corvid::Namespace("g_Cursor")->AddFunction(corvid::Function("Instance", &CCursor::Instance)));
}

void DeclareWindows(ci::DeclaratedNamespace& gui) {
    DeclareWithPtr(gui, DeclareBaseWindow());
    DeclareWithPtr(gui, DeclareWindow());
}

}  // namespace brio::gui::binding
