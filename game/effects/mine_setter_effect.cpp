#include "game/effects/mine_setter_effect.h"

#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effects_factory.h"
#include "game/effects/explosion_effect.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {

const brio::graphics::Color White(255, 255, 255, 255);

/// The explosion of the Effects entry at the place, its particles on the mines' layer, added to the
/// owner.
void SetOffExplosion(CEffectOwner& owner, const brio::core::CSettingsGroup& entry, const Vector<float>& at) {
    boost::intrusive_ptr<CExplosionEffect> explosion(new CExplosionEffect(std::wstring()));
    explosion->Load(entry);
    explosion->SetPos(at);
    explosion->SetParticleLayer(CMineSetterEffect::CMineEffect::ExplosionLayer);
    owner.AddEffect(explosion);
}

}  // namespace

// ---- mine level effect ----

CMineLevelEffect::CMineLevelEffect(const std::wstring& particleSystemId) : CEffect(Name) {
    if (!particleSystemId.empty()) LoadEffectParticles(m_ParticleSystem, particleSystemId, "mine setter");
    m_ParticleSystem.SetPosition({0, 0});
    m_ParticleSystem.Simulate(2000, 100);
}

void CMineLevelEffect::Update() {
    m_ParticleSystem.Update();
    if (m_SetterGone && m_LiveMines == 0) SetFinished();
}

// ---- mine ----

CMineSetterEffect::CMineEffect::CMineEffect(CMineLevelEffect* levelEffect, const CMineSetterEffect& setter, float x,
                                            float y, const std::wstring& name)
    : CEffect(name), m_LevelEffect(levelEffect), m_Timer(FindGameTimer(BonusMainTimerId)), m_Pos(x, y),
      m_ExplosionId(setter.GetExplosionEffectId()), m_MineTime(setter.GetMineTime()),
      m_Texture(setter.GetMineTexture()), m_SetSound(setter.GetSetMineSound()),
      m_WorkSound(setter.GetWorkMineSound()) {
    const brio::graphics::CTexture* frame = m_Texture ? m_Texture->GetTexture(0) : nullptr;
    if (frame) {
        const brio::misc::Rect<int>& r = frame->GetRect();
        m_TextureRect = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                         static_cast<float>(r.height)};
    }
    if (m_LevelEffect) m_LevelEffect->AddLiveMine(1);
}

CMineSetterEffect::CMineEffect::~CMineEffect() {
    if (m_LevelEffect) m_LevelEffect->AddLiveMine(-1);
    CSoundHandle::StopAndReset(m_WorkSoundHandle);
}

bool CMineSetterEffect::CMineEffect::OnAttach() {
    m_Timer.SetTime(m_MineTime);
    if (m_Timer.GetTimer()) m_Timer.GetTimer()->SetK(-1.0f);
    m_Timer.Start();
    CSoundPlayer::Instance().PlayAt(m_SetSound, m_Pos);
    CSoundPlayer::Instance().RestartAt(m_WorkSoundHandle, m_WorkSound, m_Pos);
    return true;
}

void CMineSetterEffect::CMineEffect::Update() {
    if (m_Timer.GetTime() > 0) return;
    const brio::core::CSettingsGroup* entry = m_ExplosionId.empty() ? nullptr : FindEffectEntry(m_ExplosionId);
    if (entry && GetOwner()) {
        CSoundHandle::StopAndReset(m_WorkSoundHandle);
        SetOffExplosion(*GetOwner(), *entry, m_Pos);
    }
    SetFinished();
}

void CMineSetterEffect::CMineEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (IsDebugRender()) DrawCross(renderer, m_Pos, 25, White);
    if (m_Texture) {
        const brio::graphics::CTexture* frame = m_Texture->GetTexture(m_Timer.GetTime());
        if (frame)
            renderer.RenderTexture(frame, m_Pos.x - m_TextureRect.width / 2, m_Pos.y - m_TextureRect.height / 2, White);
    }
    if (m_LevelEffect) {
        renderer.PushState();
        brio::graphics::CRendererStateGuard guard(&renderer);
        renderer.ApplyMatrix(brio::misc::MatrixTranslation(m_Pos.x, m_Pos.y));
        m_LevelEffect->GetParticleSystem().Draw(renderer);
    }
}

// ---- setter ----

CMineSetterEffect::CMineSetterEffect(const std::wstring& name)
    : CBoardEffect(name), m_ReloadTimer(FindGameTimer(BonusMainTimerId)) {
    m_Order = Order;
}

