#include "editors/level/le_main_window.h"

#include <algorithm>
#include <utility>

#include "editors/common/label_text_window.h"
#include "editors/common/path_editor_control.h"
#include "editors/common/widget_helpers.h"
#include "editors/level/batch_moving_tool.h"
#include "editors/level/image_table.h"
#include "editors/level/layer_build.h"
#include "editors/level/le_panel_widget.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/path_tools.h"
#include "editors/level/select_control_tool.h"
#include "editors/level/simple_dialogs.h"
#include "editors/level/special_object_widget.h"
#include "editors/level/template_tables.h"
#include "editors/level/version_check.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tree_widget.h"
#include "engine/lua/lua.h"
#include "engine/misc/system_utils.h"
#include "game/common/game_utils.h"
#include "game/fx/music_player.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/player/profile.h"
#include "game/player/profile_manager.h"
#include "game/render/info_panel.h"
#include "platform/events.h"

namespace tarn::le {

namespace {

using brio::gui::CButtonWidget;
using brio::gui::CComboBoxWidget;
using brio::gui::CTreeWidget;
using brio::gui::CWidget;
using brio::gui::FlagDisabled;
using brio::gui::FlagHidden;
using brio::misc::Vector;
using namespace brio::platform;

/// Layers of the time line, the side panel and the tool panel above the canvas.
constexpr unsigned int TimeLineLayer = 99;
constexpr unsigned int PanelLayer = 100;
constexpr unsigned int ToolPanelLayer = 101;
/// SelectTool's index that leaves no tool current.
constexpr int NoTool = 7;

/// The tool button ids, by tool index, and the order Load looks them up in.
const wchar_t* const ToolButtonIds[ToolCount] = {L"select_control", L"select_path",   L"create_path",
                                                 L"edit_path",      L"create_object", L"batch_moving"};
constexpr int ToolButtonLookupOrder[ToolCount] = {0, 1, 3, 2, 4, 5};

struct DigitTool {
    int key;
    int tool;
};
constexpr DigitTool DigitTools[] = {{'1', ToolCreateObject}, {'2', ToolSelectControl},
                                    {'3', ToolCreatePath},   {'4', ToolSelectPath},
                                    {'5', ToolEditPath},     {'6', ToolBatchMoving}};

/// The widget of that id below parent as a T; a missing parent counts as a missing widget.
template <class T>
void Find(boost::intrusive_ptr<T>& result, brio::gui::CBaseWidget* parent, const std::wstring& id) {
    if (parent)
        GetChildWidget(result, *parent, id, true);
    else
        ReportMissingWidget(id);
}

std::wstring Numbered(const wchar_t* prefix, int number) {
    return prefix + brio::misc::ToWideString(IntToString(number));
}

/// A top-level folder of the object tree.
TreeNode* AddFolder(CTreeWidget& tree, const wchar_t* name, int type) {
    TreeNode* node = tree.AddNode(brio::graphics::CImage(), name, nullptr, type, 0);
    if (node) node->RaiseFlag(TreeNode::FlagGroup);
    return node;
}

/// The tool of that index over the window's layers and paths.
CLevelEditorMainWindow::ToolPtr MakeTool(int index, CLevelEditorMainWindow& window, LayerList& layers,
                                         CPathEditorControl& paths) {
    using Window = CLevelEditorMainWindow;
    switch (index) {
        case ToolSelectPath:
            return new Window::CToolSelectPath(window, layers, paths);
        case ToolCreatePath:
            return new Window::CToolCreatePath(window, layers, paths);
        case ToolEditPath:
            return new Window::CToolEditPath(window, layers, paths);
        case ToolBatchMoving:
            return new Window::CToolBatchMoving(window, layers, paths);
        default:
            return new Window::CToolSelectControl(window, layers, paths);
    }
}

TreeNode* FindRootNode(CTreeWidget& tree, int type) {
    for (TreeNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling())
        if (node->GetUserType() == type) return node;
    return nullptr;
}

}  // namespace

// The tools.

CLevelEditorMainWindow::CToolWidget::CToolWidget(const std::wstring& id, CLevelEditorMainWindow& window,
                                                 LayerList& layers, CPathEditorControl& paths, int broadcastMask)
    : CWidget(id, brio::gui::LayerTop, broadcastMask), m_Window(window), m_Layers(layers), m_Paths(paths) {}

CLevelEditorMainWindow::CToolWidget::~CToolWidget() = default;

Vector<float> CLevelEditorMainWindow::CToolWidget::ToLevel(int x, int y) const {
    return Vector<float>(static_cast<float>(x), static_cast<float>(y)) - m_Window.GetViewScrollOffset();
}

Vector<int> CLevelEditorMainWindow::CToolWidget::ToWidget(const Vector<float>& p) {
    return Vector<int>(brio::misc::TruncateToInt(p.x), brio::misc::TruncateToInt(p.y));
}

bool CLevelEditorMainWindow::CToolWidget::IsUsable(const CWidget* frame) {
    return frame && (frame->GetFlags() & (FlagHidden | FlagDisabled)) == 0;
}

void CLevelEditorMainWindow::CToolWidget::Activate() {
    RemFlags(FlagHidden | FlagDisabled);
}

void CLevelEditorMainWindow::CToolWidget::Deactivate() {
    AddFlags(FlagHidden | FlagDisabled);
    Reset();
}

// Construction and loading.

CLevelEditorMainWindow::CLevelEditorMainWindow()
    : m_Background(nullptr),
      m_ObjectTree(new CTreeWidget()),
      m_Layers(new LayerList(this, *m_ObjectTree)),
      m_PathEditorControl(new CPathEditorControl(this)) {
    for (int index : {ToolSelectControl, ToolSelectPath, ToolCreatePath, ToolEditPath, ToolBatchMoving})
        m_Tools[index] = MakeTool(index, *this, *m_Layers, *m_PathEditorControl);
    SetCanDrag(false);
    m_TimeLine = new CTimeLineWidget(std::wstring(), 0, 10, 5.0f);
    const brio::core::CSettingsGroup& gui = GetGUISettings();
    if (const brio::core::CSettingsGroup* line =
            gui.GetChildByAttributeRef(L"le_timeline", L"id", L"main", true))
        m_TimeLine->Load(*line, GetGUITemplatesSettings());
    else
        ReportMissingWidget(L"main");
    if (const brio::core::CSettingsGroup* window = gui.GetChildRef(L"tarn_le_window"))
        Load(*window, GetGUITemplatesSettings());
    else
        ReportMissingWidget(L"tarn_le_window");
    UpdateLayout();
}

CLevelEditorMainWindow::~CLevelEditorMainWindow() {
    if (!m_Closed) SaveOnClose();
    // The tree outlives the layer list as a child of the panel: it keeps no nodes and no handler.
    m_ObjectTree->Clear();
    m_ObjectTree->SetEventHandler(CTreeWidget::EventHandler());
}

void CLevelEditorMainWindow::Load(const brio::core::CSettingsGroup& description,
                                  const brio::core::CSettingsGroup& templates) {
    if (description.IsValue(L"context_menu_button"))
        m_ContextMenuButtonTemplate = description.GetValue(L"context_menu_button");
    CWindow::Load(description, templates);
    if (GetSettingsRoot().GetChild(L"settings").GetValue(L"enable_brick_template_editor") != L"true") {
        if (const WidgetPtr button = GetWidget(L"brick_template_editor", true))
            button->AddFlags(FlagHidden | FlagDisabled);
    }
    m_TimeLine->SetLayer(TimeLineLayer);
    AddWidget(m_TimeLine);
    m_ScrollH = boost::dynamic_pointer_cast<brio::gui::CScrollWidget>(GetWidget(L"objects_scroll_h", false));
    m_ScrollV = boost::dynamic_pointer_cast<brio::gui::CScrollWidget>(GetWidget(L"objects_scroll_v", false));

    // The layer list follows the tree the panel shows; it is made before the canvas draws it.
    boost::intrusive_ptr<CTreeWidget> tree;
    if (const WidgetPtr found = GetWidget(L"object_tree", true))
        tree = boost::dynamic_pointer_cast<CTreeWidget>(found);
    if (tree) {
        m_ObjectTree = tree;
        m_Layers.reset(new LayerList(this, *m_ObjectTree));
        for (auto& [index, tool] : m_Tools) tool = MakeTool(index, *this, *m_Layers, *m_PathEditorControl);
    }

    Find(m_ViewWidget, this, L"view_widget");
    if (m_ViewWidget) {
        // The canvas scrolls over a level as large as the window (the game's screen), the view's size
        // being the visible part; the bars start at 0.
        const Vector<float> level = GetSize(), view = m_ViewWidget->GetSize();
        if (m_ScrollH) {
            m_ScrollH->SetMaxValue(std::max(level.x, view.x));
            m_ScrollH->SetPageSize(view.x);
        }
        if (m_ScrollV) {
            m_ScrollV->SetMaxValue(std::max(level.y, view.y));
            m_ScrollV->SetPageSize(view.y);
        }
        m_ViewWidget->AttachView(m_Background, *m_Layers, m_PathEditorControl.get(), m_CurrentLevel.Address(),
                                 m_ScrollH.get(), m_ScrollV.get());
        for (auto& [index, tool] : m_Tools) {
            tool->SetSize(m_ViewWidget->GetSize().x, m_ViewWidget->GetSize().y);
            tool->SetOffset(0.0f, 0.0f);
            m_ViewWidget->AddWidget(tool);
        }
    }
    Find(m_Panel, this, L"panel");
    if (m_Panel) m_Panel->SetLayer(PanelLayer);
    Find(m_ToolPanel, this, L"tool_panel");
    if (m_ToolPanel) m_ToolPanel->SetLayer(ToolPanelLayer);
    m_ToolButtons.assign(ToolCount, nullptr);
    for (int index : ToolButtonLookupOrder)
        Find(m_ToolButtons[index], m_ToolPanel.get(), ToolButtonIds[index]);

    boost::intrusive_ptr<CTreeWidget> panelTree;
    Find(panelTree, m_Panel.get(), L"object_tree");
    m_ObjectTree->SetEventHandler(CTreeWidget::EventHandler(m_Layers.get(), &LayerList::OnTreeEvent));
    Find(m_CampaignList, m_Panel.get(), L"campaign_list");
    Find(m_LevelList, m_Panel.get(), L"level_list");
    Find(m_BrickTemplatesTable, m_Panel.get(), L"brick_templates_list");
    Find(m_ImageTable, m_Panel.get(), L"image_table");
    Find(m_CreateLightButton, m_Panel.get(), L"create_light");
    Find(m_AnimBehaviorCombo, m_Panel.get(), L"combobox_animbehavior");
    Find(m_MotionTweenCheckbox, m_Panel.get(), L"motion_tween");
    Find(m_BrickAmountLabel, m_Panel.get(), L"brick_amount");
    const wchar_t* const brickFilters[] = {L"filter_setting", L"filter_shape", L"filter_hp", L"filter_flag"};
    for (std::size_t i = 0; i < m_BrickFilters.size(); ++i)
        Find(m_BrickFilters[i], m_Panel.get(), brickFilters[i]);
    Find(m_ImageFilters[0], m_Panel.get(), L"image_setting_filter");
    Find(m_ImageFilters[1], m_Panel.get(), L"image_shape_filter");
    Find(m_SpecialObjectTable, m_Panel.get(), L"special_object_table");
    if (m_SpecialObjectTable) FillSpecialObjectTable(*m_SpecialObjectTable, GetSettingsRoot());

    for (const GameSetting& setting : GetSettingIdList()) {
        if (m_BrickFilters[0]) m_BrickFilters[0]->AddLine(setting.id);
        if (m_ImageFilters[0]) m_ImageFilters[0]->AddLine(setting.id);
    }
    RefillBrickTemplateTable();
    RefillImageTable();
    if (m_CampaignList) {
        CCampaigns& campaigns = CCampaigns::Instance();
        for (int i = 0; i < campaigns.EnumCampaigns(); ++i)
            m_CampaignList->AddLine(campaigns.GetCampaign(i)->GetId());
    }
    for (auto& [index, tool] : m_Tools) tool->Deactivate();
    if (const auto icons =
            boost::dynamic_pointer_cast<brio::gui::CCheckboxWidget>(GetWidget(L"brick_icons", true)))
        g_ShowBrickIcons = icons->IsChecked();
    SelectTool(ToolSelectControl);
    m_TimeLine->SetCurrentFrame(0, true);
    m_TimeLine->AddFlags(FlagHidden | FlagDisabled);
    if (m_AnimBehaviorCombo) {
        m_AnimBehaviorCombo->SelectLine(-1, true);
        m_AnimBehaviorCombo->AddFlags(FlagDisabled);
    }
}

// Tools, keys and scrolling.

CLevelEditorMainWindow::CToolWidget* CLevelEditorMainWindow::GetTool(int index) const {
    const auto found = m_Tools.find(index);
    return found == m_Tools.end() ? nullptr : found->second.get();
}

void CLevelEditorMainWindow::SelectTool(int index) {
    if (CToolWidget* tool = GetTool(m_CurrentTool)) tool->Deactivate();
    if (m_CurrentTool >= 0 && m_CurrentTool < ToolCount && m_ToolButtons.size() == ToolCount &&
        m_ToolButtons[m_CurrentTool])
        m_ToolButtons[m_CurrentTool]->DisableButton(false);
    if (index == NoTool) return;
    m_CurrentTool = index;
    if (CToolWidget* tool = GetTool(index)) tool->Activate();
    if (index >= 0 && index < ToolCount && m_ToolButtons.size() == ToolCount && m_ToolButtons[index])
        m_ToolButtons[index]->DisableButton(true);
}

bool CLevelEditorMainWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    // Escape over an open drop-down list closes the list, not the editor.
    if (!broadcast && key == VK_ESCAPE && CloseOpenDropDowns(*this)) return true;
    if (CWindow::OnKeyDown(key, keys, data, broadcast)) return true;
    if (key == VK_ESCAPE) {
        // The window may be released by the script: keep it alive through the call.
        const WindowPtr self(this);
        if (brio::lua::CLua* lua = GetLua())
            lua->CallLuaFunction("tarn_le_window.on_quit", this);
        else
            GetLuaLogChannel().LogString(
                brio::core::Error, L"CallLuaFunction: error - can't find function tarn_le_window.on_quit.");
        return false;
    }
    if (key == VK_DELETE) {
        DeleteSelected();
        return false;
    }
    if (key == VK_F1 + 5 && m_CurrentCampaign && m_CurrentLevel && !GetChildWindow()) {
        PlayTest();
        return true;
    }
    for (const DigitTool& digit : DigitTools) {
        if (digit.key == key) {
            SelectTool(digit.tool);
            return false;
        }
    }
    return false;
}

