// The background editor window's reactions to its controls and to the current background.
#include <algorithm>
#include <cmath>
#include <limits>

#include "editors/background/main_window.h"
#include "editors/common/widget_helpers.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/radio_group_widget.h"
#include "engine/gui/tab_widget.h"
#include "game/common/game_utils.h"
#include "game/common/xml_attribute_writer.h"

namespace tarn::bge {

using brio::gui::CWidget;
using brio::misc::Vector;
using W = CBackgroundEditorMainWindow;

namespace {

/// The remainder of the division truncated toward zero, with the dividend's sign.
float FirstCell(float origin, float size) {
    const int divisor = static_cast<int>(size);
    const int remainder = static_cast<int>(origin + size - 1) % divisor;
    return static_cast<float>(remainder) + 1.0f - size;
}

}  // namespace

std::wstring FormatFieldNumber(float value) {
    std::wstring text = FloatToWString(value);
    text.erase(text.find_last_not_of(L'0') + 1);
    if (!text.empty() && text.back() == L'.') text.pop_back();
    return text == L"-0" ? L"0" : text;
}

const std::vector<W::Reaction>& W::ControlReactions() {
    static const std::vector<Reaction> reactions = {
        {ListGroups, L"line_selected", &W::OnGroupSelected},
        {ListImages, L"line_selected", &W::OnResourceSelected},
        {ListObjects, L"line_selected", &W::OnObjectLineSelected},
        {EditName, L"lost_focus", &W::OnNameEdited},
        {EditPathName, L"lost_focus", &W::OnPathNameEdited},
        {EditDescription, L"lost_focus", &W::OnDescriptionEdited},
        {EditLayer, L"lost_focus", &W::OnLayerEdited},
        {EditPositionX, L"lost_focus", &W::OnPositionXEdited},
        {EditPositionY, L"lost_focus", &W::OnPositionYEdited},
        {EditAngle, L"lost_focus", &W::OnAngleEdited},
        {EditWidth, L"lost_focus", &W::OnWidthEdited},
        {EditHeight, L"lost_focus", &W::OnHeightEdited},
        {EditColorR, L"lost_focus", &W::OnColorEdited},
        {EditColorG, L"lost_focus", &W::OnColorEdited},
        {EditColorB, L"lost_focus", &W::OnColorEdited},
        {EditColorA, L"lost_focus", &W::OnColorEdited},
        {CheckFixEmitter, L"check_changed", &W::OnFixEmitterChecked},
        {CheckVerticalFlip, L"check_changed", &W::OnVerticalFlipChecked},
        {CheckHorizontalFlip, L"check_changed", &W::OnHorizontalFlipChecked},
        {EditBeginTime, L"lost_focus", &W::OnBeginTimeEdited},
        {CheckMaintainRatio, L"check_changed", &W::OnMaintainRatioChecked},
        {CheckAdditive, L"check_changed", &W::OnAdditiveChecked},
        {ButtonInsertKeyPoint, L"pressed", &W::InsertKeyPoint},
        {ButtonRemoveKeyPoint, L"pressed", &W::RemoveKeyPoint},
        {CheckInterpolateAnimation, L"check_changed", &W::OnInterpolateChecked},
        {ButtonCopyAnimation, L"pressed", &W::CopyAnimation},
        {ButtonPasteAnimation, L"pressed", &W::PasteAnimation},
        {ButtonPlay, L"pressed", &W::Play},
        {ButtonPlayAll, L"pressed", &W::PlayAll},
        {ButtonStop, L"pressed", &W::Stop},
        {ButtonPause, L"pressed", &W::Pause},
        {ComboAnimBehavior, L"line_selected", &W::OnAnimBehaviorSelected},
        {ButtonRemoveObject, L"pressed", &W::RemoveObject},
        {ButtonTileObject, L"pressed", &W::TileObject},
        {RadioGroupTools, L"change_checked", &W::OnToolChecked},
        {EditKeyPointNewPos, L"lost_focus", &W::OnKeyPointTimeEdited},
        {CheckSnap, L"check_changed", &W::OnSnapChecked},
        {ComboPath, L"line_selected", &W::OnPathLineSelected},
        {ButtonInsertPathPoint, L"pressed", &W::InsertPathPoint},
        {ButtonDeletePathPoint, L"pressed", &W::DeletePathPoint},
        {CheckLockPath, L"check_changed", &W::OnLockPathChecked},
        {CheckLinePath, L"check_changed", &W::OnLinePathChecked},
        {ButtonLoad, L"pressed", &W::Reload},
        {ButtonSave, L"pressed", &W::SaveBackgroundCommand},
        {ButtonSaveAll, L"pressed", &W::SaveAllBackgroundsCommand},
        {ButtonAddBackground, L"pressed", &W::AddBackground},
        {ButtonRemoveBackground, L"pressed", &W::RemoveBackground},
        {EditBackgroundName, L"lost_focus", &W::OnBackgroundNameEdited},
        {ListBackgrounds, L"line_selected", &W::OnBackgroundLineSelected},
        {ComboSettings, L"line_selected", &W::OnSettingSelected},
        {CheckNoDrag, L"check_changed", &W::OnNoDragChecked},
        {CheckDragWithStates, L"check_changed", &W::OnDragWithStatesChecked},
        {CheckShowPaths, L"check_changed", &W::OnShowPathsChecked},
        {ButtonExit, L"pressed", &W::Exit},
    };
    return reactions;
}

const std::vector<W::BackgroundReaction>& W::BackgroundReactions() {
    static const std::vector<BackgroundReaction> reactions = {
        {L"on_select_object", &W::OnSelectObject},
        {L"on_select_path_point", &W::ShowPathProperties},
        {L"add_path", &W::FillPathList},
        {L"delete_path", &W::FillPathList},
        {L"on_change_object", &W::OnObjectChanged},
        {L"on_add_object", &W::OnObjectAddedOrRemoved},
        {L"on_remove_object", &W::OnObjectAddedOrRemoved},
        {L"on_change_tool", &W::ShowTool},
        {L"on_change_key_point", &W::ShowKeyPointTimes},
        {L"on_select_simple_animation", &W::ShowAnimationInterpolation},
        {L"on_click_object", &W::OnClickObject},
    };
    return reactions;
}

void W::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (!sender) return;
    const boost::intrusive_ptr<CBackgroundEditorMainWindow> hold(this);
    for (const Reaction& reaction : ControlReactions()) {
        if (m_Controls[reaction.sender] != sender) continue;
        if (event != reaction.event) return;
        auto* edit = event == L"lost_focus" ? dynamic_cast<brio::gui::CEditWidget*>(sender) : nullptr;
        if (edit && edit->GetText() == m_EditTexts[reaction.sender]) return;
        (this->*reaction.command)();
        if (edit) m_EditTexts[reaction.sender] = edit->GetText();
        return;
    }
    if (sender != m_CurrentBackground) return;
    for (const BackgroundReaction& reaction : BackgroundReactions())
        if (event == reaction.event) {
            (this->*reaction.command)();
            return;
        }
}

