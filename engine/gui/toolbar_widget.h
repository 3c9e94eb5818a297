// A tool bar: a plain container that shows its children and lays them out with its layout box (a
// horizontal row when its description gives none).
#pragma once

#include "engine/gui/widget.h"

namespace brio::gui {

class CToolbarWidget : public CWidget {
public:
    CToolbarWidget() = default;

    /// The base keys and children; then the children are laid out.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
};

}  // namespace brio::gui
