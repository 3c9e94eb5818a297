#include "game/world/ball.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/graphics/renderer.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/common/game_utils.h"
#include "game/effects/ball_effect.h"
#include "game/effects/effects_factory.h"
#include "game/effects/generic_effects.h"
#include "game/fx/sound_player.h"
#include "game/physics/physics_manager.h"
#include "game/player/difficulty.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/point_light.h"
#include "game/common/timer_names.h"

namespace tarn {

using brio::misc::Vector;

namespace {

const wchar_t* const kSizeNames[] = {L"tiny", L"small", L"medium", L"big", L"giant"};
constexpr int kSizeCount = 5;
const int kBrickGroups[] = {physics::GroupBricks, physics::GroupBricksIgnoringBricks};

float BallValue(const wchar_t* group, int index) {
    if (index < 0 || index >= kSizeCount) return 0;
    return GetConstantsSettings().GetChild(L"ball").GetChild(group).GetFloatValue(kSizeNames[index]);
}

/// Constants -> ball -> name, attribute value; the fallback when missing or empty.
float BallConstant(const wchar_t* name, float fallback) {
    const std::wstring& text = GetConstantsSettings().GetChild(L"ball").GetChild(name).GetValue(L"value");
    return text.empty() ? fallback : GetConstantsSettings().GetChild(L"ball").GetChild(name).GetFloatValue(L"value");
}

/// A private copy of a settings group; null for none.
std::shared_ptr<const brio::core::CSettingsGroup> CopyGroup(const brio::core::CSettingsGroup* group) {
    if (!group) return nullptr;
    auto copy = std::make_shared<brio::core::CSettingsGroup>();
    group->CopyTo(*copy);
    return copy;
}

bool ReadVector(const std::wstring& text, Vector<float>& out) {
    float x = 0, y = 0;
    if (std::swscanf(text.c_str(), L"%f %f", &x, &y) != 2) return false;
    out = {x, y};
    return true;
}

/// Built by the first ball and never again.
struct RotationLimits {
    float limits[kSizeCount] = {};
    explicit RotationLimits(float fullRotationTime) {
        const brio::core::CSettingsGroup& group = GetConstantsSettings().GetChild(L"ball").GetChild(L"anim_k_max_limit_by_size");
        for (int i = 0; i < kSizeCount; ++i) {
            const float k = !group.IsValue(kSizeNames[i]) ? 1.0f : group.GetFloatValue(kSizeNames[i]);
            limits[i] = k * fullRotationTime / 1000.0f;
        }
    }
};

const RotationLimits& Limits(float fullRotationTime) {
    static const RotationLimits limits(fullRotationTime);
    return limits;
}

}  // namespace

CBall::CBall(CLevel* level)
    : CLevelObject(level), m_Body(this), m_Light(new CPointLight(level)), m_Timer(AttachChildOf(BonusMainTimerId)) {
    m_RenderLayer = RenderLayer;
    m_Body.CreateShape(physics::ShapeSphere, {50, 50});
    m_Body.RaiseFlag(physics::FlagNoDamping);
    m_Body.SetPlaneJointMode(physics::PlaneNoRotation);
    m_Body.SetGroup(physics::GroupBalls);
    if (const float mass = GetMassValue(2); mass > 0) m_Body.SetMass(mass);
    if (level) level->AddLight(m_Light);
    const CDifficulty& difficulty = CDifficulty::Instance();
    m_Acceleration = difficulty.GetFloatValue(L"ball_acceleration");
    m_MaxSpeed = difficulty.GetFloatValue(L"ball_max_speed");
    m_MinSpeed = difficulty.GetFloatValue(L"ball_min_speed");
    m_FullRotationTime = BallConstant(L"ball_texture_full_rotation_time", m_FullRotationTime);
    m_StopRotationTime = BallConstant(L"stop_ball_full_rotation_time", m_StopRotationTime);
    m_RotationMultiplier = BallConstant(L"anim_k_mult", m_RotationMultiplier);
    m_RotationAddend = BallConstant(L"anim_k_incres", m_RotationAddend);
    Limits(m_FullRotationTime);
}

CBall::~CBall() {
    if (GetLevel()) m_Light->SetDead(true);
    if (m_Timer) m_Timer->Destroy();
}

float CBall::GetSizeValue(int index) { return BallValue(L"sizes", index); }
float CBall::GetMassValue(int index) { return BallValue(L"mass", index); }

bool CBall::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"image")) {
        m_Picture.SetTexture(group.GetValue(L"image"), true);
        m_Picture.SetAnimationK(0.1f);
        RehangPictureTimer(VisualEffectsTimerId);
        m_OwnTexture = m_Picture.GetTexture();
    }
    if (ReadVector(group.GetValue(L"vel"), m_Velocity)) {
        m_SquaredSpeed = m_Velocity.x * m_Velocity.x + m_Velocity.y * m_Velocity.y;
        ApplyVelocity(m_Velocity.x, m_Velocity.y);
    }
    Vector<float> pos;
    ReadVector(group.GetValue(L"pos"), pos);
    SetPos(pos.x, pos.y);
    if (group.IsValue(L"light_inner_circle")) m_LightInner = group.GetFloatValue(L"light_inner_circle");
    if (group.IsValue(L"light_outer_circle")) m_LightOuter = group.GetFloatValue(L"light_outer_circle");
    if (group.IsValue(L"light_color")) m_LightColor = brio::graphics::StringToColor(group.GetValue(L"light_color"));
    m_Light->SetColor(m_LightColor);
    if (group.IsValue(L"trail_effect"))
        m_TrailDefinition = CopyGroup(FindEffectsChild(L"composite_particle", group.GetValue(L"trail_effect")));
    if (group.IsValue(L"spark_effect"))
        m_SparkDefinition = CopyGroup(FindEffectsChild(L"effect", group.GetValue(L"spark_effect")));
    SetCompositeParticle(nullptr);
    SetSizeIndex(2, true);
    return true;
}