void W::Capture(CBackgroundObjectControl& object) {
    if (CAnimatedObjectState* state = object.GetSelectedKeyState()) object.CaptureState(state);
}

void W::SaveBackgroundCommand() {
    SaveBackground();
}

void W::SaveAllBackgroundsCommand() {
    SaveAllBackgrounds();
}

// --- Object properties --------------------------------------------------------------------------

void W::OnNameEdited() {
    brio::gui::CEditWidget* edit = Edit(EditName);
    if (!HasObject() || !edit) return;
    if (edit->GetText().empty())
        edit->SetText(m_CurrentObject->GetName());
    else
        m_CurrentObject->SetName(edit->GetText());
    MarkModified();
}

void W::OnDescriptionEdited() {
    brio::gui::CEditWidget* edit = Edit(EditDescription);
    if (!HasObject() || !edit) return;
    m_CurrentObject->SetDescription(edit->GetText());
    MarkModified();
}

void W::OnLayerEdited() {
    brio::gui::CEditWidget* edit = Edit(EditLayer);
    if (!HasObject() || !edit) return;
    const std::optional<double> layer = ReadNumberBox(edit->GetText(), NumberKind::Whole, 0.0, MaxTypedLayer, this);
    if (!layer) {
        edit->SetText(std::to_wstring(m_CurrentObject->GetLayer()));
        return;
    }
    m_CurrentObject->SetLayer(static_cast<unsigned int>(*layer));
    m_CurrentBackground->InvalidateObjectOrder();
    m_ObjectListPending = true;
    Capture(*m_CurrentObject);
    MarkModified();
}

