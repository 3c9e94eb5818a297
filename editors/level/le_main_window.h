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
#include <string>
#include <vector>

#include "editors/level/layer.h"
#include "editors/level/node_types.h"
#include "engine/gui/window.h"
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
class CFixedTableWidget;
class CPathEditorControl;
}  // namespace tarn

namespace tarn::le {

class CBrickControl;
class CCampaign;
class CCampaigns;
class CPanelWidget;
class CTimeLineWidget;
class Level;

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
    using ToolPtr = boost::intrusive_ptr<CToolWidget>;
    template <class T>
    using Ptr = boost::intrusive_ptr<T>;

    /// Builds and loads the whole window from the application's settings: tool 0 current, the time
    /// line hidden, the campaigns listed, none chosen.
    CLevelEditorMainWindow();
    /// Writes the canvas back (without the refusal dialog), then releases everything.
    ~CLevelEditorMainWindow() override;

    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    /// Escape tells the script; digits choose tools; F6 and Delete do nothing yet.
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
    /// Writes the canvas back into the current level; nothing is written yet.
    void CommitLevel(bool showRefusal);
    void ReloadBackground();
    void RestoreEditorMusic();
    void UpdateBrickAmount();

    // Brick and level properties (le_main_window_properties.cpp).
    /// The brick dialog over the bricks, its filters as the panel's; nothing for none.
    void EditBricks(const std::vector<CBrickControl*>& bricks);
    /// The brick dialog when every node selected in the tree is a brick.
    void EditSelectedBricks();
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

private:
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

    Level* m_CurrentLevel = nullptr;
    CCampaign* m_CurrentCampaign = nullptr;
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
/// tool is current. The bare tools hold no state yet.
class CLevelEditorMainWindow::CToolWidget : public brio::gui::CWidget {
public:
    /// Not owned: the window outlives its tools.
    CToolWidget(const std::wstring& id, CLevelEditorMainWindow& window, LayerList& layers,
                CPathEditorControl& paths);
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

protected:
    CLevelEditorMainWindow& m_Window;
    LayerList& m_Layers;
    CPathEditorControl& m_Paths;

private:
    int m_Resets = 0;
};

}  // namespace tarn::le
