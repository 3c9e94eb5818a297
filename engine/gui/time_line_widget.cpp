#include "engine/gui/time_line_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/scroll_widget.h"

namespace brio::gui {

using CSelectable = CTimeLineWidget::CSelectable;
using CKeyPointWidget = CTimeLineWidget::CKeyPointWidget;
using CAnimationWidget = CTimeLineWidget::CAnimationWidget;
using CAnimationBarWidget = CTimeLineWidget::CAnimationBarWidget;

namespace {

const std::wstring BarId = L"animation_bar";
constexpr unsigned int AnimationLayers = 100;
constexpr unsigned int KeyPointLayers = 200;
constexpr int MillisecondsPerSecond = 1000;

/// The four part elements a time line draws its bars with.
constexpr const wchar_t* PartNames[] = {L"keypoint", L"anim_bar", L"anim_assigned", L"anim_normal"};

}  // namespace

// ---- CSelectable ----

CSelectable::CSelectable(const graphics::CImage& image)
    : CButtonWidget(image, nullptr, std::wstring(), LayerTop, 0) {}

void CSelectable::SetSelected(bool selected) {
    m_Selected = selected;
    SetButtonState(GetButtonState(), selected ? StatePressed : StateNormal);
}

void CSelectable::SetSize(float width, float height) {
    CButtonWidget::SetSize(width, height);
    for (int state = 0; state < StateCount; ++state)
        if (CImageWidget* picture = GetStateImage(state)) picture->SetSize(width, height);
}

CAnimationBarWidget* CSelectable::GetBar() const {
    return dynamic_cast<CAnimationBarWidget*>(GetParent());
}

bool CSelectable::OnMouseDown(const misc::Vector<int>&, MouseButtons button, int, bool broadcast) {
    if (broadcast || button != LeftButton) return false;
    const boost::intrusive_ptr<CSelectable> hold(this);
    m_Held = true;
    OnPressed();
    return true;
}

bool CSelectable::OnMouseMove(const misc::Vector<int>& point, int, bool broadcast) {
    if (broadcast || !m_Held) return false;
    const boost::intrusive_ptr<CSelectable> hold(this);
    OnDragged(m_Offset.x + static_cast<float>(point.x));
    return true;
}

bool CSelectable::OnMouseUp(const misc::Vector<int>&, MouseButtons button, int, bool broadcast) {
    if (button != LeftButton || !m_Held) return false;
    const boost::intrusive_ptr<CSelectable> hold(this);
    m_Held = false;
    OnReleased();
    return !broadcast;
}

// ---- CKeyPointWidget ----

CKeyPointWidget::CKeyPointWidget(const graphics::CImage& image) : CSelectable(image) {}

void CKeyPointWidget::SetFrame(int frame, bool notify) {
    if (m_Lock) return;
    m_Frame = frame;
    if (notify && GetParent()) RaiseEvent(L"value_changed");
}

void CKeyPointWidget::OnPressed() {
    m_Moved = false;
    if (CAnimationBarWidget* bar = GetBar()) bar->Select(*this);
}

void CKeyPointWidget::OnDragged(float barX) {
    CAnimationBarWidget* bar = GetBar();
    CTimeLineWidget* timeLine = bar ? bar->GetTimeLine() : nullptr;
    if (!timeLine || !timeLine->IsDraggable() || m_Lock) return;
    // A key point stays between its neighbours and on the scale.
    int low = 0, high = std::max(0, timeLine->GetTotalFrames());
    for (auto it = bar->GetKeyPoints(); !it.IsEnd(); it.Next()) {
        const KeyPointPtr& other = it.Get();
        if (other.get() == this) continue;
        if (other->GetFrame() < m_Frame) low = std::max(low, other->GetFrame() + 1);
        if (other->GetFrame() > m_Frame) high = std::min(high, other->GetFrame() - 1);
    }
    const int frame = std::clamp(timeLine->GetFrameByPos(barX), low, std::max(low, high));
    if (frame == m_Frame) return;
    m_Moved = true;
    SetFrame(frame, true);
}

void CKeyPointWidget::OnReleased() {
    if (!m_Moved) return;
    m_Moved = false;
    if (CAnimationBarWidget* bar = GetBar()) bar->OnChildAction(L"key_point_changing_ended", this);
}

// ---- CAnimationWidget ----

CAnimationWidget::CAnimationWidget(const KeyPointPtr& left, const KeyPointPtr& right,
                                   const graphics::CImage& normal, const graphics::CImage& assigned)
    : CSelectable(normal), m_Left(left), m_Right(right), m_NormalLook(normal), m_AssignedLook(assigned) {}

void CAnimationWidget::SetAssigned(bool assigned) {
    m_Assigned = assigned;
    if (m_Left) m_Left->SetInterpolate(assigned);
    if (!m_Left || !m_Right) return;
    const graphics::CImage& look = assigned ? m_AssignedLook : m_NormalLook;
    if (!look.GetTexture()) return;
    const misc::Vector<float> size = m_Size;
    SetImage(look);
    SetSize(size.x, size.y);
}

void CAnimationWidget::OnPressed() {
    if (CAnimationBarWidget* bar = GetBar()) bar->Select(*this);
}

// ---- CAnimationBarWidget ----

CAnimationBarWidget::CAnimationBarWidget(CTimeLineWidget& timeLine, int userData)
    : CImageWidget(timeLine.GetBarLook(), BarId, LayerTop, 0), m_TimeLine(&timeLine), m_UserData(userData) {}

CAnimationBarWidget::~CAnimationBarWidget() = default;

CTimeLineWidget::AnimationPtr CAnimationBarWidget::MakeAnimation(const KeyPointPtr& left,
                                                                 const KeyPointPtr& right) {
    graphics::CImage normal, assigned;
    if (m_TimeLine) {
        normal = m_TimeLine->GetAnimationLook(false);
        assigned = m_TimeLine->GetAnimationLook(true);
    }
    AnimationPtr animation(new CAnimationWidget(left, right, normal, assigned));
    AddWidget(animation);
    return animation;
}

CKeyPointWidget* CAnimationBarWidget::InsertKeyPoint(int frame, bool interpolate, int tag) {
    if (CKeyPointWidget* existing = GetKeyPointByFrame(frame)) return existing;
    KeyPointPtr point(new CKeyPointWidget(m_TimeLine ? m_TimeLine->GetKeyPointLook() : graphics::CImage()));
    point->SetTag(tag);
    point->SetFrame(frame, false);
    point->SetInterpolate(interpolate);
    const auto at = std::find_if(m_KeyPoints.begin(), m_KeyPoints.end(),
                                 [&](const KeyPointPtr& p) { return p->GetFrame() > frame; });
    m_KeyPoints.insert(at, point);
    AddWidget(point);
    if (m_KeyPoints.size() >= 2) {
        if (m_Animations.empty()) {
            m_Animations.push_back(MakeAnimation(m_KeyPoints.front(), *std::next(m_KeyPoints.begin())));
        } else {
            bool placed = false;
            for (auto it = m_Animations.begin(); it != m_Animations.end() && !placed; ++it) {
                CAnimationWidget& animation = **it;
                const int left = animation.m_Left->GetFrame();
                const int right = animation.m_Right->GetFrame();
                if (frame < left) {
                    m_Animations.insert(it, MakeAnimation(point, animation.m_Left));
                    placed = true;
                } else if (frame < right) {
                    const KeyPointPtr oldLeft = animation.m_Left;
                    animation.m_Left = point;
                    m_Animations.insert(it, MakeAnimation(oldLeft, point));
                    placed = true;
                }
            }
            if (!placed) m_Animations.push_back(MakeAnimation(m_Animations.back()->m_Right, point));
        }
    }
    NumberLayers();
    LayoutParts();
    return point.get();
}

bool CAnimationBarWidget::RemoveKeyPoint(CKeyPointWidget* keyPoint) {
    const auto at = std::find(m_KeyPoints.begin(), m_KeyPoints.end(), KeyPointPtr(keyPoint));
    if (!keyPoint || at == m_KeyPoints.end()) return false;
    const KeyPointPtr hold(keyPoint);
    if (!m_Animations.empty()) {
        if (at == m_KeyPoints.begin()) {
            RemoveWidget(m_Animations.front());
            m_Animations.pop_front();
        } else if (std::next(at) == m_KeyPoints.end()) {
            RemoveWidget(m_Animations.back());
            m_Animations.pop_back();
        } else {
            for (auto it = m_Animations.begin(); it != m_Animations.end(); ++it) {
                if ((*it)->m_Right != hold || std::next(it) == m_Animations.end()) continue;
                const auto following = std::next(it);
                (*it)->m_Right = (*following)->m_Right;
                RemoveWidget(*following);
                m_Animations.erase(following);
                break;
            }
        }
    }
    if (m_SelectedKeyPoint == keyPoint) m_SelectedKeyPoint = nullptr;
    RemoveWidget(keyPoint);
    m_KeyPoints.erase(at);
    NumberLayers();
    LayoutParts();
    return true;
}

CKeyPointWidget* CAnimationBarWidget::GetKeyPointByFrame(int frame) {
    return const_cast<CKeyPointWidget*>(
        static_cast<const CAnimationBarWidget*>(this)->GetKeyPointByFrame(frame));
}

const CKeyPointWidget* CAnimationBarWidget::GetKeyPointByFrame(int frame) const {
    for (const KeyPointPtr& point : m_KeyPoints)
        if (point->GetFrame() == frame) return point.get();
    return nullptr;
}

CKeyPointWidget* CAnimationBarWidget::GetNearestKeyPointByFrame(int frame) {
    return const_cast<CKeyPointWidget*>(
        static_cast<const CAnimationBarWidget*>(this)->GetNearestKeyPointByFrame(frame));
}

const CKeyPointWidget* CAnimationBarWidget::GetNearestKeyPointByFrame(int frame) const {
    const CKeyPointWidget* nearest = nullptr;
    for (const KeyPointPtr& point : m_KeyPoints) {
        if (point->GetFrame() > frame) break;
        nearest = point.get();
    }
    return nearest;
}

CAnimationWidget* CAnimationBarWidget::GetSelectedAnimation() {
    for (const AnimationPtr& animation : m_Animations)
        if (animation->IsSelected()) return animation.get();
    return nullptr;
}

void CAnimationBarWidget::Clear() {
    for (const AnimationPtr& animation : m_Animations) RemoveWidget(animation);
    for (const KeyPointPtr& point : m_KeyPoints) RemoveWidget(point);
    m_Animations.clear();
    m_KeyPoints.clear();
    m_SelectedKeyPoint = nullptr;
}

void CAnimationBarWidget::ClearSelection() {
    for (const AnimationPtr& animation : m_Animations) animation->SetSelected(false);
    for (const KeyPointPtr& point : m_KeyPoints) point->SetSelected(false);
    m_SelectedKeyPoint = nullptr;
}

void CAnimationBarWidget::Select(CSelectable& part) {
    const boost::intrusive_ptr<CAnimationBarWidget> hold(this);
    ClearSelection();
    part.SetSelected(true);
    m_SelectedKeyPoint = dynamic_cast<CKeyPointWidget*>(&part);
    RaiseEvent(m_SelectedKeyPoint ? L"key_point_selected" : L"animation_selected");
}

void CAnimationBarWidget::NumberLayers() {
    unsigned int layer = AnimationLayers;
    for (const AnimationPtr& animation : m_Animations) animation->SetLayer(layer++);
    layer = KeyPointLayers;
    for (const KeyPointPtr& point : m_KeyPoints) point->SetLayer(layer++);
}

void CAnimationBarWidget::LayoutParts() {
    if (!m_TimeLine) return;
    for (const AnimationPtr& animation : m_Animations) {
        const float left = m_TimeLine->GetPosByFrame(animation->m_Left->GetFrame());
        const float right = m_TimeLine->GetPosByFrame(animation->m_Right->GetFrame());
        const float height = animation->GetSize().y;
        animation->SetOffset(left, (m_Size.y - height) / 2);
        animation->SetSize(right - left, height);
    }
    for (const KeyPointPtr& point : m_KeyPoints) {
        const misc::Vector<float> size = point->GetSize();
        point->SetOffset(m_TimeLine->GetPosByFrame(point->GetFrame()) - size.x / 2, (m_Size.y - size.y) / 2);
    }
}

void CAnimationBarWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    const boost::intrusive_ptr<CAnimationBarWidget> hold(this);
    if (event == L"value_changed" && dynamic_cast<CKeyPointWidget*>(sender)) {
        LayoutParts();
        RaiseEvent(L"key_point_changed");
        return;
    }
    if (event == L"key_point_changing_ended" && dynamic_cast<CKeyPointWidget*>(sender)) {
        RaiseEvent(event);
        return;
    }
    CWidget::OnChildAction(event, sender);
}

