// The bonus drop table window: one table row per bonus of a map from bonus id to drop chance in
// percent (a drop-down list choosing the bonus, an edit box for its chance, a remove button), an add
// button and a label with the sum, green at 100 or without rows. The bonuses come from a catalog
// group (its Bonuses/Bonus children); a chance that is committed, loaded or added is lowered by what
// the rows then exceed 100, never below 0. The caller's map is written by OK only.
//
//   le::BonusMap bonuses = level.BrickBonuses;
//   boost::intrusive_ptr<CBonusChangeWindow> window(
//       new CBonusChangeWindow(&bonuses, GetSettingsRoot().GetChild(L"AllPossibleEffect")));
//   if (RunModalWindowFromGUI(*window, L"brick_template_editor_bonus_change_window", opener) == 1) ...
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gui/window.h"
#include "game/level_data/level_object.h"

namespace brio::gui {
class CButtonWidget;
class CComboBoxWidget;
class CEditWidget;
class CLabelWidget;
class CTableWidget;
}  // namespace brio::gui

namespace tarn::be {

class CBonusChangeWindow : public brio::gui::CWindow {
public:
    /// One bonus: its id, its shown name and its chance in percent.
    struct BonusEntry {
        std::wstring id;
        std::wstring name;
        float chance = 0.0f;
    };

    /// Neither is owned; both must outlive the window.
    CBonusChangeWindow(le::BonusMap* map, const brio::core::CSettingsGroup& catalog);
    ~CBonusChangeWindow() override;

    /// The window, its controls, the row description of "bonus_table_widget", the catalog and the
    /// map's bonuses as rows.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Enter answers OK (the focused chance committed first); Escape closes an open drop-down list,
    /// else cancels.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    /// An open drop-down list of a row reaches past its cell, so the rows' lists see the mouse first.
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, brio::gui::CBaseWidget::MouseButtons button,
                     int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, brio::gui::CBaseWidget::MouseButtons button,
                   int keys, bool broadcast) override;
    bool OnMouseWheel(const brio::misc::Vector<int>& point, int delta, int keys, bool broadcast) override;

    /// The rows' bonuses, in row order (their chances are the catalog's).
    const std::vector<BonusEntry>& GetRows() const { return m_Rows; }
    /// Every catalog bonus with its current chance, in file order.
    const std::vector<BonusEntry>& GetCatalog() const { return m_Catalog; }
    /// The catalog chances of the rows' bonuses, added up.
    float SumChances() const;

private:
    BonusEntry* FindCatalogEntry(const std::wstring& id);
    const BonusEntry* FindCatalogEntryByName(const std::wstring& name) const;
    /// Lowers the entry's chance by what the rows exceed 100, not below 0.
    void LimitChance(BonusEntry& entry);
    void UpdateAvailable();
    void UpdateTable();
    /// False when the typed chance was refused (outside 0 to 100, or no number).
    bool CommitRowChance(int row, bool refresh);
    bool CommitFocusedChance(bool refresh);
    void OnAdd();
    void RemoveRow(int row);
    void OnComboLineSelected(int row);
    void ReadRowsFromTable();
    void OnOk();
    void OnCancel();

    /// The widget of that row in the column of that widget type, or null.
    template <class Widget>
    Widget* CellWidget(int row, const wchar_t* type) const;
    /// The row whose widget of that type is sender, or -1.
    template <class Widget>
    int RowOf(const brio::gui::CWidget* sender, const wchar_t* type) const;
    /// Offers a mouse event to the open drop-down lists of the rows, in row order; true when one took it.
    template <class Handler>
    bool OfferToLists(const brio::misc::Vector<int>& point, Handler handler);

    std::unordered_map<std::wstring, int> m_Columns;
    const brio::core::CSettingsGroup* m_RowDescription = nullptr;
    const brio::core::CSettingsGroup* m_Templates = nullptr;
    le::BonusMap* m_Map;
    /// Bonuses of the map that the catalog does not list: no rows, but written back on OK.
    le::BonusMap m_Unlisted;
    std::vector<BonusEntry> m_Rows;
    std::vector<BonusEntry> m_Catalog;
    std::vector<BonusEntry> m_Available;
    bool m_EventsAccepted = true;
    bool m_PressGuard = false;
    brio::misc::Vector<float> m_WindowSize;
    brio::misc::Vector<float> m_TableSize;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_OkButton;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_CancelButton;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_AddButton;
    boost::intrusive_ptr<brio::gui::CTableWidget> m_Table;
    boost::intrusive_ptr<brio::gui::CLabelWidget> m_ChanceLabel;
    const brio::core::CSettingsGroup& m_CatalogGroup;
};

}  // namespace tarn::be