std::optional<float> W::TypedNumber(const brio::gui::CEditWidget& edit, double low, double high) {
    const std::optional<double> value = ReadNumberBox(edit.GetText(), NumberKind::Real, low, high, this);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

void W::OnPositionEdited(bool x) {
    brio::gui::CEditWidget* edit = Edit(x ? EditPositionX : EditPositionY);
    if (!HasObject() || !edit) return;
    const Vector<float> at = m_CurrentObject->GetOffset();
    const std::optional<float> v = TypedNumber(*edit, -MaxPlacement, MaxPlacement);
    if (!v) {  // refused or unreadable: the box shows the value again, the background is unchanged
        edit->SetText(FormatFieldNumber(x ? at.x : at.y));
        return;
    }
    m_CurrentObject->SetOffset(x ? *v : at.x, x ? at.y : *v);
    Capture(*m_CurrentObject);
    MarkModified();
}

void W::OnPositionXEdited() {
    OnPositionEdited(true);
}

void W::OnPositionYEdited() {
    OnPositionEdited(false);
}

void W::OnAngleEdited() {
    brio::gui::CEditWidget* edit = Edit(EditAngle);
    if (!HasObject() || !edit) return;
    const std::optional<float> angle = TypedNumber(*edit, -MaxTypedAngle, MaxTypedAngle);
    if (!angle) {
        edit->SetText(FormatFieldNumber(m_CurrentObject->GetAngle()));
        return;
    }
    m_CurrentObject->SetAngle(*angle);
    Capture(*m_CurrentObject);
    MarkModified();
}

void W::OnSizeEdited(bool width) {
    brio::gui::CEditWidget* edit = Edit(width ? EditWidth : EditHeight);
    if (!HasObject() || !edit) return;
    const Vector<float> size = m_CurrentObject->GetSize();
    const float old = width ? size.x : size.y;
    const std::optional<float> value = TypedNumber(*edit, MinTypedSide, MaxPlacement);
    if (!value) {
        edit->SetText(FormatFieldNumber(old));
        return;
    }
    const float n = *value;
    const brio::gui::CCheckboxWidget* ratio = Check(CheckMaintainRatio);
    // A side of 0 has no ratio to keep: the other side stays.
    const float k = ratio && ratio->IsChecked() && old != 0.0f ? n / old : 1.0f;
    if (width)
        m_CurrentObject->SetSize(n, size.y * k);
    else
        m_CurrentObject->SetSize(size.x * k, n);
    Capture(*m_CurrentObject);
    ShowObjectProperties();
    MarkModified();
}

void W::OnWidthEdited() {
    OnSizeEdited(true);
}

void W::OnHeightEdited() {
    OnSizeEdited(false);
}

void W::OnColorEdited() {
    if (!HasObject()) return;
    const brio::graphics::Color old = m_CurrentObject->GetColor();
    int channels[4] = {old.r, old.g, old.b, old.a};
    const WidgetNumber fields[4] = {EditColorR, EditColorG, EditColorB, EditColorA};
    for (int i = 0; i < 4; ++i) {
        brio::gui::CEditWidget* edit = Edit(fields[i]);
        if (!edit) continue;
        if (edit->GetText() == std::to_wstring(channels[i])) continue;
        if (const auto value = ReadNumberBox(edit->GetText(), NumberKind::Whole, 0.0, MaxChannel, this))
            channels[i] = static_cast<int>(*value);
        else
            edit->SetText(std::to_wstring(channels[i]));
    }
    const brio::graphics::Color color(channels[0], channels[1], channels[2], channels[3]);
    if (color.r == old.r && color.g == old.g && color.b == old.b && color.a == old.a) return;
    m_CurrentObject->SetColor(color);
    Capture(*m_CurrentObject);
    MarkModified();
}

void W::OnBeginTimeEdited() {
    brio::gui::CEditWidget* edit = Edit(EditBeginTime);
    if (!HasObject() || !edit) return;
    const std::optional<float> seconds = TypedNumber(*edit, 0.0, MaxBeginTime);
    if (!seconds) {
        edit->SetText(FormatFieldNumber(m_CurrentObject->GetBeginTime()));
        return;
    }
    m_CurrentObject->SetBeginTime(*seconds);
    MarkModified();
}

void W::OnMaintainRatioChecked() {
    if (const brio::gui::CCheckboxWidget* check = Check(CheckMaintainRatio))
        if (m_CurrentBackground) m_CurrentBackground->SetMaintainRatio(check->IsChecked());
}

void W::OnAdditiveChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckAdditive);
    if (!HasObject() || !check || check->IsChecked() == m_CurrentObject->IsAdditive()) return;
    m_CurrentObject->SetAdditive(check->IsChecked());
    MarkModified();
}