void CLevelEditorMainWindow::ScrollView() {
    if (m_ViewWidget) m_ViewWidget->ScrollTo(m_ScrollH.get(), m_ScrollV.get());
}

Vector<float> CLevelEditorMainWindow::GetViewScrollOffset() const {
    return m_ViewWidget ? m_ViewWidget->GetScrollOffset() : Vector<float>(0.0f, 0.0f);
}

// The commands.

void CLevelEditorMainWindow::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (sender) {
        const std::wstring& id = sender->GetId();
        if (event == L"check_changed" && id == L"brick_icons") {
            if (const auto* box = dynamic_cast<brio::gui::CCheckboxWidget*>(sender))
                g_ShowBrickIcons = box->IsChecked();
        } else if (event == L"line_selected" && id == L"campaign_list") {
            if (m_CampaignList) SelectCampaign(m_CampaignList->GetSelectedLine());
        } else if (event == L"line_selected" && id == L"level_list") {
            if (m_LevelList) SelectLevel(m_LevelList->GetSelectedLine());
        } else if (event == L"line_selected" && (id == L"filter_setting" || id == L"filter_shape" ||
                                                 id == L"filter_hp" || id == L"filter_flag")) {
            RefillBrickTemplateTable();
        } else if (event == L"line_selected" &&
                   (id == L"image_setting_filter" || id == L"image_shape_filter")) {
            RefillImageTable();
        } else if (event == L"selection_changed" && id == L"object_tree") {
            OnTreeSelection();
        } else if (event == L"line_selected" && sender == m_AnimBehaviorCombo.get()) {
            if (!ApplyAnimBehavior()) return;
        } else if (event == L"value_changed" && sender == m_TimeLine.get()) {
            ShowCurrentFrame();
        } else if (event == L"key_point_changed") {
            if (MoveKeyPoint(sender)) return;
        } else if (event == L"value_changed" && (sender == m_ScrollH.get() || sender == m_ScrollV.get())) {
            ScrollView();
        } else if (event == L"selection_changed" && id == L"select_control") {
            if (auto* tool = dynamic_cast<CToolWidget*>(sender)) tool->SyncSelection(*m_ObjectTree, true);
        } else if (event == L"add_path" || event == L"delete_path" ||
                   (event == L"selection_changed" && id == L"select_path")) {
            if (auto* tool = dynamic_cast<CToolWidget*>(sender)) OnPathToolEvent(event, *tool);
        } else if (event == L"pressed") {
            if (!OnButtonPressed(*sender)) return;
        }
    }
    OnObjectAction(event, sender);
    CWindow::OnChildAction(event, sender);
}

