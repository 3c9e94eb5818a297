#include "engine/gui/radio_group_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

CRadioButtonGroupWidget::CRadioButtonGroupWidget(const std::wstring&, const std::wstring&,
                                                 const graphics::CFont*, const std::wstring& id,
                                                 unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask) {}

int CRadioButtonGroupWidget::GetChecked() const {
    for (std::size_t i = 0; i < m_Buttons.size(); ++i)
        if (m_Buttons[i]->IsChecked()) return static_cast<int>(i);
    return -1;
}

void CRadioButtonGroupWidget::Check(int index) {
    const boost::intrusive_ptr<CRadioButtonGroupWidget> hold(this);
    m_Checking = true;
    for (const auto& button : m_Buttons) button->Check(false, true);
    m_Checking = false;
    if (m_Buttons.empty()) return;
    const int places = static_cast<int>(m_Buttons.size()) + 1;
    const int place = (index % places + places) % places;
    if (place == places - 1) return;  // the empty place
    m_Checking = true;
    m_Buttons[static_cast<std::size_t>(place)]->Check(true, true);
    m_Checking = false;
    OnChangeChecked();
}

void CRadioButtonGroupWidget::OnChangeChecked() {
    RaiseEvent(L"change_checked");
}

void CRadioButtonGroupWidget::AddButton(const boost::intrusive_ptr<CCheckboxWidget>& button) {
    if (!button) return;
    AddWidget(button);
    m_Buttons.push_back(button);
    Arrange();
}

CCheckboxWidget* CRadioButtonGroupWidget::GetButton(unsigned int index) const {
    return index < m_Buttons.size() ? m_Buttons[index].get() : nullptr;
}

void CRadioButtonGroupWidget::SetColumns(int columns) {
    m_Columns = std::max(1, columns);
    Arrange();
}

void CRadioButtonGroupWidget::Arrange() {
    misc::Vector<float> cell;
    for (const auto& button : m_Buttons)
        cell = {std::max(cell.x, button->GetSize().x), std::max(cell.y, button->GetSize().y)};
    for (std::size_t i = 0; i < m_Buttons.size(); ++i) {
        const auto column = static_cast<float>(i % static_cast<std::size_t>(m_Columns));
        const auto row = static_cast<float>(i / static_cast<std::size_t>(m_Columns));
        m_Buttons[i]->SetOffset(column * (cell.x + m_Gap), row * (cell.y + m_Gap));
    }
    // The group covers its buttons, so that they get their clicks.
    misc::Vector<float> extent = m_Size;
    for (const auto& button : m_Buttons)
        extent = {std::max(extent.x, button->GetOffset().x + button->GetSize().x),
                  std::max(extent.y, button->GetOffset().y + button->GetSize().y)};
    if (extent != m_Size) SetSize(extent.x, extent.y);
}

void CRadioButtonGroupWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    const auto found = std::find(m_Buttons.begin(), m_Buttons.end(), sender);
    if (event != L"check_changed" || found == m_Buttons.end()) {
        CWidget::OnChildAction(event, sender);
        return;
    }
    if (m_Checking) return;
    const boost::intrusive_ptr<CRadioButtonGroupWidget> hold(this);
    // A click: the clicked button ends checked, alone.
    const int index = static_cast<int>(found - m_Buttons.begin());
    if (!(*found)->IsChecked() && GetChecked() < 0) {
        m_Checking = true;
        (*found)->Check(true, false);
        m_Checking = false;
        return;  // it was the checked one: it stays so
    }
    Check(index);
}

void CRadioButtonGroupWidget::LoadButtons(const core::CSettingsGroup& group, const core::CSettingsGroup& look,
                                          const core::CSettingsGroup& templates) {
    for (const core::CSettingsGroup::Ptr& element : group.GetChildren()) {
        if (element->GetId() != L"radio_button") continue;
        boost::intrusive_ptr<CCheckboxWidget> button(new CCheckboxWidget());
        if (!element->IsValue(L"checkbox_template"))
            button->Load(description::FindTemplate(look, templates, L"checkbox"), templates);
        button->Load(*element, templates);
        AddButton(button);
    }
}

void CRadioButtonGroupWidget::Load(const core::CSettingsGroup& description,
                                   const core::CSettingsGroup& templates) {
    const core::CSettingsGroup& shared = description::FindTemplate(description, templates, L"radio_group");
    for (const core::CSettingsGroup* group : {&shared, &description}) {
        description::ReadInt(*group, L"columns", m_Columns);
        description::ReadFloat(*group, L"gap", m_Gap);
    }
    m_Columns = std::max(1, m_Columns);
    const core::CSettingsGroup& look = description.IsValue(L"checkbox_template") ? description : shared;
    LoadButtons(shared, look, templates);
    LoadButtons(description, look, templates);
    CWidget::Load(description, templates);
}

}  // namespace brio::gui