void W::OnFixEmitterChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckFixEmitter);
    if (!m_CurrentObject || !check || check->IsChecked() == m_CurrentObject->IsFixEmitter()) return;
    m_CurrentObject->SetFixEmitter(check->IsChecked());
    MarkModified();
}

void W::OnVerticalFlipChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckVerticalFlip);
    if (!HasObject() || !check || check->IsChecked() == m_CurrentObject->IsVerticalFlip()) return;
    m_CurrentObject->SetVerticalFlip(check->IsChecked());
    Capture(*m_CurrentObject);
    MarkModified();
}

void W::OnHorizontalFlipChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckHorizontalFlip);
    if (!HasObject() || !check || check->IsChecked() == m_CurrentObject->IsHorizontalFlip()) return;
    m_CurrentObject->SetHorizontalFlip(check->IsChecked());
    Capture(*m_CurrentObject);
    MarkModified();
}

void W::OnNoDragChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckNoDrag);
    if (HasObject() && check) m_CurrentObject->SetNoDrag(check->IsChecked());
}

void W::OnAnimBehaviorSelected() {
    const brio::gui::CComboBoxWidget* combo = Combo(ComboAnimBehavior);
    if (!HasObject() || !combo) return;
    const int line = combo->GetSelectedLine();
    if (line < 0 || line == m_CurrentObject->GetAnimationBehavior()) return;
    m_CurrentObject->SetAnimationBehavior(line);
    MarkModified();
}

// --- Key states and animation ------------------------------------------------------------------

void W::ShowKeyPointTimes() {
    brio::gui::CLabelWidget* current = Label(LabelKeyPointCurPos);
    brio::gui::CLabelWidget* left = Label(LabelLeftKeyPointPos);
    brio::gui::CLabelWidget* right = Label(LabelRightKeyPointPos);
    brio::gui::CEditWidget* edit = Edit(EditKeyPointNewPos);
    if (!HasObject() || !current || !left || !right || !edit) return;
    const CAnimatedObjectState* selected = m_CurrentObject->GetSelectedKeyState();
    if (!selected) return;
    current->SetText(FloatToWString(selected->GetTime()));
    left->SetText(L"-----");
    right->SetText(L"-----");
    edit->SetText(std::wstring());
    const auto& states = m_CurrentObject->GetKeyStates();
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].get() != selected) continue;
        if (i > 0) left->SetText(FloatToWString(states[i - 1]->GetTime()));
        if (i + 1 < states.size()) right->SetText(FloatToWString(states[i + 1]->GetTime()));
        break;
    }
}

