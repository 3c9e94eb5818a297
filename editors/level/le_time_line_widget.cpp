#include "editors/level/le_time_line_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editors/common/scale_labels.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/scroll_widget.h"

namespace tarn::le {

using brio::gui::CBaseWidget;
using brio::gui::CWidget;
using brio::misc::Vector;
using CSelectable = CTimeLineWidget::CSelectable;
using CKeyPointWidget = CTimeLineWidget::CKeyPointWidget;
using CAnimationWidget = CTimeLineWidget::CAnimationWidget;
using CAnimationBarWidget = CTimeLineWidget::CAnimationBarWidget;
using CScaleDrawerWidget = CTimeLineWidget::CScaleDrawerWidget;
using CScaleBarWidget = CTimeLineWidget::CScaleBarWidget;

namespace {

constexpr int DefaultFramesPerSecond = 20;
constexpr float MinStep = 1.0f;
constexpr unsigned int AnimationLayers = 100;
constexpr unsigned int KeyPointLayers = 200;
constexpr int MillisecondsPerSecond = 1000;
/// Within this of a whole frame the scale's first visible frame is that frame.
constexpr float WholeFrameTolerance = 0.001f;
/// The narrowest segment.
constexpr float MinSegmentWidth = 0.001f;
const wchar_t* const LabelSample = L"00:00";
const brio::graphics::Color White(255, 255, 255, 255);

const std::wstring KeyPointKey = L"keypoint";
const std::wstring NormalKey = L"anim_normal";
const std::wstring AssignedKey = L"anim_assigned";
const std::wstring BarKey = L"anim_bar";

/// v kept within lo .. hi; lo when hi lies below it.
float Clamp(float v, float lo, float hi) {
    return std::max(lo, std::min(v, hi));
}

int FramesPerSecondOrDefault(int fps) {
    return fps < 1 ? DefaultFramesPerSecond : fps;
}

float StepOrMinimum(float step) {
    return step >= MinStep ? step : MinStep;
}

/// Shown, enabled and clipping its drawing.
void Open(CWidget& panel, bool clip) {
    panel.RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    if (clip) panel.AddFlags(brio::gui::FlagClipDraw);
}

}  // namespace

std::wstring TimeToText(int seconds) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%02d:%02d", seconds / 60, seconds % 3600 % 60);
    return text;
}

// ---- the thumb ----

CThumbWidget::CThumbWidget(const std::wstring& imageName) : CImageWidget(imageName, L"thumb", 0, 0) {}

void CThumbWidget::SetOffset(float x, float y) {
    CImageWidget::SetOffset(x - GetSize().x / 2.0f, y);
}

bool CThumbWidget::OnMouseDown(const Vector<int>&, MouseButtons, int, bool broadcast) {
    if (broadcast) return false;
    RaiseEvent(L"selected");
    return true;
}

// ---- markers ----

CSelectable::CSelectable(const std::wstring& imageName, const std::wstring& id)
    : CButtonWidget(brio::graphics::CImage(imageName), nullptr, id, 0, 0) {}

void CSelectable::SetSelected(bool selected) {
    m_Selected = selected;
    SetButtonState(GetButtonState(), selected ? StatePressed : StateNormal);
}

void CSelectable::RaiseSelected() {
    RaiseEvent(L"selected");
}

bool CSelectable::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    const boost::intrusive_ptr<CSelectable> hold(this);
    const bool handled = CButtonWidget::OnMouseDown(point, button, keys, broadcast);
    if (handled && !broadcast && GetButtonState() == StatePressed) {
        m_Keys = keys;
        SetSelected(true);
        RaiseSelected();
    }
    return handled;
}

bool CSelectable::OnMouseMove(const Vector<int>&, int, bool broadcast) {
    return !broadcast;
}

bool CSelectable::OnMouseUp(const Vector<int>&, MouseButtons, int, bool) {
    return true;
}

void CSelectable::Stretch(float width, float height) {
    SetSize(width, height);
    for (int state = 0; state < StateCount; ++state)
        if (brio::gui::CImageWidget* picture = GetStateImage(state)) picture->SetSize(width, height);
}

CKeyPointWidget::CKeyPointWidget(const std::wstring& imageName) : CSelectable(imageName, L"keypoint") {}

void CKeyPointWidget::SetFrame(int frame, bool notify) {
    if (m_Lock) return;
    m_Frame = frame;
    if (notify && GetParent()) RaiseEvent(L"value_changed");
}

void CKeyPointWidget::SetOffset(float x, float) {
    CSelectable::SetOffset(x - GetSize().x / 2.0f, 0.0f);
}