// ---- motion ----

float CBall::GetSpeed() const { return std::sqrt(m_Velocity.x * m_Velocity.x + m_Velocity.y * m_Velocity.y); }

Vector<float> CBall::GetDirection() const {
    const float speed = GetSpeed();
    if (speed <= 0.0001f) return {};
    return {m_Velocity.x / speed, m_Velocity.y / speed};
}

void CBall::PushVelocity() {
    if (physics::CPhysicsManager::Instance().IsInsideStep() || m_Body.IsKinematic()) return;
    ApplyVelocity(m_Velocity.x, m_Velocity.y);
}

void CBall::SetSpeed(float speed) {
    if (m_SquaredSpeed > 0.1f) {
        const float k = speed / std::sqrt(m_SquaredSpeed);
        m_Velocity = {m_Velocity.x * k, m_Velocity.y * k};
    } else {
        m_Velocity = {speed, 0};
    }
    m_SquaredSpeed = speed * speed;
    PushVelocity();
}

void CBall::SetDirection(float x, float y) {
    const float length2 = x * x + y * y;
    if (length2 < 0.01f) return;
    const float k = std::sqrt(m_SquaredSpeed / length2);
    m_Velocity = {x * k, y * k};
    PushVelocity();
    const float length = GetSpeed();
    if (length > 0.0001f) {
        const float dx = m_Velocity.x / length, dy = m_Velocity.y / length;
        m_Orientation = brio::misc::Matrix<float>(dy, -dx, 0, dx, dy, 0, 0, 0, 1);
    }
}

void CBall::ApplyVelocity(float vx, float vy) {
    float d = 1;
    const float length = std::sqrt(vx * vx + vy * vy);
    if (m_ExtraSpeed > 0.001f && length > 0.01f) d = (length + m_ExtraSpeed) / length;
    const float k = m_SpeedFactor * d;
    m_Body.SetVelocity(vx * k, vy * k);
    if (m_Sensor) m_Sensor->SetVelocity(vx * k, vy * k);
}

