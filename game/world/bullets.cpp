#include "game/world/bullets.h"

#include <cmath>

#include "engine/base/number_text.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/effects/explosion_effect.h"
#include "game/fx/sound_player.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {

constexpr int CannonHitLayer = 255;

// The kinds' shared images and values: made once, kept for the run.
brio::graphics::CImage& LaserImage() {
    static auto* image = new brio::graphics::CImage();
    return *image;
}
brio::graphics::CImage& RocketImage() {
    static auto* image = new brio::graphics::CImage();
    return *image;
}
brio::graphics::CImage& CannonImage() {
    static auto* image = new brio::graphics::CImage();
    return *image;
}
Vector<float> s_FlameOffset;
float s_CannonHitImpulse = 0;
std::shared_ptr<const brio::core::CSettingsGroup> s_CannonHitParticles;

std::shared_ptr<const brio::core::CSettingsGroup> CopyOf(const brio::core::CSettingsGroup* group) {
    if (!group) return nullptr;
    auto copy = std::make_shared<brio::core::CSettingsGroup>();
    group->CopyTo(*copy);
    return copy;
}

std::wstring BulletHitSound() {
    return GetConstantsSettings().GetChild(L"collisions").GetChild(L"sounds").GetValue(L"bullet_hit");
}

}  // namespace

// ---- laser ----

std::int32_t CLaserBullet::s_LiveCount = 0;

CLaserBullet::CLaserBullet(const Vector<float>& size) {
    ++s_LiveCount;
    m_Body.CreateShape(physics::ShapeBox, size);
    const brio::core::CSettingsGroup& settings = BulletSettings(L"laser_bullet");
    LoadTrail(settings.GetValue(L"trail_system"));
    LoadSharedImage(LaserImage(), settings.GetValue(L"image_id"));
}

CLaserBullet::~CLaserBullet() { --s_LiveCount; }

void CLaserBullet::DoUpdate() {
    CBullet::DoUpdate();
    MoveTrail();
}

void CLaserBullet::DoDraw(brio::graphics::CRenderer& renderer) {
    DrawDebugOutline(renderer);
    DrawCentred(renderer, LaserImage(), GetPos(), m_Body.GetTransform());
    m_Trail.Draw(renderer);
}

void CLaserBullet::OnBrickTrigger(physics::IPhysicsOwner& owner) {
    CBrick* brick = AsBrick(owner);
    if (!brick || brick->IsDead()) return;
    if (!brick->IsFlag(CBrick::FlagImmortal)) brick->SetHp(0);
    SetDead(true);
}

// ---- rocket ----

CRocket::CRocket(const Vector<float>& size, const brio::core::CSettingsGroup* explosion, std::uint32_t sound)
    : m_Sound(sound), m_Explosion(CopyOf(explosion)) {
    m_Timer = AttachChildOf(BonusMainTimerId);
    if (m_Timer) {
        m_Timer->SetTime(0);
        m_Timer->SetK(1);
        m_Timer->Pause(false);
    }
    m_Body.CreateShape(physics::ShapeBox, size);
    const brio::core::CSettingsGroup& settings = BulletSettings(L"rocket_bullet");
    LoadTrail(settings.GetValue(L"dinamic_particle_system"));
    brio::graphics::CImage& image = RocketImage();
    if (LoadSharedImage(image, settings.GetValue(L"image_id"))) {
        float offset[2] = {0, 0};
        if (settings.IsValue(L"flame_offset"))
            brio::misc::ScanFloats(settings.GetValue(L"flame_offset").c_str(), offset, 2);
        s_FlameOffset = {offset[0], offset[1]};
        brio::core::CTimer* parent = FindGameTimer(BonusMainTimerId);
        if (brio::core::CTimer* old = image.GetTimer(); old && parent) image.ResetTimer(old->Clone(parent));
    }
}

CRocket::~CRocket() {
    if (m_Timer) m_Timer->Destroy();
}

