#include "editors/background/background_widget.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "editors/background/time_line_widget.h"
#include "editors/common/free_transform_widget.h"
#include "engine/base/matrix.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/window.h"
#include "engine/misc/xml_writer.h"
#include "game/common/game_utils.h"
#include "game/common/setting_flag.h"

namespace tarn::bge {

namespace {

using brio::misc::Vector;

constexpr int HiddenAndDisabled = brio::gui::FlagHidden | brio::gui::FlagDisabled;
/// The editors' pi, in both directions of the frame's angle.
constexpr float EditorPi = 3.1415f;
constexpr int MaxNameNumber = 9999;

bool SameTime(float a, float b) {
    return std::fabs(a - b) <= KeyTimeTolerance;
}

void AppendTabs(std::string& file, int count) {
    file.append(static_cast<std::size_t>(std::max(0, count)), '\t');
}

Vector<float> ToFloat(const Vector<int>& p) {
    return Vector<float>(static_cast<float>(p.x), static_cast<float>(p.y));
}

}  // namespace

CBackgroundWidget::CBackgroundWidget(const std::wstring& name)
    : brio::gui::CWidget(std::wstring(), 0, brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp),
      m_Name(name) {
    m_PathControl.reset(new CPathEditorControl(this));
    m_TimeLine.reset(static_cast<CTimeLineWidget*>(CreateTimeLineWidget()));
    const brio::core::CSettingsGroup* description =
        GetGUISettings().GetChildByAttributeRef(L"timeline_widget", L"id", L"bge_imageobject_timeline", true);
    m_TimeLine->Load(description ? *description : brio::core::CSettingsGroup::GetEmptyGroup(),
                     GetGUITemplatesSettings());
    m_Frame.reset(new CFreeTransformWidget(TransformPointImage, RotationImage, PivotImage));
    for (const WidgetPtr& child : {WidgetPtr(m_Frame), WidgetPtr(m_TimeLine)}) {
        child->SetLayer(brio::gui::LayerAlwaysOnTop);
        child->AddFlags(HiddenAndDisabled);
        AddWidget(child);
    }
}

CBackgroundWidget::~CBackgroundWidget() = default;

void CBackgroundWidget::Raise(const wchar_t* event) {
    RaiseEvent(event);
}

bool CBackgroundWidget::SetSetting(const std::wstring& setting) {
    if (setting == m_Setting) return false;
    m_Setting = setting;
    return true;
}

void CBackgroundWidget::SetTool(int tool) {
    if (tool > ToolTransform) return;
    if (m_Tool == ToolCreatePath) EndPathCreation();
    m_Tool = tool;
    if (tool != ToolTransform) {
        if (m_Frame) m_Frame->AddFlags(HiddenAndDisabled);
        if (m_SelectedObject) m_SelectedObject->SetOutline(true);
    } else if (m_SelectedObject && m_Frame) {
        PlaceFrameOnObject();
        m_Frame->RemFlags(HiddenAndDisabled);
        m_SelectedObject->SetOutline(false);
    }
}

void CBackgroundWidget::SetMaintainRatio(bool maintain) {
    m_MaintainRatio = maintain;
    if (m_Frame) m_Frame->HideHandles(maintain);
}

void CBackgroundWidget::SetViewScale(float scale) {
    if (!(scale > 0.0f)) return;
    m_ViewScale = scale;
    SetRotation(brio::misc::MatrixScale(scale, scale));
    if (m_TimeLine) m_TimeLine->SetRotation(brio::misc::MatrixScale(1.0f / scale, 1.0f / scale));
}

Vector<float> CBackgroundWidget::GetShownMiddle() const {
    // Corners 0 and 2 are opposite.
    const brio::misc::Poly<4> shown = GetPoly();
    return (shown.Point(0) + shown.Point(2)) * 0.5f;
}

void CBackgroundWidget::AddObject(const CBackgroundObjectControl::Ptr& object) {
    AddObjects({object});
}

void CBackgroundWidget::AddObjects(const Objects& objects) {
    if (objects.empty()) return;
    for (const CBackgroundObjectControl::Ptr& object : objects) {
        m_Objects.push_back(object);
        AddWidget(object);
    }
    Raise(L"on_add_object");
}

bool CBackgroundWidget::RemoveSelectedObject() {
    if (!m_SelectedObject) return false;
    const auto found =
        std::find_if(m_Objects.begin(), m_Objects.end(),
                     [this](const CBackgroundObjectControl::Ptr& o) { return o.get() == m_SelectedObject; });
    if (found == m_Objects.end()) return false;
    const CBackgroundObjectControl::Ptr object = *found;
    RemoveWidget(object.get());
    m_Objects.erase(found);
    m_SelectedObject = nullptr;
    m_ObjectDragged = false;
    if (m_TimeLine) m_TimeLine->AddFlags(HiddenAndDisabled);
    Raise(L"on_remove_object");
    return true;
}

void CBackgroundWidget::SelectObject(CBackgroundObjectControl* object) {
    if (!object && m_TimeLine) m_TimeLine->AddFlags(HiddenAndDisabled);
    if (object == m_SelectedObject) return;
    if (m_SelectedObject) {
        m_SelectedObject->SetOutline(false);
        m_SelectedObject->StopAnimation();
        if (m_TimeLine) m_SelectedObject->StoreTimeLineScale(*m_TimeLine);
        m_SelectedObject->SelectKeyStateAt(0);
    }
    m_SelectedObject = object;
    Raise(L"on_select_object");
    if (!object) return;
    if (m_TimeLine) {
        m_TimeLine->Reset();
        object->FillTimeLine(*m_TimeLine);
        object->RestoreTimeLineScale(*m_TimeLine);
    }
    object->SetOutline(true);
    if (m_TimeLine) m_TimeLine->SelectKeyPoint(0);
}

template <class Control>
CBackgroundObjectControl* CBackgroundWidget::CreateObject(const std::wstring& resId,
                                                          const Vector<float>& point) {
    const CBackgroundObjectControl::Ptr object(new Control(resId));
    object->SetOffset(point.x - object->GetSize().x * 0.5f, point.y - object->GetSize().y * 0.5f);
    object->SetName(MakeUniqueName(resId));
    AddWidget(object);
    m_Objects.push_back(object);
    SelectObject(object.get());
    if (m_TimeLine) m_TimeLine->SetValue(0);
    InsertKeyPoint(false);
    object->SelectKeyStateAt(0);
    Raise(L"on_add_object");
    return object.get();
}

CBackgroundObjectControl* CBackgroundWidget::CreateImageObject(const std::wstring& resId,
                                                               const Vector<float>& point) {
    return CreateObject<CBackgroundImageObjectControl>(resId, point);
}

CBackgroundObjectControl* CBackgroundWidget::CreateParticleSystemObject(const std::wstring& resId,
                                                                        const Vector<float>& point) {
    return CreateObject<CBackgroundParticleSystemObjectControl>(resId, point);
}

std::wstring CBackgroundWidget::MakeUniqueName(const std::wstring& base) {
    const auto found = m_NameCounters.find(base);
    if (found == m_NameCounters.end()) {
        m_NameCounters[base] = 1;
        return base;
    }
    const int n = found->second;
    wchar_t suffix[16];
    std::swprintf(suffix, 16, L"%04d", n);
    found->second = n + 1 > MaxNameNumber ? 1 : n + 1;
    return base + suffix;
}

void CBackgroundWidget::RefillTimeLine(float time) {
    if (!m_TimeLine || !m_SelectedObject) return;
    m_SelectedObject->FillTimeLine(*m_TimeLine);
    m_TimeLine->SelectKeyPoint(time);
}

void CBackgroundWidget::InsertKeyPoint(bool interpolate) {
    if (!m_SelectedObject) return;
    const float time = m_TimeLine ? m_TimeLine->GetValue() : 0.0f;
    m_SelectedObject->AddKeyStateAt(time, interpolate);
    RefillTimeLine(time);
    Raise(L"on_change_object");
}

void CBackgroundWidget::RemoveKeyPoint() {
    if (!m_SelectedObject) return;
    CAnimatedObjectState* state = m_SelectedObject->GetSelectedKeyState();
    if (!state || SameTime(state->GetTime(), 0)) return;
    m_SelectedObject->RemoveKeyState(state);
    RefillTimeLine(0);
    Raise(L"on_change_object");
}

bool CBackgroundWidget::EnableInterpolation() {
    return SetInterpolation(true);
}

bool CBackgroundWidget::DisableInterpolation() {
    return SetInterpolation(false);
}

bool CBackgroundWidget::SetInterpolation(bool interpolate) {
    if (!m_SelectedObject) return false;
    const SimpleAnimation* segment = m_SelectedObject->GetSelectedAnimation();
    if (!segment || !segment->from || segment->from->IsBeginAnim() == interpolate) return false;
    const float segmentStart = segment->from->GetTime();
    if (interpolate)
        m_SelectedObject->GetAnimation().EnableSimpleAnimation(*segment);
    else
        m_SelectedObject->GetAnimation().DisableSimpleAnimation(*segment);
    const CAnimatedObjectState* key = m_SelectedObject->GetSelectedKeyState();
    const float keyTime = key ? key->GetTime() : 0.0f;
    if (m_TimeLine) {
        const float now = m_TimeLine->GetValue();
        m_SelectedObject->FillTimeLine(*m_TimeLine);
        if (key) m_TimeLine->SelectKeyPoint(keyTime);
        // The refilled line keeps the toggled bar selected, so that the next toggle acts on it too.
        m_TimeLine->SelectAnimationAt(segmentStart);
        m_TimeLine->SetValue(now);
    }
    Raise(L"on_change_object");
    return true;
}

bool CBackgroundWidget::PasteAnimation(const CBackgroundObjectControl& source) {
    if (!m_SelectedObject) return false;
    m_SelectedObject->CopyAnimationFrom(source);
    if (m_TimeLine) m_SelectedObject->FillTimeLine(*m_TimeLine);
    m_SelectedObject->SelectKeyStateAt(0);
    Raise(L"on_change_object");
    return true;
}

void CBackgroundWidget::ReleasePath(const CPathEditorControl::PathPtr& path) {
    for (const CBackgroundObjectControl::Ptr& object : m_Objects) {
        if (object->GetPath() != path) continue;
        object->SetPath(nullptr);
        object->SetSnap(false);
        object->KeepFirstKeyStateOnly();
    }
}

void CBackgroundWidget::ReleaseSelectedObjectFromPath() {
    if (!m_SelectedObject) return;
    m_SelectedObject->SetPath(nullptr);
    m_SelectedObject->KeepFirstKeyStateOnly();
    if (m_TimeLine) m_SelectedObject->FillTimeLine(*m_TimeLine);
    m_SelectedObject->SelectKeyStateAt(0);
    Raise(L"on_change_object");
}

void CBackgroundWidget::DeleteSelectedPath() {
    if (const CPathEditorControl::PathPtr path = m_PathControl->GetSelectedPath()) ReleasePath(path);
    m_PathControl->DeleteCurrentPath();
}

void CBackgroundWidget::EndPathCreation() {
    const CPathEditorControl::PathPtr path = m_PathControl->GetSelectedPath();
    if (!path) return;
    if (path->GetPath().GetPointCount() > 1) {
        if (path->IsComplete()) return;
        const bool closed = RunDialog(L"dialog_lock_path") == 1;
        path->SetComplete(true);
        m_PathControl->FinishPath(closed);
        return;
    }
    ReleasePath(path);
    Raise(L"delete_path");
}

int CBackgroundWidget::RunDialog(const std::wstring& id) {
    const brio::core::CSettingsGroup* description =
        GetGUISettings().GetChildByAttributeRef(L"window", L"id", id, true);
    const auto top = GetTopWindow();
    if (!description || !top) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Cannot show the window \"" + id + L"\"");
        return 0;
    }
    const boost::intrusive_ptr<brio::gui::CWindow> dialog(new brio::gui::CWindow());
    dialog->Load(*description, GetGUITemplatesSettings());
    dialog->UpdateLayout();
    const Vector<float> middle = GetShownMiddle();
    dialog->SetOffset(middle.x - dialog->GetSize().x * 0.5f, middle.y - dialog->GetSize().y * 0.5f);
    return top->DoModal(dialog);
}