// ---- CTimeLineWidget ----

CTimeLineWidget::CTimeLineWidget() : m_NameLook(new CLabelWidget()) {}

CTimeLineWidget::~CTimeLineWidget() {
    for (const AnimationBarPair& pair : m_Bars) pair.first->ResetTimeLine();
}

void CTimeLineWidget::SetCurrentFrame(int frame, bool notify) {
    m_CurrentFrame = frame;
    if (notify && GetParent()) RaiseEvent(L"value_changed");
}

int CTimeLineWidget::FrameToTime(int frame) const {
    if (m_FramesPerSecond == 0) return 0;
    return static_cast<int>(static_cast<long long>(MillisecondsPerSecond / m_FramesPerSecond) * frame);
}

int CTimeLineWidget::TimeToFrame(int milliseconds) const {
    return static_cast<int>(static_cast<long long>(m_FramesPerSecond) * milliseconds / MillisecondsPerSecond);
}

int CTimeLineWidget::GetFrameByPos(float x) {
    if (m_PixelsPerFrame == 0.0f) return 0;
    return misc::TruncateToInt((x - m_ScaleOffset) / m_PixelsPerFrame);
}

float CTimeLineWidget::GetPosByFrame(int frame) {
    return m_PixelsPerFrame * static_cast<float>(frame) + m_ScaleOffset;
}