void CBall::SetPos(float x, float y) {
    m_Body.SetPos(x, y, true);
    if (m_Sensor) m_Sensor->SetPos(x, y, true);
}

void CBall::SetMass(float mass) {
    m_Body.SetMass(mass);
    if (m_Sensor) m_Sensor->SetMass(mass);
}

void CBall::SetDiameter(float d) {
    m_Body.SetSize(d, d);
    if (m_Sensor) m_Sensor->SetSize(d, d);
    UpdateLightCircles();
}

void CBall::SetSizeIndex(int index, bool apply) {
    if (index < 0 || index >= kSizeCount) {
        brio::core::GetLog().LogFormat(brio::core::Warning, "Ball size index %d is not 0 to 4", index);
        return;
    }
    m_SizeIndex = index;
    if (apply) SetDiameter(GetSizeValue(index));
}

void CBall::DoUpdate() {
    const Vector<float> pos = m_Body.GetPos();
    if (IsFrozen()) {
        SetRotationSpeed(m_StopRotationTime / 1000.0f);
    } else {
        const float delta = m_Timer ? m_Timer->GetFrameDelta() : 0;
        float speed = GetSpeed() + m_Acceleration * delta / 1000.0f;
        if (speed > m_MaxSpeed) {
            speed = m_MaxSpeed;
            if (CLevel* level = GetLevel()) level->GrantMaxSpeedReward();
        }
        if (speed < m_MinSpeed) speed = m_MinSpeed;
        SetSpeed(speed);
        if (CLevel* level = GetLevel()) {
            const Vector<float> now = m_Body.GetPos();
            if (now.y > level->GetRect().height + m_Body.GetHeight() / 2 + 2) {
                SetDead(true);
                CSoundPlayer::Instance().PlayAt(
                    GetConstantsSettings().GetChild(L"ball").GetChild(L"sounds").GetValue(L"lose"), now);
            }
        }
        const float width = m_Body.GetWidth();
        if (width > 0)
            SetRotationSpeed(speed / (width * 3.14f) * (m_FullRotationTime / 1000.0f) * m_RotationMultiplier +
                             m_RotationAddend);
    }
    DropFinishedEffects();
    m_Light->SetPos(pos.x, pos.y);
    if (m_Sensor) m_Sensor->SetPos(pos.x, pos.y, true);
    m_Trail.SetPosition(pos);
    m_Trail.Update();
}

// ---- flags ----

void CBall::ApplyBrickModes() {
    auto& manager = physics::CPhysicsManager::Instance();
    const bool pass = IsFlag(FlagPassBricks);
    const int mainMode = pass || IsFlag(FlagSensor) ? physics::GroupModeIgnore : physics::GroupModeTable;
    for (int group : kBrickGroups) {
        manager.SetActorGroupMode(m_Body, group, mainMode);
        if (m_Sensor)
            manager.SetActorGroupMode(*m_Sensor, group, pass ? physics::GroupModeIgnore : physics::GroupModeTable);
    }
}

void CBall::RaiseFlag(std::uint32_t bit) {
    if (IsFlag(bit)) return;
    m_Flags |= bit;
    if (bit == FlagFrozen) {
        m_Body.SetVelocity(0, 0);
        m_Body.RaiseFlag(physics::FlagKinematic);
        if (m_Sensor) m_Sensor->RaiseFlag(physics::FlagKinematic);
    } else if (bit == FlagSensor) {
        m_Sensor = std::make_unique<physics::CPhysicsBody>(this);
        m_Sensor->CopyFrom(this, m_Body);
        m_Sensor->RaiseFlag(physics::FlagTrigger);
        if (IsFrozen()) m_Sensor->RaiseFlag(physics::FlagKinematic);
        ApplyBrickModes();
    } else if (bit == FlagPassBricks) {
        ApplyBrickModes();
    }
}