void CBackgroundWidget::ResetToolView() {
    if (m_Tool == ToolCreatePath) EndPathCreation();
    m_Tool = ToolSelect;
    if (m_Frame) m_Frame->AddFlags(HiddenAndDisabled);
    if (m_SelectedObject) m_SelectedObject->SetOutline(true);
    Raise(L"on_change_tool");
}

void CBackgroundWidget::PlayAll() {
    ResetToolView();
    for (const CBackgroundObjectControl::Ptr& object : m_Objects) object->StopAnimation();
    for (const CBackgroundObjectControl::Ptr& object : m_Objects) object->PlayAnimation();
    m_PlayingAll = true;
}

void CBackgroundWidget::Play() {
    if (!m_SelectedObject) return;
    ResetToolView();
    Stop();
    m_SelectedObject->PlayAnimation();
}

void CBackgroundWidget::Stop() {
    const bool selectedRan =
        m_SelectedObject && m_SelectedObject->GetAnimation().GetPlayState() != AnimationStopped;
    for (const CBackgroundObjectControl::Ptr& object : m_Objects) object->StopAnimation();
    m_PlayingAll = false;
    // The stopped object shows its first key state: the cursor goes back with it.
    if (selectedRan && m_TimeLine) m_TimeLine->SetValue(0);
}

