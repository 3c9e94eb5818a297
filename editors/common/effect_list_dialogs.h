// The effect-list dialogs: which visual effects a brick carries. A list of the chosen effects, a list
// of those that may still be added, add, remove and edit buttons, and a limit per effect type on how
// many a brick may hold. The possible effects come from the caller and from the settings group
// AllPossibleEffect/BrickPossibleEffects; every set keeps the order its effects came in, so the lists
// read the same on every run.
//
//   std::vector<CDialogEffectEdit::EffectList*> targets = {&brickA.Effects, &brickB.Effects};
//   boost::intrusive_ptr<CDialogEffectEdit> dialog(new CDialogEffectEdit(targets));
//   RunModalWindowFromGUI(*dialog, L"dialog_effect_edit", mainWindow);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <map>
#include <string>
#include <vector>

#include "editors/common/dialog.h"
#include "game/level_data/effect_data.h"

namespace brio::gui {
class CButtonWidget;
class CListWidget;
}  // namespace brio::gui

namespace tarn {

/// Whether the dialogs can offer the effect: it has an id and a type (a predefined effect naming no
/// catalogue entry has neither).
bool IsOfferedEffect(const EffectDataPtr& effect);
/// Clones of chosen with the entries of original that cannot be offered put back at their places, so
/// the dialogs never drop what they cannot show.
std::vector<EffectDataPtr> WithUnofferedEffects(const std::vector<EffectDataPtr>& original,
                                                const std::vector<EffectDataPtr>& chosen);

/// The list mechanics; derived dialogs say which effects start chosen and where the current one is
/// kept, and pass the chosen set on in UpdateLists.
class CDialogEffectEditBase : public CPropDialog {
public:
    using EffectList = std::vector<EffectDataPtr>;

    CDialogEffectEditBase();
    ~CDialogEffectEditBase() override;

    /// The window and its five controls, the possible effects of the settings, then the chosen ones
    /// (GetEditedEffects matched by id); the first line ends up selected.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;

    /// Refills both lists and restores the selection.
    virtual void UpdateLists();
    /// The effects chosen when the dialog loads.
    virtual const EffectList& GetEditedEffects() const = 0;
    virtual void SetCurrentEffect(const EffectDataPtr& effect) = 0;
    virtual EffectDataPtr GetCurrentEffect() const = 0;

    /// Offers the effect unless one with its id is offered already or it cannot be offered; a new type
    /// enters the limits with count 0, so its effects are never free.
    void AddPossibleEffect(const EffectDataPtr& effect);
    /// Null when none has that id.
    EffectDataPtr FindPossibleEffect(const std::wstring& id) const;
    /// Chooses the effect when its type has a limit, lowering the type's count.
    void ChooseEffect(const EffectDataPtr& effect);
    /// Drops a chosen effect and gives its type's count back.
    void UnchooseEffect(const EffectDataPtr& effect);
    /// The free set from the possible one, then UpdateLists.
    void RebuildFreeEffects();
    /// Selects the current effect's line, else the first line of the chosen list, else of the free list.
    void RestoreSelection();
    /// Runs the current effect's change window, centred in this dialog, then UpdateLists; true when
    /// the window was accepted.
    bool EditCurrentEffect();

    const EffectList& GetChosenEffects() const { return m_Chosen; }
    const EffectList& GetFreeEffects() const { return m_Free; }
    const EffectList& GetPossibleEffects() const { return m_Possible; }
    /// How many more effects of each type may be chosen.
    const std::map<std::wstring, int>& GetTypeLimits() const { return m_TypeLimits; }

protected:
    /// Called after an add or remove press that changed the chosen set, and after an accepted change
    /// window, before the lists are refilled.
    virtual void OnEffectsChanged() {}

private:
    void LoadPossibleEffects();
    void OnEffectLineSelected(brio::gui::CListWidget* list, brio::gui::CListWidget* other);

    std::map<std::wstring, int> m_TypeLimits;
    EffectList m_Chosen;
    EffectList m_Free;
    EffectList m_Possible;
    boost::intrusive_ptr<brio::gui::CListWidget> m_ChosenList;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_AddButton;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_RemoveButton;
    boost::intrusive_ptr<brio::gui::CListWidget> m_FreeList;
    boost::intrusive_ptr<brio::gui::CButtonWidget> m_EditButton;
};

/// The effects of one or several bricks at once. The effects every brick carries start chosen (with
/// the type's defaults where the bricks' values differ); once the user adds, removes or edits an
/// effect, every brick carries exactly the chosen list. Cancel gives each brick back its own list.
class CDialogEffectEdit : public CDialogEffectEditBase {
public:
    /// The bricks' lists, not owned; they must outlive the dialog.
    explicit CDialogEffectEdit(const std::vector<EffectList*>& targets);
    ~CDialogEffectEdit() override;

    void OnCancel() override;
    /// Also writes the chosen effects into every brick once something was changed.
    void UpdateLists() override;
    const EffectList& GetEditedEffects() const override { return m_Common; }
    void SetCurrentEffect(const EffectDataPtr& effect) override { m_Current = effect; }
    EffectDataPtr GetCurrentEffect() const override { return m_Current; }

protected:
    void OnEffectsChanged() override { m_Changed = true; }

private:
    std::vector<EffectList*> m_Targets;
    std::vector<EffectList> m_Saved;
    EffectDataPtr m_Current;
    EffectList m_Common;
    bool m_Changed = false;
};

}  // namespace tarn
