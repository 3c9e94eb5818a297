// The brick property dialog ("dialog_brick_edit"): the object fields of every selected brick, and
// mass, hit points, score, restrain direction, group, light coefficient, physical state, four flag
// bits, the template (a filtered table), the bonus chances, the effects and the three scripts. Edits
// reach the bricks at once; Cancel gives every brick its whole record and picture back.
//
//   boost::intrusive_ptr<CDialogBrickEdit> dialog(new CDialogBrickEdit(window, bricks, &layers, paths));
//   if (LoadObjectDialog(*dialog, L"dialog_brick_edit")) ... dialog->SetFilters(0, 0, 0); DoModal
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editors/level/object_dialogs.h"
#include "game/level_data/level_object.h"

namespace brio::gui {
class CButtonWidget;
}

namespace tarn::le {

class CDialogBrickEdit : public CObjectsChangeDialog<CBrickControl> {
public:
    /// Also keeps copies of every brick's effects for Cancel.
    CDialogBrickEdit(CLevelEditorMainWindow* owner, const Selection& bricks, LayerList* layers,
                     PathsPtr paths);
    ~CDialogBrickEdit() override;

    /// The family's fields, then the brick fields; a missing one is logged and left out.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    void UpdateFields() override;
    /// Also a line per template set in "filter_setting", then the template table.
    void FillLists() override;
    /// Selects these lines of "filter_setting", "filter_shape" and "filter_hp" (with their events), now
    /// and again after FillLists has added the set lines.
    void SetFilters(int setting, int shape, int hp);
    /// Also puts back the effects as they were when the dialog opened.
    void OnCancel() override;

    /// The text shown for a script that differs between the selected bricks.
    static const std::string DifferentScripts;

private:
    void OnEditLostFocus(int index);
    void ShowEdits();
    void ShowLightK();
    void ShowTemplate();
    void ShowFlags();
    void OnTemplateSelected();
    void FillTemplates();
    void ApplyFilters();
    void EditEffects();
    void EditScripts();
    void EditBonuses();

    std::vector<boost::intrusive_ptr<brio::gui::CEditWidget>> m_BrickEdits;
    boost::intrusive_ptr<brio::gui::CSliderWidget> m_LightSlider;
    std::vector<boost::intrusive_ptr<brio::gui::CComboBoxWidget>> m_Combos;
    std::vector<boost::intrusive_ptr<brio::gui::CCheckboxWidget>> m_Flags;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_BonusButton;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_ScriptsButton;
    boost::intrusive_ptr<CFixedTableWidget> m_Templates;
    std::vector<std::vector<EffectDataPtr>> m_SavedEffects;
    std::array<int, 3> m_FilterLines{-1, -1, -1};
    bool m_FiltersSet = false;
};

/// The chance of a bonus in the first "Bonuses" group of the settings ("bonus" children by "id",
/// value "chance"); 0 when there is none.
float DefaultBonusChance(const std::wstring& id);

}  // namespace tarn::le
