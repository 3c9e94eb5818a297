#include "editors/background/time_line_widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "editors/common/scale_labels.h"
#include "engine/base/poly.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/scroll_widget.h"
#include "game/common/widget_registration.h"

namespace tarn::bge {

using brio::graphics::CImage;
using brio::misc::Vector;

namespace {

/// Times within this of each other are one time.
constexpr float TimeTolerance = 0.001f;
const wchar_t* const LabelSample = L"00:00:00";
const brio::graphics::Color White(255, 255, 255, 255);

/// Shared by every strip: half the width of a label in the last font a strip was built with.
float g_HalfLabelWidth = 0.0f;

float ReadFloat(const brio::core::CSettingsGroup& group, const wchar_t* key) {
    return group.GetFloatValue(key);
}

}  // namespace

std::wstring FormatTime(float seconds) {
    const long long whole = static_cast<long long>(seconds);
    const long long minutes = static_cast<long long>(seconds / 60.0f);
    const long long secs = whole % 3600 % 60;
    const long long hundredths = static_cast<long long>(seconds * 100.0f) % 100;
    wchar_t text[64];
    std::swprintf(text, 64, L"%02lld:%02lld:%02lld", minutes, secs, hundredths);
    return text;
}

// ---- the strip ----

CTimeLineWidget::CScaleWidget::CScaleDrawer::CScaleDrawer(const float* scale, const float* offset,
                                                         const float* length, const int* step,
                                                         const brio::graphics::CFont* font)
    : CWidget(std::wstring(), 0, 0), m_Scale(scale), m_Offset(offset), m_Length(length), m_Step(step), m_Font(font) {}

float CTimeLineWidget::CScaleWidget::CScaleDrawer::GetLabelRowTop() const {
    return std::max(0.0f, GetSize().y - ScaleLabelRowHeight(m_Font));
}

template <class Visit>
void CTimeLineWidget::CScaleWidget::CScaleDrawer::ForEachLabelTick(Visit visit) const {
    const float width = GetSize().x;
    if (!m_Font || *m_Step <= 0 || *m_Scale <= 0.0f || width <= 0.0f) return;
    const float scale = *m_Scale, offset = *m_Offset, length = *m_Length, step = static_cast<float>(*m_Step);
    const float span = (width / step + 1.0f) * scale;
    const long long o = static_cast<long long>(offset * 1000.0f), s = std::max(1LL, static_cast<long long>(scale * 1000.0f));
    const float c = (offset * 1000.0f - static_cast<float>(o % s)) / 1000.0f;
    const float labelWidth = static_cast<float>(m_Font->GetStringWidth(LabelSample));
    const long long n = labelWidth > 0.0f ? static_cast<long long>(width / (labelWidth * 1.5f)) : 0;
    if (n <= 0) return;  // too narrow for one label
    const long long k = static_cast<long long>(width / step / static_cast<float>(n));
    if (k <= 0) return;  // one step is wider than the label spacing
    const float labelStep = static_cast<float>(k) * scale;
    const float b = c - static_cast<float>(static_cast<long long>(c / scale) % k) * scale;
    for (float t = b - labelStep; t < b + span + labelStep && t < length; t += labelStep)
        if (t >= 0.0f) visit(t, (t - offset) * width / span + g_HalfLabelWidth);
}

ScaleLabelRow CTimeLineWidget::CScaleWidget::CScaleDrawer::PlaceLabels() const {
    ScaleLabelRow row(m_Font, GetLabelRowTop(), 0.0f, GetSize().x);
    ForEachLabelTick([&row](float t, float x) { row.Place(FormatTime(t), x); });
    return row;
}

void CTimeLineWidget::CScaleWidget::CScaleDrawer::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!renderer || *m_Step <= 0 || *m_Scale <= 0.0f) return;
    const float width = GetSize().x, row = GetLabelRowTop();
    if (width <= 0.0f) return;
    const float scale = *m_Scale, offset = *m_Offset, length = *m_Length, step = static_cast<float>(*m_Step);
    const float L = g_HalfLabelWidth;
    const float span = (width / step + 1.0f) * scale;
    auto xOf = [&](float t) { return (t - offset) * width / span + L; };
    const long long o = static_cast<long long>(offset * 1000.0f),
                    s = std::max(1LL, static_cast<long long>(scale * 1000.0f));
    const float c = (offset * 1000.0f - static_cast<float>(o % s)) / 1000.0f;
    // The ticks in the markers' row: a third of it, the labelled ones all of it, down to their labels.
    for (float t = c - (std::trunc(L / step) + 1.0f) * scale; t < c + span && t < length; t += scale) {
        const float x = xOf(t);
        if (t >= 0.0f && x >= 0.0f && x <= width)
            renderer->RenderLine(Vector<float>(x, 0), Vector<float>(x, row / 3.0f), White);
    }
    ForEachLabelTick([&](float, float x) {
        if (x > 0.0f && x < width) renderer->RenderLine(Vector<float>(x, 0), Vector<float>(x, row), White);
    });
    PlaceLabels().Draw(*renderer);
}