CBaseWidget* CTimeLineWidget::FindPanel(const std::wstring& id) {
    return GetWidget(id, true).get();
}

float CTimeLineWidget::BarHeight() {
    if (const WidgetPtr prototype = GetWidget(L"panel_animation_bar", true)) return prototype->GetSize().y;
    return static_cast<float>(m_BarLook.GetTextureSize().y);
}

CAnimationBarWidget* CTimeLineWidget::AddAnimationBar(const std::wstring& name, int userData) {
    CBaseWidget* bars = BarPanel();
    if (!bars) return nullptr;
    AnimationBarPtr bar(new CAnimationBarWidget(*this, userData));
    bar->SetSize(0.0f, BarHeight());
    bar->RemFlags(FlagHidden | FlagDisabled);
    bars->AddWidget(bar);
    LabelPtr label(new CLabelWidget(m_NameLook->GetFont(), name, std::wstring(), LayerTop, 0));
    label->SetJustifications(JustifyLeft, JustifyCenterV);
    label->SetFontScale(m_NameLook->GetFontScale());
    if (CBaseWidget* labels = LabelPanel()) labels->AddWidget(label);
    m_Bars.emplace_back(bar, label);
    LayoutBars();
    return bar.get();
}

CAnimationBarWidget* CTimeLineWidget::GetAnimationBarByUserData(int userData) {
    return const_cast<CAnimationBarWidget*>(
        static_cast<const CTimeLineWidget*>(this)->GetAnimationBarByUserData(userData));
}