bool CLevelEditorMainWindow::OnButtonPressed(CWidget& sender) {
    const std::wstring& id = sender.GetId();
    if (const std::optional<bool> passOn = OnEditingButton(id)) return *passOn;
    if (id == L"campaign_parametrs") {
        if (m_CurrentCampaign) CampaignProperties();
    } else if (id == L"level_up" || id == L"level_down") {
        if (!m_CurrentCampaign || !m_CurrentLevel) return false;
        const int index = m_CurrentCampaign->IndexOfLevel(*m_CurrentLevel) + (id == L"level_up" ? -1 : 1);
        if (index < 0 || index >= m_CurrentCampaign->EnumLevels()) return false;
        MoveLevel(id == L"level_up" ? -1 : 1);
    } else if (id == L"add_campaign") {
        NewCampaign();
    } else if (id == L"remove_campaign") {
        if (m_CurrentCampaign) {
            if (m_CurrentCampaign->GetFlags() & CCampaign::FlagCanNotBeDelete) {
                MessageWindow(L"dialog_can_not_delete_campaign", this);
            } else if (const boost::intrusive_ptr<CLabelTextWindow> confirmation(
                           new CLabelTextWindow(L"text", m_CurrentCampaign->GetId()));
                       RunModalWindowFromGUI(*confirmation, L"dialog_delete_campaign_confirmation", this) ==
                       0) {
                return false;
            } else {
                RemoveCampaign();
            }
        }
    } else if (id == L"save") {
        Save();
    } else if (id == L"play") {
        PlayTest();
    } else if (id == L"edit_level") {
        if (m_CurrentCampaign && m_CurrentLevel) EditLevel();
    } else if (id == L"add_level") {
        if (m_CurrentCampaign) AddLevel();
    } else if (id == L"remove_level") {
        if (m_CurrentCampaign && m_CurrentLevel && !RemoveLevel()) return false;
    } else {
        for (int index = 0; index < static_cast<int>(m_ToolButtons.size()); ++index)
            if (m_ToolButtons[index].get() == &sender) SelectTool(index);
    }
    return true;
}