CTimeLineWidget::CScaleWidget::CScaleWidget(const CImage& image, const brio::graphics::CFont* font,
                                            const std::wstring& id, unsigned int layer, int broadcastMask)
    : CImageWidget(image, id, layer, broadcastMask), m_Font(font) {
    AddFlags(brio::gui::FlagClipDraw);
    if (!font) return;
    g_HalfLabelWidth = static_cast<float>(font->GetStringWidth(LabelSample)) * 0.5f;
    m_Drawer = new CScaleDrawer(&scale, &offset, &length, &step, font);
    m_Drawer->SetLayer(3);  // above the cursor (layer 2), which would hide the label it stands on
    m_Drawer->SetOffset(0, 0);
    m_Drawer->SetSize(GetSize().x, GetSize().y);
    AddWidget(m_Drawer);
}

void CTimeLineWidget::CScaleWidget::SetScale(float x) {
    scale = x <= MinScale ? MinScale : (x > MaxScale ? MaxScale : x);
}

void CTimeLineWidget::CScaleWidget::SetValueFromPixel(float px) {
    const float a = px * scale / static_cast<float>(step) + offset;
    value = a < 0.0f ? 0.0f : std::min(a, length);
}

void CTimeLineWidget::CScaleWidget::SetSize(float width, float height) {
    CImageWidget::SetSize(width, height);
    if (m_Drawer) m_Drawer->SetSize(width, height);
}

float CTimeLineWidget::CScaleWidget::TimeToX(float time) const {
    return (time - offset) / scale * static_cast<float>(step) + g_HalfLabelWidth;
}

float CTimeLineWidget::CScaleWidget::GetMarkerRowHeight() const {
    return std::max(0.0f, GetSize().y - ScaleLabelRowHeight(m_Font));
}

float CTimeLineWidget::CScaleWidget::HalfLabelWidth() {
    return g_HalfLabelWidth;
}

// ---- the time line ----

CTimeLineWidget::CTimeLineWidget(const CImage& backImage, const CImage& scaleImage, const CImage& thumbImage,
                                 const CImage& closeImage, const std::wstring& keyPointImage,
                                 const std::wstring& animationImage,
                                 const boost::intrusive_ptr<brio::gui::CScrollWidget>& scroll, const std::wstring& id,
                                 unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask | brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp),
      m_Back(new brio::gui::CImageWidget(backImage, std::wstring(), 0, 0)),
      m_Strip(new CScaleWidget(scaleImage, nullptr, std::wstring(), 0, 0)),
      m_Thumb(new brio::gui::CImageWidget(thumbImage, std::wstring(), 0, 0)),
      m_Close(new brio::gui::CButtonWidget(closeImage, nullptr, std::wstring(), 0, 0)),
      m_KeyPointImage(keyPointImage),
      m_AnimationImage(animationImage),
      m_Scroll(scroll) {
    AddWidget(m_Back);
    AddWidget(m_Strip);
    m_Strip->AddWidget(m_Thumb);
    AddWidget(m_Close);
    if (m_Scroll) AddWidget(m_Scroll);
}

CTimeLineWidget::~CTimeLineWidget() = default;

void CTimeLineWidget::Raise(const wchar_t* event) {
    RaiseEvent(event);
}

void CTimeLineWidget::UpdateImage(KeyPoint& point) const {
    CImage& image = point.widget->GetImage();
    const Vector<int> size = image.GetTextureSize();
    image.SetSourceRect({static_cast<int>((point.selected ? 1 : 0) * size.x * 0.25f), 0,
                         static_cast<int>(size.x * 0.25f), size.y});
}

