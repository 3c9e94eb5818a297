// editors/common holds the widgets and helpers more than one editor uses; the dialog bases are here.
//
// The modal dialogs of the editors: a button "ok" or Enter ends the run with 1, a button "cancel" or
// Escape with 0, after the focused child has let go of the focus (so a pending edit commits). The
// dialogs can be dragged. CPropDialog is the base of the object and effect-list dialogs, CDialog of
// the level editor's other dialogs; both close the same way. A pending edit whose commit opens a
// window over the dialog (a refused number's range, a refused name) keeps the dialog open on "ok" and
// Enter, its box showing the kept value. Once its run has ended (a script may keep a dialog past it) a
// dialog neither accepts nor rejects.
//
//   boost::intrusive_ptr<CPropDialog> dialog(new CMyDialog());
//   dialog->Load(description, templates);
//   if (opener->DoModal(dialog) == 1) ...
#pragma once

#include "engine/gui/window.h"

namespace tarn {

/// A window whose focused box commits on request, and which tells whether that commit was refused: a
/// refusal opens a window over it (a number's range, a refused name).
class CCommittingWindow : public brio::gui::CWindow {
public:
    /// Counts the windows opened over this one.
    void AddChildWindow(const WindowPtr& window) override;

protected:
    /// The focused child lets go of the focus, which commits a pending edit; false when that commit
    /// opened a window.
    bool CommitFocusedChild();

private:
    int m_WindowsOpened = 0;
};

/// The shared closing behaviour over a window; Tag only gives each dialog family its own type.
template <class Tag>
class CClosingDialog : public CCommittingWindow {
public:
    CClosingDialog();

    /// "pressed" from the button "ok" accepts, from "cancel" rejects; derived dialogs call this first.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Keys the window or its focused child did not take: Escape rejects, Enter accepts; broadcast
    /// copies are left alone.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    /// Ends the modal run with 1, unless the commit of the focused child opened a window over the
    /// dialog (a refusal): the dialog then stays open.
    virtual void OnOk();
    /// Ends the modal run with 0; dialogs that change objects while open restore them after this.
    virtual void OnCancel();

protected:
    /// False once the dialog's run has ended, also when it is opened again.
    bool IsRunning() const { return !IsClosed(); }
};

struct PropDialogTag;
struct DialogTag;

class CPropDialog : public CClosingDialog<PropDialogTag> {};
class CDialog : public CClosingDialog<DialogTag> {};

extern template class CClosingDialog<PropDialogTag>;
extern template class CClosingDialog<DialogTag>;

}  // namespace tarn
