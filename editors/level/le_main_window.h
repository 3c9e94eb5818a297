// editors/level holds the level editor: its window, controls, layers, tools, property dialogs, saving.
//
// The level editor's one window, built from the GUI description "tarn_le_window": the canvas with its
// scroll bars and tools, the side panel (object tree, campaign and level lists, palettes and their
// filters), the tool panel and the floating time line. Its OnChildAction turns the widgets' events into
// commands; the campaign and level lists choose what the canvas and the object tree show.
//
//   boost::intrusive_ptr<CLevelEditorMainWindow> editor(new CLevelEditorMainWindow());
//   app.SetMainWindow(editor);   // Escape calls the script's "tarn_le_window.on_quit"
#pragma once

#include <array>
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editors/level/layer.h"
#include "editors/level/node_types.h"
#include "editors/level/selections.h"
#include "engine/gui/window.h"
#include "game/level_data/campaign.h"
#include "game/world/background.h"

namespace brio::gui {
class CButtonWidget;
class CCheckboxWidget;
class CComboBoxWidget;
class CListWidget;
class CScrollWidget;
class CTreeWidget;
}  // namespace brio::gui

namespace tarn {
class CBrickTemplate;
class CFixedTableWidget;
class CPathEditor;
class CPathEditorControl;
}  // namespace tarn

namespace tarn::le {

class CBrickControl;
class CCampaign;
class CCampaigns;
class CObjectDialogBase;
class CPanelWidget;
class CTimeLineWidget;
struct KeyContext;
class Level;

/// The background of that name among the settings' backgrounds; null for none or the empty name.
const brio::core::CSettingsGroup* FindLevelBackground(const std::wstring& name);
/// The level's line in the level list: its name, marked when it names a background there is none of;
/// a mark that does not fit the list's lines (in its font) is shortened.
std::wstring LevelListLine(const Level& level, const brio::gui::CListWidget* list);

/// Tool indexes: the tool buttons, the digit keys and the tree selection share them.
enum ToolIndex : int {
    ToolSelectControl = 0,
    ToolSelectPath = 1,
    ToolCreatePath = 2,
    ToolEditPath = 3,
    ToolCreateObject = 4,
    ToolBatchMoving = 5,
    ToolCount = 6
};

class CLevelEditorMainWindow : public brio::gui::CWindow {
public:
    class CViewWidget;
    class CToolWidget;
    class CToolSelectControl;
    class CToolSelectPath;
    class CToolCreatePath;
    class CToolEditPath;
    class CToolBatchMoving;
    using ToolPtr = boost::intrusive_ptr<CToolWidget>;
    template <class T>
    using Ptr = boost::intrusive_ptr<T>;

    /// Builds and loads the whole window from the application's settings: tool 0 current, the time
    /// line hidden, the campaigns listed, none chosen.
    CLevelEditorMainWindow();
    /// Writes the canvas back (without the refusal dialog) and saves, then releases everything.
    ~CLevelEditorMainWindow() override;

    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Escape tells the script; digits choose tools; F6 play-tests; Delete deletes the selection.
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    void Load(const brio::core::CSettingsGroup& description,
              const brio::core::CSettingsGroup& templates) override;
    void DoUpdate() override;

    /// Index 7 only deactivates the current tool.
    void SelectTool(int index);
    void ScrollView();
    brio::misc::Vector<float> GetViewScrollOffset() const;

    /// -1 (or any index outside the collection) chooses none and empties the level list.
    void SelectCampaign(int index);
    /// Outside the current campaign's levels: none. A locked level is refused with a message.
    void SelectLevel(int index);
    void NewCampaign();
    void AddLevel();
    /// A new top layer "layer N" for the current level.
    void AddLayer();
    /// Writes the canvas (the tree's layers, paths and named selections) back into the current
    /// level's records and marks its campaign modified; a campaign without FlagEditable is refused,
    /// with "dialog_cannot_save_campaign" when showRefusal.
    void CommitLevel(bool showRefusal);
    void ReloadBackground();
    void RestoreEditorMusic();
    void UpdateBrickAmount();
    /// The brick counter's text; a removed level or campaign leaves 0 bricks on the canvas.
    void ShowBrickAmount(int count);

