// A script window that answers Enter and Escape like buttons: when neither its script (".OnKeyDown")
// nor its children take the key, the window raises "key_down_enter" or "key_down_escape" on its own
// OnChildAction, so that the script's ".OnChildAction" gets them as it gets a button's "pressed".
#pragma once

#include "engine/gui/window.h"

namespace tarn {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;

class COnKeyDownWindow : public brio::gui::CWindow {
public:
    COnKeyDownWindow() = default;

    /// True when the base took the key or it was Enter or Escape.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
};

/// The one widget (empty id) passed as the sender of the key actions.
brio::gui::CWidget* GetKeySender();

}  // namespace tarn
