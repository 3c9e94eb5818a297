#include "editors/background/main_window.h"

#include <algorithm>

#include "editors/background/panel_widget.h"
#include "editors/common/label_text_window.h"
#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/tab_widget.h"
#include "game/common/game_utils.h"
#include "game/level_data/campaigns.h"
#include "game/render/info_panel.h"
#include "platform/events.h"

namespace tarn::bge {

using brio::core::CSettingsGroup;
using brio::gui::CWidget;
using brio::misc::Vector;

namespace {

enum Kind {
    KindPanel,
    KindTab,
    KindEdit,
    KindCheck,
    KindButton,
    KindList,
    KindCombo,
    KindRadio,
    KindImageBox,
    KindLabel
};

struct Control {
    const wchar_t* id;
    Kind kind;
};

// In the order of WidgetNumber.
const Control kControls[WidgetCount] = {
    {L"panel_tools", KindPanel},
    {L"main_panel", KindTab},
    {L"edit_name", KindEdit},
    {L"edit_description", KindEdit},
    {L"edit_width", KindEdit},
    {L"edit_height", KindEdit},
    {L"edit_position_x", KindEdit},
    {L"edit_position_y", KindEdit},
    {L"edit_angle", KindEdit},
    {L"edit_layer", KindEdit},
    {L"edit_color_r", KindEdit},
    {L"edit_color_g", KindEdit},
    {L"edit_color_b", KindEdit},
    {L"edit_color_a", KindEdit},
    {L"edit_begin_time", KindEdit},
    {L"edit_key_point_new_pos", KindEdit},
    {L"edit_background_name", KindEdit},
    {L"edit_path_name", KindEdit},
    {L"check_fix_emiter", KindCheck},
    {L"checkbox_additive", KindCheck},
    {L"checkbox_snap", KindCheck},
    {L"checkbox_no_drag", KindCheck},
    {L"checkbox_vertical_flip", KindCheck},
    {L"checkbox_horizontal_flip", KindCheck},
    {L"checkbox_interpolate_animation", KindCheck},
    {L"checkbox_lock_path", KindCheck},
    {L"checkbox_line_path", KindCheck},
    {L"checkbox_maintain_ratio", KindCheck},
    {L"checkbox_drag_with_states", KindCheck},
    {L"checkbox_show_paths", KindCheck},
    {L"label_key_point_cur_pos", KindLabel},
    {L"label_left_key_point_pos", KindLabel},
    {L"label_right_key_point_pos", KindLabel},
    {L"combobox_path", KindCombo},
    {L"combobox_animbehavior", KindCombo},
    {L"combobox_settings", KindCombo},
    {L"list_groups", KindCombo},
    {L"list_objects", KindList},
    {L"list_backgrounds", KindList},
    {L"list_images", KindList},
    {L"radio_group_tools", KindRadio},
    {L"button_remove_object", KindButton},
    {L"button_tile_object", KindButton},
    {L"button_load", KindButton},
    {L"button_save", KindButton},
    {L"button_save_all", KindButton},
    {L"button_add_background", KindButton},
    {L"button_remove_background", KindButton},
    {L"button_insert_keypoint", KindButton},
    {L"button_remove_keypoint", KindButton},
    {L"button_play", KindButton},
    {L"button_play_all", KindButton},
    {L"button_stop", KindButton},
    {L"button_pause", KindButton},
    {L"button_copy_animation", KindButton},
    {L"button_paste_animation", KindButton},
    {L"button_exit", KindButton},
    {L"button_insert_path_point", KindButton},
    {L"button_delete_path_point", KindButton},
    {L"preview_window", KindImageBox},
};

bool IsOfKind(CWidget* widget, Kind kind) {
    switch (kind) {
        case KindPanel:
            return dynamic_cast<CPanelWidget*>(widget);
        case KindTab:
            return dynamic_cast<brio::gui::CTabWidget*>(widget);
        case KindEdit:
            return dynamic_cast<brio::gui::CEditWidget*>(widget);
        case KindCheck:
            return dynamic_cast<brio::gui::CCheckboxWidget*>(widget);
        case KindButton:
            return dynamic_cast<brio::gui::CButtonWidget*>(widget);
        case KindList:
            return dynamic_cast<brio::gui::CListWidget*>(widget);
        case KindCombo:
            return dynamic_cast<brio::gui::CComboBoxWidget*>(widget);
        case KindRadio:
            return dynamic_cast<brio::gui::CRadioButtonGroupWidget*>(widget);
        case KindImageBox:
            return dynamic_cast<brio::gui::CImageBoxWidget*>(widget);
        case KindLabel:
            return dynamic_cast<brio::gui::CLabelWidget*>(widget);
    }
    return false;
}

// The tab pages the controls are looked for in.
constexpr int kPages = 4;

// The controls found in the pages, in the order they are looked for; the resource lists are filled
// after the first three and the settings after "combobox_settings".
constexpr WidgetNumber kResourceControls[] = {ListGroups, ListImages, PreviewWindow};
constexpr WidgetNumber kObjectControls[] = {EditName,
                                            EditDescription,
                                            EditWidth,
                                            EditHeight,
                                            EditPositionX,
                                            EditPositionY,
                                            EditAngle,
                                            EditLayer,
                                            EditColorR,
                                            EditColorG,
                                            EditColorB,
                                            EditColorA,
                                            CheckNoDrag,
                                            CheckFixEmitter,
                                            CheckAdditive,
                                            ButtonRemoveObject,
                                            ButtonTileObject,
                                            ComboPath,
                                            CheckSnap,
                                            CheckVerticalFlip,
                                            CheckHorizontalFlip,
                                            EditBeginTime,
                                            ButtonLoad,
                                            ButtonSave,
                                            ButtonSaveAll,
                                            ButtonAddBackground,
                                            ButtonRemoveBackground,
                                            EditBackgroundName,
                                            ListBackgrounds,
                                            CheckMaintainRatio,
                                            CheckDragWithStates,
                                            ComboSettings};
constexpr WidgetNumber kAnimationControls[] = {
    ButtonInsertKeyPoint, ButtonRemoveKeyPoint,  CheckInterpolateAnimation,
    ButtonPlay,           ButtonPlayAll,         ButtonStop,
    ButtonPause,          ComboAnimBehavior,     EditPathName,
    CheckLockPath,        CheckLinePath,         ButtonCopyAnimation,
    ButtonPasteAnimation, ButtonInsertPathPoint, ButtonDeletePathPoint,
    LabelKeyPointCurPos,  LabelLeftKeyPointPos,  LabelRightKeyPointPos,
    EditKeyPointNewPos,   CheckShowPaths};

constexpr int HiddenAndDisabled = brio::gui::FlagHidden | brio::gui::FlagDisabled;

CWidget::WidgetPtr MakePreview(const std::wstring& resourceId, bool particles) {
    if (particles) return new CBackgroundParticleSystemObjectControl(resourceId);
    return new CBackgroundImageObjectControl(resourceId);
}

/// Whether the point of the window lies in the widget (a descendant of the window).
bool Holds(const CWidget& widget, Vector<int> point) {
    std::vector<const CWidget*> chain;
    for (const CWidget* w = &widget; w; w = dynamic_cast<const CWidget*>(w->GetParent())) chain.push_back(w);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->AdaptPos(point);
    const Vector<float>& size = widget.GetSize();
    return point.x >= 0 && point.y >= 0 && static_cast<float>(point.x) < size.x && static_cast<float>(point.y) < size.y;
}

}  // namespace

const wchar_t* GetWidgetId(WidgetNumber number) {
    return number >= 0 && number < WidgetCount ? kControls[number].id : L"";
}

CBackgroundEditorMainWindow::CBackgroundEditorMainWindow() : m_Resources(&MakePreview) {}

CBackgroundEditorMainWindow::~CBackgroundEditorMainWindow() {
    m_Modified.clear();
    m_Controls.fill(nullptr);
    m_CurrentObject.reset();
    m_AnimationClipboard.reset();
    m_Saved.Clear();
    m_Backgrounds.clear();
}

CBackgroundEditorMainWindow* CreateBackgroundEditorMainWindow() {
    return new CBackgroundEditorMainWindow();
}

// --- Controls ---------------------------------------------------------------------------------

brio::gui::CEditWidget* CBackgroundEditorMainWindow::Edit(WidgetNumber n) const {
    return Get<brio::gui::CEditWidget>(n);
}
brio::gui::CCheckboxWidget* CBackgroundEditorMainWindow::Check(WidgetNumber n) const {
    return Get<brio::gui::CCheckboxWidget>(n);
}
brio::gui::CListWidget* CBackgroundEditorMainWindow::List(WidgetNumber n) const {
    return Get<brio::gui::CListWidget>(n);
}
brio::gui::CComboBoxWidget* CBackgroundEditorMainWindow::Combo(WidgetNumber n) const {
    return Get<brio::gui::CComboBoxWidget>(n);
}
brio::gui::CLabelWidget* CBackgroundEditorMainWindow::Label(WidgetNumber n) const {
    return Get<brio::gui::CLabelWidget>(n);
}

void CBackgroundEditorMainWindow::KeepControl(WidgetNumber number, CWidget* widget) {
    if (widget && IsOfKind(widget, kControls[number].kind)) {
        m_Controls[number] = widget;
        return;
    }
    m_Controls[number] = nullptr;
    ReportMissingWidget(kControls[number].id);
}

void CBackgroundEditorMainWindow::FindControl(const brio::gui::CTabWidget& tabs, WidgetNumber number) {
    KeepControl(number, FindPanelWidget(tabs, kControls[number].id));
}

CWidget* CBackgroundEditorMainWindow::FindPanelWidget(const brio::gui::CTabWidget& tabs,
                                                      const std::wstring& id) {
    for (int page = 0; page < kPages; ++page)
        if (CWidget* content = tabs.GetPanelContent(page))
            if (const CWidget::WidgetPtr found = content->GetWidget(id, false)) return found.get();
    return nullptr;
}

void CBackgroundEditorMainWindow::EnableControl(WidgetNumber number, bool enabled) {
    if (CWidget* control = m_Controls[number]) {
        if (enabled)
            control->RemFlags(brio::gui::FlagDisabled);
        else
            control->AddFlags(brio::gui::FlagDisabled);
    }
}

void CBackgroundEditorMainWindow::SetEditText(WidgetNumber number, const std::wstring& text) {
    if (brio::gui::CEditWidget* edit = Edit(number)) edit->SetText(text);
    m_EditTexts[number] = text;
}

void CBackgroundEditorMainWindow::CheckControl(WidgetNumber number, bool checked) {
    if (brio::gui::CCheckboxWidget* check = Check(number)) check->Check(checked, true);
}

void CBackgroundEditorMainWindow::Load(const CSettingsGroup& description, const CSettingsGroup& templates) {
    m_Controls.fill(nullptr);
    brio::gui::CWindow::Load(description, templates);
    m_BackgroundTemplate = description.GetChildRef(L"background_widget", true);

    KeepControl(PanelTools, GetWidget(kControls[PanelTools].id, false).get());
    if (CWidget* panel = m_Controls[PanelTools]) {
        for (WidgetNumber n : {MainPanel, RadioGroupTools, ListObjects, ButtonExit})
            KeepControl(n, panel->GetWidget(kControls[n].id, false).get());
    }
    if (const auto* tabs = Get<brio::gui::CTabWidget>(MainPanel)) {
        for (WidgetNumber n : kResourceControls) FindControl(*tabs, n);
        m_Resources.SetControls(Combo(ListGroups), List(ListImages),
                                Get<brio::gui::CImageBoxWidget>(PreviewWindow));
        m_Resources.FillGroups(GetSettingsRoot());
        m_Resources.FillResources(GetSettingsRoot());
        m_Resources.ShowPreview();
        for (WidgetNumber n : kObjectControls) FindControl(*tabs, n);
        if (brio::gui::CComboBoxWidget* settings = Combo(ComboSettings))
            FillSettings(*settings, GetSettingsRoot());
        for (WidgetNumber n : kAnimationControls) FindControl(*tabs, n);
        EnableControl(ButtonInsertPathPoint, false);
        EnableControl(ButtonDeletePathPoint, false);
        if (auto* tools = Get<brio::gui::CRadioButtonGroupWidget>(RadioGroupTools)) tools->Check(0);
    }
    CheckControl(CheckShowPaths, true);
}

void CBackgroundEditorMainWindow::LoadBackgrounds() {
    ReadBackgrounds();
    ShowObjectProperties();
    ShowPathProperties();
}

// --- Input ------------------------------------------------------------------------------------

bool CBackgroundEditorMainWindow::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys,
                                              bool broadcast) {
    if (const WindowPtr child = GetChildWindow())
        return child->OnMouseDown(child->AdaptPos(point), button, keys, broadcast);
    // A press anywhere but in the box being typed in takes what the box shows first.
    if (!broadcast)
        if (const CWidget* focused = GetFocusedWidget(); focused && !Holds(*focused, point)) TakeTypedText();
    auto* panel = Get<CPanelWidget>(PanelTools);
    if (panel && !(panel->GetFlags() & brio::gui::FlagDisabled) && panel->GetPoly().IsContains(point)) {
        if (broadcast) return true;
        const boost::intrusive_ptr<CPanelWidget> hold(panel);
        if (panel->OnMouseDown(panel->AdaptPos(point), button, keys, false)) return true;
        if (panel->IsMovable()) {
            m_PanelDragging = true;
            m_PanelStart = panel->GetOffset();
            m_DragStart = Vector<float>(static_cast<float>(point.x), static_cast<float>(point.y));
        }
        return true;
    }
    if (m_CurrentBackground) {
        const BackgroundPtr hold(m_CurrentBackground);
        return m_CurrentBackground->OnMouseDown(m_CurrentBackground->AdaptPos(point), button, keys,
                                                broadcast);
    }
    return false;
}

