// The level editor's key-frame commands, the behaviour combo box, the object tree's selection,
// copying a level and the brick-template editor.
#include <algorithm>

#include "editors/brick/main_window.h"
#include "editors/level/copy_level_window.h"
#include "editors/level/key_recording.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/path_distribution.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"

namespace tarn::le {

namespace {

using Bar = CTimeLineWidget::CAnimationBarWidget;
using KeyPointWidget = CTimeLineWidget::CKeyPointWidget;

/// The layer shows the time line's current frame.
void ShowFrame(CLayer& layer, const CTimeLineWidget& timeLine) {
    layer.SetTime(static_cast<float>(timeLine.FrameToTime(timeLine.GetCurrentFrame())));
}

/// The key frame leaves the bar's layer (every animated control loses its state there) and the bar.
void RemoveKeyFrame(Bar& bar, KeyPointWidget& widget, const LayerList& layers) {
    CLayer* layer = BarLayer(bar, layers);
    const auto* point = static_cast<const CLayer::KeyPoint*>(widget.GetUserData());
    if (!layer || !point) return;
    layer->RemoveKeyPoint(point);
    bar.RemoveKeyPoint(widget);
}

/// New keys are tweened when "motion_tween" is on.
}  // namespace

std::optional<bool> CLevelEditorMainWindow::OnEditingButton(const std::wstring& id) {
    if (id == L"copy_level") {
        if (m_CurrentCampaign && m_CurrentLevel) CopyLevel();
    } else if (id == L"insert_keyframe") {
        if (!IsTimeLineActive()) return false;
        InsertKeyFrames();
    } else if (id == L"delete_keyframe") {
        if (!IsTimeLineActive() || DeleteKeyFrame()) return false;
    } else if (id == L"create_motion_tween") {
        if (!IsTimeLineActive() || ToggleMotionTween()) return false;
    } else if (id == L"brick_template_editor") {
        RunBrickTemplateEditor();
    } else {
        return std::nullopt;
    }
    return true;
}

// Key frames.

bool CLevelEditorMainWindow::IsTimeLineActive() const {
    return (m_TimeLine->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled)) == 0;
}

void CLevelEditorMainWindow::InsertKeyFrames() {
    const KeyContext keys = GetKeyContext();
    const int frame = m_TimeLine->GetCurrentFrame();
    for (const auto& [bar, label] : m_TimeLine->GetAnimationBars()) {
        InsertKeyFrame(keys, *bar, frame);
        if (!bar->GetKeyPoints().empty()) bar->GetKeyPoints().front()->SetLock(true);
    }
    RefitSelectionFrame();
}

bool CLevelEditorMainWindow::DeleteKeyFrame() {
    for (const auto& [bar, label] : m_TimeLine->GetAnimationBars()) {
        const auto& points = bar->GetKeyPoints();
        const auto selected =
            std::find_if(points.begin(), points.end(),
                         [](const CTimeLineWidget::KeyPointPtr& p) { return p->IsSelected(); });
        if (selected == points.end()) continue;
        // The widgets are held here: the bar lets go of them.
        const CTimeLineWidget::KeyPointPtr removed = *selected;
        RemoveKeyFrame(*bar, *removed, *m_Layers);
        if (points.size() == 1) {
            const CTimeLineWidget::KeyPointPtr last = points.front();
            RemoveKeyFrame(*bar, *last, *m_Layers);
        }
        if (CLayer* layer = BarLayer(*bar, *m_Layers)) ShowFrame(*layer, *m_TimeLine);
        RefitSelectionFrame();
        return true;
    }
    return false;
}

bool CLevelEditorMainWindow::ToggleMotionTween() {
    for (const auto& [bar, label] : m_TimeLine->GetAnimationBars()) {
        for (const CTimeLineWidget::AnimationPtr& segment : bar->GetAnimations()) {
            if (!segment->IsSelected()) continue;
            KeyPointWidget* left = segment->GetLeft();
            const bool tween = !left->IsInterpolate();
            left->SetInterpolate(tween);
            CLayer* layer = BarLayer(*bar, *m_Layers);
            if (layer) layer->SetMotionTween(left->GetFrame(), tween);
            segment->SetAssigned(tween);
            if (layer) ShowFrame(*layer, *m_TimeLine);
            return true;
        }
    }
    return false;
}

