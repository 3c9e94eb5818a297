#include "game/effects/weapons/lighting_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effect_values.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr const wchar_t* DrawName = L"lighting_effect";
}

// ---- drawing ----

CLightingDrawEffect::CLightingDrawEffect(const Vector<float>& start, const Vector<float>& end, const std::wstring& name)
    : CEffect(name), m_Timer(AttachChildOf(BonusMainTimerId)), m_Drawer(new CLightingDraw(start, end)) {
    if (m_Timer) m_Timer->Pause(true);
}

CLightingDrawEffect::~CLightingDrawEffect() {
    if (m_Timer) m_Timer->Destroy();
}

bool CLightingDrawEffect::OnAttach() {
    if (m_Timer) {
        m_Timer->SetTime(0);
        m_Timer->SetK(1);
        m_Timer->Pause(false);
    }
    return true;
}

void CLightingDrawEffect::Update() {
    m_Drawer->UpdateParticles();
    if (!m_Timer || m_Timer->GetTime() > ShowTime) SetFinished();
}

void CLightingDrawEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    m_Drawer->Draw(renderer);
    renderer.PopState();
}

void CLightingDrawEffect::OnDetach() { m_Drawer->ReleaseParticles(dynamic_cast<CLevel*>(GetOwner()), ReleaseLayer); }

// ---- lightning ----

namespace {
/// The root of the game's timer tree: the lightning's own time runs on while gameplay is paused.
brio::core::CTimer* TimerRoot() {
    brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager();
    return manager ? manager->GetRoot() : nullptr;
}
}  // namespace

CLightingEffect::CLightingEffect(const std::wstring& name) : CTimerEffect(name, TimerRoot()) {}

bool CLightingEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"direction_flags", m_DirectionFlags);
    m_HalfWidth = DefaultHalfWidth;
    ReadEffectNumber(group, L"distruct_radius", m_HalfWidth);
    ReadEffectNumber(group, L"time", m_Lifetime);
    ReadEffectNumber(group, L"distruct_delay", m_DestructionDelay);
    SetTime(0);
    return CEffect::Load(group);
}

bool CLightingEffect::OnAttach() {
    CTimerEffect::OnAttach();
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return true;
    const brio::misc::Rect<float>& field = level->GetRect();
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        const Vector<float> p = ball->GetPos();
        std::vector<Segment> made;
        if (m_DirectionFlags & Horizontal) {
            const float endX = std::fabs(p.x - field.x) < std::fabs(p.x - (field.x + field.width)) ? field.width : 0;
            made.push_back({p, {endX, p.y}, Horizontal});
        }
        if (m_DirectionFlags & Vertical) made.push_back({p, {p.x, 0}, Vertical});
        for (const Segment& segment : made) {
            m_Segments.push_back(segment);
            level->AddEffect(new CLightingDrawEffect(segment.start, segment.end, DrawName));
        }
    }
    return true;
}

bool CLightingEffect::InBand(const CBrick& brick, const Segment& s) const {
    const Vector<float> p = brick.GetPos();
    const float r = m_HalfWidth;
    const bool horizontal = s.kind == Horizontal;
    // Along: the axis of the bolt; across: the other one.
    const float across = horizontal ? p.y : p.x;
    const float along = horizontal ? p.x : p.y;
    const float line = horizontal ? s.start.y : s.start.x;
    const float a = horizontal ? s.start.x : s.start.y;
    const float b = horizontal ? s.end.x : s.end.y;
    if (line - r < across && across < line + r && std::min(a, b) < along && along < std::max(a, b)) return true;
    const Vector<float> shift = horizontal ? Vector<float>(0, r) : Vector<float>(r, 0);
    return brick.IntersectsSegment(s.start - shift, s.end - shift) || brick.IntersectsSegment(s.start + shift, s.end + shift);
}

void CLightingEffect::Update() {
    const float t = GetTime();
    if (t > m_Lifetime) {
        SetFinished();
        return;
    }
    if (!(t > m_DestructionDelay)) return;
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return;
    for (const CLevel::BrickPtr& brick : level->GetBricks()) {
        if (brick->IsFlag(CBrick::FlagImmortal)) continue;
        for (const Segment& segment : m_Segments)
            if (InBand(*brick, segment)) {
                brick->SetHp(0);
                break;
            }
    }
}

void CLightingEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (!IsDebugRender()) return;
    const brio::graphics::Color white(255, 255, 255, 255);
    for (const Segment& s : m_Segments) {
        const Vector<float> shift = s.kind == Horizontal ? Vector<float>(0, m_HalfWidth) : Vector<float>(m_HalfWidth, 0);
        renderer.RenderLine(s.start - shift, s.end - shift, white);
        renderer.RenderLine(s.start + shift, s.end + shift, white);
        renderer.RenderLine(s.start - shift, s.start + shift, white);
    }
}

}  // namespace tarn