bool CBackgroundEditorMainWindow::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    if (m_PanelDragging)
        if (CWidget* panel = m_Controls[PanelTools])
            panel->SetOffset(m_PanelStart.x + static_cast<float>(point.x) - m_DragStart.x,
                             m_PanelStart.y + static_cast<float>(point.y) - m_DragStart.y);
    return brio::gui::CBaseWindow::OnMouseMove(point, keys, broadcast);
}

bool CBackgroundEditorMainWindow::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys,
                                            bool broadcast) {
    if (m_PanelDragging) {
        m_PanelDragging = false;
        if (CWidget* panel = m_Controls[PanelTools])
            panel->SetOffset(m_PanelStart.x + static_cast<float>(point.x) - m_DragStart.x,
                             m_PanelStart.y + static_cast<float>(point.y) - m_DragStart.y);
    }
    return brio::gui::CBaseWindow::OnMouseUp(point, button, keys, broadcast);
}

bool CBackgroundEditorMainWindow::OnDoubleClick(const Vector<int>& point, int keys, bool broadcast) {
    return brio::gui::CBaseWindow::OnDoubleClick(point, keys, broadcast);
}

bool CBackgroundEditorMainWindow::OnChar(wchar_t ch, int keys, int data, bool broadcast) {
    if (brio::gui::CBaseWindow::OnChar(ch, keys, data, broadcast)) return true;
    if (!(keys & brio::gui::ControlPressed)) return false;
    constexpr wchar_t CopyChar = 3, PasteChar = 22;  // Control+C and Control+V
    if (ch == CopyChar) {
        CopyPath();
        return true;
    }
    if (ch == PasteChar) {
        PastePath();
        return true;
    }
    return false;
}