const CAnimationBarWidget* CTimeLineWidget::GetAnimationBarByUserData(int userData) const {
    for (const AnimationBarPair& pair : m_Bars)
        if (pair.first->GetUserData() == userData) return pair.first.get();
    return nullptr;
}

CKeyPointWidget* CTimeLineWidget::GetSelectedKeyPoint() {
    for (const AnimationBarPair& pair : m_Bars)
        if (CKeyPointWidget* point = pair.first->GetSelectedKeyPoint()) return point;
    return nullptr;
}

CAnimationWidget* CTimeLineWidget::GetSelectedAnimation() {
    for (const AnimationBarPair& pair : m_Bars)
        if (CAnimationWidget* animation = pair.first->GetSelectedAnimation()) return animation;
    return nullptr;
}

bool CTimeLineWidget::RemoveAnimationBar(CAnimationBarWidget& bar) {
    const auto at = std::find_if(m_Bars.begin(), m_Bars.end(),
                                 [&](const AnimationBarPair& pair) { return pair.first.get() == &bar; });
    if (at == m_Bars.end()) return false;
    const AnimationBarPair pair = *at;
    if (CBaseWidget* parent = pair.first->GetParent()) parent->RemoveWidget(pair.first);
    if (CBaseWidget* parent = pair.second->GetParent()) parent->RemoveWidget(pair.second);
    m_Bars.erase(at);
    LayoutBars();
    return true;
}

void CTimeLineWidget::Clear() {
    const AnimationBarList bars = std::move(m_Bars);
    m_Bars.clear();
    for (const AnimationBarPair& pair : bars) {
        pair.first->Clear();
        if (CBaseWidget* parent = pair.first->GetParent()) parent->RemoveWidget(pair.first);
        if (CBaseWidget* parent = pair.second->GetParent()) parent->RemoveWidget(pair.second);
    }
    LayoutBars();
}

