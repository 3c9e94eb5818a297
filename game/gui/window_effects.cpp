#include "game/gui/window_effects.h"

#include <algorithm>
#include <cwchar>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/effect_factory.h"
#include "game/common/gui_helpers.h"
#include "game/render/widget_effects.h"

namespace tarn {

using brio::core::CSettingsGroup;
using brio::gui::EffectSchedule;

namespace {

const CSettingsGroup* FindBelow(const CSettingsGroup& group, const std::wstring& id) {
    for (const auto& child : group.GetChildren()) {
        if (child->GetId() == L"gui_effect" && child->GetValue(L"id") == id) return child.get();
        if (const CSettingsGroup* found = FindBelow(*child, id)) return found;
    }
    return nullptr;
}

/// Absent or empty: (0, 0, 0, 0).
brio::graphics::Color ReadColor(const CSettingsGroup* group, const wchar_t* key) {
    if (!group) return {0, 0, 0, 0};
    return brio::graphics::StringToColor(group->GetValue(key));
}

void ReadScale(const CSettingsGroup& group, const wchar_t* key, float (&scale)[2]) {
    if (!group.IsValue(key)) return;
    scale[0] = scale[1] = 0.0f;
    std::swscanf(group.GetValue(key).c_str(), L"%f %f", &scale[0], &scale[1]);
}

/// Fills the source resolution in screen coordinates.
void FillScreen(brio::graphics::CRenderer* renderer, const brio::graphics::Color& color) {
    if (!renderer) return;
    renderer->PushState();
    const brio::graphics::CRendererStateGuard pop(renderer);
    renderer->ApplyMatrix(brio::misc::MatrixInvert(renderer->GetMatrix()));
    const brio::misc::Vector<int> screen = renderer->GetSourceResolution();
    renderer->RenderFilledPoly4(RectPoly(0, 0, static_cast<float>(screen.x), static_cast<float>(screen.y)),
                                color);
}

}  // namespace

const CSettingsGroup* FindGuiEffect(const std::wstring& id) {
    return FindBelow(GetEffectsSettings(), id);
}

CWindowShowHideBaseEffect::CWindowShowHideBaseEffect(const std::wstring& id) {
    const CSettingsGroup* group = FindGuiEffect(id);
    if (!group) return;
    ReadScale(*group, L"begin_scale", m_BeginScale);
    ReadScale(*group, L"end_scale", m_EndScale);
    m_Schedule.duration = TemplateFloat(*group, L"time");
    m_Schedule.start = TemplateFloat(*group, L"shift_time");
}

void CWindowShowHideBaseEffect::InitWidget(brio::gui::CBaseWidget& widget) {
    m_Matrix = widget.GetRotation();
    m_Size = widget.GetSize();
    m_Offset = widget.GetOffset();
    m_Schedule.start += GuiTime();
    widget.AddFlags(brio::gui::FlagDisabled);
}

void CWindowShowHideBaseEffect::ApplyScale(brio::gui::CBaseWidget& widget, float sx, float sy) const {
    widget.SetOffset((1.0f - sx) * m_Size.x * 0.5f + m_Offset.x, (1.0f - sy) * m_Size.y * 0.5f + m_Offset.y);
    widget.SetRotation(m_Matrix * brio::misc::MatrixScale(sx, sy));
}

void CWindowShowHideBaseEffect::UpdateWidget(brio::gui::CBaseWidget& widget) {
    StepSchedule(
        *this, m_Schedule,
        [&](float k) {
            ApplyScale(widget, m_BeginScale[0] + (m_EndScale[0] - m_BeginScale[0]) * k,
                       m_BeginScale[1] + (m_EndScale[1] - m_BeginScale[1]) * k);
        },
        [&] {
            ApplyScale(widget, m_EndScale[0], m_EndScale[1]);
            widget.RemFlags(brio::gui::FlagDisabled);
        });
}

CWindowShowEffect::CWindowShowEffect() : CWindowShowHideBaseEffect(L"show_window_effect") {}

void CWindowShowEffect::InitWidget(brio::gui::CBaseWidget& widget) {
    CWindowShowHideBaseEffect::InitWidget(widget);
    const CSettingsGroup* shadow = FindGuiEffect(L"shadow_window_effect");
    const CSettingsGroup* show = FindGuiEffect(L"show_window_effect");
    if (!shadow || !show) return;
    const float time = TemplateFloat(*show, L"time");
    const float shift = TemplateFloat(*show, L"shift_time");
    widget.AddEffect(new CWindowChangeShadowEffect(ReadColor(shadow, L"no_shadow_color"),
                                                   ReadColor(shadow, L"shadow_color"), time, shift, true));
    const brio::graphics::Color own = widget.GetColor();
    widget.SetColor(ReadColor(show, L"begin_color"));
    widget.AddEffect(new CColorChangeEffect(own, time, shift));
}

CWindowHideEffect::CWindowHideEffect() : CWindowShowHideBaseEffect(L"hide_window_effect") {}

void CWindowHideEffect::InitWidget(brio::gui::CBaseWidget& widget) {
    CWindowShowHideBaseEffect::InitWidget(widget);
    for (const brio::gui::CBaseWidget::EffectPtr& effect : widget.GetEffects())
        if (dynamic_cast<CWindowShadowEffect*>(effect.get())) effect->SetDead(true);
    widget.RemFlags(brio::gui::FlagDead);
    auto* window = dynamic_cast<brio::gui::CBaseWindow*>(&widget);
    if (!window || !window->GetParentWindow()) return;
    const CSettingsGroup* shadow = FindGuiEffect(L"shadow_window_effect");
    const CSettingsGroup* hide = FindGuiEffect(L"hide_window_effect");
    // Without its settings nothing would ever remove the draw widget: the window just vanishes.
    if (!shadow || !hide) return;
    boost::intrusive_ptr<CDrawWindowWidget> draw(new CDrawWindowWidget(window));
    const float time = TemplateFloat(*hide, L"time");
    const float shift = TemplateFloat(*hide, L"shift_time");
    draw->AddEffect(new CWindowChangeShadowEffect(ReadColor(shadow, L"shadow_color"),
                                                  ReadColor(shadow, L"no_shadow_color"), time, shift, false));
    draw->AddEffect(new CWindowShowHideBaseEffect(L"hide_window_effect"));
    draw->AddEffect(new CRemoveWidgetEffect(shift + time));
    draw->AddEffect(new CColorChangeEffect(ReadColor(hide, L"end_color"), time, shift));
}

void CWindowHideEffect::UpdateWidget(brio::gui::CBaseWidget& widget) {
    CWindowShowHideBaseEffect::UpdateWidget(widget);
    SetDead(true);
}

CWindowChangeShadowEffect::CWindowChangeShadowEffect(const brio::graphics::Color& from,
                                                     const brio::graphics::Color& to, float duration,
                                                     float delay, bool keepShadow)
    : m_From(from), m_To(to), m_Schedule{delay, duration}, m_KeepShadow(keepShadow) {}

void CWindowChangeShadowEffect::InitWidget(brio::gui::CBaseWidget& /*widget*/) {
    m_Schedule.start += GuiTime();
}

void CWindowChangeShadowEffect::UpdateWidget(brio::gui::CBaseWidget& widget) {
    if (m_Schedule.At(GuiTime()) != EffectSchedule::Done) return;
    SetDead(true);
    if (m_KeepShadow) widget.AddEffect(new CWindowShadowEffect());
}

void CWindowChangeShadowEffect::PreDraw(brio::gui::CBaseWidget& /*widget*/,
                                        brio::graphics::CRenderer* renderer) {
    if (IsDead()) return;
    const float now = GuiTime();
    if (m_Schedule.duration == 0.0f || m_Schedule.start > now) return;
    const float t = std::min(now, m_Schedule.start + m_Schedule.duration);
    FillScreen(renderer, LerpColor(m_From, m_To, (t - m_Schedule.start) / m_Schedule.duration));
}

CWindowShadowEffect::CWindowShadowEffect()
    : m_Color(ReadColor(FindGuiEffect(L"shadow_window_effect"), L"shadow_color")) {}

void CWindowShadowEffect::PreDraw(brio::gui::CBaseWidget& /*widget*/, brio::graphics::CRenderer* renderer) {
    if (!IsDead()) FillScreen(renderer, m_Color);
}

CDrawWindowWidget::CDrawWindowWidget(const brio::gui::CBaseWindow::WindowPtr& window) : m_Window(window) {
    SetOffset(window->GetOffset().x, window->GetOffset().y);
    SetSize(window->GetSize().x, window->GetSize().y);
    window->SetOffset(0, 0);
    if (brio::gui::CBaseWindow* parent = window->GetParentWindow()) parent->AddWidget(this);
}

void CDrawWindowWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    m_Window->Render(renderer);
}

RegisterWindowShowEffect::RegisterWindowShowEffect() {
    brio::gui::GetEffectFactory().Register(
        L"show_window_effect", [] { return static_cast<brio::gui::CEffect*>(new CWindowShowEffect); });
}

RegisterWindowHideEffect::RegisterWindowHideEffect() {
    brio::gui::GetEffectFactory().Register(
        L"hide_window_effect", [] { return static_cast<brio::gui::CEffect*>(new CWindowHideEffect); });
}

}  // namespace tarn