void CBackgroundWidget::Pause() {
    if (!m_SelectedObject) return;
    for (const CBackgroundObjectControl::Ptr& object : m_Objects) object->PauseAnimation();
}

void CBackgroundWidget::PlaceFrameOnObject() {
    if (!m_SelectedObject || !m_Frame) return;
    m_Frame->SetLocation(m_SelectedObject->GetOffset(), m_SelectedObject->GetSize(),
                         m_SelectedObject->GetAngle() * EditorPi / 180.0f);
    m_Frame->HideHandles(m_MaintainRatio);
}

void CBackgroundWidget::ApplyFrameToObject() {
    if (!m_SelectedObject || !m_Frame) return;
    const brio::misc::Rect<float> rect = m_Frame->GetRect();
    m_SelectedObject->SetOffset(rect.x, rect.y);
    m_SelectedObject->SetSize(rect.width, rect.height);
    m_SelectedObject->SetAngle(m_Frame->GetAngle() * 180.0f / EditorPi);
    m_SelectedObject->CaptureState(m_SelectedObject->GetSelectedKeyState());
    Raise(L"on_change_object");
}

void CBackgroundWidget::LoadObjects(const brio::core::CSettingsGroup& group) {
    SetSetting(group.GetValue(L"setting"));
    // Taken by name: a group that lacks one of the two never reads one list as the other.
    const brio::core::CSettingsGroup* paths = group.GetChildRef(L"paths");
    const brio::core::CSettingsGroup* objects = group.GetChildRef(L"objects");
    if (!paths || !objects)
        GetLuaLogChannel().LogString(brio::core::Error, L"Background \"" + group.GetValue(L"name") +
                                                            L"\" has no " + (paths ? L"objects" : L"paths") +
                                                            L" element");
    if (paths) m_PathControl->LoadPaths(*paths);
    if (!objects) return;
    for (const auto& element : objects->GetChildren()) {
        const std::wstring& resId = element->GetValue(L"res_id");
        CBackgroundObjectControl::Ptr object;
        if (element->GetId() == L"image")
            object.reset(new CBackgroundImageObjectControl(resId));
        else if (element->GetId() == L"particle_system")
            object.reset(new CBackgroundParticleSystemObjectControl(resId));
        else
            continue;
        object->Load(*element);
        AddWidget(object);
        m_Objects.push_back(object);
        object->SetPath(m_PathControl->FindPathById(element->GetIntValue(L"path")));
        object->SetSnap(ReadFlag(*element, L"snap"));
        object->StopAnimation();
        // Shown at its first key state, as the game shows it.
        object->ResetAppliedTime();
        object->ApplyAnimationTime(0);
        object->SelectKeyStateAt(0);
    }
}