void CLevelEditorMainWindow::RefillBrickTemplateTable() {
    // A filter without a chosen line would pass nothing: it starts on its first line.
    for (const Ptr<brio::gui::CComboBoxWidget>& filter : m_BrickFilters) SelectFirstLineIfNone(filter);
    FillBrickTemplateTable(m_BrickTemplatesTable.get(), m_BrickFilters[0].get(), m_BrickFilters[1].get(),
                           m_BrickFilters[2].get(), m_BrickFilters[3].get());
}

void CLevelEditorMainWindow::RefillImageTable() {
    FillImageTable(m_ImageTable.get(), m_ImageFilters[0].get(), m_ImageFilters[1].get());
}

void CLevelEditorMainWindow::CampaignProperties() {
    const boost::intrusive_ptr<CDialogCampaignEdit> dialog(new CDialogCampaignEdit(*m_CurrentCampaign));
    RunModalWindowFromGUI(*dialog, L"dialog_campaign_edit", this);
}

// Campaigns and levels.

void CLevelEditorMainWindow::SelectCampaign(int index) {
    CCampaign* campaign = CCampaigns::Instance().GetCampaign(index);
    if (!campaign) {
        // The open level is written back while its campaign is still held.
        if (m_LevelList) m_LevelList->SelectLine(-1, true);
        SelectLevel(-1);
        m_CurrentCampaign = nullptr;
        if (m_LevelList) m_LevelList->ClearLines();
        return;
    }
    if (campaign == m_CurrentCampaign) return;
    if (!IsVersionSupported(campaign->GetMinVersion(), GetProgramVersion(GetSettingsRoot()))) {
        if (brio::lua::CLua* lua = brio::lua::CLua::GetLua(L"main"))
            lua->CallLuaFunction("select_campaign.update_game", WindowPtr(this), campaign->GetId());
        return;
    }
    if (m_LevelList) m_LevelList->SelectLine(-1, true);
    SelectLevel(-1);
    m_CurrentCampaign = campaign;
    FillLevelList();
}