bool CLevelEditorMainWindow::MoveKeyPoint(const brio::gui::CWidget* keyPoint) {
    for (const auto& [bar, label] : m_TimeLine->GetAnimationBars()) {
        for (const CTimeLineWidget::KeyPointPtr& widget : bar->GetKeyPoints()) {
            if (widget.get() != keyPoint) continue;
            CLayer* layer = BarLayer(*bar, *m_Layers);
            auto* point = static_cast<CLayer::KeyPoint*>(widget->GetUserData());
            if (layer && point) {
                layer->MoveKeyPoint(point, widget->GetFrame(), m_TimeLine->FrameToTime(widget->GetFrame()));
                ShowFrame(*layer, *m_TimeLine);
            }
            RefitSelectionFrame();
            return true;
        }
    }
    return false;
}

void CLevelEditorMainWindow::ShowCurrentFrame() {
    for (const LayerPtr& layer : m_Layers->GetLayers()) ShowFrame(*layer, *m_TimeLine);
    DistributeAllPaths(*m_Layers, *m_PathEditorControl);
    RefitSelectionFrame();
}

bool CLevelEditorMainWindow::ApplyAnimBehavior() {
    const int line = m_AnimBehaviorCombo->GetSelectedLine();
    if (line < 0) return false;
    for (const auto& [bar, label] : m_TimeLine->GetAnimationBars())
        if (CLayer* layer = BarLayer(*bar, *m_Layers)) layer->SetAnimBehavior(line);
    return true;
}

// The object tree's selection.

void CLevelEditorMainWindow::OnTreeSelection() {
    brio::gui::CTreeWidget::SelectedNodesT nodes;
    m_ObjectTree->GetSelectedNodes(nodes);
    int tool = m_CurrentTool;
    if (nodes.size() == 1) {
        const int type = nodes.front()->GetUserType();
        if (type == TreeNodePath)
            tool = ToolSelectPath;
        else if (IsControlType(type))
            tool = ToolSelectControl;
    } else if (nodes.size() > 1) {
        tool = ToolSelectControl;
    }
    if (tool != m_CurrentTool) {
        SelectTool(tool);
        for (TreeNode* node : nodes) node->RaiseFlag(TreeNode::FlagSelected);
    }
    // The time line follows in the object rows of the dispatcher.
    if (CToolWidget* current = GetTool(m_CurrentTool)) current->SyncSelection(*m_ObjectTree, false);
}

// Copying a level.

void CLevelEditorMainWindow::CopyLevel() {
    // The level chosen now is the one copied, also when a new campaign has to come first; the hold
    // keeps its campaign alive meanwhile, also when that campaign is removed and left.
    if (!m_CurrentLevel || !m_CurrentCampaign) return;
    const CCampaignHold sourceCampaign = m_CurrentCampaign;
    Level& source = *m_CurrentLevel;
    CCampaigns& campaigns = CCampaigns::Instance();
    bool editable = false;
    const int lines =
        m_CampaignList ? static_cast<int>(m_CampaignList->EnumLines()) : campaigns.EnumCampaigns();
    for (int i = 0; i < lines && !editable; ++i)
        if (const CCampaign* campaign = campaigns.GetCampaign(i))
            editable = (campaign->GetFlags() & CCampaign::FlagEditable) != 0;
    if (!editable) NewCampaign();
    const boost::intrusive_ptr<CCopyLevelWindow> window(new CCopyLevelWindow(source, *this));
    if (RunModalWindowFromGUI(*window, L"dialog_level_copy", this) != 0 && m_LevelList &&
        m_LevelList->EnumLines() > 0)
        m_LevelList->SelectLine(static_cast<int>(m_LevelList->EnumLines()) - 1, true);
}

// The brick-template editor.

void CLevelEditorMainWindow::RunBrickTemplateEditor() {
    // The canvas's bricks count as uses too: they reach the level's records only when it is written.
    const boost::intrusive_ptr<be::CMainWindow> editor(new be::CMainWindow(
        [this] { ReapplyBrickControls(m_Layers->GetLayers()); },
        [this](const std::wstring& id) { return UsesBrickTemplate(m_Layers->GetLayers(), id); }));
    RunModalWindowFromGUI(*editor, be::MainWindowId, this);
    RefillBrickTemplateTable();
    // The chosen cell now draws whatever the refill put there (or nothing): its caption follows.
    if (m_BrickTemplatesTable && m_BrickTemplatesTable->GetSelectedCell().x >= 0)
        ChoosePaletteCell(*m_BrickTemplatesTable);
}

}  // namespace tarn::le
