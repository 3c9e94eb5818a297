#include "game/gui/on_key_down_window.h"

namespace tarn {

brio::gui::CWidget* GetKeySender() {
    static const boost::intrusive_ptr<brio::gui::CWidget> sender(new brio::gui::CWidget());
    return sender.get();
}

bool COnKeyDownWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (CWindow::OnKeyDown(key, keys, data, broadcast)) return true;
    if (key == KeyEscape) {
        OnChildAction(L"key_down_escape", GetKeySender());
        return true;
    }
    if (key == KeyEnter) {
        OnChildAction(L"key_down_enter", GetKeySender());
        return true;
    }
    return false;
}

}  // namespace tarn
