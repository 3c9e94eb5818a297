// The level editor's small dialogs and the identifier check they share. Each dialog is made by its
// caller, loaded and run with tarn::RunModalWindowFromGUI under its window id and released after
// the run; 1 means accepted, 0 cancelled. Refusals are shown as message windows over the dialog.
//
//   boost::intrusive_ptr<CDialogNewCampaign> dialog(new CDialogNewCampaign(L"campaign 3"));
//   if (RunModalWindowFromGUI(*dialog, L"dialog_new_campaign", window) == 1) ... dialog->GetId()
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editors/common/dialog.h"
#include "editors/common/label_text_window.h"

namespace brio::gui {
class CBaseWindow;
class CComboBoxWidget;
class CEditWidget;
}  // namespace brio::gui

namespace tarn {
class CFixedTableWidget;
}

namespace tarn::le {

class CCampaign;

/// Every character one of a-z, A-Z, 0-9, "(", ")", "_", the blank or a character of extra; the
/// empty text passes.
bool IsValidId(const std::wstring& text, const std::wstring& extra);
/// False after showing the message window emptyMessage (empty text) or badMessage (a character
/// IsValidId refuses) over parent; true, showing nothing, for a valid text.
bool ValidateId(brio::gui::CBaseWindow* parent, const std::wstring& text, const std::wstring& emptyMessage,
                const std::wstring& badMessage, const std::wstring& extra);

/// Renames a named selection ("dialog_selection_edit", edit box "edit_id"): OK takes only a valid,
/// non-empty name and then hands it to the object's SetName; the caller copies it on.
class CDialogSelectionEdit : public CDialog {
public:
    /// Any object with GetName() and SetName(name), as a layer object has; not counted, it must
    /// outlive the dialog.
    template <class Named, class = decltype(std::declval<Named&>().GetName())>
    explicit CDialogSelectionEdit(Named& object)
        : m_GetName([&object]() -> std::wstring { return object.GetName(); }),
          m_SetName([&object](const std::wstring& name) { object.SetName(name); }) {}
    /// The same over a counted object, which the dialog holds.
    template <class Named>
    explicit CDialogSelectionEdit(const boost::intrusive_ptr<Named>& object)
        : m_GetName([object]() -> std::wstring { return object->GetName(); }),
          m_SetName([object](const std::wstring& name) { object->SetName(name); }) {}
    ~CDialogSelectionEdit() override;

    /// The window, then the direct child "edit_id", focused, showing the present name.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// Stays open after "dialog_object_id_empty" or "dialog_incorrect_characters".
    void OnOk() override;

private:
    std::function<std::wstring()> m_GetName;
    std::function<void(const std::wstring&)> m_SetName;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Edit;
};

/// Asks for the id of a new campaign ("dialog_new_campaign", edit box "edit_id"): the proposal
/// shows selected, so typing replaces it; OK takes a valid, non-empty id.
class CDialogNewCampaign : public CDialog {
public:
    /// The proposal, shown when the window loads.
    explicit CDialogNewCampaign(std::wstring proposal);
    ~CDialogNewCampaign() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    /// Stays open after "dialog_object_id_empty" or "dialog_incorrect_characters".
    void OnOk() override;
    /// The proposal, or the id an OK took.
    const std::wstring& GetId() const { return m_Id; }

private:
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Edit;
    std::wstring m_Id;
};

/// Chooses a campaign's bonus brick template from a filtered palette ("dialog_campaign_edit"): the
/// filters "filter_setting", "filter_shape", "filter_hp" and "filter_flag" and the table
/// "brick_templates_list". A chosen cell is stored in the campaign at once and named in
/// "brick_template_id"; Cancel, Escape and an OK refused for a campaign that is not editable put
/// the template back as it was when the dialog was made. The campaign is found again by its GUID in
/// the collection at every use: once it has been removed the dialog changes nothing and OK cancels.
class CDialogCampaignEdit : public CDialog {
public:
    /// A campaign of the collection (CCampaigns).
    explicit CDialogCampaignEdit(const CCampaign& campaign);
    ~CDialogCampaignEdit() override;

    /// Also appends the set ids to "filter_setting" and fills the table.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// An editable campaign is marked modified and the dialog accepted; otherwise
    /// "dialog_cannot_save_campaign" is shown and the dialog cancelled.
    void OnOk() override;
    void OnCancel() override;
    /// Refills the table and selects the cell of the campaign's template, or none, without an event.
    void UpdateTemplateTable();
    /// The bonus brick's id beside its caption ("brick_template_id").
    void ShowBonusBrick(const std::wstring& id);

private:
    /// The campaign while it is in the collection, else null.
    CCampaign* Campaign() const;

    std::wstring m_Guid;
    std::wstring m_SavedTemplate;
    std::vector<boost::intrusive_ptr<brio::gui::CComboBoxWidget>> m_Filters;
    boost::intrusive_ptr<CFixedTableWidget> m_Table;
    /// Set while the dialog itself moves the table's selection.
    bool m_Selecting = false;
};

}  // namespace tarn::le