bool CBackgroundEditorMainWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    constexpr int KeyEnter = 13, KeyEscape = 27, KeyInsert = 45, KeyDelete = 46;
    if (const WindowPtr child = GetChildWindow()) {
        if (key == KeyEnter) child->OnChildAction(L"key_down_enter", nullptr);
        if (key == KeyEscape) child->OnChildAction(L"key_down_escape", nullptr);
        return key == KeyEnter || key == KeyEscape;
    }
    // Enter and Tab end the typing in a box: it takes what it shows.
    if (!broadcast && (key == brio::platform::VK_RETURN || key == brio::platform::VK_TAB) && IsTypingOneLine())
        TakeTypedText();
    // Insert and Delete act only on keys the routing left unhandled, and give its result.
    const bool routed = brio::gui::CBaseWindow::OnKeyDown(key, keys, data, broadcast);
    if (routed || broadcast) return routed;
    if (key == KeyInsert) {
        InsertKeyPoint();
    } else if (key == KeyDelete && m_CurrentBackground) {
        if (m_CurrentBackground->GetSelectedObject())
            RemoveObject();
        else if (m_CurrentBackground->GetPathEditorControl()->GetSelectedPath())
            DeletePath();
    }
    return routed;
}

void CBackgroundEditorMainWindow::TakeTypedText() {
    // Losing the focus runs the box's "lost_focus" command with its text.
    if (dynamic_cast<const brio::gui::CEditWidget*>(GetFocusedWidget())) SetChildFocused(nullptr);
}

