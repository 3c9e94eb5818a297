// Window base: a widget tree with at most one child window (menu, dialog, hint, or a window run by
// DoModal) that takes all input while it is open and is updated and drawn above the window every frame,
// also while the window itself is hidden; a focused widget; modal runs in a nested message loop.
#pragma once

#include "engine/gui/widget.h"

namespace brio::gui {

class CBaseWindow : public CBaseWidget {
public:
    using WindowPtr = boost::intrusive_ptr<CBaseWindow>;

    explicit CBaseWindow(const std::wstring& id = std::wstring());
    ~CBaseWindow() override;

    /// Replaces the child window (the old one is released without being asked) and opens the new one.
    /// A window that would become its own ancestor is refused (logged, nothing changes).
    virtual void AddChildWindow(const WindowPtr& window);
    /// False for a window that would close a loop as this window's child window: this window, one of
    /// its parent windows, or one whose chain of child windows leads to this window.
    bool CanTakeChildWindow(const CBaseWindow* window) const;
    /// Closes the child window when its OnClose agrees.
    virtual void RemoveChildWindow();
    virtual void OnOpen() {}
    /// True when the window may close.
    virtual bool OnClose() { return true; }
    /// The program's window is asked to close (its frame's close button): true when this main window
    /// takes the request on itself (it may ask first, then end the run or not); false ends the run.
    virtual bool OnCloseRequest() { return false; }
    /// The program ends (its shutdown, asked for or not: a signal too) and this is the main window: its
    /// last moment to keep its work, before the windows are released. No modal run waits for an answer
    /// any more; each returns at once with its default result.
    virtual void OnProgramEnd() {}
    /// Called once the window is no longer its parent's child window, however it went: closed,
    /// removed as dead, replaced by another, or left by a parent that is destroyed.
    virtual void OnLeftParent() {}

    WindowPtr GetChildWindow() const { return m_ChildWindow; }
    /// True once the window has left its place as a child window by any way (closed, dead, replaced,
    /// its parent destroyed), for good: a window kept past its run acts on nothing, also when it is
    /// opened again, and DoModal refuses it.
    bool IsClosed() const { return m_Closed; }
    CBaseWindow* GetParentWindow() const { return m_ParentWindow; }
    /// Shows the window as this window's child in a nested message loop; its modal result. An empty
    /// pointer, a window that CanTakeChildWindow refuses or one already closed gives 0 at once.
    int DoModal(const WindowPtr& window);
    /// Stores the result and ends the nested loop once the current event has been handled. Only the
    /// window of the innermost running modal loop can end it, once: any other call does nothing, logs
    /// it and answers false.
    bool EndModal(int result);
    /// True while this window's modal loop is the innermost one and has not been asked to end.
    bool CanEndModal() const;
    int GetModalResult() const { return m_ModalResult; }
    /// The window's offset plus its parent windows' with withParents; (0, 0) otherwise.
    virtual misc::Vector<float> GetAbsPos(bool withParents) const;

    /// The window's tree, then its child window's (a dead child window is released first).
    void UpdateTree() override;
    /// The children unless the window is hidden.
    void DoDraw(graphics::CRenderer* renderer) override;

    /// Moves the keyboard focus.
    void SetChildFocused(CWidget* widget) override;
    CWidget* GetFocusedWidget() const { return m_Focused.get(); }
    void OnChildAction(const std::wstring&, CWidget*) override {}

    // While a child window is open every event goes to it alone; keys go first to the focused widget.
    bool OnChar(wchar_t ch, int keys, int data, bool broadcast) override;
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    bool OnKeyUp(int key, int keys, int data, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;

protected:
    void ListDrawnWidgets(std::vector<const CBaseWidget*>& drawn) const override {
        drawn.push_back(m_ChildWindow.get());
    }
    /// The child window, above the window's own drawing.
    void RenderOverlay(graphics::CRenderer* renderer) override;

private:
    /// The open child window (counted: a handler may close it), or null.
    WindowPtr InputChild() const;
    static bool CanFocus(const CWidget* widget);
    /// Unlinks the child window from this window (it stays held by the caller's pointer, if any).
    void DetachChild(const WindowPtr& child);

    int m_ModalResult = 0;
    int m_ModalLevel = 0;  ///< nesting level of the modal loop this window runs in; 0: none
    static inline int s_ModalLevels = 0;  ///< modal loops running (main thread only)
    bool m_Closed = false;
    CBaseWindow* m_ParentWindow = nullptr;
    WindowPtr m_ChildWindow;
    boost::intrusive_ptr<CWidget> m_Focused;
};

}  // namespace brio::gui