void CTimeLineWidget::UpdateImage(Animation& bar) const {
    CImage& image = bar.widget->GetImage();
    const Vector<int> size = image.GetTextureSize();
    const float frame = 0.25f * (bar.selected ? 1 : 0) + 0.5f * (bar.assigned ? 1 : 0);
    image.SetSourceRect({static_cast<int>(size.x * frame), 0, static_cast<int>(size.x * 0.25f), size.y});
}

template <class Record>
void CTimeLineWidget::Reselect(Record*& selected, Record* record, const wchar_t* event) {
    if (selected) {
        selected->selected = false;
        UpdateImage(*selected);
    }
    selected = record;
    if (!record) return;
    record->selected = true;
    UpdateImage(*record);
    Raise(event);
}

void CTimeLineWidget::Select(KeyPoint* point) {
    Reselect(m_SelectedKeyPoint, point, L"key_point_selected");
}

void CTimeLineWidget::SelectAnimation(Animation* bar) {
    Reselect(m_SelectedAnimation, bar, L"animation_selected");
}

void CTimeLineWidget::PositionThumb() {
    m_Thumb->SetOffset(m_Strip->TimeToX(m_Strip->value) - m_Thumb->GetSize().x / 2.0f, m_Strip->GetOffset().y);
}

void CTimeLineWidget::PositionKeyPoints() {
    const Vector<float>& strip = m_Strip->GetOffset();
    for (KeyPoint& point : m_KeyPoints) {
        const Vector<float>& size = point.widget->GetSize();
        point.widget->SetOffset(strip.x + m_Strip->TimeToX(point.time) - size.x / 2.0f,
                                strip.y + m_Strip->GetMarkerRowHeight() - size.y);
    }
}

void CTimeLineWidget::PositionAnimation(Animation& bar) const {
    const float stripX = m_Strip->GetOffset().x;
    const float x = stripX + m_Strip->TimeToX(bar.start->time);
    const float width = stripX + m_Strip->TimeToX(bar.end->time) - x;
    bar.widget->SetOffset(x, bar.widget->GetOffset().y);
    bar.widget->SetSize(width, bar.widget->GetSize().y);
}

void CTimeLineWidget::UpdateScroll() {
    if (!m_Scroll) return;
    m_Scroll->SetMaxValue(m_Strip->length);
    m_Scroll->SetValue(0);
    const float page = m_Strip->GetSize().x / static_cast<float>(m_Strip->step) * m_Strip->scale;
    m_Scroll->SetPageSize(page);
    const int flags = brio::gui::FlagHidden | brio::gui::FlagDisabled;
    if (m_Scroll->GetMaxValue() <= page) {
        m_Scroll->AddFlags(flags);
    } else {
        m_Scroll->RemFlags(flags);
    }
}

void CTimeLineWidget::SetTimeOffset(float offset) {
    if (offset >= 0.0f && offset <= m_Strip->length) m_Strip->offset = offset;
    if (m_Scroll && m_Strip->length > 0.0f)
        m_Scroll->SetValue(m_Strip->offset * m_Scroll->GetMaxValue() / m_Strip->length);
    PositionThumb();
    PositionKeyPoints();
}

void CTimeLineWidget::AddAnimation(std::list<Animation>::iterator place, KeyPoint* start, KeyPoint* end,
                                   bool selected, bool assigned) {
    ImagePtr widget(new brio::gui::CImageWidget(m_AnimationImage, std::wstring(), 0, 0));
    widget->SetLayer(2);
    const Vector<float>& strip = m_Strip->GetOffset();
    widget->SetOffset(strip.x + CScaleWidget::HalfLabelWidth(),
                      strip.y + m_Strip->GetMarkerRowHeight() - widget->GetSize().y);
    Animation& bar = *m_Animations.insert(place, Animation{widget, start, end, selected, assigned});
    UpdateImage(bar);
    PositionAnimation(bar);
}