bool CBackgroundEditorMainWindow::IsTypingOneLine() const {
    const auto* edit = dynamic_cast<const brio::gui::CEditWidget*>(GetFocusedWidget());
    return edit && !edit->IsMultiline();
}

void CBackgroundEditorMainWindow::DoUpdate() {
    brio::gui::CWindow::DoUpdate();
    if (m_ObjectListPending) {
        FillObjectList();
        m_ObjectListPending = false;
    }
}

void CBackgroundEditorMainWindow::DoDraw(brio::graphics::CRenderer* renderer) {
    brio::gui::CWindow::DoDraw(renderer);
}

// --- The state shown --------------------------------------------------------------------------

void CBackgroundEditorMainWindow::SetCurrentBackground(CBackgroundWidget* background) {
    if (m_CurrentBackground) m_CurrentBackground->AddFlags(HiddenAndDisabled);
    m_CurrentBackground = background;
    brio::gui::CComboBoxWidget* settings = Combo(ComboSettings);
    if (background) {
        background->RemFlags(HiddenAndDisabled);
        SetEditText(EditBackgroundName, background->GetName());
        if (auto* check = Check(CheckMaintainRatio)) background->SetMaintainRatio(check->IsChecked());
        if (auto* check = Check(CheckDragWithStates)) background->SetDragWithStates(check->IsChecked());
        if (settings) {
            const unsigned int line = settings->FindLine(background->GetSetting());
            settings->SelectLine(static_cast<int>(line), true);
        }
        if (auto* check = Check(CheckShowPaths)) background->SetShowPaths(check->IsChecked());
    } else {
        SetEditText(EditBackgroundName, std::wstring());
        if (settings) settings->SelectLine(-1, true);
    }
    ApplyResourceSelection();
    FillObjectList();
    FillPathList();
}