void CBackgroundWidget::Write(std::string& file, int indent) const {
    AppendTabs(file, indent);
    file += "<background name=\"" + brio::misc::XmlEscapeWide(m_Name) + "\" setting=\"" +
            brio::misc::XmlEscapeWide(m_Setting) + "\">\n";
    m_PathControl->WritePaths(file, indent);
    AppendTabs(file, indent);
    file += "<objects>\n";
    for (const CBackgroundObjectControl::Ptr& object : m_Objects) object->Write(file, indent + 2, "");
    AppendTabs(file, indent);
    file += "</objects>\n";
    AppendTabs(file, indent);
    file += "</background>\n";
}

void CBackgroundWidget::DoUpdate() {
    brio::gui::CWidget::DoUpdate();
    // The objects have run their animations: the cursor shows where the selected one is.
    if (m_SelectedObject && m_TimeLine) m_SelectedObject->FollowOnTimeLine(*m_TimeLine);
    if (!m_ResortRequested) return;
    std::stable_sort(m_Objects.begin(), m_Objects.end(),
                     [](const CBackgroundObjectControl::Ptr& a, const CBackgroundObjectControl::Ptr& b) {
                         return a->GetLayer() < b->GetLayer();
                     });
    m_ResortRequested = false;
}

CBackgroundObjectControl* CBackgroundWidget::FindObjectAt(const Vector<int>& point) const {
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if ((*it)->GetPoly().IsContains(point)) return it->get();
    return nullptr;
}