    // Brick and level properties (le_main_window_properties.cpp).
    /// The level dialog over the current level; on OK the level list shows its name again.
    void EditLevel();

    int GetCurrentTool() const { return m_CurrentTool; }
    CToolWidget* GetTool(int index) const;
    CCampaign* GetCurrentCampaign() const { return m_CurrentCampaign; }
    Level* GetCurrentLevel() const { return m_CurrentLevel; }
    LayerList& GetLayers() const { return *m_Layers; }
    CTimeLineWidget* GetTimeLine() const { return m_TimeLine.get(); }
    brio::gui::CTreeWidget* GetObjectTree() const { return m_ObjectTree.get(); }
    CViewWidget* GetViewWidget() const { return m_ViewWidget.get(); }
    const std::wstring& GetContextMenuButtonTemplate() const { return m_ContextMenuButtonTemplate; }

    // Objects of the canvas: creation, layers and groups, deletion, named selections, the property
    // dialogs and the key frames and time line that follow the edits.
    using ControlList = std::vector<CControl*>;
    /// The create-object tool's click: the palette's choice at the level position under the point.
    bool OnMouseDown(const brio::misc::Vector<int>& point, brio::gui::CBaseWidget::MouseButtons button,
                     int keys, bool broadcast) override;
    /// The first selected layer node, else the first layer's node; null without layers.
    TreeNode* TargetLayerNode() const;
    /// New objects first in the target layer, named by the level's counters; null when nothing is made.
    CControl* CreateBrick(const CBrickTemplate& brickTemplate, const brio::misc::Vector<float>& position);
    CControl* CreateImage(const std::wstring& imageId, const brio::misc::Vector<float>& position);
    CControl* CreateLight(const brio::misc::Vector<float>& position);
    CControl* CreateSpecialObject(const CSpecialObject& record, const brio::misc::Vector<float>& position);
    /// A new group of the selected objects (or an empty one), first in its layer.
    void AddObjectGroup();
    /// The selected groups' members take their places; the groups go.
    void Ungroup();
    /// The Delete key: the selected named selections, objects, groups, layers and paths; nothing
    /// when the designer keeps a path that objects follow.
    void DeleteSelected();
    /// True when none of the paths has followers, or the designer, told how many objects follow
    /// them ("dialog_delete_followed_path"), answers yes. Every deletion of a path asks here.
    bool ConfirmPathDeletion(const std::vector<const CPathEditor*>& paths);
    /// "save_selection".
    void SaveSelection();
    /// Loads, prepares and centres the dialog, then runs it on parent: the modal result.
    int ShowDialog(CObjectDialogBase& dialog, const std::wstring& id, brio::gui::CBaseWindow& parent);
    /// "control_double_click": the dialog for the kinds of the tree's selected objects.
    void EditSelectedControls();
    void EditObjects(const ControlList& controls);
    void EditGroups(const ControlList& controls);
    /// The brick dialog over the bricks among the controls, its filters as the panel's.
    void EditBricks(const ControlList& controls);
    void EditImages(const ControlList& controls);
    void EditLights(const ControlList& controls);
    void EditSpecialObjects(const ControlList& controls);
    void EditSelection(CSelection& selection);
    /// "path_double_click": the dialog of the selected path.
    void EditPath();
    /// The tree's double click on a node's text: its object's dialog.
    void OpenNodeDialog(TreeNode& node);
    /// After a dialog closed with OK: key states and node texts, the path spread, the key frames.
    void AfterEdit(const ControlList& controls);
    /// "controls_modified": the tool's edit becomes a key at the current frame.
    void RecordSelectionKeys();
    void RecordKeys(ControlList controls);
    /// The time line, the layers and the "motion_tween" state, as key recording takes them.
    KeyContext GetKeyContext() const;
    /// One bar per layer holding a selected control; the behaviour box shows their behaviour.
    void RefreshTimeLine();
    void ShowTimeLine(bool show);
    /// Tool 0, when current, refits its frame to its selection (taken from the tree).
    void RefitSelectionFrame();
    const Selections& GetSelections() const { return m_Selections; }