void CBackgroundEditorMainWindow::ShowObjectProperties() {
    if (!m_CurrentBackground) return;
    CBackgroundObjectControl* object = m_CurrentObject.get();
    if (!object) {
        for (int n = EditName; n <= EditKeyPointNewPos; ++n) {
            SetEditText(static_cast<WidgetNumber>(n), std::wstring());
            EnableControl(static_cast<WidgetNumber>(n), false);
        }
        for (int n = CheckFixEmitter; n <= CheckInterpolateAnimation; ++n) {
            CheckControl(static_cast<WidgetNumber>(n), false);
            EnableControl(static_cast<WidgetNumber>(n), false);
        }
        for (WidgetNumber n : {ComboAnimBehavior, ComboPath}) {
            if (auto* combo = Combo(n)) combo->SelectLine(-1, true);
            EnableControl(n, false);
        }
        for (WidgetNumber n : {LabelKeyPointCurPos, LabelLeftKeyPointPos, LabelRightKeyPointPos})
            if (auto* label = Label(n)) label->SetText(L"-----");
        EnableControl(ButtonTileObject, false);
        EnableControl(ButtonRemoveObject, false);
        return;
    }
    const auto show = [this](WidgetNumber n, const std::wstring& text) {
        SetEditText(n, text);
        EnableControl(n, true);
    };
    const auto check = [this](WidgetNumber n, bool checked) {
        CheckControl(n, checked);
        EnableControl(n, true);
    };
    show(EditName, object->GetName());
    show(EditDescription, object->GetDescription());
    // The layer the file keeps: the selected key state's.
    const auto* state = dynamic_cast<const CBackgroundObjectState*>(object->GetSelectedKeyState());
    show(EditLayer, std::to_wstring(state ? state->GetLayer() : static_cast<std::int32_t>(object->GetLayer())));
    const brio::graphics::Color& color = object->GetColor();
    show(EditColorR, std::to_wstring(color.r));
    show(EditColorG, std::to_wstring(color.g));
    show(EditColorB, std::to_wstring(color.b));
    show(EditColorA, std::to_wstring(color.a));
    if (object->HasEmitter()) {
        check(CheckFixEmitter, object->IsFixEmitter());
    } else {
        CheckControl(CheckFixEmitter, false);
        EnableControl(CheckFixEmitter, false);
    }
    check(CheckAdditive, object->IsAdditive());
    if (object->CanResize()) {
        show(EditWidth, FormatFieldNumber(object->GetSize().x));
        show(EditHeight, FormatFieldNumber(object->GetSize().y));
    } else {
        for (WidgetNumber n : {EditWidth, EditHeight}) {
            SetEditText(n, std::wstring());
            EnableControl(n, false);
        }
    }
    show(EditPositionX, FormatFieldNumber(object->GetOffset().x));
    show(EditPositionY, FormatFieldNumber(object->GetOffset().y));
    show(EditAngle, FormatFieldNumber(object->GetAngle()));
    EnableControl(CheckInterpolateAnimation, true);
    if (const SimpleAnimation* animation = object->GetSelectedAnimation())
        if (animation->from) CheckControl(CheckInterpolateAnimation, animation->from->IsBeginAnim());
    if (auto* combo = Combo(ComboAnimBehavior)) {
        combo->SelectLine(object->GetAnimationBehavior(), true);
        EnableControl(ComboAnimBehavior, true);
    }
    check(CheckSnap, object->IsSnap());
    if (auto* combo = Combo(ComboPath)) {
        if (object->GetPath()) {
            combo->SelectLine(static_cast<int>(combo->FindLine(object->GetPath()->GetPath().GetName())),
                              true);
            EnableControl(ComboPath, true);
        } else {
            combo->SelectLine(-1, true);
            EnableControl(ComboPath, false);
        }
    }
    check(CheckNoDrag, object->IsNoDrag());
    EnableControl(ButtonTileObject, object->CanTile());
    EnableControl(ButtonRemoveObject, true);
    check(CheckVerticalFlip, object->IsVerticalFlip());
    check(CheckHorizontalFlip, object->IsHorizontalFlip());
    show(EditBeginTime, FormatFieldNumber(object->GetBeginTime()));
    show(EditKeyPointNewPos, std::wstring());
}

void CBackgroundEditorMainWindow::ShowPathProperties() {
    if (!m_CurrentBackground) return;
    const CPathEditorControl& control = *m_CurrentBackground->GetPathEditorControl();
    if (const CPathEditorControl::PathPtr& path = control.GetSelectedPath()) {
        SetEditText(EditPathName, path->GetPath().GetName());
        EnableControl(EditPathName, true);
        CheckControl(CheckLockPath, path->GetPath().IsClosed());
        EnableControl(CheckLockPath, true);
        const CPath::CPathPoint* point = control.GetSelectedPoint();
        CheckControl(CheckLinePath, point && point->IsLine());
        EnableControl(CheckLinePath, true);
        return;
    }
    SetEditText(EditPathName, std::wstring());
    EnableControl(EditPathName, false);
    for (WidgetNumber n : {CheckLockPath, CheckLinePath}) {
        CheckControl(n, false);
        EnableControl(n, false);
    }
}

void CBackgroundEditorMainWindow::FillObjectList() {
    brio::gui::CListWidget* list = List(ListObjects);
    if (!m_CurrentBackground || !list) return;
    list->ClearLines();
    unsigned int number = 0;
    for (const CBackgroundObjectControl::Ptr& object : m_CurrentBackground->GetObjects()) {
        ++number;
        if (!object->GetName().empty()) {
            list->AddLine(object->GetName());
            continue;
        }
        // An unnamed object shows its kind and its place in the list.
        const bool particles = dynamic_cast<const CBackgroundParticleSystemObjectControl*>(object.get());
        list->AddLine((particles ? L"particles " : L"image ") + std::to_wstring(number));
    }
    ShowSelectedObjectLine();
}

void CBackgroundEditorMainWindow::ShowSelectedObjectLine() {
    brio::gui::CListWidget* list = List(ListObjects);
    if (!list) return;
    int line = -1;
    if (m_CurrentBackground) {
        const auto& objects = m_CurrentBackground->GetObjects();
        const CBackgroundObjectControl* selected = m_CurrentBackground->GetSelectedObject();
        const auto found = std::find_if(objects.begin(), objects.end(),
                                        [selected](const auto& object) { return object.get() == selected; });
        if (selected && found != objects.end()) line = static_cast<int>(found - objects.begin());
    }
    list->SelectLine(line, false);
}