bool CTimeLineWidget::InsertKeyPoint(float time) {
    auto place = m_KeyPoints.begin();
    for (; place != m_KeyPoints.end() && place->time <= time; ++place)
        if (std::fabs(place->time - time) < TimeTolerance) return false;
    ImagePtr widget(new brio::gui::CImageWidget(m_KeyPointImage, std::wstring(), 0, 0));
    widget->SetLayer(3);
    widget->SetSize(static_cast<float>(widget->GetImage().GetTextureSize().x) * 0.25f, widget->GetSize().y);
    KeyPoint& point = *m_KeyPoints.insert(place, KeyPoint{widget, time, false});
    UpdateImage(point);
    Select(&point);

    if (m_KeyPoints.size() > 1) {
        bool added = false;
        for (auto bar = m_Animations.begin(); bar != m_Animations.end() && !added; ++bar) {
            if (bar->start->time > time) {
                AddAnimation(bar, &point, bar->start, false, false);
                added = true;
            } else if (bar->start->time < time && time < bar->end->time) {
                AddAnimation(bar, bar->start, &point, bar->selected, bar->assigned);
                bar->start = &point;
                PositionAnimation(*bar);
                added = true;
            }
        }
        if (!added) {
            auto self = std::find_if(m_KeyPoints.begin(), m_KeyPoints.end(), [&](const KeyPoint& p) { return &p == &point; });
            if (self != m_KeyPoints.begin()) {
                AddAnimation(m_Animations.end(), &*std::prev(self), &point, false, false);
            } else {
                AddAnimation(m_Animations.end(), &point, &*std::next(self), false, false);
            }
        }
    }
    PositionKeyPoints();
    return true;
}

void CTimeLineWidget::ClearKeyPoints() {
    for (const Animation& bar : m_Animations) RemoveWidget(bar.widget);
    for (const KeyPoint& point : m_KeyPoints) RemoveWidget(point.widget);
    m_Animations.clear();
    m_KeyPoints.clear();
    m_SelectedKeyPoint = nullptr;
    m_SelectedAnimation = nullptr;
    m_DraggedKeyPoint = nullptr;
}

void CTimeLineWidget::SelectKeyPoint(float time) {
    for (KeyPoint& point : m_KeyPoints) {
        if (std::fabs(point.time - time) >= TimeTolerance) continue;
        Select(&point);
        if (point.time >= 0.0f && point.time <= m_Strip->length) m_Strip->value = point.time;
        PositionThumb();
        Raise(L"value_changed");
    }
}

void CTimeLineWidget::SetAnimationAssigned(float time) {
    for (Animation& bar : m_Animations) {
        if (bar.start->time <= time && time < bar.end->time) {
            bar.assigned = true;
            UpdateImage(bar);
            return;
        }
    }
}

void CTimeLineWidget::SelectAnimationAt(float time) {
    for (Animation& bar : m_Animations)
        if (bar.start->time <= time && time < bar.end->time) return SelectAnimation(&bar);
}

float CTimeLineWidget::GetSelectedKeyPointTime() const {
    return m_SelectedKeyPoint ? m_SelectedKeyPoint->time : -1.0f;
}

void CTimeLineWidget::SetSelectedKeyPointTime(float time) {
    if (m_SelectedKeyPoint) m_SelectedKeyPoint->time = time;
}

float CTimeLineWidget::GetSelectedAnimationStart() const {
    return m_SelectedAnimation ? m_SelectedAnimation->start->time : -1.0f;
}

void CTimeLineWidget::SetValue(float time) {
    if (time >= 0.0f && time <= m_Strip->length) m_Strip->value = time;
    PositionThumb();
    Raise(L"value_changed");
}

void CTimeLineWidget::SetScale(float scale) {
    m_Strip->SetScale(scale);
    UpdateScroll();
    PositionThumb();
    PositionKeyPoints();
}

void CTimeLineWidget::Reset() {
    m_ThumbDragging = false;
    m_DraggedKeyPoint = nullptr;
    SelectAnimation(nullptr);
    Select(nullptr);
    SetValue(0);
    SetTimeOffset(0);
    m_Strip->SetScale(1.0f);
    UpdateScroll();
    PositionThumb();
    PositionKeyPoints();
}

std::list<float> CTimeLineWidget::GetKeyPointTimes() const {
    std::list<float> times;
    for (const KeyPoint& point : m_KeyPoints) times.push_back(point.time);
    return times;
}

std::list<std::pair<float, float>> CTimeLineWidget::GetAnimationTimes() const {
    std::list<std::pair<float, float>> times;
    for (const Animation& bar : m_Animations) times.emplace_back(bar.start->time, bar.end->time);
    return times;
}

