// A pop-up menu of buttons, one per item, each made from one button template and showing a text
// (a localized string key such as "$202"). Shown at a point (moved left or up by its own size where
// it would leave the virtual screen); a pressed item makes its id readable and raises
// "menu_item_selected" to the menu's parent with the menu as sender; the choice, or a left press
// outside the menu, closes it (it leaves its parent at the parent's next update).
#pragma once

#include <utility>
#include <vector>

#include "engine/gui/button_widget.h"

namespace brio::gui {

class CContextMenu : public CWidget {
public:
    /// (text, id)
    using Item = std::pair<std::wstring, int>;
    static constexpr int NoChoice = -1;

    /// The button template "button_template" named buttonTemplate in templates is copied (a missing
    /// one is logged; the items then have no picture).
    CContextMenu(const std::wstring& buttonTemplate, const core::CSettingsGroup& templates,
                 const std::wstring& id, unsigned int layer);
    ~CContextMenu() override;

    /// Replaces the items and sizes the menu to them (stacked, as wide as the widest).
    void SetItems(const std::vector<Item>& items);
    std::size_t GetItemCount() const { return m_Items.size(); }
    CButtonWidget* GetItemButton(std::size_t index) const;
    /// Opens the menu at the point of its parent, kept on the virtual screen of the application.
    void Show(const misc::Vector<float>& point);
    /// The same within a screen of that size.
    void Show(const misc::Vector<float>& point, const misc::Vector<float>& screen);
    /// The id of the item chosen last; NoChoice before a choice.
    int GetChosenId() const { return m_ChosenId; }
    /// Hides the menu and leaves the parent; no event.
    void Close();

    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    /// A left press outside the menu (it comes broadcast) closes it.
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;

private:
    std::unique_ptr<core::CSettingsGroup> m_ButtonTemplate;
    std::vector<std::pair<boost::intrusive_ptr<CButtonWidget>, int>> m_Items;
    int m_ChosenId = NoChoice;
};

}  // namespace brio::gui