CAnimationWidget::CAnimationWidget(const KeyPointPtr& left, const KeyPointPtr& right,
                                   const std::wstring& normalImage, const std::wstring& assignedImage)
    : CSelectable(normalImage, L"animation"),
      m_Left(left),
      m_Right(right),
      m_NormalImage(normalImage),
      m_AssignedImage(assignedImage) {}

CAnimationWidget::~CAnimationWidget() = default;

void CAnimationWidget::SetAssigned(bool on) {
    m_Assigned = on;
    if (m_Left) m_Left->SetInterpolate(on);
    UpdateLook();
}

void CAnimationWidget::UpdateLook() {
    if (!m_Left || !m_Right || !m_NormalImage.GetTexture() || !m_AssignedImage.GetTexture()) return;
    const Vector<float> size = GetSize();
    SetImage(m_Assigned ? m_AssignedImage : m_NormalImage);
    Stretch(size.x, size.y);
    SetButtonState(GetButtonState(), IsSelected() ? StatePressed : StateNormal);
}

void CAnimationWidget::DoUpdate() {
    if (!m_Left || !m_Right) return;
    const float left = m_Left->GetOffset().x + m_Left->GetSize().x / 2.0f;
    const float right = m_Right->GetOffset().x + m_Right->GetSize().x / 2.0f;
    const float width = right - left > 0.0f ? right - left : MinSegmentWidth;
    const brio::graphics::CImage& image = m_Assigned ? m_AssignedImage : m_NormalImage;
    CSelectable::SetOffset(left, 0.0f);
    Stretch(width, static_cast<float>(image.GetTextureSize().y));
    if (m_Assigned != m_Left->IsInterpolate()) {
        m_Assigned = m_Left->IsInterpolate();
        UpdateLook();
    }
}

// ---- a bar ----

CAnimationBarWidget::CAnimationBarWidget(CTimeLineWidget& timeLine, int userData)
    : CImageWidget(timeLine.GetImageId(BarKey), L"animation_bar", 0,
                   brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp),
      m_TimeLine(&timeLine),
      m_UserData(userData) {}

CAnimationBarWidget::~CAnimationBarWidget() = default;

void CAnimationBarWidget::AddAnimation(AnimationList::iterator place, const KeyPointPtr& left,
                                       const KeyPointPtr& right) {
    const std::wstring normal = m_TimeLine ? m_TimeLine->GetImageId(NormalKey) : std::wstring();
    const std::wstring assigned = m_TimeLine ? m_TimeLine->GetImageId(AssignedKey) : std::wstring();
    AnimationPtr animation(new CAnimationWidget(left, right, normal, assigned));
    m_Animations.insert(place, animation);
    AddWidget(animation);
}

CKeyPointWidget* CAnimationBarWidget::InsertKeyPoint(int frame, bool interpolate, void* userData) {
    if (CKeyPointWidget* existing = GetKeyPointByFrame(frame)) return existing;
    KeyPointPtr point(new CKeyPointWidget(m_TimeLine ? m_TimeLine->GetImageId(KeyPointKey) : std::wstring()));
    point->SetUserData(userData);
    point->SetFrame(frame, false);
    point->SetInterpolate(interpolate);
    m_KeyPoints.insert(std::find_if(m_KeyPoints.begin(), m_KeyPoints.end(),
                                    [frame](const KeyPointPtr& p) { return p->GetFrame() > frame; }),
                       point);
    AddWidget(point);

    if (m_KeyPoints.size() >= 2) {
        if (m_Animations.empty()) {
            AddAnimation(m_Animations.end(), m_KeyPoints.front(), *std::next(m_KeyPoints.begin()));
        } else {
            bool placed = false;
            for (auto it = m_Animations.begin(); it != m_Animations.end() && !placed; ++it) {
                CAnimationWidget& segment = **it;
                if (segment.m_Left->GetFrame() > frame) {
                    AddAnimation(it, point, segment.m_Left);
                    placed = true;
                } else if (segment.m_Left->GetFrame() < frame && frame < segment.m_Right->GetFrame()) {
                    const KeyPointPtr oldLeft = segment.m_Left;
                    segment.m_Left = point;
                    AddAnimation(it, oldLeft, point);
                    placed = true;
                }
            }
            if (!placed) AddAnimation(m_Animations.end(), m_Animations.back()->m_Right, point);
        }
    }
    NumberLayers();
    PlaceMarkers();
    return point.get();
}