void CBall::ClearFlag(std::uint32_t bit) {
    if (!IsFlag(bit)) return;
    m_Flags &= ~bit;
    if (bit == FlagFrozen) {
        m_Body.ClearFlag(physics::FlagKinematic);
        if (m_Sensor) m_Sensor->ClearFlag(physics::FlagKinematic);
        ApplyVelocity(m_Velocity.x, m_Velocity.y);
    } else if (bit == FlagSensor) {
        m_Sensor.reset();
        ApplyBrickModes();
    } else if (bit == FlagPassBricks) {
        ApplyBrickModes();
    }
}

// ---- hits ----

void CBall::DropFinishedEffects() {
    m_BallEffects.remove_if([](const BallEffectPtr& effect) { return effect->IsFinished(); });
}

void CBall::HitBrick(physics::IPhysicsOwner& owner, const Vector<float>& point, const Vector<float>& normal) {
    auto* brick = dynamic_cast<CBrick*>(&owner);
    if (!brick) return;
    DropFinishedEffects();
    // A copy: an effect may attach or finish others while it hears of the hit.
    const std::list<BallEffectPtr> effects = m_BallEffects;
    for (const BallEffectPtr& effect : effects) effect->OnHit(*brick, point);
    if (IsFlag(FlagSensor)) return;
    CSoundPlayer::Instance().PlayAt(brick->IsHardSideHit(point) ? brick->GetInvulnerableSound() : brick->GetHitSound(),
                                    point);
    if (!IsFlag(FlagNoDamage)) brick->Hit(point);
    SpawnSparks(point, normal);
}

void CBall::SpawnSparks(const Vector<float>& point, const Vector<float>& normal) {
    CLevel* level = GetLevel();
    if (!m_SparkDefinition || !level) return;
    // An effect of the level, so drawn over the board and the bonuses; its emitters turned to the normal.
    boost::intrusive_ptr<CParticleEffect> sparks(new CParticleEffect);
    sparks->Load(*m_SparkDefinition);
    sparks->SetPos(point);
    sparks->GetSystem().SetAnchor(std::atan2(normal.x, -normal.y));
    level->AddEffect(sparks);
}

// ---- effects ----

bool CBall::AddBallEffect(const BallEffectPtr& effect) {
    if (!AddEffect(effect)) return false;
    m_BallEffects.push_back(effect);
    return true;
}

boost::intrusive_ptr<CBall> CBall::Clone() const {
    boost::intrusive_ptr<CBall> ball(new CBall(const_cast<CLevel*>(GetLevel())));
    ball->m_Body.CopyFrom(ball.get(), m_Body);
    ball->m_SquaredSpeed = m_SquaredSpeed;
    ball->m_Velocity = m_Velocity;
    ball->m_Orientation = m_Orientation;
    ball->m_SpeedFactor = m_SpeedFactor;
    ball->m_SizeIndex = m_SizeIndex;
    ball->m_LightInner = m_LightInner;
    ball->m_LightOuter = m_LightOuter;
    ball->m_LightColor = m_LightColor;
    ball->m_Light->SetColor(m_Light->GetColor());
    ball->m_OwnTexture = m_OwnTexture;
    ball->m_Picture = m_Picture;
    ball->m_TrailDefinition = m_TrailDefinition;
    ball->m_SparkDefinition = m_SparkDefinition;
    // The template's trail first: a copied state effect puts its own trail over it.
    ball->SetCompositeParticle(nullptr);
    for (const BallEffectPtr& effect : m_BallEffects)
        if (BallEffectPtr copy = effect->Clone()) ball->AddBallEffect(copy);
    ball->UpdateLightCircles();
    ball->m_Trail.SetScale(m_Trail.GetScale());
    ball->m_Trail.SetPosition(m_Trail.GetPosition());
    ball->m_Trail.SetEmissionStopped(false);
    ball->m_Trail.StopNonStaticEmission(false);
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (IsFlag(bit))
            ball->RaiseFlag(bit);
        else
            ball->ClearFlag(bit);
    }
    ball->ClearFlag(FlagFrozen);
    return ball;
}