CTimeLineWidget::ImagePtr CTimeLineWidget::GetKeyPointWidget(std::size_t index) const {
    if (index >= m_KeyPoints.size()) return nullptr;
    return std::next(m_KeyPoints.begin(), static_cast<long>(index))->widget;
}

CTimeLineWidget::ImagePtr CTimeLineWidget::GetAnimationWidget(std::size_t index) const {
    if (index >= m_Animations.size()) return nullptr;
    return std::next(m_Animations.begin(), static_cast<long>(index))->widget;
}

bool CTimeLineWidget::Contains(const brio::gui::CBaseWidget& widget, const Vector<float>& p) {
    const Vector<float>& o = widget.GetOffset();
    const Vector<float>& s = widget.GetSize();
    return o.x <= p.x && p.x < o.x + s.x && o.y <= p.y && p.y < o.y + s.y;
}

void CTimeLineWidget::MoveBy(const Vector<float>& distance) {
    // The distance is the line's own; its matrix (a scale against its parent's) turns it into the parent's.
    const Vector<float> moved = GetOffset() + distance.Transform(GetRotation());
    SetOffset(moved.x, moved.y);
}

void CTimeLineWidget::Close() {
    AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    Raise(L"timeline_hide");
}

float CTimeLineWidget::ClampToStrip(float x) const {
    const float left = m_Strip->GetOffset().x;
    return std::min(left + m_Strip->GetSize().x, std::max(left, x));
}

bool CTimeLineWidget::ThumbValueFromPixel(float px) {
    if (px > GetSize().x) return false;
    m_Strip->SetValueFromPixel(px);
    Raise(L"value_changed");
    return true;
}

bool CTimeLineWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    // On the press: the canvas hands its time line no release but as a broadcast, which no button
    // takes for a click.
    if (!broadcast && Contains(*m_Close, Vector<float>(point))) {
        Close();
        return true;
    }
    const bool taken = CWidget::OnMouseDown(point, button, keys, broadcast);
    if (taken || broadcast) return taken;
    const Vector<float> p(point);
    for (auto it = m_KeyPoints.rbegin(); it != m_KeyPoints.rend(); ++it) {
        if (!Contains(*it->widget, p)) continue;
        m_DraggedKeyPoint = &*it;
        Select(&*it);
        SetValue(it->time);
        return true;
    }
    for (Animation& bar : m_Animations) {
        if (!Contains(*bar.widget, p)) continue;
        SelectAnimation(&bar);
        return true;
    }
    const Vector<float>& strip = m_Strip->GetOffset();
    const Vector<float> thumb = strip + m_Thumb->GetOffset();
    if (p.x >= thumb.x && p.x < thumb.x + m_Thumb->GetSize().x && p.y >= thumb.y && p.y < thumb.y + m_Thumb->GetSize().y) {
        m_ThumbDragging = true;
        PositionThumb();
        PositionKeyPoints();
        return true;
    }
    // The whole strip, its row of time labels too, sets the time; left of time 0 it is 0.
    if (Contains(*m_Strip, p)) {
        ThumbValueFromPixel(p.x - strip.x - CScaleWidget::HalfLabelWidth());
        m_ThumbDragging = true;
        PositionThumb();
        PositionKeyPoints();
        return true;
    }
    m_Moving = true;
    m_GrabPoint = p;
    return true;
}

bool CTimeLineWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    const bool result = CWidget::OnMouseMove(point, keys, broadcast);
    if (m_Scroll && m_Scroll->GetMaxValue() > 0.0f)
        SetTimeOffset(m_Strip->length * m_Scroll->GetValue() / m_Scroll->GetMaxValue());
    const Vector<float> p(point);
    if (m_Moving) {
        MoveBy(p - m_GrabPoint);
        return true;
    }
    const float x = ClampToStrip(p.x);
    const float px = x - m_Strip->GetOffset().x - CScaleWidget::HalfLabelWidth();
    if (m_DraggedKeyPoint) {
        auto it = std::find_if(m_KeyPoints.begin(), m_KeyPoints.end(),
                               [this](const KeyPoint& k) { return &k == m_DraggedKeyPoint; });
        if (it == m_KeyPoints.end()) {
            m_DraggedKeyPoint = nullptr;
            return false;
        }
        float t = px * m_Strip->scale / static_cast<float>(m_Strip->step) + m_Strip->offset;
        t = std::min(m_Strip->length, std::max(0.0f, t));
        const float low = it == m_KeyPoints.begin() ? 0.0f : std::prev(it)->time;
        const float high = std::next(it) == m_KeyPoints.end() ? m_Strip->length : std::next(it)->time;
        it->time = std::min(high, std::max(low, t));
        PositionKeyPoints();
        Raise(L"key_point_changed");
        SetValue(it->time);
        return true;
    }
    if (m_ThumbDragging) {
        ThumbValueFromPixel(px);
        PositionThumb();
        PositionKeyPoints();
        return true;
    }
    PositionThumb();
    PositionKeyPoints();
    return result;
}