bool CBackgroundWidget::IsTimeLineHit(const Vector<int>& point) const {
    constexpr int closed = brio::gui::FlagHidden | brio::gui::FlagDisabled | brio::gui::FlagDead;
    return m_TimeLine && !(m_TimeLine->GetFlags() & closed) && m_TimeLine->GetPoly().IsContains(point);
}

Vector<float> CBackgroundWidget::DragOffset(const Vector<int>& point) const {
    return Vector<float>(static_cast<float>(point.x - static_cast<int>(m_DragStart.x)),
                         static_cast<float>(point.y - static_cast<int>(m_DragStart.y)));
}

bool CBackgroundWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (broadcast) return false;
    const Vector<float> p = ToFloat(point);
    if (IsTimeLineHit(point)) {
        if (m_TimeLine->OnMouseDown(m_TimeLine->AdaptPos(point), button, keys, false)) return true;
        m_TimeLineDragged = true;
        m_DragStart = p;
        m_DragOrigin = m_TimeLine->GetOffset();
        return true;
    }
    switch (m_Tool) {
        case ToolSelect:
            if (button == RightButton) {
                if (m_ParticleMode)
                    CreateParticleSystemObject(m_ResourceId, p);
                else
                    CreateImageObject(m_ResourceId, p);
                return true;
            }
            if (button != LeftButton) break;
            if (m_PathControl->BeginPathDrag(p)) {
                SelectObject(nullptr);
                break;
            }
            SelectObject(FindObjectAt(point));
            if (!m_SelectedObject) break;
            if (m_SelectedObject->IsNoDrag()) return true;
            m_SelectedObject->RememberKeyStatePositions();
            m_ObjectDragged = true;
            m_DragStart = p;
            // The offset also for an object that follows its path: its placement takes the centre from it.
            m_DragOrigin = m_SelectedObject->GetOffset();
            Raise(L"on_click_object");
            return true;
        case ToolCreatePath:
            if (button == LeftButton) {
                if (m_PathControl->AddPoint(p) && GetParent()) Raise(L"add_path");
            } else if (button == RightButton) {
                EndPathCreation();
            }
            break;
        case ToolEditPath:
            if (button == LeftButton) {
                m_PathControl->SelectAt(p);
                m_PathControl->BeginPointDrag(p);
            }
            break;
        case ToolTransform:
            if (m_Frame && m_Frame->OnMouseDown(point, button, keys, false)) return true;
            break;
        default:
            break;
    }
    return brio::gui::CWidget::OnMouseDown(point, button, keys, false);
}

bool CBackgroundWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    if (!broadcast) return false;
    const Vector<float> p = ToFloat(point);
    if (m_TimeLineDragged) {
        m_TimeLine->SetOffset(p.x - m_DragStart.x + m_DragOrigin.x, p.y - m_DragStart.y + m_DragOrigin.y);
        return true;
    }
    switch (m_Tool) {
        case ToolSelect:
            if (p.x < GetSize().x && p.y < GetSize().y && m_PathControl->IsDragging()) {
                m_PathControl->DragPath(p);
                return true;
            }
            if (m_SelectedObject && m_ObjectDragged) {
                CBackgroundObjectControl& object = *m_SelectedObject;
                object.SetOffset(p.x - m_DragStart.x + m_DragOrigin.x, p.y - m_DragStart.y + m_DragOrigin.y);
                Raise(L"on_change_object");
                object.CaptureState(object.GetSelectedKeyState());
                if (m_DragWithStates && !(object.IsSnap() && object.GetPath()))
                    object.MoveKeyStates(DragOffset(point));
                return true;
            }
            break;
        case ToolEditPath:
            m_PathControl->DragPoint(p);
            break;
        case ToolTransform:
            if (m_Frame && m_Frame->OnMouseMove(point, keys, broadcast)) return true;
            break;
        default:
            break;
    }
    return brio::gui::CWidget::OnMouseMove(point, keys, broadcast);
}