void CBackgroundEditorMainWindow::FillPathList() {
    brio::gui::CComboBoxWidget* combo = Combo(ComboPath);
    if (!combo) return;
    combo->ClearLines();
    if (!m_CurrentBackground) return;
    const CBackgroundObjectControl* selected = m_CurrentBackground->GetSelectedObject();
    for (const CPathEditorControl::PathPtr& path : m_CurrentBackground->GetPathEditorControl()->GetPaths()) {
        combo->AddLine(path->GetPath().GetName());
        if (selected && selected->GetPath() == path)
            combo->SelectLine(static_cast<int>(combo->EnumLines()) - 1, true);
    }
}

void CBackgroundEditorMainWindow::FillBackgroundList() {
    brio::gui::CListWidget* list = List(ListBackgrounds);
    if (!list) return;
    list->ClearLines();
    for (const BackgroundPtr& background : m_Backgrounds) list->AddLine(background->GetName());
}

void CBackgroundEditorMainWindow::UpdateBackgroundList() {
    brio::gui::CListWidget* list = List(ListBackgrounds);
    if (!list) return;
    if (list->EnumLines() != m_Backgrounds.size()) FillBackgroundList();
    for (std::size_t i = 0; i < m_Backgrounds.size(); ++i) {
        const CBackgroundWidget* background = m_Backgrounds[i].get();
        list->SetLine(static_cast<unsigned int>(i),
                      (IsModified(background) ? L"*" : L"") + background->GetName());
    }
}

void CBackgroundEditorMainWindow::MarkModified() {
    if (!m_CurrentBackground || IsModified(m_CurrentBackground)) return;
    m_Modified[m_CurrentBackground] = true;
    UpdateBackgroundList();
}

bool CBackgroundEditorMainWindow::IsModified(const CBackgroundWidget* background) const {
    const auto it = m_Modified.find(background);
    return it != m_Modified.end() && it->second;
}

int CBackgroundEditorMainWindow::IndexOf(const CBackgroundWidget* background) const {
    for (std::size_t i = 0; i < m_Backgrounds.size(); ++i)
        if (m_Backgrounds[i].get() == background) return static_cast<int>(i);
    return -1;
}

void CBackgroundEditorMainWindow::SelectBackgroundLine(int line) {
    if (brio::gui::CListWidget* list = List(ListBackgrounds)) {
        list->SelectLine(line, true);
    } else if (line >= 0 && line < static_cast<int>(m_Backgrounds.size())) {
        // Without the list the background still becomes current.
        SetCurrentBackground(m_Backgrounds[static_cast<std::size_t>(line)].get());
    }
}

// --- The backgrounds file ---------------------------------------------------------------------

CBackgroundEditorMainWindow::BackgroundPtr CBackgroundEditorMainWindow::MakeCanvas(
    const std::wstring& name) const {
    BackgroundPtr canvas(new CBackgroundWidget(name));
    if (m_BackgroundTemplate) {
        const BackgroundPlacement placement = ReadBackgroundPlacement(*m_BackgroundTemplate);
        canvas->SetOffset(placement.x, placement.y);
        canvas->SetSize(placement.width, placement.height);
        canvas->SetLayer(placement.layer);
        if (placement.viewWidth > 0 && placement.viewWidth < placement.width)
            canvas->SetViewScale(placement.viewWidth / placement.width);
    }
    return canvas;
}

namespace {

/// The setting the levels play their backgrounds in.
constexpr const wchar_t* kLevelSetting = L"level";

/// The background's element as it is now, written by its entry until the next save: later edits of
/// the background never reach it.
CSavedBackgrounds::Writer Snapshot(const CBackgroundWidget& background) {
    std::string element;
    background.Write(element, 1);
    return [element = std::move(element)](std::string& file) { file += element; };
}

}  // namespace

std::function<void(brio::gui::CWindow&)> CBackgroundEditorMainWindow::FillIn(
    std::vector<std::pair<std::wstring, std::wstring>> texts) {
    return [texts = std::move(texts)](brio::gui::CWindow& dialog) {
        for (const auto& [id, text] : texts)
            if (auto label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(dialog.GetWidget(id, false)))
                label->SetText(FormatExitQuestion(label->GetText(), text));
    };
}

std::function<void(brio::gui::CWindow&)> CBackgroundEditorMainWindow::NameInQuestion(const std::wstring& text) {
    return FillIn({{L"label_question", text}});
}

std::function<void(brio::gui::CWindow&)> CBackgroundEditorMainWindow::NamesInQuestion(
    std::vector<std::wstring> names) {
    return [names = std::move(names)](brio::gui::CWindow& dialog) {
        // As many names as the line holds, the rest counted; a first name too long is cut.
        if (const auto label =
                boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(dialog.GetWidget(L"label_question", false)))
            FillNamesToFit(*label, names);
    };
}

void CBackgroundEditorMainWindow::RemoveCanvas(CBackgroundWidget* background) {
    if (!background) return;
    if (m_CurrentObject && std::any_of(background->GetObjects().begin(), background->GetObjects().end(),
                                       [this](const auto& object) { return object == m_CurrentObject; }))
        m_CurrentObject.reset();
    if (background == m_CurrentBackground) m_CurrentBackground = nullptr;
    RemoveWidget(background);
}

