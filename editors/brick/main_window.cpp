// The editor window's construction, event routing, keys, light marker and commands; the browser and
// the form are in template_browser.cpp.
#include "editors/brick/main_window.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "editors/brick/effects_change_window.h"
#include "editors/brick/image_change_window.h"
#include "editors/brick/light_window.h"
#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "engine/core/application.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/campaigns.h"
#include "game/render/info_panel.h"
#include "platform/events.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::be {

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
/// Children of the window with this id start are shown only while a template is selected.
constexpr const wchar_t* TemplateWidgetPrefix = L"brick_template_";
constexpr std::size_t TemplateWidgetPrefixLength = 15;
constexpr const wchar_t* MarkerImage = L"gui_controls_bulb01";
constexpr std::uint32_t FlagBits[5] = {1, 2, 4, 8, 16};
/// Radius (pixels) and speed (radians per second) of a circling light.
constexpr float CircleRadius = 75.0f;

}  // namespace

void FillSoundCombo(brio::gui::CComboBoxWidget& combo, const brio::core::CSettingsGroup& group) {
    for (const brio::core::CSettingsGroup::Ptr& child : group.GetChildren()) {
        if (child->GetId() == L"sound")
            combo.AddLine(child->GetValue(L"id"));
        else if (child->GetId() == L"group")
            FillSoundCombo(combo, *child);
    }
}

CMainWindow::CMainWindow() : CMainWindow(nullptr) {}

CMainWindow::CMainWindow(std::function<void()> onTemplatesChanged, CTemplateEditing::CanvasUse canvasUse)
    : m_Editing(CBrickTemplateSets::Instance(), le::CCampaigns::Instance()) {
    m_Editing.SetMessageWindow([this](const std::wstring& id) { MessageWindow(id, this); });
    m_Editing.SetCommitListener(std::move(onTemplatesChanged));
    m_Editing.SetCanvasUse(std::move(canvasUse));
    m_Editing.SetRangeWindowParent(this);
}

CMainWindow::~CMainWindow() {
    m_Working.clear();
    m_TemplateWidgets.clear();
}