void W::OnKeyPointTimeEdited() {
    brio::gui::CEditWidget* edit = Edit(EditKeyPointNewPos);
    if (!HasObject() || !Label(LabelKeyPointCurPos) || !Label(LabelLeftKeyPointPos) ||
        !Label(LabelRightKeyPointPos) || !edit)
        return;
    CAnimatedObjectState* selected = m_CurrentObject->GetSelectedKeyState();
    if (!selected) return;
    const std::wstring text = edit->GetText();
    float previous = 0.0f, next = std::ldexp(1.0f, 64);
    bool hasNext = false;
    const auto& states = m_CurrentObject->GetKeyStates();
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].get() != selected) continue;
        if (i > 0) previous = states[i - 1]->GetTime();
        hasNext = i + 1 < states.size();
        if (hasNext) next = states[i + 1]->GetTime();
        break;
    }
    constexpr float Gap = 0.1f;
    // Read without the range window: this box names its own range.
    const std::optional<double> t =
        ReadNumberBox(text, NumberKind::Real, previous + Gap, next - Gap, nullptr);
    if (t && std::fabs(*t) > 0.001 && previous + Gap < *t && *t < next - Gap) {
        selected->SetTime(static_cast<float>(*t));
    } else if (!text.empty()) {
        // Refused: the designer is told where the time may lie.
        const std::wstring range = FloatToWString(previous + Gap) + L" s and " +
                                   (hasNext ? FloatToWString(next - Gap) + L" s" : std::wstring(L"any later time"));
        RunDialog(L"dialog_key_time_refused", FillIn({{L"label_question", text}, {L"label_range", range}}));
    }
    // Refilling the time line passes through the selection of its points: the labels follow after.
    if (const auto& timeLine = m_CurrentBackground->GetTimeLine()) m_CurrentObject->FillTimeLine(*timeLine);
    m_CurrentObject->SelectKeyStateAt(selected->GetTime());
    ShowKeyPointTimes();
}

void W::InsertKeyPoint() {
    const brio::gui::CCheckboxWidget* check = Check(CheckInterpolateAnimation);
    if (!m_CurrentBackground || !check) return;
    m_CurrentBackground->InsertKeyPoint(check->IsChecked());
    MarkModified();
}

void W::RemoveKeyPoint() {
    if (!m_CurrentBackground) return;
    m_CurrentBackground->RemoveKeyPoint();
    MarkModified();
}

void W::OnInterpolateChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckInterpolateAnimation);
    if (!m_CurrentBackground || !check) return;
    const bool changed = check->IsChecked() ? m_CurrentBackground->EnableInterpolation()
                                            : m_CurrentBackground->DisableInterpolation();
    if (changed) MarkModified();
}

void W::ShowAnimationInterpolation() {
    if (!HasObject()) return;
    if (const SimpleAnimation* animation = m_CurrentObject->GetSelectedAnimation())
        if (animation->from) CheckControl(CheckInterpolateAnimation, animation->from->IsBeginAnim());
}

void W::CopyAnimation() {
    if (!HasObject()) return;
    m_AnimationClipboard.reset(new CBackgroundObjectControl(std::wstring()));
    m_AnimationClipboard->SetSize(m_CurrentObject->GetSize().x, m_CurrentObject->GetSize().y);
    m_AnimationClipboard->AddKeyState(0);
    m_AnimationClipboard->CopyAnimationFrom(*m_CurrentObject);
}

void W::PasteAnimation() {
    if (m_CurrentBackground && m_AnimationClipboard)
        m_CurrentBackground->PasteAnimation(*m_AnimationClipboard);
}

void W::Play() {
    if (m_CurrentBackground) m_CurrentBackground->Play();
}

void W::PlayAll() {
    if (m_CurrentBackground) m_CurrentBackground->PlayAll();
}

void W::Stop() {
    if (m_CurrentBackground) m_CurrentBackground->Stop();
}

void W::Pause() {
    if (m_CurrentBackground) m_CurrentBackground->Pause();
}

// --- Tools and selection -----------------------------------------------------------------------

void W::EnablePathPointButtons() {
    const int tool = m_CurrentBackground->GetTool();
    const bool pathTool = tool == ToolCreatePath || tool == ToolEditPath;
    EnableControl(ButtonInsertPathPoint, pathTool);
    EnableControl(ButtonDeletePathPoint, pathTool);
}

void W::OnToolChecked() {
    const auto* tools = Get<brio::gui::CRadioButtonGroupWidget>(RadioGroupTools);
    if (!tools || tools->GetChecked() == -1 || !m_CurrentBackground) return;
    m_CurrentBackground->SetTool(tools->GetChecked());
    m_CurrentBackground->GetPathEditorControl()->SetShowHandles(m_CurrentBackground->GetTool() ==
                                                                ToolEditPath);
    EnablePathPointButtons();
}

void W::ShowTool() {
    auto* tools = Get<brio::gui::CRadioButtonGroupWidget>(RadioGroupTools);
    if (!m_CurrentBackground || !tools) return;
    tools->Check(m_CurrentBackground->GetTool());
    EnablePathPointButtons();
}