void CBackgroundEditorMainWindow::RemoveCanvases() {
    for (const BackgroundPtr& background : m_Backgrounds) RemoveCanvas(background.get());
    RemoveCanvas(m_CurrentBackground);
    m_CurrentObject.reset();
}

void CBackgroundEditorMainWindow::ReadBackgrounds() {
    RemoveCanvases();
    const Backgrounds old = std::move(m_Backgrounds);
    m_Backgrounds.clear();
    m_Saved.Clear();
    m_Modified.clear();
    m_RemovedUnsaved.clear();
    brio::core::CSettings tree;
    m_File.Read(tree);
    for (const CSettingsGroup* group : FindBackgroundGroups(tree)) {
        const BackgroundPtr canvas = MakeCanvas(group->GetValue(L"name"));
        canvas->LoadObjects(*group);
        m_Backgrounds.push_back(canvas);
        m_Modified[canvas.get()] = false;
        m_Saved.Save(canvas.get(), Snapshot(*canvas));
        AddWidget(canvas);
        canvas->AddFlags(HiddenAndDisabled);
    }
    FillBackgroundList();
    if (!m_Backgrounds.empty())
        SelectBackgroundLine(0);
    else
        SetCurrentBackground(nullptr);
    FillPathList();
}

std::wstring CBackgroundEditorMainWindow::MakeBackgroundName() const {
    std::vector<std::wstring> names;
    for (const BackgroundPtr& background : m_Backgrounds) names.push_back(background->GetName());
    return bge::MakeBackgroundName(names);
}

void CBackgroundEditorMainWindow::AddBackground() {
    const BackgroundPtr canvas = MakeCanvas(MakeBackgroundName());
    // The setting of the background shown before it, else the one levels play in, when offered.
    const brio::gui::CComboBoxWidget* settings = Combo(ComboSettings);
    if (m_CurrentBackground && !m_CurrentBackground->GetSetting().empty())
        canvas->SetSetting(m_CurrentBackground->GetSetting());
    else if (settings && settings->FindLine(kLevelSetting) != static_cast<unsigned int>(-1))
        canvas->SetSetting(kLevelSetting);
    m_Backgrounds.push_back(canvas);
    AddWidget(canvas);
    FillBackgroundList();
    SelectBackgroundLine(static_cast<int>(m_Backgrounds.size()) - 1);
    MarkModified();
}

void CBackgroundEditorMainWindow::Reload() {
    TakeTypedText();
    std::vector<std::wstring> unsaved;
    for (const BackgroundPtr& background : m_Backgrounds)
        if (IsModified(background.get())) unsaved.push_back(background->GetName());
    unsaved.insert(unsaved.end(), m_RemovedUnsaved.begin(), m_RemovedUnsaved.end());
    if (!unsaved.empty() && RunDialog(L"dialog_reload_backgrounds", NamesInQuestion(unsaved)) == 0) return;
    ReadBackgrounds();
}

void CBackgroundEditorMainWindow::ReportNotSaved() {
    RunDialog(L"dialog_cannot_save_backgrounds");
}

bool CBackgroundEditorMainWindow::WriteRemovals() {
    if (!m_File.Write(m_Saved.WriteElements())) {
        ReportNotSaved();
        return false;
    }
    m_RemovedUnsaved.clear();
    return true;
}

bool CBackgroundEditorMainWindow::SaveBackground() {
    TakeTypedText();
    CBackgroundWidget* background = m_CurrentBackground;
    if (!background) return !m_RemovedUnsaved.empty() && WriteRemovals();
    const BackgroundPtr hold(background);
    background->Stop();
    const CSavedBackgrounds::Writer writer = Snapshot(*background);
    if (!m_File.Write(m_Saved.WriteElementsWith(background, writer))) {
        ReportNotSaved();
        return false;
    }
    m_Saved.Save(background, writer);
    m_Modified[background] = false;
    m_RemovedUnsaved.clear();
    UpdateBackgroundList();
    return true;
}

bool CBackgroundEditorMainWindow::SaveAllBackgrounds() {
    TakeTypedText();
    std::string elements;
    for (const BackgroundPtr& background : m_Backgrounds) background->Write(elements, 1);
    if (!m_File.Write(elements)) {
        ReportNotSaved();
        return false;
    }
    m_Modified.clear();
    m_Saved.Clear();
    m_RemovedUnsaved.clear();
    for (const BackgroundPtr& background : m_Backgrounds) {
        m_Modified[background.get()] = false;
        m_Saved.Save(background.get(), Snapshot(*background));
    }
    UpdateBackgroundList();
    return true;
}

void CBackgroundEditorMainWindow::RemoveBackground() {
    if (!m_CurrentBackground) return;
    const std::vector<std::wstring> levels = FindLevelsUsing(m_CurrentBackground->GetName());
    const int answer = levels.empty()
                           ? RunDialog(L"dialog_remove_background")
                           : RunDialog(L"dialog_remove_background_in_use", NamesInQuestion(levels));
    if (answer == 0) return;
    const int i = IndexOf(m_CurrentBackground);
    if (i < 0) return;
    const BackgroundPtr removed = m_Backgrounds[static_cast<std::size_t>(i)];
    // Written with the next save, like every other change.
    if (m_Saved.Remove(removed.get())) m_RemovedUnsaved.push_back(removed->GetName());
    m_Modified.erase(removed.get());
    m_Backgrounds.erase(m_Backgrounds.begin() + i);
    RemoveCanvas(removed.get());
    FillBackgroundList();
    if (i < static_cast<int>(m_Backgrounds.size())) {
        SelectBackgroundLine(i);
    } else if (i > 0) {
        SelectBackgroundLine(i - 1);
    } else {
        SetCurrentBackground(nullptr);
        SetEditText(EditBackgroundName, std::wstring());
    }
}