// ---- visuals ----

void CBall::SetLightColor(const brio::graphics::Color& color) {
    const bool none = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
    m_Light->SetColor(none ? m_LightColor : color);
}

void CBall::UpdateLightCircles() {
    const float d = m_Body.GetWidth();
    const float medium = GetSizeValue(2);
    const float s = medium != 0 ? d / medium : 1;
    const float inner = d + m_LightInner * s;
    const float outer = std::max(inner, d + m_LightOuter * s);
    m_Light->SetCircles(inner, outer);
}

void CBall::SetCompositeParticle(const brio::core::CSettingsGroup* definition) {
    if (!definition) definition = m_TrailDefinition.get();
    if (definition) m_Trail.Load(*definition);
    m_Trail.SetPosition(m_Body.GetPos());
    m_Trail.AttachTimers(FindGameTimer(VisualEffectsTimerId));
}

void LeaveParticlesInLevel(CLevel& level, const CCompositeParticleSystem& system, std::int32_t layer,
                           bool hideStatic) {
    boost::intrusive_ptr<CCompositeParticleSystem> copy(new CCompositeParticleSystem(system));
    copy->SetEmissionStopped(true);
    if (hideStatic) copy->SetStaticEmittersHidden(true);
    copy->SetRenderLayer(layer);
    level.AddParticleSystem(copy);
}

void CBall::ReleaseCompositeParticle() {
    CLevel* level = GetLevel();
    if (!level) return;
    LeaveParticlesInLevel(*level, m_Trail, m_RenderLayer, true);
    m_Trail.Restart();
}

float CBall::GetRotationLimit(int index) {
    if (index < 0 || index >= kSizeCount) return 0;
    return Limits(1000).limits[index];
}

void CBall::SetRotationSpeed(float value) {
    m_Picture.SetAnimationK(std::min(value, GetRotationLimit(m_SizeIndex)));
}

void CBall::RehangPictureTimer(const wchar_t* parentId) {
    brio::core::CTimer* parent = FindGameTimer(parentId);
    if (!parent) return;
    brio::core::CTimer* old = m_Picture.GetTimer();
    m_Picture.ResetTimer(old ? old->Clone(parent) : parent->AttachTimer(std::wstring()));
}

void CBall::SetTexture(const brio::graphics::CAnimatedTexture* texture) {
    m_Picture.SetTexture(texture ? texture : m_OwnTexture, false);
    RehangPictureTimer(BonusMainTimerId);
}

brio::misc::Matrix<float> CBall::PictureScale() const {
    const brio::misc::Rect<float>& own = m_Picture.GetRect();
    const float pw = own.width > 0 ? own.width : 1, ph = own.height > 0 ? own.height : 1;
    return brio::misc::MatrixScale(m_Body.GetWidth() / pw, m_Body.GetHeight() / ph);
}

void CBall::DoDraw(brio::graphics::CRenderer& renderer) {
    if (!IsFlag(FlagNoTrail)) m_Trail.Draw(renderer);
    if (IsFlag(FlagHidden)) return;
    const float w = m_Body.GetWidth(), h = m_Body.GetHeight();
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.ApplyMatrix(PictureScale() * brio::misc::MatrixTranslation(-w / 2, -h / 2) * m_Orientation *
                         brio::misc::MatrixTranslation(w / 2, h / 2) * m_Body.GetDrawTransform());
    m_Picture.Draw(&renderer);
}

void CBall::DoDrawShadow(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    const brio::misc::Matrix<float> placement = PictureScale() * m_Body.GetDrawTransform();
    renderer.ApplyMatrix(placement);
    CastShadow(renderer, m_Picture, brio::misc::MatrixInvert(placement));
}

}  // namespace tarn