void W::OnClickObject() {
    if (auto* tabs = Get<brio::gui::CTabWidget>(MainPanel)) tabs->SetChildFocused(nullptr);
}

void W::OnObjectLineSelected() {
    const brio::gui::CListWidget* list = List(ListObjects);
    if (!m_CurrentBackground || !list || list->GetSelectedLine() < 0) return;
    const auto& objects = m_CurrentBackground->GetObjects();
    const auto line = static_cast<std::size_t>(list->GetSelectedLine());
    if (line < objects.size()) m_CurrentBackground->SelectObject(objects[line].get());
}

void W::OnSelectObject() {
    m_CurrentObject = m_CurrentBackground->GetSelectedObject();
    ShowSelectedObjectLine();
    ShowObjectProperties();
    ShowPathProperties();
}

void W::OnObjectChanged() {
    MarkModified();
    ShowObjectProperties();
}

void W::OnObjectAddedOrRemoved() {
    MarkModified();
    FillObjectList();
    // A removed object raises no selection: the panel lets it go here.
    if (m_CurrentObject && (m_CurrentObject->GetFlags() & brio::gui::FlagDead)) {
        m_CurrentObject.reset();
        ShowObjectProperties();
        ShowPathProperties();
    }
}

// --- Paths -------------------------------------------------------------------------------------

void W::OnPathLineSelected() {
    const brio::gui::CComboBoxWidget* combo = Combo(ComboPath);
    if (!m_CurrentBackground || !combo || combo->GetSelectedLine() < 0) return;
    CBackgroundObjectControl* object = m_CurrentBackground->GetSelectedObject();
    if (!object) return;
    const int line = combo->GetSelectedLine();
    if (object->GetPath() &&
        object->GetPath()->GetPath().GetName() == combo->GetLine(static_cast<unsigned int>(line)))
        return;
    const CPathEditorControl::PathPtr path =
        m_CurrentBackground->GetPathEditorControl()->SelectPathByIndex(line);
    if (!object->GetPath()) {
        object->SetPathPosition(PathPosition(1, 0.0f));
        if (!path) return;
        const Vector<float> at = path->GetPath().GetPoint(object->GetPathPosition());
        object->SetOffset(at.x, at.y);
    }
    if (path && object->SetPath(path) && object->GetPath()) {
        const Vector<float> at = object->GetPath()->GetPath().GetPoint(object->GetPathPosition());
        object->SetOffset(at.x, at.y);
    }
}

void W::OnPathNameEdited() {
    brio::gui::CEditWidget* edit = Edit(EditPathName);
    if (!m_CurrentBackground || !edit) return;
    const CPathEditorControl::PathPtr& path = m_CurrentBackground->GetPathEditorControl()->GetSelectedPath();
    if (!path) return;
    if (edit->GetText().empty())
        edit->SetText(path->GetPath().GetName());
    else
        path->SetName(edit->GetText());
    MarkModified();
    FillPathList();
}

void W::OnLockPathChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckLockPath);
    if (m_CurrentBackground && check &&
        m_CurrentBackground->GetPathEditorControl()->SetClosed(check->IsChecked()))
        MarkModified();
}

void W::OnLinePathChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckLinePath);
    if (m_CurrentBackground && check &&
        m_CurrentBackground->GetPathEditorControl()->SetLineFlag(check->IsChecked()))
        MarkModified();
}

void W::InsertPathPoint() {
    if (m_CurrentBackground) m_CurrentBackground->GetPathEditorControl()->InsertPoint();
}

void W::DeletePathPoint() {
    if (!m_CurrentBackground || !m_CurrentBackground->GetPathEditorControl()) return;
    CPathEditorControl& control = *m_CurrentBackground->GetPathEditorControl();
    if (const CPathEditorControl::PathPtr path = control.GetSelectedPath())
        if (path->GetPath().GetPointCount() <= 2) m_CurrentBackground->ReleasePath(path);
    if (control.DeletePoint()) FillPathList();
}

void W::CopyPath() {
    if (!m_CurrentBackground) return;
    if (const CPathEditorControl::PathPtr& path =
            m_CurrentBackground->GetPathEditorControl()->GetSelectedPath())
        m_PathClipboard = path->GetPath().GetName();
}