void CBackgroundEditorMainWindow::Exit() {
    TakeTypedText();
    std::vector<bool> modified;
    for (const BackgroundPtr& background : m_Backgrounds) modified.push_back(IsModified(background.get()));
    const boost::intrusive_ptr<CBackgroundEditorMainWindow> hold(this);
    ExitSteps steps;
    steps.select = [this](std::size_t i) { SelectBackgroundLine(static_cast<int>(i)); };
    steps.ask = [this](std::size_t i) {
        const int answer = RunDialog(L"dialog_save_before_exit",
                                     NameInQuestion(m_CurrentBackground ? m_CurrentBackground->GetName() : std::wstring()));
        // Left unsaved on purpose: the program's end writes them no more.
        if (answer == ExitSkip) m_Skipped.insert(m_Backgrounds[i].get());
        if (answer == ExitSkipAll)
            for (std::size_t later = i; later < m_Backgrounds.size(); ++later) m_Skipped.insert(m_Backgrounds[later].get());
        return answer;
    };
    steps.save = [this](std::size_t) { return SaveBackground(); };
    if (!WalkExit(modified, steps)) {
        // Called off: what is unsaved is work in progress again.
        m_Skipped.clear();
        return;
    }
    // Removals that no save has written yet: a question of their own.
    if (!m_RemovedUnsaved.empty()) {
        const int answer =
            RunDialog(L"dialog_save_removal_before_exit", NamesInQuestion(m_RemovedUnsaved));
        if (answer == ExitCancel || (answer == ExitSave && !WriteRemovals())) {
            m_Skipped.clear();
            return;
        }
    }
    m_Left = true;
    QuitEditor();
}

bool CBackgroundEditorMainWindow::OnCloseRequest() {
    if (!GetChildWindow()) Exit();
    return true;
}

void CBackgroundEditorMainWindow::OnProgramEnd() {
    if (m_Left) return;
    m_Ending = true;
    KeepUnsavedWork();
    m_Left = true;
}

bool CBackgroundEditorMainWindow::KeepUnsavedWork() {
    TakeTypedText();
    bool modified = !m_RemovedUnsaved.empty();
    for (const BackgroundPtr& background : m_Backgrounds) {
        if (!IsModified(background.get()) || m_Skipped.count(background.get())) continue;
        modified = true;
        background->Stop();
        m_Saved.Save(background.get(), Snapshot(*background));
    }
    if (!modified) return true;
    if (m_File.Write(m_Saved.WriteElements())) {
        GetLuaLogChannel().LogString(
            brio::core::Info,
            L"Background editor: the run ended unasked; the unsaved backgrounds are written");
        m_Modified.clear();
        m_RemovedUnsaved.clear();
        return true;
    }
    GetLuaLogChannel().LogString(
        brio::core::Error,
        L"Background editor: the run ended unasked and the unsaved backgrounds could not be written");
    return false;
}

void CBackgroundEditorMainWindow::QuitEditor() {
    if (brio::core::CApplication* app = brio::core::GetApplication()) app->Shutdown();
}

std::vector<std::wstring> CBackgroundEditorMainWindow::FindLevelsUsing(const std::wstring& background) {
    le::CCampaigns& campaigns = le::CCampaigns::Instance();
    campaigns.Load();  // once; the editor's own run does not read the campaigns otherwise
    return FindLevelsUsingBackground(campaigns, background);
}

int CBackgroundEditorMainWindow::RunDialog(const std::wstring& id,
                                           const std::function<void(brio::gui::CWindow&)>& prepare) {
    if (m_Ending) return 0;  // nobody is left to answer
    const CSettingsGroup& gui = GetSettingsRoot().GetChild(L"GUI");
    const CSettingsGroup* description = gui.GetChildByAttributeRef(L"window", L"id", id, true);
    if (!description) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Cannot show the window \"" + id + L"\"");
        return 0;
    }
    const boost::intrusive_ptr<brio::gui::CWindow> dialog(new brio::gui::CWindow());
    dialog->Load(*description, GetSettingsRoot().GetChild(L"GUITemplates"));
    dialog->UpdateLayout();
    if (prepare) prepare(*dialog);
    if (const CBackgroundWidget* background = m_CurrentBackground) {
        const Vector<float> middle = background->GetShownMiddle();
        dialog->SetOffset(middle.x - dialog->GetSize().x * 0.5f, middle.y - dialog->GetSize().y * 0.5f);
    }
    const boost::intrusive_ptr<CBackgroundEditorMainWindow> hold(this);
    return DoModal(dialog);
}

}  // namespace tarn::bge