    // Saving and play-testing.
    /// "save": the commit, then the brick-template sets and the campaigns, even after a refusal; a
    /// file that cannot be written is logged and named by "dialog_cannot_save_files".
    void Save();
    /// Plays the current level in a game window run modally over the hidden editor.
    void PlayTest();
    /// Leaving the window writes everything, as its destruction would: a script may hold the window
    /// long after it closed, when its campaign may be gone.
    bool OnClose() override;

private:
    /// The rows of the dispatcher for the above; every event is passed on afterwards.
    void OnObjectAction(const std::wstring& event, brio::gui::CWidget* sender);
    /// "cell_selected" from a palette table, and the light button.
    void ChoosePaletteCell(CFixedTableWidget& table);
    void ChooseLight();
    template <class Control, class Record>
    CControl* AddNewControl(const Record& record, int type, const brio::misc::Vector<float>& position);
    /// The current tool takes the tree's selection, the time line follows.
    void SyncAfterStructureChange();

private:
    /// Both saves; false (each failed file logged and added to failed) when a file was not written.
    bool SaveFiles(std::vector<std::wstring>& failed);
    /// The destructor's commit and saves, failures only logged; the levels' data is then dropped.
    void SaveOnClose();
    /// The level's named selections, shown under the tree's "Selections"; the commit writes them back.
    Selections m_Selections;
    bool m_Closed = false;

    /// The commands of "pressed"; false when the event must not be passed on.
    bool OnButtonPressed(brio::gui::CWidget& sender);
    void RemoveCampaign();
    /// False when the user keeps the level.
    bool RemoveLevel();
    void MoveLevel(int step);
    void CampaignProperties();
    void RefillBrickTemplateTable();
    void RefillImageTable();
    /// The level's folders, paths and layers in the tree and on the canvas.
    void BuildCanvas();
    /// Empties the tree, the layers, the paths and the time line; the tool is reset.
    void ClearCanvas();
    /// The lock rule of a campaign without FlagEditable.
    bool IsLevelOpenable(int index) const;
    void FillLevelList();

    // Path tools: the object tree follows "selection_changed" of "select_path", "add_path", "delete_path".
    void OnPathToolEvent(const std::wstring& event, CToolWidget& tool);

    // Key frames, the behaviour combo, the tree selection, copying a level, the brick-template editor.
    /// The buttons of that area: nullopt for another id, else whether the event goes on.
    std::optional<bool> OnEditingButton(const std::wstring& id);
    /// The time line is shown and enabled.
    bool IsTimeLineActive() const;
    void InsertKeyFrames();
    /// False when no key point is selected.
    bool DeleteKeyFrame();
    /// False when no segment is selected.
    bool ToggleMotionTween();
    /// The layer key point of a dragged key-point widget follows it; false when no bar holds it.
    bool MoveKeyPoint(const brio::gui::CWidget* keyPoint);
    /// Every layer shows the time line's current frame.
    void ShowCurrentFrame();
    /// False when the combo box has no line selected.
    bool ApplyAnimBehavior();
    void OnTreeSelection();
    void CopyLevel();
    void RunBrickTemplateEditor();

