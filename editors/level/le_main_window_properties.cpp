// The main window's brick and level property dialogs.
#include <deque>

#include "editors/level/brick_control.h"
#include "editors/level/brick_dialog.h"
#include "editors/level/le_main_window.h"
#include "editors/level/level_dialog.h"
#include "editors/level/node_types.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/common/game_utils.h"
#include "game/level_data/campaign.h"

namespace tarn::le {

void CLevelEditorMainWindow::EditBricks(const ControlList& controls) {
    std::vector<CBrickControl*> bricks;
    for (CControl* control : controls)
        if (auto* brick = dynamic_cast<CBrickControl*>(control)) bricks.push_back(brick);
    if (bricks.empty()) return;
    const boost::intrusive_ptr<CDialogBrickEdit> dialog(
        new CDialogBrickEdit(this, bricks, m_Layers.get(), m_PathEditorControl));
    LoadObjectDialog(*dialog, L"dialog_brick_edit");
    int lines[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i)
        if (m_BrickFilters[i]) lines[i] = m_BrickFilters[i]->GetSelectedLine();
    dialog->SetFilters(lines[0], lines[1], lines[2]);
    if (RunObjectDialog(*dialog, *this) == 1) AfterEdit(controls);
}

void CLevelEditorMainWindow::EditLevel() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    const boost::intrusive_ptr<CDialogLevelEdit> dialog(new CDialogLevelEdit(this, *m_CurrentLevel));
    if (RunModalWindowFromGUI(*dialog, L"dialog_level_edit", this) == 0 || !m_LevelList) return;
    const int index = m_CurrentCampaign->IndexOfLevel(*m_CurrentLevel);
    if (index >= 0)
        m_LevelList->SetLine(static_cast<unsigned int>(index),
                             LevelListLine(*m_CurrentLevel, m_LevelList.get()));
}

}  // namespace tarn::le
