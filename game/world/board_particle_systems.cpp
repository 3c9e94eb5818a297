// The board's flames and central particle system.
#include "game/world/board_particle_systems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/effects/effects_factory.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {

const brio::core::CSettingsGroup& BoardSettings() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    return app ? app->GetSettings().GetChild(L"Constants").GetChild(L"board")
               : brio::core::CSettingsGroup::GetEmptyGroup();
}

}  // namespace

void CBoardParticleSystems::Flame::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"sleep_koef", sleepFactor);
    group.ReadValue(L"move_corelation_koef", movementFactor);
    group.ReadValue(L"flame_koef_slow", slowFactor);
    group.ReadValue(L"flame_koef_acc", accelerationFactor);
    group.ReadValue(L"min_flame_value", minimum);
    group.ReadValue(L"max_flame_value", maximum);
    group.ReadValue(L"stop_mul_koef", stopFactor);
    if (group.IsValue(L"flame_offset"))
        std::swscanf(group.GetValue(L"flame_offset").c_str(), L"%f %f", &offset.x, &offset.y);
    group.ReadValue(L"flame_angle", angle);
    const std::wstring& system = group.GetValue(L"flame_system");
    LoadParticlesFromEntry(left, system, VisualEffectsTimerId);
    LoadParticlesFromEntry(right, system, VisualEffectsTimerId);
    right.SetAnchor(angle + 1.57f);
    left.SetAnchor(4.71f - angle);
}

void CBoardParticleSystems::Flame::Update(const brio::misc::Vector<float>& c, const brio::misc::Vector<float>& size,
                                          float depth) {
    const float a = std::fabs(movement);
    const float t = std::min(maximum, 1 + accelerationFactor * a);
    const float s = std::max(minimum, 1 - slowFactor * a);
    // With a maximum of 1 there is no range to blend over: the strong flame is T itself.
    const float strong = maximum - 1 != 0 ? t - (maximum - t) / (maximum - 1) * (t - stopFactor * t) : t;
    const float weak = stopFactor * s;
    leftScale = movement > 0 ? weak : strong;
    rightScale = movement > 0 ? strong : weak;
    left.SetCountScale(leftScale);
    right.SetCountScale(rightScale);
    left.SetPosition({c.x + offset.x, c.y + offset.y - depth});
    right.SetPosition({c.x + size.x - offset.x, c.y + offset.y - depth});
    left.Update();
    right.Update();
}

CBoardParticleSystems::CBoardParticleSystems() : m_Timer(AttachChildOf(BonusMainTimerId)) {
    const brio::core::CSettingsGroup& board = BoardSettings();
    if (const brio::core::CSettingsGroup* systems = board.GetChildRef(L"board_flame_systems")) {
        for (const brio::core::CSettingsGroup::Ptr& child : systems->GetChildren()) {
            if (child->GetId() != L"system") continue;
            m_Flames.emplace_back();
            m_Flames.back().Load(*child);
        }
    }
    LoadParticlesFromEntry(m_Central, board.GetValue(L"central_particle_system"), VisualEffectsTimerId);
    if (board.IsValue(L"central_particle_system_offset"))
        std::swscanf(board.GetValue(L"central_particle_system_offset").c_str(), L"%f %f %f %f", &m_CentralOffset[0],
                     &m_CentralOffset[1], &m_CentralOffset[2], &m_CentralOffset[3]);
}

CBoardParticleSystems::~CBoardParticleSystems() {
    if (m_Timer) m_Timer->Destroy();
}

void CBoardParticleSystems::Update(float x, float y, float width, float height, float depth) {
    AdvanceSystems(m_Timer ? m_Timer->GetFrameDelta() : 0.0f, x, y, width, height, depth);
}

void CBoardParticleSystems::AdvanceSystems(float dt, float x, float y, float width, float height, float depth) {
    const brio::misc::Vector<float> corner(x - width / 2, y - height / 2);
    const float dx = m_LastPos.x >= 0 && m_LastPos.y >= 0 ? m_LastPos.x - x : 0.0f;
    m_LastPos = {x, y};
    const float seconds = std::min(dt / 1000, 3.0f);
    for (Flame& flame : m_Flames) {
        flame.movement += flame.movementFactor * dx;
        flame.Update(corner, {width, height}, depth);
        flame.movement *= std::pow(flame.sleepFactor, seconds);
    }
    const float rw = width - m_CentralOffset[0] + m_CentralOffset[2];
    const float rh = height - m_CentralOffset[1] + m_CentralOffset[3];
    m_Central.SetEmitterSize(rw, rh);
    m_Central.SetPosition({corner.x + m_CentralOffset[0] + rw / 2, corner.y + m_CentralOffset[1] + rh / 2});
    m_Central.Update();
}

void CBoardParticleSystems::DrawFlames(brio::graphics::CRenderer& renderer) {
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.PushState();
    for (Flame& flame : m_Flames) {
        flame.left.Draw(renderer);
        flame.right.Draw(renderer);
    }
}

}  // namespace tarn