void CMainWindow::Load(const brio::core::CSettingsGroup& description,
                       const brio::core::CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    for (const WidgetPtr& child : GetChildren())
        if (child->GetId().compare(0, TemplateWidgetPrefixLength, TemplateWidgetPrefix) == 0)
            m_TemplateWidgets.insert(child);

    GetChildWidget(m_IdImage, *this, L"brick_template_id_image", true);
    GetChildWidget(m_EffectUpdateButton, *this, L"brick_template_effect_update_button", true);
    GetChildWidget(m_PrevImageButton, *this, L"brick_template_prev_image_button", true);
    GetChildWidget(m_NextImageButton, *this, L"brick_template_next_image_button", true);
    GetChildWidget(m_SettingFilter, *this, L"setting_combobox", true);
    GetChildWidget(m_ShapeFilter, *this, L"shape_combobox", true);
    GetChildWidget(m_FlagsFilter, *this, L"flags_combobox", true);
    GetChildWidget(m_HpFilter, *this, L"hit_points_combobox", true);
    GetChildWidget(m_IdEdit, *this, L"brick_template_id_edit", true);
    GetChildWidget(m_AddImageButton, *this, L"brick_template_add_image_button", true);
    GetChildWidget(m_EditImageButton, *this, L"brick_template_edit_image_button", true);
    GetChildWidget(m_DeleteImageButton, *this, L"brick_template_delete_image_button", true);
    GetChildWidget(m_ImagesList, *this, L"brick_template_id_images_list", true);
    GetChildWidget(m_SettingCombo, *this, L"brick_template_setting_combobox", true);
    GetChildWidget(m_MassEdit, *this, L"brick_template_mass_edit", true);
    GetChildWidget(m_ShapeCombo, *this, L"brick_template_shape_combobox", true);
    GetChildWidget(m_WidthEdit, *this, L"brick_template_width_edit", true);
    GetChildWidget(m_HeightLabel, *this, L"brick_template_height_label", true);
    GetChildWidget(m_HeightEdit, *this, L"brick_template_height_edit", true);
    GetChildWidget(m_AngleEdit, *this, L"brick_template_angle_edit", true);
    GetChildWidget(m_MaxHpEdit, *this, L"brick_template_max_hp_edit", true);
    GetChildWidget(m_ScoreEdit, *this, L"brick_template_destroy_score_edit", true);
    GetChildWidget(m_LightSlider, *this, L"brick_template_light_slider", true);
    GetChildWidget(m_PhysicalStateCombo, *this, L"brick_template_physical_state_combobox", true);
    GetChildWidget(m_RestrainXLabel, *this, L"brick_template_restrain_direction_x_label", true);
    GetChildWidget(m_RestrainXEdit, *this, L"brick_template_restrain_direction_x_edit", true);
    GetChildWidget(m_RestrainYLabel, *this, L"brick_template_restrain_direction_y_label", true);
    GetChildWidget(m_RestrainYEdit, *this, L"brick_template_restrain_direction_y_edit", true);
    GetChildWidget(m_NewButton, *this, L"new_brick_button", true);
    GetChildWidget(m_SaveButton, *this, L"brick_template_save_button", true);
    GetChildWidget(m_DeleteButton, *this, L"brick_template_delete_button", true);
    GetChildWidget(m_EffectsButton, *this, L"brick_template_change_effects_button", true);
    GetChildWidget(m_FlagChecks[0], *this, L"brick_template_not_need_to_win_check", true);
    GetChildWidget(m_FlagChecks[1], *this, L"brick_template_have_hard_side_check", true);
    GetChildWidget(m_FlagChecks[2], *this, L"brick_template_immortal_check", true);
    GetChildWidget(m_FlagChecks[3], *this, L"brick_template_not_physical_object_check", true);
    GetChildWidget(m_FlagChecks[4], *this, L"brick_template_ignore_other_brick_check", true);
    GetChildWidget(m_HardSideHpEdit, *this, L"brick_template_hp_from_hard_side_edit", true);
    GetChildWidget(m_HardSideHpLabel, *this, L"brick_template_hp_from_hard_side_label", true);
    GetChildWidget(m_SwapPrevButton, *this, L"brick_template_swap_image_with_prev", true);
    GetChildWidget(m_SwapNextButton, *this, L"brick_template_swap_image_with_next", true);
    GetChildWidget(m_RestrainLabel, *this, L"brick_template_restrain_direction_label", true);
    GetChildWidget(m_Preview, *this, L"brick_template_preview_widget", true);
    GetChildWidget(m_SoundCombo, *this, L"brick_template_stroke_sound_combobox", true);
    GetChildWidget(m_HardSideSoundCombo, *this, L"brick_template_stroke_by_hard_side_sound_edit", true);
    GetChildWidget(m_PlaySoundButton, *this, L"play_sound_button", true);
    GetChildWidget(m_PlayHardSideSoundButton, *this, L"play_hard_side_sound_button", true);
    GetChildWidget(m_Table, *this, L"brick_list", true);
    GetChildWidget(m_LightButton, *this, L"change_light_button", true);
    GetChildWidget(m_ExitButton, *this, L"exit_button", true);
    GetChildWidget(m_FeedBackCombo, *this, L"brick_template_feed_back", true);

    m_Marker = new brio::gui::CImageWidget(MarkerImage, std::wstring(), brio::gui::LayerTop, 0);
    AddWidget(m_Marker);
    const brio::misc::Vector<float> markerSize = m_Marker->GetPreferredSize();
    m_Marker->SetSize(markerSize.x, markerSize.y);
    m_Marker->AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);

    const brio::core::CSettingsGroup& root = GetSettingsRoot();
    if (m_FeedBackCombo) {
        const brio::core::CSettingsGroup* list =
            root.GetChild(L"Templates").GetChildRef(L"feed_back_templates");
        if (list)
            for (const brio::core::CSettingsGroup::Ptr& child : list->GetChildren())
                if (child->GetId() == L"feed_back_template") m_FeedBackCombo->AddLine(child->GetValue(L"id"));
    }
    for (const GameSetting& set : CBrickTemplateSets::Instance().GetSettings())
        if (m_SettingFilter) m_SettingFilter->AddLine(set.id);
    // Each filter shows its first line (everything passes) until the user picks another.
    for (const Ptr<brio::gui::CComboBoxWidget>& filter : {m_SettingFilter, m_ShapeFilter, m_FlagsFilter, m_HpFilter})
        SelectFirstLineIfNone(filter);
    const brio::core::CSettingsGroup* sounds =
        root.GetChild(L"Resources").GetChildByAttributeRef(L"group", L"id", L"sounds", false);
    if (sounds) {
        if (m_SoundCombo) FillSoundCombo(*m_SoundCombo, *sounds);
        if (m_HardSideSoundCombo) FillSoundCombo(*m_HardSideSoundCombo, *sounds);
    }

    // The form's set box is filled before the table selects a template, whose set it then shows.
    FillSettingCombo();
    FilterTemplates();
    FillBrickTable();
    OnTemplateCellSelected();
}

void CMainWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    const boost::intrusive_ptr<CMainWindow> hold(this);
    auto is = [sender](const auto& control) { return control && sender == control.get(); };
    if (event == L"cell_selected") {
        if (is(m_Table)) OnTemplateCellSelected();
    } else if (event == L"pressed") {
        if (!is(m_ExitButton) && !CommitFocusedBox()) return;
        if (is(m_EffectUpdateButton))
            UpdateEffectPreviews();
        else if (is(m_PrevImageButton))
            SelectPrevImage();
        else if (is(m_NextImageButton))
            SelectNextImage();
        else if (is(m_SwapPrevButton))
            SwapImageWithPrev();
        else if (is(m_SwapNextButton))
            SwapImageWithNext();
        else if (is(m_AddImageButton))
            AddImage();
        else if (is(m_EditImageButton))
            EditImage();
        else if (is(m_DeleteImageButton))
            DeleteImage();
        else if (is(m_NewButton))
            NewTemplate();
        else if (is(m_SaveButton))
            CommitTemplate();
        else if (is(m_DeleteButton))
            DeleteTemplate();
        else if (is(m_LightButton))
            ChangeLight();
        else if (is(m_EffectsButton))
            ChangeEffects();
        else if (is(m_ExitButton) && MayClose())
            EndModal(0);
        else if (is(m_PlaySoundButton))
            PlaySound(m_SoundCombo);
        else if (is(m_PlayHardSideSoundButton))
            PlaySound(m_HardSideSoundCombo);
    } else if (event == L"lost_focus") {
        CommitBox(sender);
    } else if (event == L"line_selected") {
        if (is(m_ImagesList)) {
            if (m_Editing.OnImageLineSelected(m_ImagesList->GetSelectedLine())) FillForm();
        } else if (is(m_ShapeCombo)) {
            if (m_Editing.ApplyShape(m_ShapeCombo->GetSelectedLine())) FillForm();
        } else if (is(m_SettingFilter) || is(m_ShapeFilter) || is(m_FlagsFilter) || is(m_HpFilter)) {
            FilterTemplates();
            FillBrickTable();
        } else if (is(m_PhysicalStateCombo)) {
            ApplyPhysicalState();
        } else if (is(m_SettingCombo)) {
            const int line = m_SettingCombo->GetSelectedLine();
            if (line >= 0 && m_Editing.ApplySetting(m_SettingCombo->GetLine(static_cast<unsigned int>(line))))
                FillForm();
        } else if (is(m_SoundCombo)) {
            ApplyLine(&CTemplateEditing::ApplySound, m_SoundCombo);
        } else if (is(m_HardSideSoundCombo)) {
            ApplyLine(&CTemplateEditing::ApplyHardSideSound, m_HardSideSoundCombo);
        } else if (is(m_FeedBackCombo)) {
            ApplyLine(&CTemplateEditing::ApplyFeedBack, m_FeedBackCombo);
        }
    } else if (event == L"value_changed") {
        if (is(m_LightSlider) && m_Editing.ApplyLightK(m_LightSlider)) FillForm();
    } else if (event == L"check_changed") {
        for (int i = 0; i < 5; ++i)
            if (is(m_FlagChecks[i])) ApplyFlag(m_FlagChecks[i], FlagBits[i]);
    }
}

