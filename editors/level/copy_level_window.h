// The "copy_level" dialog: the editable campaigns in "campaigns" (the second one chosen when there
// is one) and the level's name, string references resolved, in "level_id". OK appends a new level
// to the chosen campaign through the level editor, makes it a copy of the source level under the
// edited name and opens it; it always ends with 1. Cancel and Escape copy nothing, and so does an OK
// once the source level has been removed.
//
//   boost::intrusive_ptr<CCopyLevelWindow> window(new CCopyLevelWindow(level, editor));
//   if (RunModalWindowFromGUI(*window, L"dialog_level_copy", &editor) != 0) ...
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "editors/common/dialog.h"
#include "editors/level/level_ref.h"

namespace brio::gui {
class CComboBoxWidget;
class CEditWidget;
}  // namespace brio::gui

namespace tarn::le {

class CLevelEditorMainWindow;

class CCopyLevelWindow : public CDialog {
public:
    /// A level of a campaign of the collection; the editor is held by count.
    CCopyLevelWindow(Level& source, CLevelEditorMainWindow& mainWindow);
    ~CCopyLevelWindow() override;

    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void OnOk() override;

private:
    /// The campaigns' index of the editable campaign on that line of "campaigns", or -1.
    int TargetIndex() const;
    void CopyInto(const Level& source, Level& copy) const;

    CLevelRef m_SourceLevel;
    boost::intrusive_ptr<CLevelEditorMainWindow> m_MainWindow;
    boost::intrusive_ptr<brio::gui::CComboBoxWidget> m_CampaignCombo;
    boost::intrusive_ptr<brio::gui::CEditWidget> m_LevelNameEdit;
};

}  // namespace tarn::le