    /// Its contents stay in memory while it is open (ClearCache passes it).
    CKeptLevel m_CurrentLevel;
    /// Held: the campaign lives while it is open here, also when the collection removes it.
    CCampaignHold m_CurrentCampaign;
    CBackground m_Background;
    /// Never null: a tree of its own, not shown, stands in for a missing "object_tree".
    Ptr<brio::gui::CTreeWidget> m_ObjectTree;
    std::unique_ptr<LayerList> m_Layers;
    Ptr<CViewWidget> m_ViewWidget;
    Ptr<CTimeLineWidget> m_TimeLine;
    Ptr<CPathEditorControl> m_PathEditorControl;
    Ptr<brio::gui::CScrollWidget> m_ScrollH;
    Ptr<brio::gui::CScrollWidget> m_ScrollV;
    int m_CurrentTool = ToolSelectControl;
    std::map<int, ToolPtr> m_Tools;
    Ptr<CPanelWidget> m_ToolPanel;
    std::vector<Ptr<brio::gui::CButtonWidget>> m_ToolButtons;
    Ptr<CPanelWidget> m_Panel;
    Ptr<brio::gui::CComboBoxWidget> m_CampaignList;
    Ptr<brio::gui::CListWidget> m_LevelList;
    Ptr<CFixedTableWidget> m_BrickTemplatesTable;
    std::array<Ptr<brio::gui::CComboBoxWidget>, 4> m_BrickFilters;
    Ptr<brio::gui::CButtonWidget> m_CreateLightButton;
    Ptr<CFixedTableWidget> m_ImageTable;
    std::array<Ptr<brio::gui::CComboBoxWidget>, 2> m_ImageFilters;
    Ptr<CFixedTableWidget> m_SpecialObjectTable;
    Ptr<brio::gui::CComboBoxWidget> m_AnimBehaviorCombo;
    Ptr<brio::gui::CWidget> m_BrickAmountLabel;
    Ptr<brio::gui::CCheckboxWidget> m_MotionTweenCheckbox;
    std::wstring m_ContextMenuButtonTemplate;
};

/// A tool of the canvas, a child of the view over its whole size; hidden and disabled while another
/// tool is current.
class CLevelEditorMainWindow::CToolWidget : public brio::gui::CWidget {
public:
    /// Broadcast masks: tools 0 and 1 take key presses, pointer moves and releases wherever the
    /// pointer is; the other tools pointer moves and releases.
    static constexpr int KeyAndPointerBroadcasts =
        brio::gui::BroadcastOnKeyDown | brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp;
    static constexpr int PointerBroadcasts = brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp;

    /// The widget base gets layer 0 and that broadcast mask. Not owned: the window outlives its tools.
    CToolWidget(const std::wstring& id, CLevelEditorMainWindow& window, LayerList& layers,
                CPathEditorControl& paths, int broadcastMask);
    ~CToolWidget() override;

    /// Shown and enabled.
    void Activate();
    /// Hidden and disabled, then Reset.
    void Deactivate();
    /// Drops what the tool was doing.
    virtual void Reset() { ++m_Resets; }
    /// Copies the selection into the tree (toTree) or from it.
    virtual void SyncSelection(brio::gui::CTreeWidget& /*tree*/, bool /*toTree*/) {}
    int GetResetCount() const { return m_Resets; }

    // The shared conventions. Events go to the parent through CWidget::RaiseEvent.
    /// A position of the view's coordinates in the level: minus the view's scroll offset.
    brio::misc::Vector<float> ToLevel(int x, int y) const;
    brio::misc::Vector<float> ToLevel(const brio::misc::Vector<int>& point) const { return ToLevel(point.x, point.y); }
    /// A level position as passed on to the frame or the children: truncated toward zero.
    static brio::misc::Vector<int> ToWidget(const brio::misc::Vector<float>& p);
    /// A frame exists and is neither hidden nor disabled.
    static bool IsUsable(const brio::gui::CWidget* frame);
    /// The context menu the tool opened (only the edit tool opens one), or null.
    const Ptr<brio::gui::CWidget>& GetMenu() const { return m_Menu; }

protected:
    CLevelEditorMainWindow& m_Window;
    LayerList& m_Layers;
    CPathEditorControl& m_Paths;
    Ptr<brio::gui::CWidget> m_Menu;

private:
    int m_Resets = 0;
};

}  // namespace tarn::le