bool CMainWindow::CommitFocusedBox() {
    return !dynamic_cast<brio::gui::CEditWidget*>(GetFocusedWidget()) || CommitFocusedChild();
}

bool CMainWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (GetChildWindow()) return CWindow::OnKeyDown(key, keys, data, broadcast);  // a message answers first
    // Escape over an open drop-down list closes the list, not the editor.
    if (!broadcast && key == KeyEscape && CloseOpenDropDowns(*this)) return true;
    if (key == KeyEscape) {
        if (MayClose()) EndModal(0);
        return true;
    }
    // Enter and Tab commit the focused box, which keeps the focus.
    if (!broadcast && (key == KeyEnter || key == brio::platform::VK_TAB)) {
        const boost::intrusive_ptr<CMainWindow> hold(this);
        CommitBox(GetFocusedWidget());
    }
    return CWindow::OnKeyDown(key, keys, data, broadcast);
}

bool CMainWindow::MayClose() {
    return CommitFocusedBox() && m_Editing.MayClose();
}

void CMainWindow::CommitBox(const brio::gui::CWidget* box) {
    auto is = [box](const auto& control) { return box && control && box == control.get(); };
    if (is(m_IdEdit)) return ApplyId();
    if (is(m_AngleEdit)) return ApplyAngle();
    using Apply = bool (CTemplateEditing::*)(const CTemplateEditing::EditPtr&);
    const std::pair<const Ptr<brio::gui::CEditWidget>*, Apply> numberBoxes[] = {
        {&m_MassEdit, &CTemplateEditing::ApplyMass},
        {&m_HeightEdit, &CTemplateEditing::ApplyHeight},
        {&m_WidthEdit, &CTemplateEditing::ApplyWidth},
        {&m_MaxHpEdit, &CTemplateEditing::ApplyMaxHp},
        {&m_ScoreEdit, &CTemplateEditing::ApplyScore},
        {&m_RestrainXEdit, &CTemplateEditing::ApplyRestrainX},
        {&m_RestrainYEdit, &CTemplateEditing::ApplyRestrainY},
        {&m_HardSideHpEdit, &CTemplateEditing::ApplyHpFromHardSide},
    };
    for (const auto& [edit, apply] : numberBoxes)
        if (is(*edit)) return ApplyEdit(apply, *edit);
}

bool CMainWindow::OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                              bool broadcast) {
    if (m_Light && m_LightKind == LightDragged && m_Marker) {
        const brio::misc::Vector<float>& at = m_Marker->GetOffset();
        const brio::misc::Vector<float>& size = m_Marker->GetSize();
        const float x = static_cast<float>(point.x), y = static_cast<float>(point.y);
        if (at.x <= x && x < at.x + size.x && at.y <= y && y < at.y + size.y) {
            m_Dragging = true;
            return true;
        }
    }
    return CWindow::OnMouseDown(point, button, keys, broadcast);
}

bool CMainWindow::OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) {
    if (m_Light && m_LightKind == LightDragged && m_Dragging && m_Preview) {
        const brio::misc::Vector<float>& at = m_Preview->GetOffset();
        const brio::misc::Vector<float>& size = m_Preview->GetSize();
        SetLightPosition(std::clamp(static_cast<float>(point.x) - at.x, 0.0f, size.x),
                         std::clamp(static_cast<float>(point.y) - at.y, 0.0f, size.y));
    }
    return CWindow::OnMouseMove(point, keys, broadcast);
}

bool CMainWindow::OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                            bool broadcast) {
    if (m_Light && m_LightKind == LightDragged) m_Dragging = false;
    return CWindow::OnMouseUp(point, button, keys, broadcast);
}

void CMainWindow::DoUpdate() {
    CWindow::DoUpdate();
    if (!m_Marker) return;
    if (!m_Light) {
        m_Marker->AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
        return;
    }
    m_Marker->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    if (m_LightKind == LightCircles && m_Preview) {
        const brio::core::CApplication* app = brio::core::GetApplication();
        const float t = app ? app->GetTimeManager().GetTime() / 1000.0f : 0.0f;
        const brio::misc::Vector<float>& size = m_Preview->GetSize();
        SetLightPosition(size.x * 0.5f + std::cos(t) * CircleRadius,
                         size.y * 0.5f + std::sin(t) * CircleRadius);
    }
}