bool CTimeLineWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    bool result = CWidget::OnMouseUp(point, button, keys, broadcast);
    const Vector<float> p(point);
    if (m_DraggedKeyPoint) {
        m_DraggedKeyPoint = nullptr;
        result = true;
    } else if (m_ThumbDragging) {
        ThumbValueFromPixel(ClampToStrip(p.x) - m_Strip->GetOffset().x - CScaleWidget::HalfLabelWidth());
        m_ThumbDragging = false;
        result = true;
    } else if (m_Moving) {
        MoveBy(p - m_GrabPoint);
        m_Moving = false;
    }
    PositionThumb();
    PositionKeyPoints();
    return result;
}

bool CTimeLineWidget::OnMouseWheel(const Vector<int>& /*point*/, int delta, int /*keys*/, bool /*broadcast*/) {
    const float scale = m_Strip->scale;
    if (delta < 0) {
        m_Strip->SetScale(scale < 1.0f ? scale + 0.1f : scale + 1.0f);
    } else if (delta > 0) {
        m_Strip->SetScale(scale <= 1.0f ? scale - 0.1f : scale - 1.0f);
    }
    UpdateScroll();
    PositionThumb();
    PositionKeyPoints();
    return true;
}

void CTimeLineWidget::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (m_Scroll && sender == m_Scroll.get() && event == L"value_changed") {
        const float value = m_Scroll->GetValue();
        if (value >= 0.0f && value <= m_Strip->length) m_Strip->offset = value;
        PositionThumb();
        PositionKeyPoints();
    } else if (sender == m_Close.get() && event == L"pressed") {
        Close();
    }
}