void W::PastePath() {
    if (!m_CurrentBackground || m_PathClipboard.empty()) return;
    CPathEditorControl& control = *m_CurrentBackground->GetPathEditorControl();
    if (!control.GetSelectedPath()) return;
    const CPathEditorControl::PathPtr found = control.FindPath(m_PathClipboard);
    if (!found) return;
    if (const CPathEditorControl::PathPtr copy = control.AddPath(found->GetPath())) {
        copy->GetPath().SetId(CPath::TakeNewId());
        copy->GetPath().SetDefaultName();
    }
    FillPathList();
}

void W::DeletePath() {
    if (!m_CurrentBackground || !m_CurrentBackground->GetPathEditorControl()->GetSelectedPath()) return;
    if (RunDialog(L"dialog_delete_path") == 0) return;
    m_CurrentBackground->DeleteSelectedPath();
    MarkModified();
}

void W::OnSnapChecked() {
    brio::gui::CCheckboxWidget* check = Check(CheckSnap);
    if (!m_CurrentBackground || !check) return;
    CBackgroundObjectControl::Ptr object(m_CurrentBackground->GetSelectedObject());
    if (!object) return;
    const bool checked = check->IsChecked();
    if (checked != object->IsSnap()) {
        if (!checked && object->GetPath()) {
            if (RunDialog(L"dialog_warning_before_unset_snap") != 0) {
                object->SetSnap(false);
                m_CurrentBackground->ReleaseSelectedObjectFromPath();
            } else {
                check->Check(true, true);
            }
        } else {
            object->SetSnap(checked);
        }
        MarkModified();
    }
    EnableControl(ComboPath, check->IsChecked());
}

// --- Objects -----------------------------------------------------------------------------------

void W::RemoveObject() {
    if (!m_CurrentBackground || !m_CurrentBackground->GetSelectedObject()) return;
    if (RunDialog(L"dialog_remove_object") == 0) return;
    if (m_CurrentBackground->RemoveSelectedObject()) MarkModified();
}

void W::TileObject() {
    if (!HasObject()) return;
    const CBackgroundObjectControl::Ptr object = m_CurrentObject;
    const BackgroundPtr background(m_CurrentBackground);
    const float F = object->GetSize().x, G = object->GetSize().y;
    // Cells narrower or lower than a pixel would never end the rows.
    if (static_cast<int>(F) <= 0 || static_cast<int>(G) <= 0) return;
    const int result = RunDialog(L"dialog_tile_object", [](brio::gui::CWindow& dialog) {
        if (auto group = boost::dynamic_pointer_cast<brio::gui::CRadioButtonGroupWidget>(
                dialog.GetWidget(L"radio_group_tile", false)))
            group->Check(0);
    });
    const float W = background->GetSize().x, H = background->GetSize().y;
    const Vector<float> b = background->GetOffset(), o = object->GetOffset();
    Vector<float> origin;
    switch (result) {
        case 1:
            origin = Vector<float>(0, 0);
            break;
        case 2:
            origin = Vector<float>(W - F, 0);
            break;
        case 3:
            origin = Vector<float>(0, H - G);
            break;
        case 4:
            origin = Vector<float>(W - F, H - G);
            break;
        case 5:
            origin = Vector<float>(W * 0.5f - F * 0.5f, H * 0.5f - G * 0.5f);
            break;
        case 6:
            origin = Vector<float>(o.x - b.x, o.y - b.y);
            break;
        default:
            return;  // refused, or no origin
    }
    // The cells but the origin's, counted before anything changes.
    constexpr float Same = 0.001f;
    std::vector<Vector<float>> cells;
    for (float x = FirstCell(origin.x, F); x < W && cells.size() <= MaxTileCopies; x += F)
        for (float y = FirstCell(origin.y, G); y < H && cells.size() <= MaxTileCopies; y += G)
            if (std::fabs(x - origin.x) >= Same || std::fabs(y - origin.y) >= Same) cells.emplace_back(x, y);
    if (cells.size() > MaxTileCopies) {
        RunDialog(L"dialog_tile_too_many", NameInQuestion(std::to_wstring(MaxTileCopies)));
        return;
    }
    object->SetOffset(origin.x, origin.y);
    Capture(*object);
    const brio::gui::CCheckboxWidget* interpolate = Check(CheckInterpolateAnimation);
    const bool interpolated = interpolate && interpolate->IsChecked();
    CBackgroundWidget::Objects copies;
    for (const Vector<float>& cell : cells) {
        const CBackgroundObjectControl::Ptr copy(dynamic_cast<CBackgroundObjectControl*>(object->Clone().get()));
        if (!copy) continue;
        copy->SetName(background->MakeUniqueName(object->GetName()));
        copy->SetOffset(cell.x, cell.y);
        copy->SetSize(F, G);
        copy->SetAngle(object->GetAngle());
        copy->AddKeyStateAt(0, interpolated);
        copy->SelectKeyStateAt(0);
        Capture(*copy);
        copies.push_back(copy);
    }
    background->AddObjects(copies);  // the object list is filled once
    background->SelectObject(object.get());
    ShowObjectProperties();
    FillObjectList();
    MarkModified();
}