bool CMineSetterEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"set_mine_sound", m_SetMineSound);
    group.ReadValue(L"work_mine_sound", m_WorkMineSound);
    group.ReadValue(L"mine_particle_system", m_MineParticleSystemId);
    group.ReadValue(L"ammo", m_Ammo);
    group.ReadValue(L"reload_delay", m_ReloadDelay);
    group.ReadValue(L"explosion_effect", m_ExplosionId);
    group.ReadValue(L"mine_time", m_MineTime);
    const std::wstring& textureId = group.GetValue(L"mine_texture_id");
    brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    m_MineTexture = resources && !textureId.empty() ? resources->GetTexture(textureId) : nullptr;
    if (!textureId.empty() && !m_MineTexture)
        brio::lua::GetLog().LogFormat(brio::core::Error, "mine setter: no texture \"%s\"",
                                      brio::misc::ToNarrowString(textureId).c_str());
    if (!m_ExplosionId.empty() && !FindEffectEntry(m_ExplosionId))
        brio::lua::GetLog().LogFormat(brio::core::Error, "mine setter: no explosion effect \"%s\"",
                                      brio::misc::ToNarrowString(m_ExplosionId).c_str());
    m_ReloadTimer.SetTime(m_ReloadDelay);
    LoadEffectImage(m_MineBallImage, group.GetValue(L"mine_ball_image"), "mine setter");
    const brio::misc::Vector<int> size = m_MineBallImage.GetTextureSize();
    m_ImageWidth = static_cast<float>(size.x);
    m_ImageHeight = static_cast<float>(size.y);
    return CBoardEffect::Load(group);
}

bool CMineSetterEffect::OnAttach() {
    m_ReloadTimer.Start();
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return Refuse();
    if (auto* running = FindSameNamed<CMineSetterEffect>()) {
        running->SetAmmo(running->GetAmmo() + m_Ammo);
        return Refuse();
    }
    ShowIcon();
    m_MineLevelEffect = new CMineLevelEffect(m_MineParticleSystemId);
    level->AddEffect(m_MineLevelEffect);
    return true;
}

void CMineSetterEffect::Update() {
    if (m_Ammo == 0) {
        SetFinished();
        return;
    }
    SetIconValue(static_cast<float>(m_Ammo));
    CLevel* level = GetBoardLevel();
    if (!m_ButtonHeld || m_ReloadTimer.GetTime() <= m_ReloadDelay || !level) return;
    bool laid = false;
    bool seen = false;
    const CLevel::Balls balls(level->GetBalls());
    for (const CLevel::BallPtr& ball : balls) {
        seen = true;
        if (ball->IsFrozen()) continue;
        const Vector<float> at = ball->GetPos();
        level->AddEffect(new CMineEffect(m_MineLevelEffect.get(), *this, at.x, at.y));
        laid = true;
    }
    if (laid) --m_Ammo;
    if (seen) m_ReloadTimer.SetTime(0);
}

void CMineSetterEffect::OnDetach() {
    if (m_MineLevelEffect) m_MineLevelEffect->SetSetterGone();
    CBoardEffect::OnDetach();
}

void CMineSetterEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (m_Ammo < 1 || !board || !level) return;
    const bool debug = IsDebugRender();
    if (debug) DrawCross(renderer, board->GetPos(), 25, {255, 0, 0, 255});
    const float largest = CBall::GetSizeValue(4);
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        const Vector<float> at = ball->GetPos();
        if (debug) DrawCross(renderer, at, 25, White);
        const float k = largest > 0 ? ball->GetDiameter() / largest : 1.0f;
        const float half = m_ImageWidth * k / 2;
        m_MineBallImage.DrawTransformed(&renderer,
                                        brio::misc::MatrixScale(k, k) * brio::misc::MatrixTranslation(at.x - half, at.y - half));
    }
}

void CMineSetterEffect::OnButtonDown(const Vector<float>& /*point*/) { m_ButtonHeld = true; }
void CMineSetterEffect::OnButtonUp(const Vector<float>& /*point*/) { m_ButtonHeld = false; }

void RegisterMineSetterEffect() {
    CEffectsFactory::Instance().Register(
        L"mine_effect", [](const std::wstring& name) { return EffectPtr(new CMineSetterEffect(name)); });
}

}  // namespace tarn
