// The property dialogs of special objects. A selection of one template whose parameters are a black
// hole's gets the black-hole dialog (mass, radius, spin), one of entrance portals the portal dialog
// (the exit portal, from the level's exit portals); every other selection the generic special-object
// dialog of the object-dialog family. The parameter blocks choose (CSpecialObjectParam::
// CreateEditDialog) through the maker that InstallSpecialObjectDialogs puts in place at start-up.
//
//   boost::intrusive_ptr<CObjectDialogBase> dialog = MakeSpecialObjectDialog(window, controls, &layers,
//   paths); if (dialog && RunObjectDialog(*dialog, *window) == 1) ... then the window's AfterEdit
#pragma once

#include <string>
#include <vector>

#include "editors/level/object_dialogs.h"
#include "game/level_data/special_object_param.h"

namespace tarn::le {

/// Black holes ("dialog_black_hole_edit"): "edit_mass", "edit_radius" (a negative value is stored as
/// 0) and "check_clockwise" (unchecked unless every hole turns clockwise).
class CBlackHoleDialog : public CObjectsChangeDialog<CSpecialObjectControl> {
public:
    using CObjectsChangeDialog<CSpecialObjectControl>::CObjectsChangeDialog;
    ~CBlackHoleDialog() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    void UpdateFields() override;

private:
    /// The selected controls' black-hole blocks, in order; controls with another block are left out.
    std::vector<CBlackHoleParam*> Holes() const;

    boost::intrusive_ptr<brio::gui::CEditWidget> m_Mass;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_Radius;
    boost::intrusive_ptr<brio::gui::CCheckboxWidget> m_Clockwise;
};

/// Entrance portals ("dialog_portal_edit"): "combobox_portal_ids" offers the exit portal ids given
/// to AppendPortalIds; picking one sends every selected entrance there.
class CPortalDialog : public CObjectsChangeDialog<CSpecialObjectControl> {
public:
    using CObjectsChangeDialog<CSpecialObjectControl>::CObjectsChangeDialog;
    ~CPortalDialog() override;

    /// Before FillLists: the ids the box offers, after those it has.
    void AppendPortalIds(const std::vector<std::wstring>& ids);

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Also selects the line of the shared exit (with "line_selected"), or none.
    void UpdateFields() override;
    void FillLists() override;

    const std::vector<std::wstring>& GetPortalIds() const { return m_PortalIds; }

private:
    std::vector<CPortalParam*> Portals() const;

    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_PortalList;
    std::vector<std::wstring> m_PortalIds;
};

/// The template id of exit portals.
constexpr const wchar_t* ExitPortalTemplateId = L"exit_portal_special_object";

/// Makes the parameter blocks open these dialogs: the generic one from "dialog_special_object_edit",
/// the black-hole and portal ones from their windows; an empty selection gets none.
void InstallSpecialObjectDialogs();
/// The ids of the special objects of template "exit_portal_special_object", layers in order and each
/// layer's controls in order.
std::vector<std::wstring> ExitPortalIds(const LayerList& layers);
/// The dialog the first control's parameter block opens for the selection, loaded, a portal dialog
/// given the level's exit portals; null for an empty selection or when no dialog can be made. A
/// first control without parameters gets the generic dialog.
boost::intrusive_ptr<CObjectDialogBase> MakeSpecialObjectDialog(CLevelEditorMainWindow* owner,
                                                                const SpecialObjectControls& controls,
                                                                LayerList* layers,
                                                                const CObjectDialogBase::PathsPtr& paths);

}  // namespace tarn::le