void CAnimationBarWidget::RemoveKeyPoint(CKeyPointWidget& point) {
    const KeyPointPtr held(&point);
    const auto at = std::find(m_KeyPoints.begin(), m_KeyPoints.end(), held);
    if (at == m_KeyPoints.end()) return;
    const auto leaving = std::find_if(m_Animations.begin(), m_Animations.end(),
                                      [&](const AnimationPtr& a) { return a->m_Left == held; });
    const auto arriving = std::find_if(m_Animations.begin(), m_Animations.end(),
                                       [&](const AnimationPtr& a) { return a->m_Right == held; });
    if (arriving != m_Animations.end() && leaving != m_Animations.end()) {
        (*arriving)->m_Right = (*leaving)->m_Right;
        RemoveWidget(*leaving);
        m_Animations.erase(leaving);
    } else if (arriving != m_Animations.end() || leaving != m_Animations.end()) {
        const auto only = arriving != m_Animations.end() ? arriving : leaving;
        RemoveWidget(*only);
        m_Animations.erase(only);
    }
    RemoveWidget(held);
    m_KeyPoints.erase(at);
    if (m_Selected == &point) {
        m_Selected = nullptr;
        m_Dragging = false;
    }
    m_LeftNeighbour.reset();
    m_RightNeighbour.reset();
    m_Followers.clear();
    NumberLayers();
    PlaceMarkers();
}

void CAnimationBarWidget::NumberLayers() {
    unsigned int layer = AnimationLayers;
    for (const AnimationPtr& animation : m_Animations) animation->SetLayer(layer++);
    layer = KeyPointLayers;
    for (const KeyPointPtr& point : m_KeyPoints) point->SetLayer(layer++);
}

CKeyPointWidget* CAnimationBarWidget::GetKeyPointByFrame(int frame) const {
    for (const KeyPointPtr& point : m_KeyPoints)
        if (point->GetFrame() == frame) return point.get();
    return nullptr;
}

CKeyPointWidget* CAnimationBarWidget::GetNearestKeyPointByFrame(int frame) const {
    CKeyPointWidget* nearest = nullptr;
    for (const KeyPointPtr& point : m_KeyPoints)
        if (point->GetFrame() <= frame) nearest = point.get();
    return nearest;
}

void CAnimationBarWidget::Clear() {
    for (const AnimationPtr& animation : m_Animations) RemoveWidget(animation);
    for (const KeyPointPtr& point : m_KeyPoints) RemoveWidget(point);
    m_Animations.clear();
    m_KeyPoints.clear();
    m_Selected = nullptr;
    m_LeftNeighbour.reset();
    m_RightNeighbour.reset();
    m_Followers.clear();
    m_Dragging = false;
}

void CAnimationBarWidget::ClearSelection() {
    for (const AnimationPtr& animation : m_Animations) animation->SetSelected(false);
    for (const KeyPointPtr& point : m_KeyPoints) point->SetSelected(false);
}

void CAnimationBarWidget::PlaceMarkers() {
    if (!m_TimeLine) return;
    for (const KeyPointPtr& point : m_KeyPoints)
        point->SetOffset(
            CTimeLineWidget::FrameOrigin + static_cast<float>(point->GetFrame()) * m_TimeLine->GetStep(),
            0.0f);
    for (const AnimationPtr& animation : m_Animations) animation->DoUpdate();
}

void CAnimationBarWidget::DoUpdate() {
    PlaceMarkers();
}

void CAnimationBarWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    const boost::intrusive_ptr<CAnimationBarWidget> hold(this);
    const bool marker = dynamic_cast<CSelectable*>(sender) != nullptr;
    if (!marker || (event != L"selected" && event != L"value_changed")) {
        CImageWidget::OnChildAction(event, sender);
        return;
    }
    if (event == L"selected") {
        const auto at = std::find(m_KeyPoints.begin(), m_KeyPoints.end(),
                                  KeyPointPtr(dynamic_cast<CKeyPointWidget*>(sender)));
        if (at != m_KeyPoints.end()) {
            m_Selected = at->get();
            m_LeftNeighbour = at == m_KeyPoints.begin() ? nullptr : *std::prev(at);
            m_RightNeighbour = std::next(at) == m_KeyPoints.end() ? nullptr : *std::next(at);
            m_Followers.clear();
            if (m_Selected->GetKeys() & brio::gui::ControlPressed)
                for (auto later = std::next(at); later != m_KeyPoints.end(); ++later)
                    if ((*later)->GetFrame() > m_Selected->GetFrame())
                        m_Followers.push_back((*later)->GetFrame() - m_Selected->GetFrame());
            m_Dragging = true;
            if (m_TimeLine) m_TimeLine->SetCurrentFrame(m_Selected->GetFrame(), true);
        }
    }
    if (m_TimeLine) m_TimeLine->OnChildAction(event, sender);
}