// --- Backgrounds -------------------------------------------------------------------------------

void W::OnBackgroundNameEdited() {
    const brio::gui::CEditWidget* edit = Edit(EditBackgroundName);
    if (!m_CurrentBackground || !edit || edit->GetText() == m_CurrentBackground->GetName()) return;
    // The game plays the first background of a name: each keeps one of its own.
    const std::wstring& typed = edit->GetText();
    if (typed.find_first_not_of(L" \t") == std::wstring::npos) {
        RunDialog(L"dialog_background_name_empty");
        SetEditText(EditBackgroundName, m_CurrentBackground->GetName());
        return;
    }
    if (std::any_of(m_Backgrounds.begin(), m_Backgrounds.end(),
                    [&typed](const BackgroundPtr& other) { return other->GetName() == typed; })) {
        RunDialog(L"dialog_background_name_taken", NameInQuestion(typed));
        SetEditText(EditBackgroundName, m_CurrentBackground->GetName());
        return;
    }
    // Levels name their background: under a new name they would play on black.
    const std::vector<std::wstring> levels = FindLevelsUsing(m_CurrentBackground->GetName());
    if (!levels.empty()) {
        RunDialog(L"dialog_rename_background_in_use", NamesInQuestion(levels));
        SetEditText(EditBackgroundName, m_CurrentBackground->GetName());
        return;
    }
    m_CurrentBackground->SetName(edit->GetText());
    FillBackgroundList();
    MarkModified();
}

void W::OnBackgroundLineSelected() {
    const brio::gui::CListWidget* list = List(ListBackgrounds);
    if (!list || list->GetSelectedLine() < 0) return;
    const auto line = static_cast<std::size_t>(list->GetSelectedLine());
    if (line < m_Backgrounds.size()) SetCurrentBackground(m_Backgrounds[line].get());
}

void W::OnSettingSelected() {
    const brio::gui::CComboBoxWidget* combo = Combo(ComboSettings);
    if (!m_CurrentBackground || !combo || combo->GetSelectedLine() < 0) return;
    if (m_CurrentBackground->SetSetting(combo->GetLine(static_cast<unsigned int>(combo->GetSelectedLine()))))
        MarkModified();
}

void W::OnDragWithStatesChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckDragWithStates);
    if (m_CurrentBackground && check) m_CurrentBackground->SetDragWithStates(check->IsChecked());
}

void W::OnShowPathsChecked() {
    const brio::gui::CCheckboxWidget* check = Check(CheckShowPaths);
    if (m_CurrentBackground && check) m_CurrentBackground->SetShowPaths(check->IsChecked());
}

// --- Resource lists ----------------------------------------------------------------------------

void W::OnGroupSelected() {
    m_Resources.FillResources(GetSettingsRoot());
    m_Resources.ShowPreview();
    ApplyResourceSelection();
}

void W::OnResourceSelected() {
    m_Resources.ShowPreview();
    ApplyResourceSelection();
}

void W::ApplyResourceSelection() {
    if (!m_CurrentBackground) return;
    if (const std::optional<ResourceSelection> selection = m_Resources.GetSelection()) {
        m_CurrentBackground->SetParticleMode(selection->particles);
        m_CurrentBackground->SetResourceId(selection->resourceId);
    }
}

}  // namespace tarn::bge
