// The level properties dialog ("dialog_level_edit"): id, name, background, the directional light's
// colour, direction, shadow distance and shadow alpha, "only_board_shadow", the creation effect, the
// warp-brick minimum, the two bonus tables and the level script (in "level_script_window"). Every
// accepted change is written into the level at once; Cancel and Escape put back what the level held
// when the dialog was made, and reload the background when it had changed. The level is found again
// among the levels of its campaign in the collection at every use: once either has been removed the
// dialog changes nothing.
//
//   boost::intrusive_ptr<CDialogLevelEdit> dialog(new CDialogLevelEdit(window, level));
//   if (RunModalWindowFromGUI(*dialog, L"dialog_level_edit", window) == 1) ... the level's line
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "editors/common/dialog.h"
#include "editors/level/level_ref.h"
#include "engine/base/tracked_object.h"
#include "game/level_data/level.h"

namespace brio::gui {
class CCheckboxWidget;
class CComboBoxWidget;
class CEditWidget;
class CSliderWidget;
}  // namespace brio::gui

namespace tarn::le {

class CLevelEditorMainWindow;

/// The properties the dialog edits, as one copy.
struct LevelProperties {
    std::wstring Id;
    std::wstring Name;
    std::wstring Background;
    CDirectionalLight DirLight;
    bool OnlyBoardShadow = false;
    std::string Script;
    BonusMap BrickBonuses;
    BonusMap RandomBonuses;
    std::wstring ChangeEffect;
    bool ChangeEffectRandom = false;
    std::int32_t MinBricksForWarp = 0;

    /// Reads the level's contents first when they are not in memory.
    static LevelProperties From(Level& level);
    void WriteTo(Level& level) const;
};

class CDialogLevelEdit : public CDialog {
public:
    /// A level of a campaign of the collection (CCampaigns). The main window is not owned and may be
    /// null or destroyed before the dialog (nothing reloads the background then).
    CDialogLevelEdit(CLevelEditorMainWindow* mainWindow, Level& level);
    ~CDialogLevelEdit() override;

    /// The window, its widgets (a missing one is logged and left out), then the level's values.
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Ends the run with 0 (a focused edit commits first), then writes the saved properties back.
    void OnCancel() override;
    /// Ends the run with 1 unless the id or the name box holds a text they refuse; the dialog then
    /// stays open with the text.
    void OnOk() override;

    const LevelProperties& GetSaved() const { return m_Saved; }

private:
    void OnEditLostFocus(int index);
    /// The id or name box's text is one the level may take; report shows the refusal's message.
    bool AcceptsTyped(int index, bool report);
    void OnSliderChanged(int index);
    void OnCreationEffectSelected();
    void SetSliderValues(bool colour, bool shadow);
    void ShowColour();
    void ShowDirection();
    void SetBackground(const std::wstring& background);
    /// Runs the bonus window over a copy of that table of the level.
    void EditBonuses(BonusMap LevelData::*bonuses, const std::wstring& catalog);
    void EditScript();
    /// The level while it is still one of its campaign's, else null.
    Level* Edited() const;
    /// Reloads the main window's background while that window lives.
    void ReloadBackground() const;

    CLevelRef m_Level;
    LevelProperties m_Saved;
    CLevelEditorMainWindow* m_MainWindow;
    brio::misc::CWeakRef m_MainWindowAlive;
    std::vector<boost::intrusive_ptr<brio::gui::CEditWidget>> m_Edits;
    std::vector<boost::intrusive_ptr<brio::gui::CSliderWidget>> m_Sliders;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_CreationEffect;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_Backgrounds;
    boost::intrusive_ptr<brio::gui::CCheckboxWidget> m_BoardShadow;
    /// Set while Cancel takes the focus away: what the boxes hold is dropped, not checked.
    bool m_Cancelling = false;
};

}  // namespace tarn::le