bool CAnimationBarWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    const boost::intrusive_ptr<CAnimationBarWidget> hold(this);
    if (m_Dragging && broadcast && m_Selected && m_TimeLine) {
        const int d = m_TimeLine->FrameAt(static_cast<float>(point.x));
        int lo = (m_LeftNeighbour ? m_LeftNeighbour->GetFrame() : -1) + 1;
        int hi = (m_RightNeighbour ? m_RightNeighbour->GetFrame() : m_TimeLine->GetTotalFrames()) - 1;
        if (lo > hi) std::swap(lo, hi);
        const int frame = std::clamp(d, lo, hi);
        if (frame != m_Selected->GetFrame()) {
            const KeyPointPtr selected(m_Selected);
            selected->SetFrame(frame, true);
            if (!m_Followers.empty()) {
                auto later = std::find(m_KeyPoints.begin(), m_KeyPoints.end(), selected);
                if (later != m_KeyPoints.end()) ++later;
                for (std::size_t i = 0; i < m_Followers.size() && later != m_KeyPoints.end(); ++i, ++later)
                    (*later)->SetFrame(frame + m_Followers[i], true);
            }
            PlaceMarkers();
        }
    }
    return CImageWidget::OnMouseMove(point, keys, broadcast);
}

bool CAnimationBarWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    m_Dragging = false;
    return CImageWidget::OnMouseUp(point, button, keys, broadcast);
}

// ---- the scale ----

CScaleDrawerWidget::CScaleDrawerWidget(CTimeLineWidget& timeLine)
    : CWidget(L"drawer", 0, 0), m_TimeLine(&timeLine) {}

void CScaleDrawerWidget::UpdateRange(float scaleBarX, float scaleBarWidth) {
    const CWidget* panel = m_TimeLine ? m_TimeLine->GetScalePanel() : nullptr;
    if (!panel) return;
    const float step = m_TimeLine->GetStep();
    const float s = -scaleBarX, p = panel->GetOffset().x;
    const float o = CTimeLineWidget::FrameOrigin;
    const float f = Clamp(s - p - o, 0.0f, scaleBarWidth - p - o) / step;
    const float whole = std::floor(f);
    m_First = static_cast<int>(f - whole < WholeFrameTolerance ? whole : whole + 1.0f);
    m_Last = static_cast<int>((panel->GetSize().x + Clamp(s, 0.0f, p + o)) / step) + m_First;
    // The part of the drawer the scale panel shows.
    m_ShownLeft = s - o;
    m_ShownRight = s - o + panel->GetSize().x;
}

float CScaleDrawerWidget::GetLabelRowTop() const {
    const brio::graphics::CFont* font = m_TimeLine ? m_TimeLine->GetFont() : nullptr;
    return std::max(0.0f, GetSize().y - ScaleLabelRowHeight(font));
}

int CScaleDrawerWidget::GetLabelEvery() const {
    const brio::graphics::CFont* font = m_TimeLine->GetFont();
    const int fps = m_TimeLine->GetFramesPerSecond();
    // At least 1: the time line keeps fps >= 1 and step >= 1.
    const int wholeSecond = std::max(1, static_cast<int>(static_cast<float>(fps) * m_TimeLine->GetStep()));
    const int labelWidth = font ? static_cast<int>(font->GetStringWidth(LabelSample)) : 0;
    return fps * (labelWidth / wholeSecond + 1);
}

ScaleLabelRow CScaleDrawerWidget::PlaceLabels() const {
    const brio::graphics::CFont* font = m_TimeLine ? m_TimeLine->GetFont() : nullptr;
    ScaleLabelRow row(font, GetLabelRowTop(), m_ShownLeft, m_ShownRight);
    if (!font) return row;
    const int every = GetLabelEvery(), fps = m_TimeLine->GetFramesPerSecond();
    const int end = std::min(m_TimeLine->GetTotalFrames(), m_Last);
    for (int f = std::max(0, m_First - (m_First % every)); f < end; f += every)
        row.Place(TimeToText(f / fps), static_cast<float>(f) * m_TimeLine->GetStep());
    return row;
}

void CScaleDrawerWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!renderer || !m_TimeLine) return;
    const float step = m_TimeLine->GetStep();
    const int every = GetLabelEvery();
    // The ticks in the markers' row: a third of it, the labelled ones all of it, down to their labels.
    const float row = GetLabelRowTop();
    const int end = std::min(m_TimeLine->GetTotalFrames(), m_Last);
    for (int f = std::max(0, m_First); f < end; ++f) {
        const float x = static_cast<float>(f) * step;
        renderer->RenderLine(Vector<float>(x, 0), Vector<float>(x, f % every == 0 ? row : row / 3.0f), White);
    }
    PlaceLabels().Draw(*renderer);
}

CScaleBarWidget::CScaleBarWidget(CTimeLineWidget& timeLine, const std::wstring& imageName)
    : CImageWidget(imageName, L"scale_bar", 0,
                   brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp),
      m_TimeLine(&timeLine) {
    Open(*this, false);
}

CScaleBarWidget::~CScaleBarWidget() = default;

void CScaleBarWidget::ResetTimeLine() {
    m_TimeLine = nullptr;
    if (m_Drawer) m_Drawer->ResetTimeLine();
}

void CScaleBarWidget::SetOffset(float x, float y) {
    CImageWidget::SetOffset(x, y);
    if (m_Drawer) m_Drawer->UpdateRange(GetOffset().x, GetSize().x);
}

void CScaleBarWidget::SetSize(float width, float height) {
    CImageWidget::SetSize(width, height);
    if (m_Drawer) m_Drawer->SetSize(width, height);
}

void CScaleBarWidget::Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup&) {
    if (!m_TimeLine) return;
    RemoveWidget(m_Drawer);
    RemoveWidget(m_Thumb);
    m_Drawer = new CScaleDrawerWidget(*m_TimeLine);
    m_Drawer->SetSize(GetSize().x - CTimeLineWidget::FrameOrigin, GetSize().y);
    m_Drawer->SetOffset(CTimeLineWidget::FrameOrigin, 0);
    m_Thumb = new CThumbWidget(description.GetValue(L"thumb_image"));
    // The thumb stays in the markers' row, off the labels under it.
    m_Thumb->SetSize(m_Thumb->GetSize().x, std::min(m_Thumb->GetSize().y, m_Drawer->GetLabelRowTop()));
    m_Thumb->SetOffset(CTimeLineWidget::FrameOrigin, 0);
    Open(*m_Thumb, false);
    AddWidget(m_Drawer);
    AddWidget(m_Thumb);
    m_Drawer->UpdateRange(GetOffset().x, GetSize().x);
}

void CScaleBarWidget::SetFrameAt(int x) {
    if (!m_TimeLine) return;
    const int last = std::max(0, m_TimeLine->GetTotalFrames() - 1);
    m_TimeLine->SetCurrentFrame(std::clamp(m_TimeLine->FrameAt(static_cast<float>(x)), 0, last), true);
}

void CScaleBarWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (event == L"selected" && sender == m_Thumb.get()) {
        m_Dragging = true;
        return;
    }
    CImageWidget::OnChildAction(event, sender);
}

bool CScaleBarWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    const boost::intrusive_ptr<CScaleBarWidget> hold(this);
    if (CImageWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast) return false;
    m_Dragging = true;
    SetFrameAt(point.x);
    return true;
}

bool CScaleBarWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    const boost::intrusive_ptr<CScaleBarWidget> hold(this);
    // The root sends every move routed and then broadcast: the broadcast one sets the frame.
    if (m_Dragging && broadcast) SetFrameAt(point.x);
    return CImageWidget::OnMouseMove(point, keys, broadcast);
}

bool CScaleBarWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    m_Dragging = false;
    return CImageWidget::OnMouseUp(point, button, keys, broadcast);
}

void CScaleBarWidget::DoUpdate() {
    if (m_Thumb && m_TimeLine)
        m_Thumb->SetOffset(CTimeLineWidget::FrameOrigin +
                               static_cast<float>(m_TimeLine->GetCurrentFrame()) * m_TimeLine->GetStep(),
                           0);
}

// ---- the panel ----

CTimeLineWidget::CTimeLineWidget(const std::wstring& id, int totalFrames, int framesPerSecond, float step)
    : CWidget(id, 0, brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp),
      m_TotalFrames(totalFrames),
      m_FramesPerSecond(FramesPerSecondOrDefault(framesPerSecond)),
      m_Step(StepOrMinimum(step)) {}

CTimeLineWidget::~CTimeLineWidget() {
    for (const auto& [bar, label] : m_Bars) bar->ResetTimeLine();
    if (m_ScaleBar) m_ScaleBar->ResetTimeLine();
}

