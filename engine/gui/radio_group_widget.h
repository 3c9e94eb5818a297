// A group of check boxes of which at most one is checked: a click on one checks it alone and raises
// "change_checked". The buttons stand in columns, filled row by row. Check(i) counts around a ring of
// the buttons and one empty place after the last: from the first button i steps forward, or -i back,
// so that with three buttons -1 is the empty place (none checked), -2 the third button and 4 the
// first.
#pragma once

#include <vector>

#include "engine/gui/checkbox_widget.h"

namespace brio::gui {

class CRadioButtonGroupWidget : public CWidget {
public:
    /// The two texts and the font are not used (the buttons come from the description); no buttons,
    /// one column.
    CRadioButtonGroupWidget(const std::wstring& = std::wstring(), const std::wstring& = std::wstring(),
                            const graphics::CFont* = nullptr, const std::wstring& id = std::wstring(),
                            unsigned int layer = LayerTop, int broadcastMask = 0);

    /// The first checked button; -1 when none is.
    int GetChecked() const;
    /// Unchecks every button (each raising "check_changed"), then checks the one i places around the
    /// ring and raises "change_checked"; on the empty place none stays checked, without that event.
    void Check(int index);
    /// "change_checked" to the parent.
    virtual void OnChangeChecked();

    /// Appends a button (null: nothing) and lays the buttons out.
    void AddButton(const boost::intrusive_ptr<CCheckboxWidget>& button);
    unsigned int GetButtonCount() const { return static_cast<unsigned int>(m_Buttons.size()); }
    CCheckboxWidget* GetButton(unsigned int index) const;
    void SetColumns(int columns);

    /// A button's "check_changed" from a click makes it the only checked one.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    /// From the "radio_group_template" and then the element: "columns", "gap", "checkbox_template"
    /// (the buttons' look) and "radio_button" children (check boxes: "text" and the check box keys),
    /// the template's first; then the base keys. The group takes its buttons' extent unless given a size.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;

private:
    void LoadButtons(const core::CSettingsGroup& group, const core::CSettingsGroup& look,
                     const core::CSettingsGroup& templates);
    void Arrange();

    std::vector<boost::intrusive_ptr<CCheckboxWidget>> m_Buttons;
    int m_Columns = 1;
    float m_Gap = 0.0f;
    /// While the group checks its buttons itself, their events are its own.
    bool m_Checking = false;
};

}  // namespace brio::gui
