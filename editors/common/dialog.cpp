#include "editors/common/dialog.h"

#include "editors/common/widget_helpers.h"

namespace tarn {

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr int ModalAccepted = 1;
constexpr int ModalRejected = 0;

}  // namespace

void CCommittingWindow::AddChildWindow(const WindowPtr& window) {
    ++m_WindowsOpened;
    brio::gui::CWindow::AddChildWindow(window);
}

bool CCommittingWindow::CommitFocusedChild() {
    const int opened = m_WindowsOpened;
    SetChildFocused(nullptr);
    return m_WindowsOpened == opened;
}

template <class Tag>
CClosingDialog<Tag>::CClosingDialog() {
    SetCanDrag(true);
}

template <class Tag>
void CClosingDialog<Tag>::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (!sender || event != L"pressed" || !IsRunning()) return;
    if (sender->GetId() == L"ok") {
        OnOk();
    } else if (sender->GetId() == L"cancel") {
        OnCancel();
    }
}

template <class Tag>
bool CClosingDialog<Tag>::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (!broadcast && key == KeyEscape && CloseOpenDropDowns(*this)) return true;
    if (CCommittingWindow::OnKeyDown(key, keys, data, broadcast)) return true;
    if (broadcast || !IsRunning()) return false;
    if (key == KeyEscape) {
        OnCancel();
        return true;
    }
    if (key == KeyEnter) {
        OnOk();
        return true;
    }
    return false;
}

template <class Tag>
void CClosingDialog<Tag>::OnOk() {
    if (!CommitFocusedChild()) return;
    EndModal(ModalAccepted);
}

template <class Tag>
void CClosingDialog<Tag>::OnCancel() {
    SetChildFocused(nullptr);
    EndModal(ModalRejected);
}

template class CClosingDialog<PropDialogTag>;
template class CClosingDialog<DialogTag>;

}  // namespace tarn
