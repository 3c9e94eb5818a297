#include "engine/gui/toolbar_widget.h"

#include "engine/core/settings_group.h"

namespace brio::gui {

void CToolbarWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    if (!description.GetChildRef(L"layout") && !GetLayoutBox())
        SetLayoutBox(std::make_unique<CLayoutBox>(CLayoutBox::Horizontal));
    CWidget::Load(description, templates);
    UpdateLayout();
}

}  // namespace brio::gui