void CMainWindow::SetLightPosition(float x, float y) {
    if (!m_Light) return;
    m_Light->SetPos(x, y);
    const brio::misc::Vector<float> pos = m_Light->GetPos();
    const brio::misc::Vector<float> origin = m_Preview ? m_Preview->GetOffset() : brio::misc::Vector<float>();
    if (m_Marker) {
        const brio::misc::Vector<float>& size = m_Marker->GetSize();
        m_Marker->SetOffset(origin.x + pos.x - size.x * 0.5f, origin.y + pos.y - size.y * 0.5f);
    }
}

void CMainWindow::ApplyEdit(bool (CTemplateEditing::*apply)(const CTemplateEditing::EditPtr&),
                            const Ptr<brio::gui::CEditWidget>& edit) {
    if ((m_Editing.*apply)(edit)) FillForm();
}

void CMainWindow::ApplyId() {
    if (!GetEdited() || !m_IdEdit) return;
    m_Editing.ApplyId(m_IdEdit->GetText());
    FillForm();
}

void CMainWindow::ApplyAngle() {
    if (!m_Editing.ApplyAngle(m_AngleEdit)) return;
    FillBrickTable();
    FillForm();
}

void CMainWindow::ApplyPhysicalState() {
    if (!GetEdited() || !m_PhysicalStateCombo) return;
    if (m_Editing.ApplyPhysicalState(m_PhysicalStateCombo->GetSelectedLine())) FillForm();
    const bool restrained =
        GetEdited() && GetEdited()->GetPhysicalState() == CBrickTemplate::PhysicalRestrained;
    for (brio::gui::CWidget* control : std::initializer_list<brio::gui::CWidget*>{
             m_RestrainLabel.get(), m_RestrainXLabel.get(), m_RestrainYLabel.get(), m_RestrainXEdit.get(),
             m_RestrainYEdit.get()}) {
        if (!control) continue;
        if (restrained)
            control->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
        else
            control->AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    }
}

void CMainWindow::ApplyLine(bool (CTemplateEditing::*apply)(int, const std::wstring&),
                            const Ptr<brio::gui::CComboBoxWidget>& combo) {
    const int line = combo->GetSelectedLine();
    if (line < 0) return;
    if ((m_Editing.*apply)(line, combo->GetLine(static_cast<unsigned int>(line)))) FillForm();
}

void CMainWindow::ApplyFlag(const Ptr<brio::gui::CCheckboxWidget>& box, std::uint32_t bit) {
    if (m_Editing.ApplyFlag(box->IsChecked(), bit)) FillForm();
}

void CMainWindow::NewTemplate() {
    std::wstring setting = L"planets";
    if (m_SettingFilter) {
        const int line = m_SettingFilter->GetSelectedLine();
        if (line > 0)
            setting = m_SettingFilter->GetLine(static_cast<unsigned int>(line));
        else if (m_SettingFilter->EnumLines() > 1)
            setting = m_SettingFilter->GetLine(1);
    }
    const int shapeLine = m_ShapeFilter ? m_ShapeFilter->GetSelectedLine() : 0;
    const BrickTemplatePtr made = m_Editing.NewTemplate(setting, shapeLine);
    if (!made) return;
    // Selected through its cell, so that the form shows it.
    m_Editing.Select(nullptr);
    SelectTemplateCell(true, made.get());
}

void CMainWindow::CommitTemplate() {
    // An edit that loses the focus applies its text first.
    brio::gui::CWidget* focused = GetFocusedWidget();
    if (focused && m_TemplateWidgets.count(WidgetPtr(focused))) SetChildFocused(nullptr);
    for (const WidgetPtr& widget : m_TemplateWidgets)
        if (widget->IsFocused()) widget->SetFocused(false);

    const BrickTemplatePtr before = m_Editing.GetSelected();
    if (m_Editing.CommitTemplate() != CTemplateEditing::CommitResult::Committed) return;
    // A moved template is a new object; the list and the table go on showing it in the old one's place.
    if (m_Editing.GetSelected() != before)
        std::replace(m_Working.begin(), m_Working.end(), before, m_Editing.GetSelected());
}