const brio::core::CSettingsGroup* FindLevelBackground(const std::wstring& name) {
    return name.empty() ? nullptr
                        : GetSettingsRoot().GetChildByAttributeRef(L"background", L"name", name, true);
}

std::wstring LevelListLine(const Level& level, const brio::gui::CListWidget* list) {
    if (level.Background.empty() || FindLevelBackground(level.Background)) return level.Name;
    const std::wstring full = level.Name + L" (no background \"" + level.Background + L"\")";
    const brio::graphics::CFont* font = list ? list->GetFont() : nullptr;
    if (!font) return full;
    // The width of the lines, a scroll bar's aside (whether it shows or not yet).
    const float width = list->GetSize().x - list->GetInsets().Left - list->GetInsets().Right -
                        (list->GetScrollBar() ? list->GetScrollWidth() : 0.0f);
    const auto fits = [&](const std::wstring& line) { return font->GetStringWidth(line) <= width; };
    if (fits(full)) return full;
    // Too long: the mark drops the background's name, then the level's name is cut.
    const std::wstring mark = L" (no background)";
    if (fits(level.Name + mark)) return level.Name + mark;
    for (std::size_t keep = level.Name.size(); keep > 0; --keep)
        if (fits(level.Name.substr(0, keep - 1) + L"..." + mark))
            return level.Name.substr(0, keep - 1) + L"..." + mark;
    // Not even the mark with a letter of the name: the line is cut at its end, the name first.
    const std::wstring line = level.Name + mark;
    for (std::size_t keep = line.size(); keep > 0; --keep)
        if (fits(line.substr(0, keep - 1) + L"...")) return line.substr(0, keep - 1) + L"...";
    return line;
}

