// Base of the widgets that hold a value the user changes (scroll bar, slider, and the game's fixed
// slider): their one event raiser, "value_changed" with the widget as sender.
#pragma once

#include "engine/gui/widget.h"

namespace brio::gui {

class CValueWidget : public CWidget {
public:
    using CWidget::CWidget;

    /// "value_changed" to the parent; nothing without a parent.
    virtual void OnValueChanged() { RaiseEvent(L"value_changed"); }
};

}  // namespace brio::gui