void CMainWindow::DeleteTemplate() {
    if (m_Editing.DeleteTemplate() != CTemplateEditing::DeleteResult::Deleted) return;
    FilterTemplates();
    FillBrickTable();
    if (m_Table) m_Table->SetSelectedCell(0, 0, true);
}

void CMainWindow::SelectPrevImage() {
    if (!GetEdited()) return;
    GetEdited()->SelectPrevHpImage();
    FillForm();
}

void CMainWindow::SelectNextImage() {
    if (!GetEdited()) return;
    GetEdited()->SelectNextHpImage();
    FillForm();
}

void CMainWindow::SwapImageWithPrev() {
    if (!GetEdited()) return;
    GetEdited()->SwapWithPrevHpImage();
    OnImagesChanged();
    if (!GetEdited()) return;
    GetEdited()->SelectPrevHpImage();
    FillForm();
}

void CMainWindow::SwapImageWithNext() {
    if (!GetEdited()) return;
    GetEdited()->SwapWithNextHpImage();
    OnImagesChanged();
    if (!GetEdited()) return;
    GetEdited()->SelectNextHpImage();
    FillForm();
}

void CMainWindow::AddImage() {
    const EditorBrickTemplatePtr edited(GetEdited());
    if (!edited) return;
    if (static_cast<int>(edited->GetImages().size()) >= edited->GetMaxHp()) {
        MessageWindow(ImagesFullWindowId, this);
        return;
    }
    const boost::intrusive_ptr<CImageChangeWindow> window(new CImageChangeWindow(edited.get()));
    if (RunSubWindow(*window, L"brick_template_editor_image_change_window") == 0) return;
    edited->AddHpImage(window->GetImageEntry(), window->GetHp());
    OnImagesChanged();
}

void CMainWindow::EditImage() {
    const EditorBrickTemplatePtr edited(GetEdited());
    if (!edited || !edited->GetCurrentImage()) return;
    const int line = m_ImagesList ? m_ImagesList->GetSelectedLine() : -1;
    const boost::intrusive_ptr<CImageChangeWindow> window(
        new CImageChangeWindow(edited.get(), *edited->GetCurrentImage(), edited->GetHpAtIndex(line)));
    if (RunSubWindow(*window, L"brick_template_editor_image_change_window") == 0) return;
    edited->ReplaceCurrentHpImage(window->GetImageEntry(), window->GetHp());
    OnImagesChanged();
}

void CMainWindow::DeleteImage() {
    if (!GetEdited()) return;
    GetEdited()->RemoveCurrentHpImage();
    OnImagesChanged();
}

void CMainWindow::OnImagesChanged() {
    m_Editing.TakeTopImageId();
    FillForm();
    FillBrickTable();
}

void CMainWindow::ChangeEffects() {
    const EditorBrickTemplatePtr edited(GetEdited());
    if (!edited) return;
    const boost::intrusive_ptr<CEffectsChangeWindow> window(new CEffectsChangeWindow(*edited));
    RunSubWindow(*window, L"brick_template_editor_effects_change_window");
    UpdateEffectPreviews();
}

void CMainWindow::ChangeLight() {
    const boost::intrusive_ptr<CLightWindow> window(
        new CLightWindow(m_Light, m_PreviewLights, m_LightKind, m_Preview, m_Marker));
    RunSubWindow(*window, L"brick_template_editor_light_window");
}

void CMainWindow::PlaySound(const Ptr<brio::gui::CComboBoxWidget>& combo) {
    const int line = combo ? combo->GetSelectedLine() : 0;
    m_Editing.PlaySound(line > 0 ? line : 0,
                        line > 0 ? combo->GetLine(static_cast<unsigned int>(line)) : L"");
}

int CMainWindow::RunSubWindow(brio::gui::CWindow& window, const std::wstring& id) {
    return RunModalWindowFromGUI(window, id, this);
}

}  // namespace tarn::be