void CLevelEditorMainWindow::FillLevelList() {
    if (!m_LevelList) return;
    m_LevelList->ClearLines();
    if (!m_CurrentCampaign) return;
    for (const Level& level : m_CurrentCampaign->GetLevels())
        m_LevelList->AddLine(LevelListLine(level, m_LevelList.get()));
}

bool CLevelEditorMainWindow::IsLevelOpenable(int index) const {
    if (index <= 0 || (m_CurrentCampaign->GetFlags() & CCampaign::FlagEditable)) return true;
    const CProfile* profile = CProfileManager::Instance().GetCurrentProfile();
    const CampaignInfo* progress =
        profile ? profile->GetCampaignByGUID(m_CurrentCampaign->GetGUIDStr()) : nullptr;
    if (!progress) return false;
    for (unsigned int i = 0; i < progress->EnumDifficultyLevels(); ++i)
        if (progress->GetDifficultyLevel(i)->TotalLevelsFinished >= index) return true;
    return false;
}

void CLevelEditorMainWindow::SelectLevel(int index) {
    Level* level = m_CurrentCampaign ? m_CurrentCampaign->GetLevel(index) : nullptr;
    if (level && level == m_CurrentLevel) return;
    if (level && !IsLevelOpenable(index)) {
        MessageWindow(L"dialog_cannot_look_level", this);
        boost::intrusive_ptr<brio::gui::CListWidget> list;
        GetChildWidget(list, *this, L"level_list", true);
        if (list && m_CurrentLevel) list->SelectLine(m_CurrentCampaign->IndexOfLevel(*m_CurrentLevel), false);
        return;
    }
    if (!level && !m_CurrentLevel) {
        // Nothing shown and nothing to show: only the background follows.
        ReloadBackground();
        return;
    }
    CommitLevel(true);
    ClearCanvas();
    m_CurrentLevel = level;
    ReloadBackground();
    if (m_CurrentLevel) BuildCanvas();
}

void CLevelEditorMainWindow::ClearCanvas() {
    if (CToolWidget* tool = GetTool(m_CurrentTool)) tool->Reset();
    m_TimeLine->Clear();
    m_Selections.clear();
    m_ObjectTree->Clear();
    m_Layers->Clear();
    m_PathEditorControl->Clear();
}

