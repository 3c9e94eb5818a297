#include "game/world/point_light.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/level_data/control_state.h"
#include "game/level_data/level_object.h"
#include "game/render/normal_map_pass.h"
#include "game/world/level.h"
#include "game/common/game_timers.h"
#include "game/common/setting_flag.h"

namespace tarn {

using brio::graphics::Color;
using brio::misc::Vector;

CPointLight::CPointLight(CLevel* level) : CLevelObject(level), CAnimatedObject(FindGameTimer(L"animation_timer")) {
    m_RenderLayer = RenderLayer;
}

void CPointLight::Draw(brio::graphics::CRenderer& renderer) {
    if (!IsDebugRender()) return;
    const float x = m_Position.x, y = m_Position.y;
    renderer.RenderLine({x - 5, y}, {x + 5, y}, m_Color);
    renderer.RenderLine({x, y - 5}, {x, y + 5}, m_Color);
}

void CPointLight::UpdateFrame() {
    UpdateAnimation();
    Update();
}

bool CPointLight::ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) {
    const auto* a = dynamic_cast<const CPointLightState*>(from);
    const auto* b = dynamic_cast<const CPointLightState*>(to);
    if (!a) return false;
    if (!b || k == 0) {
        m_Position = a->position;
        m_Color = a->color;
        return true;
    }
    if (IsSnap() && GetPath() && GetPath()->GetPointCount() > 0) {
        SetPathPosition(GetPath()->Interpolate(a->GetPathPosition(), b->GetPathPosition(), k));
        m_Position = GetPath()->GetPoint(GetPathPosition());
    } else {
        m_Position = a->position + (b->position - a->position) * k;
    }
    m_Color = LerpKeyColor(a->color, b->color, k);
    return true;
}

void CPointLight::SetFromRecord(const le::Light& record) {
    m_Color = record.Color;
    m_Position = record.Pos;
    SetCircles(record.InnerCircle, record.OuterCircle);
    SetId(record.Id);
    SetAnimationBehavior(record.Animation.Behavior);
    SetSnap(record.Animation.IsSnap);
    SetPathPosition(record.Animation.PathPos);
    // The record's key states carry the light's position and colour as level-object states.
    for (const auto& state : record.Animation.States) {
        if (!state) continue;
        auto own = std::make_unique<CPointLightState>();
        own->CopyFrom(*state);
        own->position = state->GetPosition();
        own->color = state->GetColor();
        GetAnimation().AddKeyState(std::move(own));
    }
    SetPath(GetLevel() ? GetLevel()->FindPath(record.Animation.Path) : nullptr);
}

void CPointLight::SetCircles(float inner, float outer) {
    m_Inner = inner;
    m_Outer = std::max(inner, outer);
}

float CPointLight::Falloff(float d2) const {
    const float inner2 = m_Inner * m_Inner, outer2 = m_Outer * m_Outer;
    if (d2 >= outer2) return 0;
    if (d2 <= inner2) return 1;
    return std::clamp(1 - (d2 - inner2) / outer2, 0.0f, 1.0f);
}

void CPointLight::Apply(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                        const brio::misc::Matrix<float>& worldToImage, float intensity, Color* sum) const {
    if (AddsNothing(sum)) return;
    const auto& rect = image.GetRect();
    const Vector<float> d = m_Position * worldToImage - Vector<float>(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    const float d2 = d.ModSqr();
    if (d2 >= m_Outer * m_Outer) return;
    const float g = Falloff(d2);
    const Color contribution = TakeContribution(intensity * g, sum);
    if (contribution.r <= 0 && contribution.g <= 0 && contribution.b <= 0) return;
    const float z = g * 2.0f / 3.0f + 1.0f / 3.0f;
    LightVector v{0, 0, z};
    if (std::fabs(z - 1) > 0.0001f) {
        const float j = std::sqrt(d2 / (1 - z * z));
        if (j > 0) v = {d.x / j, -d.y / j, z};
    }
    DrawNormalMapped(v, contribution, renderer, image);
}

}  // namespace tarn