int CTimeLineWidget::FrameToTime(int frame) const {
    return frame * (MillisecondsPerSecond / m_FramesPerSecond);
}

int CTimeLineWidget::FrameAt(float x) const {
    return static_cast<int>((x - FrameOrigin) / m_Step);
}

const std::wstring& CTimeLineWidget::GetImageId(const std::wstring& key) const {
    static const std::wstring none;
    const auto at = m_Images.find(key);
    return at == m_Images.end() ? none : at->second;
}

void CTimeLineWidget::SetCurrentFrame(int frame, bool notify) {
    m_CurrentFrame = frame;
    if (notify && GetParent()) RaiseEvent(L"value_changed");
}

float CTimeLineWidget::ContentWidth() const {
    return static_cast<float>(m_TotalFrames) * m_Step + FrameOrigin;
}

CAnimationBarWidget* CTimeLineWidget::AddAnimationBar(const std::wstring& name, int userData) {
    if (!m_AnimationsContainer || !m_LabelsContainer) return nullptr;
    AnimationBarPtr bar(new CAnimationBarWidget(*this, userData));
    bar->SetSize(0, m_BarHeight);
    Open(*bar, false);
    m_AnimationsContainer->AddWidget(bar);
    LabelPtr label(new brio::gui::CLabelWidget(m_Font, name, std::wstring(), 0, 0));
    label->SetOffset(0, 0);
    m_LabelsContainer->AddWidget(label);
    m_Bars.emplace_back(bar, label);
    UpdateSizes();
    UpdateVerticalRange();
    PlaceBars();
    return bar.get();
}

void CTimeLineWidget::Clear() {
    const AnimationBarList bars = std::move(m_Bars);
    m_Bars.clear();
    for (const auto& [bar, label] : bars) {
        bar->Clear();
        if (m_AnimationsContainer) m_AnimationsContainer->RemoveWidget(bar);
        if (m_LabelsContainer) m_LabelsContainer->RemoveWidget(label);
    }
    UpdateSizes();
    UpdateVerticalRange();
    PlaceBars();
}

void CTimeLineWidget::UpdateSizes() {
    if (!m_AnimationsContainer || !m_LabelsContainer) return;
    const float width = ContentWidth();
    const float height = m_BarHeight * static_cast<float>(m_Bars.size());
    m_AnimationsContainer->SetSize(width, height);
    m_LabelsContainer->SetSize(m_LabelsContainer->GetSize().x, height);
    for (const auto& [bar, label] : m_Bars) {
        bar->SetSize(width, bar->GetSize().y);
        label->SetSize(m_LabelsContainer->GetSize().x, bar->GetSize().y);
    }
}

void CTimeLineWidget::UpdateVerticalRange() {
    if (!m_VerticalScroll || !m_AnimationsPanel) return;
    m_VerticalScroll->SetMaxValue(m_BarHeight * static_cast<float>(m_Bars.size()));
    m_VerticalScroll->SetPageSize(m_AnimationsPanel->GetSize().y);
    m_VerticalScroll->SetValue(0);
}

void CTimeLineWidget::OnHorizontalScroll() {
    if (!m_HorizontalScroll || !m_ScaleBar) return;
    const float width = ContentWidth();
    m_ScaleBar->SetSize(width, m_ScaleBar->GetSize().y);
    m_ScaleBar->SetOffset(-(width * m_HorizontalScroll->GetValue()) / m_HorizontalScroll->GetMaxValue(),
                          m_ScaleBar->GetOffset().y);
    PlaceBars();
}

void CTimeLineWidget::PlaceBars() {
    if (!m_AnimationsContainer || !m_LabelsContainer || !m_ScalePanel) return;
    // Scroll bars keep their maximum at least 1.
    auto share = [](const brio::gui::CScrollWidget* scroll, float length) {
        return scroll ? length * scroll->GetValue() / scroll->GetMaxValue() : 0.0f;
    };
    const float y = -share(m_VerticalScroll.get(), m_AnimationsContainer->GetSize().y);
    m_AnimationsContainer->SetOffset(
        m_ScalePanel->GetOffset().x - share(m_HorizontalScroll.get(), ContentWidth()), y);
    m_LabelsContainer->SetOffset(0, y);
    float top = 0.0f;
    for (const auto& [bar, label] : m_Bars) {
        bar->SetOffset(0, top);
        label->SetOffset(0, top);
        top += bar->GetSize().y;
    }
}

void CTimeLineWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    const boost::intrusive_ptr<CTimeLineWidget> hold(this);
    auto* marker = dynamic_cast<CSelectable*>(sender);
    if (marker && event == L"selected") {
        for (const auto& [bar, label] : m_Bars) bar->ClearSelection();
        marker->SetSelected(true);
        if (GetParent()) GetParent()->OnChildAction(L"selected", sender);
    } else if (event == L"value_changed" && dynamic_cast<CKeyPointWidget*>(sender)) {
        if (GetParent()) GetParent()->OnChildAction(L"key_point_changed", sender);
    } else if (event == L"pressed" && sender && sender->GetId() == L"button_close") {
        RaiseEvent(L"timeline_close");
    } else if (event == L"value_changed" && sender && sender == m_HorizontalScroll.get()) {
        OnHorizontalScroll();
    } else if (event == L"value_changed" && sender && sender == m_VerticalScroll.get()) {
        PlaceBars();
    } else {
        CWidget::OnChildAction(event, sender);
    }
}

void CTimeLineWidget::MoveTo(const Vector<int>& point) {
    // The point is in the panel's coordinates; the stored ones are the parent's.
    const Vector<float> pointer(static_cast<float>(point.x) + GetOffset().x,
                                static_cast<float>(point.y) + GetOffset().y);
    SetOffset(m_PressOffset.x + pointer.x - m_PressPoint.x, m_PressOffset.y + pointer.y - m_PressPoint.y);
}

bool CTimeLineWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    const boost::intrusive_ptr<CTimeLineWidget> hold(this);
    if (CWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast || !GetParent()) return false;
    m_Dragging = true;
    m_PressOffset = GetOffset();
    m_PressPoint = Vector<float>(static_cast<float>(point.x) + GetOffset().x,
                                 static_cast<float>(point.y) + GetOffset().y);
    return true;
}

bool CTimeLineWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    const boost::intrusive_ptr<CTimeLineWidget> hold(this);
    if (m_Dragging && broadcast) MoveTo(point);
    return CWidget::OnMouseMove(point, keys, broadcast);
}

bool CTimeLineWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    const boost::intrusive_ptr<CTimeLineWidget> hold(this);
    if (m_Dragging && broadcast) {
        MoveTo(point);
        m_Dragging = false;
    }
    return CWidget::OnMouseUp(point, button, keys, broadcast);
}

void CTimeLineWidget::ReadKeys(const brio::core::CSettingsGroup& description) {
    namespace d = brio::gui::description;
    int length = 0;
    d::ReadInt(description, L"length", length);
    d::ReadFloat(description, L"step_line", m_Step);
    m_Step = StepOrMinimum(m_Step);
    d::ReadInt(description, L"frames_per_second", m_FramesPerSecond);
    m_FramesPerSecond = FramesPerSecondOrDefault(m_FramesPerSecond);
    m_TotalFrames = length * m_FramesPerSecond;
    m_Font = nullptr;
    d::ReadFont(description, L"font", m_Font);
    m_Images.clear();
    m_Images[KeyPointKey] = description.GetValue(L"keypoint_image");
    m_Images[NormalKey] = description.GetValue(L"anim_image_normal");
    m_Images[AssignedKey] = description.GetValue(L"anim_image_assigned");
    m_Images[BarKey] = description.GetValue(L"anim_bar_image");
}

void CTimeLineWidget::Load(const brio::core::CSettingsGroup& description,
                           const brio::core::CSettingsGroup& templates) {
    Clear();
    RemoveAllWidgets();
    m_ScalePanel.reset();
    m_AnimationsContainer.reset();
    m_LabelsContainer.reset();
    m_MainPanel.reset();
    m_AnimationsPanel.reset();
    if (m_ScaleBar) m_ScaleBar->ResetTimeLine();
    m_ScaleBar.reset();
    m_HorizontalScroll.reset();
    m_VerticalScroll.reset();

    ReadKeys(description);
    m_Back = new brio::gui::CImageWidget(description.GetValue(L"back_image"), std::wstring(), 0, 0);
    m_Back->GetImage().SetFlags(brio::graphics::CImage::FlagBoxImage | brio::graphics::CImage::FlagIntDest);
    AddWidget(m_Back);
    CWidget::Load(description, templates);
    m_Back->SetSize(GetSize().x, GetSize().y);
    if (!Build(description, templates)) return;
    UpdateSizes();
    m_HorizontalScroll->SetMaxValue(FrameOrigin / m_Step + static_cast<float>(m_TotalFrames));
    m_HorizontalScroll->SetPageSize(m_ScalePanel->GetSize().x / m_Step);
    m_HorizontalScroll->SetValue(0);
    UpdateVerticalRange();
    OnHorizontalScroll();
}