void CLevelEditorMainWindow::BuildCanvas() {
    CTreeWidget& tree = *m_ObjectTree;
    TreeNode* layersFolder = AddFolder(tree, L"Layers", TreeNodeLayers);
    TreeNode* pathsFolder = AddFolder(tree, L"Paths", TreeNodePaths);
    AddFolder(tree, L"Selections", TreeNodeSelections);
    LevelData& data = m_CurrentLevel->GetContent();
    for (const CPath& path : data.Paths) {
        const CPathEditorControl::PathPtr editor = m_PathEditorControl->AddPath(path);
        tree.AddNode(brio::graphics::CImage(), editor->GetPath().GetName(), pathsFolder, TreeNodePath,
                     reinterpret_cast<std::intptr_t>(editor.get()));
    }
    const CLayer* previous = nullptr;
    for (const Layer& record : data.Layers) {
        TreeNode* node = tree.AddNode(brio::graphics::CImage(), record.Id, layersFolder, TreeNodeLayer, 0);
        if (!node) continue;
        node->RaiseFlag(TreeNode::FlagGroup);
        const LayerPtr layer(new CLayer(node, &record));
        layer->SetName(record.Id);
        node->SetUserData(NodeDatum(layer.get()));
        BuildLayerControls(*layer, record, tree, m_PathEditorControl.get());
        m_Layers->InsertLayer(layer, previous);
        previous = layer.get();
    }
    for (const LayerPtr& layer : m_Layers->GetLayers()) layer->SetTime(0.0f);
    LoadSelections(data.Selections, *m_Layers, tree, m_Selections);
}

void CLevelEditorMainWindow::NewCampaign() {
    CCampaigns& campaigns = CCampaigns::Instance();
    const boost::intrusive_ptr<CDialogNewCampaign> dialog(
        new CDialogNewCampaign(Numbered(L"campaign ", campaigns.NextCampaignNumber())));
    if (RunModalWindowFromGUI(*dialog, L"dialog_new_campaign", this) == 0) return;
    const std::wstring name = dialog->GetId();
    CCampaign campaign;
    campaign.SetId(name);
    const Vector<int> version = GetProgramVersion(GetSettingsRoot());
    campaign.SetMinVersion(version.x, version.y);
    const int index = campaigns.EnumCampaigns();
    campaigns.AddCampaign(campaign, false);
    if (m_CampaignList) {
        m_CampaignList->AddLine(name);
        m_CampaignList->SelectLine(index, true);
    } else {
        SelectCampaign(index);
    }
    AddLevel();
}

void CLevelEditorMainWindow::AddLevel() {
    if (!m_CurrentCampaign) return;
    const int index = m_CurrentCampaign->EnumLevels();
    const std::wstring name = Numbered(L"level ", m_CurrentCampaign->NextLevelNumber());
    m_CurrentCampaign->AddLevel(Level()).Name = name;
    if (m_LevelList) {
        m_LevelList->AddLine(name);
        m_LevelList->SelectLine(index, true);
    } else {
        SelectLevel(index);
    }
    AddLayer();
}

void CLevelEditorMainWindow::AddLayer() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    TreeNode* folder = FindRootNode(*m_ObjectTree, TreeNodeLayers);
    if (!folder) return;
    const std::wstring name = Numbered(L"layer ", m_CurrentLevel->NextUid(UidLayer));
    TreeNode* node = m_ObjectTree->AddNode(brio::graphics::CImage(), name, folder, TreeNodeLayer, 0);
    if (!node) return;
    node->RaiseFlag(TreeNode::FlagGroup);
    const LayerPtr layer(new CLayer(node, nullptr));
    layer->SetName(name);
    node->SetUserData(NodeDatum(layer.get()));
    const CLayer* last = m_Layers->GetLayers().empty() ? nullptr : m_Layers->GetLayers().back().get();
    m_Layers->InsertLayer(layer, last);
    m_ObjectTree->MoveNode(*node, folder, nullptr);
}

void CLevelEditorMainWindow::RemoveCampaign() {
    CCampaigns& campaigns = CCampaigns::Instance();
    const int index = campaigns.IndexOfCampaign(*m_CurrentCampaign);
    // The collection destroys the campaign: nothing may point into it afterwards. With no campaign
    // current the level is unloaded without being written back.
    CCampaign* removed = m_CurrentCampaign;
    m_CurrentCampaign = nullptr;
    if (m_LevelList) m_LevelList->SelectLine(-1, false);
    SelectLevel(-1);
    campaigns.RemoveCampaign(*removed);
    if (m_LevelList) m_LevelList->ClearLines();
    if (m_CampaignList && index >= 0) m_CampaignList->RemoveLine(static_cast<unsigned int>(index));
    SelectCampaign(-1);
    ShowBrickAmount(0);
}

