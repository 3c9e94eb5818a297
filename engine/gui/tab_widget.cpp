#include "engine/gui/tab_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

/// The layer of the selected tab's button, above the others.
constexpr unsigned int SelectedTabLayer = 0xFFFFFFF0u;

}  // namespace

CTabWidget::CTabWidget(const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask) {}

void CTabWidget::AddPanel(const boost::intrusive_ptr<CButtonWidget>& button, const WidgetPtr& content) {
    if (!button || !content) return;
    content->AddFlags(FlagHidden);
    AddWidget(content);
    AddWidget(button);
    m_Panels.push_back({button, content, button->GetLayer()});
    Arrange();
}

void CTabWidget::Arrange() {
    float x = 0.0f;
    m_TabHeight = 0.0f;
    for (const Panel& panel : m_Panels) {
        panel.button->SetOffset(x, 0.0f);
        x += panel.button->GetSize().x;
        m_TabHeight = std::max(m_TabHeight, panel.button->GetSize().y);
    }
    misc::Vector<float> extent(x, m_TabHeight);
    for (const Panel& panel : m_Panels) {
        panel.content->SetOffset(panel.content->GetOffset().x, m_TabHeight);
        extent = {std::max(extent.x, panel.content->GetOffset().x + panel.content->GetSize().x),
                  std::max(extent.y, m_TabHeight + panel.content->GetSize().y)};
    }
    // The widget covers its tabs and contents, so that they get their clicks.
    if (extent.x > m_Size.x || extent.y > m_Size.y)
        SetSize(std::max(extent.x, m_Size.x), std::max(extent.y, m_Size.y));
}

void CTabWidget::SelectPanel(int index) {
    if (index < 0 || index >= static_cast<int>(m_Panels.size()) || index == m_Selected) return;
    if (m_Selected >= 0) {
        const Panel& old = m_Panels[static_cast<std::size_t>(m_Selected)];
        old.content->AddFlags(FlagHidden);
        old.button->DisableButton(false);
        old.button->SetLayer(old.layer);
    }
    const Panel& panel = m_Panels[static_cast<std::size_t>(index)];
    panel.content->RemFlags(FlagHidden);
    panel.button->DisableButton(true);
    panel.button->SetLayer(SelectedTabLayer);
    m_Selected = index;
    RaiseEvent(L"panel_selected");
}

CWidget* CTabWidget::GetPanelContent(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Panels.size())) return nullptr;
    return m_Panels[static_cast<std::size_t>(index)].content.get();
}

CWidget* CTabWidget::GetPanelContent(const std::wstring& id) const {
    for (const Panel& panel : m_Panels)
        if (panel.content->GetId() == id) return panel.content.get();
    return nullptr;
}

CButtonWidget* CTabWidget::GetPanelButton(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Panels.size())) return nullptr;
    return m_Panels[static_cast<std::size_t>(index)].button.get();
}

void CTabWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (event == L"pressed")
        for (std::size_t i = 0; i < m_Panels.size(); ++i)
            if (m_Panels[i].button.get() == sender) {
                const boost::intrusive_ptr<CTabWidget> hold(this);
                SelectPanel(static_cast<int>(i));
                return;
            }
    CWidget::OnChildAction(event, sender);
}

void CTabWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    const core::CSettingsGroup& shared = description::FindTemplate(description, templates, L"tab");
    CWidget::Load(description, templates);
    for (const core::CSettingsGroup::Ptr& element : description.GetChildren()) {
        if (element->GetId() != L"panel") continue;
        // The tab's look: the panel's own button template, else the element's, else the template's.
        const core::CSettingsGroup* look = element->IsValue(L"button_template")      ? element.get()
                                           : description.IsValue(L"button_template") ? &description
                                                                                     : &shared;
        boost::intrusive_ptr<CButtonWidget> button(new CButtonWidget());
        button->Load(description::FindTemplate(*look, templates, L"button"), templates);
        if (!button->GetLabel() && element->IsValue(L"text"))
            description::LogProblem(*element, L"the tab has no font for its text");
        button->SetText(element->GetValue(L"text"));
        WidgetPtr content(new CWidget());
        content->Load(*element, templates);
        AddPanel(button, content);
    }
    if (!m_Panels.empty()) SelectPanel(0);
}

}  // namespace brio::gui