void CTimeLineWidget::Load(const brio::core::CSettingsGroup& description, const brio::core::CSettingsGroup& templates) {
    m_Strip->RemoveWidget(m_Thumb);
    RemoveWidget(m_Strip);
    if (m_Scroll) RemoveWidget(m_Scroll);
    const brio::core::CSettingsGroup& t =
        templates.GetChildByAttribute(L"timeline_template", L"id", description.GetValue(L"timeline_template"));
    AddFlags(brio::gui::FlagClipDraw);

    RemoveWidget(m_Back);
    RemoveWidget(m_Close);
    m_Back = new brio::gui::CImageWidget(t.GetValue(L"back_image"), std::wstring(), 0, 0);
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    const brio::graphics::CFont* font = resources ? resources->GetFont(t.GetValue(L"font")) : nullptr;
    m_Close = new brio::gui::CButtonWidget(CImage(t.GetValue(L"close_image")),
                                           new brio::gui::CLabelWidget(font, CloseText, std::wstring(), 0, 0),
                                           std::wstring(), 0, 0);
    const CImage scaleImage(t.GetValue(L"scale_image"));
    const float length = m_Strip->length, value = m_Strip->value, scale = m_Strip->scale, offset = m_Strip->offset;
    const int step = m_Strip->step;
    m_Strip = new CScaleWidget(scaleImage, font, std::wstring(), 0, 0);
    m_Strip->length = length, m_Strip->value = value, m_Strip->scale = scale, m_Strip->offset = offset;
    m_Strip->step = step;
    if (!t.GetValue(L"scroll_template").empty()) {
        m_Scroll = new brio::gui::CScrollWidget();
        m_Scroll->Load(t, templates);
    }

    const Vector<int> scaleSize = scaleImage.GetTextureSize();
    const float closeWidth = m_Close->GetSize().x;
    const float scrollWidth = m_Scroll ? m_Scroll->GetSize().x : 0.0f;
    const float width = std::max({description.GetFloatValue(L"width"), m_Back->GetSize().x,
                                  closeWidth + std::max(scrollWidth, static_cast<float>(scaleSize.x) + 10.0f)});
    // The markers' row holds the strip's picture, the thumb, the key points and the bars whole; the
    // labels' row lies under it.
    float markerRow = static_cast<float>(scaleSize.y);
    for (const wchar_t* key : {L"thumb_image", L"keypoint_image", L"anim_image"})
        markerRow = std::max(markerRow, static_cast<float>(CImage(t.GetValue(key)).GetTextureSize().y));
    const float stripHeight = markerRow + ScaleLabelRowHeight(font);
    const float height = stripHeight + (m_Scroll ? m_Scroll->GetSize().y : 0.0f);
    SetSize(width, height);
    constexpr int ImageFlags = CImage::FlagBoxImage | CImage::FlagIntDest;
    m_Back->SetSize(width, height);
    m_Back->GetImage().SetFlags(ImageFlags);
    m_Strip->SetSize(std::max(0.0f, width - closeWidth - 10.0f), stripHeight);
    m_Strip->GetImage().SetFlags(ImageFlags);
    m_Strip->SetOffset(10, 0);

    m_Strip->length = ReadFloat(description, L"length");
    const float loadedValue = ReadFloat(description, L"value");
    if (loadedValue >= 0.0f && loadedValue <= m_Strip->length) m_Strip->value = loadedValue;
    m_Strip->SetScale(ReadFloat(description, L"scale"));
    const float loadedOffset = ReadFloat(description, L"time_offset");
    if (loadedOffset >= 0.0f && loadedOffset <= m_Strip->length) m_Strip->offset = loadedOffset;
    const int loadedStep = description.GetIntValue(L"step_line");
    if (loadedStep > 0 && static_cast<float>(loadedStep) <= m_Strip->GetSize().x - CScaleWidget::HalfLabelWidth())
        m_Strip->step = loadedStep;

    m_Thumb = new brio::gui::CImageWidget(t.GetValue(L"thumb_image"), std::wstring(), 0, 0);
    m_Thumb->GetImage().SetFlags(CImage::FlagIntDest);
    m_Thumb->SetOffset(-m_Thumb->GetSize().x / 2.0f, 0);
    m_Thumb->SetLayer(2);
    m_Close->SetOffset(width - closeWidth, 0);
    t.ReadValue(L"keypoint_image", m_KeyPointImage);
    t.ReadValue(L"anim_image", m_AnimationImage);
    if (m_Scroll) {
        m_Scroll->SetValue(0);
        m_Scroll->SetOffset(10, m_Strip->GetSize().y);
        m_Scroll->SetSize(std::max(0.0f, width - closeWidth - 10.0f), m_Scroll->GetSize().y);
    }
    AddWidget(m_Back);
    AddWidget(m_Strip);
    m_Strip->AddWidget(m_Thumb);
    AddWidget(m_Close);
    if (m_Scroll) AddWidget(m_Scroll);
    PositionThumb();
    PositionKeyPoints();
    UpdateScroll();
    CWidget::Load(description, templates);
}

void CTimeLineWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!renderer) return;
    brio::misc::Poly<4> clip;
    const Vector<float>& o = m_Strip->GetOffset();
    const Vector<float>& s = m_Strip->GetSize();
    clip.Point(0) = o;
    clip.Point(1) = Vector<float>(o.x + s.x, o.y);
    clip.Point(2) = o + s;
    clip.Point(3) = Vector<float>(o.x, o.y + s.y);
    renderer->SetClipPoly(clip);
    for (const Animation& bar : m_Animations) bar.widget->Render(renderer);
    for (const KeyPoint& point : m_KeyPoints) point.widget->Render(renderer);
}

void CTimeLineWidget::DoUpdate() {
    for (Animation& bar : m_Animations) PositionAnimation(bar);
}

brio::gui::CWidget* CreateTimeLineWidget() {
    return new CTimeLineWidget(CImage(), CImage(), CImage(), CImage(), std::wstring(), std::wstring(), nullptr,
                               std::wstring(), 0, 0);
}

RegisterTimeLineWidget::RegisterTimeLineWidget() {
    RegisterWidgetType(L"timeline_widget", &CreateTimeLineWidget);
}

}  // namespace tarn::bge