CScrollWidget* CTimeLineWidget::FindScrollBar(const CBaseWidget& parent, bool vertical) {
    for (const WidgetPtr& child : parent.GetChildren()) {
        auto* bar = dynamic_cast<CScrollWidget*>(child.get());
        if (bar && bar->IsVertical() == vertical) return bar;
        if (CScrollWidget* deeper = FindScrollBar(*child, vertical)) return deeper;
    }
    return nullptr;
}

void CTimeLineWidget::LayoutBars() {
    const float height = BarHeight();
    const float length = GetPosByFrame(m_TotalFrames);
    CBaseWidget* bars = BarPanel();
    CBaseWidget* labels = LabelPanel();
    const misc::Vector<float> view = bars ? bars->GetSize() : misc::Vector<float>(0.0f, 0.0f);
    // The scale scrolls under the horizontal bar, the bars and their names under the vertical one.
    misc::Vector<float> scroll(0.0f, 0.0f);
    if (CScrollWidget* across = FindScrollBar(*this, false)) {
        across->SetMaxValue(length);
        across->SetPageSize(view.x);
        scroll.x = across->GetValue();
    }
    if (CScrollWidget* down = FindScrollBar(*this, true)) {
        down->SetMaxValue(height * static_cast<float>(m_Bars.size()));
        down->SetPageSize(view.y);
        scroll.y = down->GetValue();
    }
    float y = -scroll.y;
    for (const AnimationBarPair& pair : m_Bars) {
        pair.first->SetOffset(-scroll.x, y);
        pair.first->SetSize(std::max(length, view.x), height);
        pair.first->LayoutParts();
        pair.second->SetOffset(0.0f, y);
        pair.second->SetSize(labels ? labels->GetSize().x : pair.second->GetPreferredSize().x, height);
        y += height;
    }
}

void CTimeLineWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    const boost::intrusive_ptr<CTimeLineWidget> hold(this);
    if (sender && sender->GetId() == BarId) {
        const bool keyPoint = event == L"key_point_selected";
        if (keyPoint || event == L"animation_selected") {
            for (const AnimationBarPair& pair : m_Bars)
                if (pair.first.get() != sender) pair.first->ClearSelection();
            if (keyPoint)
                if (const CKeyPointWidget* point = GetSelectedKeyPoint())
                    SetCurrentFrame(point->GetFrame(), true);
        }
        if (keyPoint || event == L"animation_selected" || event == L"key_point_changed" ||
            event == L"key_point_changing_ended")
            RaiseEvent(event);
        return;
    }
    if (event == L"pressed" && sender && sender->GetId() == L"button_close") {
        RaiseEvent(L"timeline_close");
        return;
    }
    if (event == L"value_changed") {
        LayoutBars();
        return;
    }
    CWidget::OnChildAction(event, sender);
}

void CTimeLineWidget::LoadKeys(const core::CSettingsGroup& group) {
    description::ReadInt(group, L"frames_per_second", m_FramesPerSecond);
    description::ReadInt(group, L"total_frames", m_TotalFrames);
    description::ReadFloat(group, L"pixels_per_frame", m_PixelsPerFrame);
    description::ReadFloat(group, L"scale_offset", m_ScaleOffset);
    description::ReadBool(group, L"draggable", m_Draggable);
    graphics::CImage* looks[] = {&m_KeyPointLook, &m_BarLook, &m_AssignedLook, &m_NormalLook};
    for (std::size_t i = 0; i < std::size(PartNames); ++i)
        if (const core::CSettingsGroup* part = group.GetChildRef(PartNames[i]))
            description::ReadPicture(*part, L"image", *looks[i]);
    m_NameLook->LoadTextKeys(group);
}

void CTimeLineWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    const core::CSettingsGroup& shared = description::FindTemplate(description, templates, L"time_line");
    LoadKeys(shared);
    LoadKeys(description);
    for (const wchar_t* name : PartNames)
        if (!shared.GetChildRef(name) && !description.GetChildRef(name))
            description::LogProblem(description, L"no \"" + std::wstring(name) + L"\" part; left out");
    CWidget::Load(description, templates);
    for (CBaseWidget* panel : {BarPanel(), LabelPanel()})
        if (panel) panel->AddFlags(FlagClipDraw);  // scrolled bars stay inside
    LayoutBars();
}

}  // namespace brio::gui