void CRocket::DoUpdate() {
    const float dt = m_Timer ? m_Timer->GetFrameDelta() : 0.0f;
    const Vector<float> v = GetVel();
    const float speed = std::sqrt(v.ModSqr());
    // A rocket at rest has no direction to speed up along.
    if (speed > 0) {
        const Vector<float> faster = v * ((speed + m_Acceleration * dt / 1000) / speed);
        SetVelocity(faster.x, faster.y);
    }
    CBullet::DoUpdate();
    MoveTrail(s_FlameOffset);
}

void CRocket::DoDraw(brio::graphics::CRenderer& renderer) {
    m_Trail.Draw(renderer);
    DrawCentred(renderer, RocketImage(), GetPos(), brio::misc::MatrixIdentity());
}

void CRocket::OnBrickTrigger(physics::IPhysicsOwner& owner) {
    CBrick* brick = AsBrick(owner);
    if (!brick || brick->IsDead() || brick->IsFlag(CBrick::FlagIgnoreBalls)) return;
    if (m_Explosion) {
        if (!brick->IsFlag(CBrick::FlagImmortal)) brick->SetHp(0);
        boost::intrusive_ptr<CExplosionEffect> explosion(new CExplosionEffect());
        explosion->Load(*m_Explosion);
        explosion->SetPos(GetPos());
        if (CLevel* level = GetLevel()) level->AddEffect(explosion);
    }
    CSoundPlayer::Instance().Stop(m_Sound);
    SetDead(true);
}

// ---- cannon ----

CCannonBullet::CCannonBullet(const Vector<float>& size, std::int32_t hitDamage) : m_HitDamage(hitDamage) {
    m_Body.CreateShape(physics::ShapeBox, size);
    const brio::core::CSettingsGroup& settings = BulletSettings(L"cannon_bullet");
    LoadTrail(settings.GetValue(L"dinamic_particle_system"));
    if (LoadSharedImage(CannonImage(), settings.GetValue(L"image_id"))) {
        s_CannonHitImpulse = 0;
        ReadEffectNumber(settings, L"hit_impulse", s_CannonHitImpulse);
    }
    if (!s_CannonHitParticles) {
        const std::wstring& id = settings.GetValue(L"hit_particle_system");
        s_CannonHitParticles = CopyOf(FindEffectEntry(id));
        if (!s_CannonHitParticles && !id.empty()) LogMissingOnce("particle effect", id);
    }
}

void CCannonBullet::OnBrickTrigger(physics::IPhysicsOwner& owner) {
    CBrick* brick = AsBrick(owner);
    if (!brick || brick->IsDead() || brick->IsFlag(CBrick::FlagIgnoreBalls)) return;
    m_HitBrick = brick;
    m_HitPoint = GetPos();
    m_HitPending = true;
}

void CCannonBullet::DoUpdate() {
    if (m_HitPending) {
        m_HitPending = false;
        const Vector<float> at = GetPos();
        m_HitBrick->AddImpulseAtPos({0, -s_CannonHitImpulse}, at);
        CSoundPlayer::Instance().Play(BulletHitSound());
        if (!m_HitBrick->IsFlag(CBrick::FlagImmortal))
            for (std::int32_t i = 0; i < m_HitDamage && !m_HitBrick->IsDead(); ++i) m_HitBrick->Hit(m_HitPoint);
        SetDead(true);
        if (CLevel* level = GetLevel(); level && s_CannonHitParticles) {
            boost::intrusive_ptr<CCompositeParticleSystem> sparks(new CCompositeParticleSystem());
            sparks->Load(*s_CannonHitParticles);
            sparks->AttachTimers(FindGameTimer(BonusMainTimerId));
            sparks->SetEmissionStopped(true);
            sparks->SetPosition(m_HitPoint);
            sparks->SetRenderLayer(CannonHitLayer);
            level->AddParticleSystem(sparks);
        }
    }
    CBullet::DoUpdate();
    MoveTrail();
}

void CCannonBullet::DoDraw(brio::graphics::CRenderer& renderer) {
    if (m_HitBrick) return;
    m_Trail.Draw(renderer);
    DrawCentred(renderer, CannonImage(), GetPos(), brio::misc::MatrixIdentity());
}

}  // namespace tarn
