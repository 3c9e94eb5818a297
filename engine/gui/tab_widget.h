// Panels behind tabs: each panel is a tab button in the row along the top and a content widget below
// it. The selected panel's content shows and its button is disabled (drawn as the current tab) and
// lies above the other buttons; pressing another tab's button selects that panel and raises
// "panel_selected".
#pragma once

#include <vector>

#include "engine/gui/button_widget.h"

namespace brio::gui {

class CTabWidget : public CWidget {
public:
    CTabWidget(const std::wstring& id = std::wstring(), unsigned int layer = LayerTop, int broadcastMask = 0);

    /// Appends a panel: the button goes to the end of the tab row, the content (hidden until its
    /// panel is selected) below the row. Null parts: nothing.
    void AddPanel(const boost::intrusive_ptr<CButtonWidget>& button, const WidgetPtr& content);
    unsigned int EnumPanels() const { return static_cast<unsigned int>(m_Panels.size()); }
    /// Ignored for an index outside the panels (negative too) and the selected panel.
    void SelectPanel(int index);
    int GetSelectedPanel() const { return m_Selected; }
    /// Null outside the panels.
    CWidget* GetPanelContent(int index) const;
    /// The first content with that id; null when none has it.
    CWidget* GetPanelContent(const std::wstring& id) const;
    CButtonWidget* GetPanelButton(int index) const;

    /// A tab button's "pressed" selects its panel; other events go on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    /// From the "tab_template" and then the element: "button_template" (the tabs' look); then the base
    /// keys; then the element's "panel" children: each a content widget with the base keys and child
    /// widgets, whose "text" is its tab's caption and whose own "button_template" may give its tab
    /// another look. The first panel is selected.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;

private:
    struct Panel {
        boost::intrusive_ptr<CButtonWidget> button;
        WidgetPtr content;
        unsigned int layer;
    };
    /// Tabs left to right along the top, the contents below them.
    void Arrange();

    std::vector<Panel> m_Panels;
    int m_Selected = -1;
    float m_TabHeight = 0.0f;
};

}  // namespace brio::gui
