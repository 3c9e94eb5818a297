#include "game/effects/float_text_effect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {

/// The room a floating text keeps from the field's sides, so that it reads clear of the window's edge.
constexpr float kFieldMargin = 8.0f;

}  // namespace

CFloatTextEffect::CFloatTextEffect() : CTimerEffect(std::wstring(), FindGameTimer(VisualEffectsTimerId)) {}

bool CFloatTextEffect::Load(const brio::core::CSettingsGroup& group) {
    CTimerEffect::Load(group);
    const std::wstring& fontName = group.GetValue(L"font");
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    m_Font = resources && !fontName.empty() ? resources->GetFont(fontName) : nullptr;
    ReadEffectNumber(group, L"speed", m_Speed);
    ReadEffectNumber(group, L"show_time", m_ShowTime);
    ReadEffectNumber(group, L"hide_time", m_HideTime);
    if (group.IsValue(L"offset")) m_Offset = StringToFloatVector(group.GetValue(L"offset"));
    ReadEffectNumber(group, L"end_alpha", m_EndAlpha);
    m_TotalTime = GetTime();
    if (!m_Font) LogMissingOnce("font", fontName);
    return m_Font != nullptr;
}

bool CFloatTextEffect::OnAttach() {
    CTimerEffect::OnAttach();
    return &GetOwner()->GetTypeId() == &CEffectOwner::ClassTypeId && m_Font;
}

void CFloatTextEffect::SetText(const std::wstring& text, const brio::misc::Vector<float>& point,
                               const brio::graphics::Color& color) {
    m_Text = text;
    m_Position = point;
    m_Color = brio::graphics::Color(color.r, color.g, color.b, 0);
    const float width = m_Font ? static_cast<float>(m_Font->GetStringWidth(m_Text.GetResolved())) : 0.0f;
    m_Position.x = point.x - width / 2 + m_Offset.x;
    if (const auto* level = dynamic_cast<const CLevel*>(GetOwner()))
        m_Position.x = std::max(kFieldMargin, std::min(m_Position.x, level->GetRect().width - width - kFieldMargin));
    m_Position.y = point.y + m_Offset.y;
}

void CFloatTextEffect::Update() {
    CTimerEffect::Update();
    const brio::core::CTimer* timer = m_Countdown.GetTimer();
    m_Position.y += std::fabs(timer ? timer->GetFrameDelta() : 0.0f) * m_Speed / 1000.0f;
    const float left = GetTime();
    const float elapsed = m_TotalTime - left;
    float alpha = 255.0f;
    if (left < m_HideTime && m_HideTime > 0)
        alpha = left / m_HideTime * static_cast<float>(255 - m_EndAlpha) + static_cast<float>(m_EndAlpha);
    else if (elapsed < m_ShowTime)
        alpha = elapsed * 255.0f / m_ShowTime;
    m_Color.a = alpha == alpha ? static_cast<int>(std::clamp(alpha, 0.0f, 255.0f)) : 0;
}

void CFloatTextEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (!m_Font) return;
    renderer.RenderString(m_Font, m_Text.GetResolved(), m_Position.x, m_Position.y, 2, 2, 1.0f, m_Color,
                          brio::graphics::Color(0, 0, 0, 0));
}

namespace {

/// Lifts the level's live floating texts that overlap the newest one above it, the nearest first, one
/// line each, so that texts caught close in time read one above the other.
void StackAbove(CLevel& level, const CFloatTextEffect& newest) {
    const brio::graphics::CFont* font = newest.GetFont();
    const float line = font ? static_cast<float>(font->GetLineStep()) : 0.0f;
    if (line <= 0) return;
    auto width = [](const CFloatTextEffect& t) {
        return static_cast<float>(t.GetFont()->GetStringWidth(t.GetText()));
    };
    std::vector<CFloatTextEffect*> older;
    for (const EffectPtr& e : level.GetEffects())
        if (auto* t = dynamic_cast<CFloatTextEffect*>(e.get()); t && t != &newest && !t->IsFinished() && t->GetFont())
            older.push_back(t);
    std::sort(older.begin(), older.end(),
              [](const CFloatTextEffect* a, const CFloatTextEffect* b) { return a->GetPosition().y > b->GetPosition().y; });
    float left = newest.GetPosition().x, right = left + width(newest), top = newest.GetPosition().y;
    for (CFloatTextEffect* t : older) {
        const brio::misc::Vector<float>& p = t->GetPosition();
        if (p.x >= right || p.x + width(*t) <= left || p.y <= top - line) continue;
        t->MoveTo({p.x, top - line});
        top -= line;
        left = std::min(left, p.x), right = std::max(right, p.x + width(*t));
    }
}

}  // namespace

boost::intrusive_ptr<CFloatTextEffect> AddFloatText(CLevel& level, const std::wstring& text,
                                                    const brio::misc::Vector<float>& point,
                                                    const brio::graphics::Color& color) {
    const brio::core::CSettingsGroup* entry = FindEffectEntry(CFloatTextEffect::EntryId);
    if (!entry) return nullptr;
    boost::intrusive_ptr<CFloatTextEffect> effect(new CFloatTextEffect);
    if (!effect->Load(*entry) || !level.AddEffect(effect)) return nullptr;
    effect->SetText(text, point, color);
    StackAbove(level, *effect);
    return effect;
}

}  // namespace tarn