bool CTimeLineWidget::Build(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    const Vector<float> size = GetSize();
    const WidgetPtr close = GetWidget(L"button_close", false);
    if (close)
        close->SetOffset(size.x - close->GetSize().x, 0);
    else
        brio::gui::description::LogProblem(description, L"no child \"button_close\"");

    m_MainPanel = GetWidget(L"panel_main", true);
    m_ScalePanel = GetWidget(L"panel_scale", true);
    m_AnimationsPanel = GetWidget(L"panel_animations", true);
    const WidgetPtr labels = GetWidget(L"panel_labels", true);
    const std::pair<const WidgetPtr*, const wchar_t*> panels[] = {{&m_MainPanel, L"panel_main"},
                                                                  {&m_ScalePanel, L"panel_scale"},
                                                                  {&m_AnimationsPanel, L"panel_animations"},
                                                                  {&labels, L"panel_labels"}};
    bool complete = true;
    for (const auto& [panel, name] : panels)
        if (!*panel) {
            brio::gui::description::LogProblem(description,
                                               L"no child \"" + std::wstring(name) + L"\"; no bars");
            complete = false;
        }
    if (!complete) {
        m_MainPanel.reset();
        m_ScalePanel.reset();
        m_AnimationsPanel.reset();
        return false;
    }
    if (const WidgetPtr prototype = GetWidget(L"panel_animation_bar", true))
        m_BarHeight = prototype->GetSize().y;

    m_VerticalScroll = new brio::gui::CScrollWidget();
    m_VerticalScroll->Load(description.GetChild(L"vertical_scroll"), templates);
    m_VerticalScroll->SetOffset(size.x - m_VerticalScroll->GetSize().x, m_ScalePanel->GetSize().y);
    AddWidget(m_VerticalScroll);

    const float right = std::min(close ? close->GetOffset().x : size.x, m_VerticalScroll->GetOffset().x);
    m_MainPanel->SetSize(right - m_MainPanel->GetOffset().x, size.y);
    Open(*m_MainPanel, true);
    m_ScalePanel->SetSize(m_MainPanel->GetSize().x - m_ScalePanel->GetOffset().x, m_ScalePanel->GetSize().y);

    m_HorizontalScroll = new brio::gui::CScrollWidget();
    m_HorizontalScroll->Load(description.GetChild(L"horizontal_scroll"), templates);
    m_HorizontalScroll->SetOffset(m_ScalePanel->GetOffset().x + m_MainPanel->GetOffset().x,
                                  size.y - m_HorizontalScroll->GetSize().y);
    m_HorizontalScroll->SetSize(m_ScalePanel->GetSize().x, m_HorizontalScroll->GetSize().y);
    AddWidget(m_HorizontalScroll);
    m_MainPanel->SetSize(m_MainPanel->GetSize().x,
                         m_MainPanel->GetSize().y - m_HorizontalScroll->GetSize().y);
    m_VerticalScroll->SetSize(m_VerticalScroll->GetSize().x,
                              m_MainPanel->GetSize().y - m_ScalePanel->GetSize().y);

    m_AnimationsPanel->SetOffset(0, m_ScalePanel->GetSize().y);
    m_AnimationsPanel->SetSize(m_MainPanel->GetSize().x,
                               m_MainPanel->GetSize().y - m_ScalePanel->GetSize().y);
    Open(*m_AnimationsPanel, true);

    m_ScaleBar = new CScaleBarWidget(*this, description.GetValue(L"scale_bar_image"));
    m_ScaleBar->SetSize(m_ScalePanel->GetSize().x, m_ScalePanel->GetSize().y);
    m_ScaleBar->Load(description, templates);
    m_ScalePanel->AddWidget(m_ScaleBar);

    m_AnimationsContainer = new CWidget();
    m_AnimationsPanel->AddWidget(m_AnimationsContainer);
    // The row names keep the description's x, off the frame's border, and stand level with their bars.
    const float labelsX = std::clamp(labels->GetOffset().x, 0.0f, m_MainPanel->GetOffset().x);
    labels->SetOffset(labelsX, m_MainPanel->GetOffset().y + m_AnimationsPanel->GetOffset().y);
    labels->SetSize(m_MainPanel->GetOffset().x - labelsX, m_AnimationsPanel->GetSize().y);
    Open(*labels, true);
    m_LabelsContainer = new CWidget();
    m_LabelsContainer->SetSize(labels->GetSize().x, 0);
    labels->AddWidget(m_LabelsContainer);
    return true;
}

}  // namespace tarn::le