bool CBackgroundWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (!broadcast) return false;
    const Vector<float> p = ToFloat(point);
    if (m_TimeLineDragged) {
        m_TimeLine->SetOffset(p.x - m_DragStart.x + m_DragOrigin.x, p.y - m_DragStart.y + m_DragOrigin.y);
        m_TimeLineDragged = false;
        return true;
    }
    switch (m_Tool) {
        case ToolSelect:
            if (m_PathControl->IsDragging()) m_PathControl->EndPathDrag();
            if (m_ObjectDragged) {
                m_ObjectDragged = false;
                return true;
            }
            m_PathControl->EndPathDrag();
            break;
        case ToolEditPath:
            if (button == LeftButton) m_PathControl->EndPointDrag();
            break;
        case ToolTransform:
            if (m_Frame && m_Frame->OnMouseUp(point, button, keys, broadcast)) return true;
            break;
        default:
            break;
    }
    return brio::gui::CWidget::OnMouseUp(point, button, keys, broadcast);
}

bool CBackgroundWidget::OnDoubleClick(const Vector<int>& point, int keys, bool broadcast) {
    if (m_Tool == ToolSelect) {
        SelectObject(FindObjectAt(point));
        if (m_SelectedObject) {
            if (m_TimeLine) m_TimeLine->RemFlags(HiddenAndDisabled);
            return true;
        }
    }
    return brio::gui::CWidget::OnDoubleClick(point, keys, broadcast);
}

void CBackgroundWidget::OnTimeLineAction(const std::wstring& event) {
    CBackgroundObjectControl* object = m_SelectedObject;
    if (object) {
        if (SameTime(m_TimeLine->GetSelectedKeyPointTime(), -1)) object->ClearSelectedKeyState();
        if (SameTime(m_TimeLine->GetSelectedAnimationStart(), -1)) object->ClearSelectedAnimation();
    }
    if (event == L"key_point_changed") {
        if (object && object->GetSelectedKeyState()) {
            CAnimatedObjectState& state = *object->GetSelectedKeyState();
            if (SameTime(state.GetTime(), 0)) {
                // The first key state stays at 0.
                m_TimeLine->SetSelectedKeyPointTime(0);
                m_TimeLine->SetValue(0);
            } else {
                state.SetTime(m_TimeLine->GetSelectedKeyPointTime());
            }
        }
        Raise(L"on_change_key_point");
    } else if (event == L"key_point_selected") {
        if (object) object->SelectKeyStateAt(m_TimeLine->GetSelectedKeyPointTime());
        Raise(L"on_change_key_point");
    } else if (event == L"animation_selected") {
        if (object) object->SelectAnimationAt(m_TimeLine->GetSelectedAnimationStart());
        Raise(L"on_select_simple_animation");
    } else if (event == L"value_changed") {
        if (object && object->ApplyAnimationTime(m_TimeLine->GetValue())) Raise(L"on_change_object");
    }
}

void CBackgroundWidget::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (sender && sender == m_TimeLine.get()) {
        OnTimeLineAction(event);
    } else if (sender && sender == m_Frame.get()) {
        if (event == L"moved" || event == L"resized" || event == L"rotated") ApplyFrameToObject();
    } else if (!sender) {
        if (event == L"on_select_path_point")
            Raise(L"on_select_path_point");
        else if (event == L"on_change_object")
            Raise(L"on_change_object");
    }
}

void CBackgroundWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    brio::gui::CWidget::DoDraw(renderer);
    if (!renderer) return;
    if (m_ShowPaths) {
        for (const CBackgroundObjectControl::Ptr& object : m_Objects) object->DrawKeyStateTrail(*renderer);
        m_PathControl->Draw(renderer);
    }
    const Vector<float>& size = GetSize();
    const brio::graphics::Color& colour = GetColor();
    renderer->RenderLine(Vector<float>(0, 0), Vector<float>(0, size.y), colour);
    renderer->RenderLine(Vector<float>(size.x, 0), Vector<float>(0, 0), colour);
    renderer->RenderLine(size, Vector<float>(size.x, 0), colour);
    renderer->RenderLine(Vector<float>(0, size.y), size, colour);
}

}  // namespace tarn::bge
