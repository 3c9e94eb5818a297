#include "game/effects/force_field_effect.h"

#include <cmath>
#include <cwchar>

#include "engine/base/matrix.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effects_factory.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {
constexpr float LeftEmitterAngle = 1.57f;
constexpr float RightEmitterAngle = -1.57f;
}  // namespace

CForceFieldlEffect::CForceFieldlEffect(const std::wstring& name)
    : CBoardEffect(name), m_Timer(FindGameTimer(BonusMainTimerId)) {}

bool CForceFieldlEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadOffset(group, L"field_image_offset", m_ImageOffset);
    group.ReadValue(L"sound", m_Sound);
    LoadEffectImage(m_FieldImage, group.GetValue(L"field_image_id"), "force field");
    const brio::misc::Vector<int> size = m_FieldImage.GetTextureSize();
    m_ImageWidth = static_cast<float>(size.x);
    m_ImageHeight = static_cast<float>(size.y);
    group.ReadValue(L"field_particle_system_width", m_ParticleSystemWidth);
    if (group.IsValue(L"field_particle_offsets"))
        std::swscanf(group.GetValue(L"field_particle_offsets").c_str(), L"%f %f %f %f", &m_LoadedOffsets[0],
                     &m_LoadedOffsets[1], &m_LoadedOffsets[2], &m_LoadedOffsets[3]);
    m_Timer.Load(group);
    m_Timer.SetTime(m_Timer.GetTime() * GreenBonusFactor());
    group.ReadValue(L"border_width", m_BorderWidth);
    if (m_BorderWidth < 0) m_BorderWidth = 0;
    group.ReadValue(L"ball_rotation_speed", m_BallRotationSpeed);
    const std::wstring& particles = group.GetValue(L"field_particle_system");
    LoadEffectParticles(m_Left, particles, "force field");
    LoadParticlesFromEntry(m_Right, particles, BonusMainTimerId);
    return CBoardEffect::Load(group);
}

bool CForceFieldlEffect::OnAttach() {
    m_Timer.Start();
    CBoard* board = GetBoard();
    if (!board) return Refuse();
    if (auto* running = FindSameNamed<CForceFieldlEffect>()) {
        running->GetTimer().SetTime(running->GetTimer().GetTime() + m_Timer.GetTime());
        return Refuse();
    }
    ShowIcon();
    for (int i = 0; i < 4; ++i) m_ParticleOffsets[i] = m_LoadedOffsets[i];
    const float top = board->GetPos().y - board->GetSize().y / 2;
    const float* o = m_ParticleOffsets;
    m_EmitterSize = {m_ParticleSystemWidth - o[0] + o[2], top - o[1] + o[3]};
    m_Left.SetAnchor(LeftEmitterAngle);
    m_Right.SetAnchor(RightEmitterAngle);
    m_Left.SetEmitterSize(m_EmitterSize.x, m_EmitterSize.y);
    m_Right.SetEmitterSize(m_EmitterSize.x, m_EmitterSize.y);
    return true;
}

void CForceFieldlEffect::HandleBall(CBall& ball, float dt) {
    CBoard* board = GetBoard();
    if (!board || ball.IsFrozen()) return;
    const Vector<float> at = board->GetPos();
    const Vector<float> size = board->GetSize();
    const Vector<float> p = ball.GetPos();
    const float left = at.x - size.x / 2, right = at.x + size.x / 2;
    if (!(left < p.x && p.x < right && p.y < at.y - size.y / 2)) return;
    const Vector<float>& v = ball.GetVel();
    const float r = ball.GetDiameter() / 2;
    Vector<float> t(0, 0);
    bool reflected = false;
    // side -1: the left wall, the ball turned rightwards; 1: the right wall.
    for (const float side : {-1.0f, 1.0f}) {
        const bool near = side < 0 ? p.x < left + r + m_BorderWidth : p.x > right - r - m_BorderWidth;
        if (!near) continue;
        if (v.x * side > 0) {
            ball.SetDirection(-v.x, v.y);
            reflected = true;
        } else if (v.y != 0) {
            t = {-side, v.y < 0 ? -1.0f : 1.0f};
        }
    }
    if (reflected) CSoundPlayer::Instance().PlayAt(m_Sound, p);
    if (t.x != 0) SteerBall(ball, t, m_BallRotationSpeed * dt);
}

void CForceFieldlEffect::Update() {
    if (m_Timer.FinishIfElapsed(*this)) return;
    SetIconValue(m_Timer.GetTime() / 1000);
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return;
    const float dt = std::fabs(FrameTime(m_Timer)) / 1000;
    const CLevel::Balls balls(level->GetBalls());
    for (const CLevel::BallPtr& ball : balls) HandleBall(*ball, dt);
    const Vector<float> at = board->GetPos();
    const float w = board->GetSize().x;
    const float* o = m_ParticleOffsets;
    const float y = o[1] + m_EmitterSize.y / 2;
    m_Left.SetPosition({at.x - w / 2 + 1 + o[0] + m_EmitterSize.x / 2, y});
    m_Right.SetPosition({at.x + w / 2 - o[0] - m_EmitterSize.x / 2, y});
    m_Left.Update();
    m_Right.Update();
}

void CForceFieldlEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    if (!board) return;
    const Vector<float> at = board->GetPos();
    const Vector<float> size = board->GetSize();
    if (m_ImageHeight > 0) {
        const float sy = (at.y - size.y / 2 + ImageExtension) / m_ImageHeight;
        const float leftEdge = at.x - size.x / 2 + m_ImageWidth + m_ImageOffset.x;
        m_FieldImage.DrawTransformed(&renderer, brio::misc::MatrixScale(-1, sy) *
                                                    brio::misc::MatrixTranslation(leftEdge, m_ImageOffset.y));
        const float rightEdge = at.x + size.x / 2 - m_ImageWidth - m_ImageOffset.x + 1;
        m_FieldImage.DrawTransformed(&renderer, brio::misc::MatrixScale(1, sy) *
                                                    brio::misc::MatrixTranslation(rightEdge, m_ImageOffset.y));
    }
    if (IsDebugRender()) {
        const brio::graphics::Color white(255, 255, 255, 255);
        DrawCross(renderer, at, 25, white);
        const float top = at.y - size.y / 2;
        for (const float x : {at.x - size.x / 2 + m_BorderWidth, at.x + size.x / 2 - m_BorderWidth})
            renderer.RenderLine({x, 0}, {x, top}, white);
    }
    m_Left.Draw(renderer);
    m_Right.Draw(renderer);
}

void RegisterForceFieldlEffect() {
    CEffectsFactory::Instance().Register(
        L"force_field_effect", [](const std::wstring& name) { return EffectPtr(new CForceFieldlEffect(name)); });
}

}  // namespace tarn