bool CLevelEditorMainWindow::RemoveLevel() {
    // The name on a line of its own, cut to the line when longer.
    const boost::intrusive_ptr<CLabelTextWindow> confirmation(
        new CLabelTextWindow(L"text", std::vector<std::wstring>{m_CurrentLevel->Name}));
    if (RunModalWindowFromGUI(*confirmation, L"dialog_delete_level_confirmation", this) == 0) return false;
    const int index = m_CurrentCampaign->IndexOfLevel(*m_CurrentLevel);
    Level* removed = m_CurrentLevel;
    // The canvas points into the level's records: it goes first, without writing anything back.
    m_CurrentLevel = nullptr;
    ClearCanvas();
    m_CurrentCampaign->RemoveLevel(*removed);
    if (m_LevelList && index >= 0) m_LevelList->RemoveLine(static_cast<unsigned int>(index));
    SelectLevel(-1);
    ShowBrickAmount(0);
    return true;
}

void CLevelEditorMainWindow::MoveLevel(int step) {
    const int index = m_CurrentCampaign->IndexOfLevel(*m_CurrentLevel) + step;
    m_CurrentCampaign->MoveLevel(*m_CurrentLevel, step < 0);
    m_CurrentLevel = m_CurrentCampaign->GetLevel(index);
    FillLevelList();
    if (m_LevelList) m_LevelList->SelectLine(index, false);
}

// The canvas.

void CLevelEditorMainWindow::DoUpdate() {
    m_Background.Update();
    CMusicPlayer::Instance().Update();
    if (m_CurrentCampaign && m_CurrentLevel && !m_Layers->GetLayers().empty()) {
        CLayer* target = m_Layers->GetLayers().front().get();
        CTreeWidget::SelectedNodesT selected;
        m_ObjectTree->GetSelectedNodes(selected);
        for (TreeNode* node : selected) {
            if (CLayer* layer = node->GetUserType() == TreeNodeLayer ? NodeLayer(node) : nullptr) {
                target = layer;
                break;
            }
        }
        for (const ControlPtr& control : target->GetControls()) control->Update();
    }
    UpdateBrickAmount();
    CWindow::DoUpdate();
}

void CLevelEditorMainWindow::UpdateBrickAmount() {
    if (!m_BrickAmountLabel) return;
    if (!m_CurrentCampaign || !m_CurrentLevel) {
        ShowBrickAmount(0);  // no level shown, no bricks
        return;
    }
    int count = 0;
    std::vector<const TreeNode*> stack{m_ObjectTree->GetFirstNode()};
    while (!stack.empty()) {
        const TreeNode* node = stack.back();
        stack.pop_back();
        if (!node) continue;
        if (node->GetUserType() == TreeNodeBrick) ++count;
        for (const TreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
            stack.push_back(child);
    }
    ShowBrickAmount(count);
}

void CLevelEditorMainWindow::ShowBrickAmount(int count) {
    const std::wstring text = brio::misc::ToWideString(IntToString(count));
    if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(m_BrickAmountLabel.get())) label->SetText(text);
}

void CLevelEditorMainWindow::ReloadBackground() {
    const brio::core::CSettingsGroup* group = &brio::core::CSettingsGroup::GetEmptyGroup();
    if (m_CurrentLevel) {
        if (const brio::core::CSettingsGroup* found = FindLevelBackground(m_CurrentLevel->Background))
            group = found;
        else if (!m_CurrentLevel->Background.empty())
            GetLuaLogChannel().LogString(brio::core::Warning, L"Level editor: the level \"" +
                                                                  m_CurrentLevel->Name +
                                                                  L"\" names no known background \"" +
                                                                  m_CurrentLevel->Background + L"\"");
    }
    m_Background.Load(group);
    m_Background.Play();
    RestoreEditorMusic();
}

void CLevelEditorMainWindow::RestoreEditorMusic() {
    if (m_CurrentLevel && !m_Background.GetSettingId().empty())
        CMusicPlayer::Instance().Play(m_Background.GetSettingId());
    else
        CMusicPlayer::Instance().PlayWithoutSlide(brio::misc::AppendPath(L"music", L"menu.ogg"));
}

}  // namespace tarn::le
