#include "game/world/brick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "binding/corvid/call_lua_function.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/brick_connection_effect.h"
#include "game/effects/brick_motion_effects.h"
#include "game/effects/brick_phasing_effect.h"
#include "game/effects/effect.h"
#include "game/effects/effect_values.h"
#include "game/effects/gem_brick_effect.h"
#include "game/effects/generic_effects.h"
#include "game/effects/effects_factory.h"
#include "game/level_data/control_state.h"
#include "game/level_data/level_object.h"
#include "game/physics/collision_rules.h"
#include "game/physics/physics_manager.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/dead_time_feedback.h"
#include "game/common/game_timers.h"
#include "game/world/hard_side_brick.h"
#include "game/world/script_syntax.h"
#include "game/world/level.h"
#include "game/level_data/path.h"
#include "game/render/widget_effects.h"
#include "game/world/point_light.h"
#include "game/world/script_thread_manager.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

const TypeId CBrick::ClassTypeId{"CBrick", ReportRole::Brick};
std::unordered_set<const CBrick*> CBrick::LiveBricks;
std::int32_t CBrick::ScriptCounter = 0;
std::set<std::pair<int, std::string>> CBrick::ReportedScriptErrors;

namespace {

const brio::core::CSettingsGroup& ConstantsChild(const wchar_t* name) {
    return GetConstantsSettings().GetChild(name);
}

}  // namespace

CBrick::CBrick(CLevel* level)
    : CLevelObject(level), CAnimatedObject(FindGameTimer(L"animation_timer")), m_Body(this) {
    m_RenderLayer = RenderLayer;
    m_Body.CreateShape(physics::ShapeBox, {50, 26});
    m_Body.SetGroup(physics::GroupBricks);
    LiveBricks.insert(this);
}

CBrick::~CBrick() { LiveBricks.erase(this); }

bool CBrick::InitFromTemplate(const le::Brick& record) {
    m_Killed = false;
    m_PhysicalBrick = false;
    m_Template = record.Template;
    if (!m_Template) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Brick without template!");
        return false;
    }

    m_Id = record.Id;
    m_Body.SetMass(record.Mass);
    m_LightCoefficient = record.LightK;
    if (!m_Body.CreateShape(m_Template->GetBodyShape(), record.Size)) return false;  // logged: no body to hit
    m_Body.SetPos(record.Pos.x, record.Pos.y);
    if (std::fabs(record.Angle) > 0.001f) SetRotationAngle(record.Angle);

    if (m_Template->GetFlags() & CBrickTemplate::FlagHardSide)
        m_HpStrategy = std::make_shared<HpStrategy::CHardSideBrick>(m_Template->GetHpFromHardSide());

    switch (record.PhysicalState) {
        case PhysicalRestrainMovement:
            m_Body.SetRestrainDirection(record.RestrainDir);
            m_Body.SetPlaneJointMode(physics::PlaneRestrained);
            break;
        case PhysicalStatic: m_Body.RaiseFlag(physics::FlagKinematic); break;
        case PhysicalNoMovement:
        case PhysicalNoRotation: m_Body.SetPlaneJointMode(record.PhysicalState); break;
        default: m_Body.SetPlaneJointMode(physics::PlaneFree); break;
    }

    m_Score = record.Score;
    // A brick takes no more hits than its template's pictures count for.
    const int maxHp = std::max(m_Template->GetMaxHp(), 1);
    if (record.Hp > maxHp)
        GetLuaLogChannel().LogFormat(brio::core::Warning, "Brick \"%s\": hp %d past its template's %d, made %d",
                                     brio::misc::WideToUtf8(m_Id).c_str(), record.Hp, maxHp, maxHp);
    SetHp(std::min(record.Hp, maxHp));
    m_Color = record.Color;

    for (const EffectDataPtr& data : record.Effects) {
        if (!data) continue;
        if (data->GetType() == L"gem_brick_effect")
            AddEffect(new CGemBrickEffect(data, L"gem_brick_effect"));
        else if (data->GetType() == L"phasing_effect")
            AddEffect(new CBrickPhasingEffect(data, std::wstring()));
        else
            AddEffect(new CBrickDataEffect(data, std::wstring()));
    }

    if (const EffectDataPtr& destroy = m_Template->GetDestroyEffect()) {
        if (EffectPtr effect = CEffectsFactory::Instance().CreateAndLoadEffect(destroy->GetId())) {
            m_DestructionEffect = effect;
            AddEffect(effect);
        }
    }

    SetPath(GetLevel() ? GetLevel()->FindPath(record.Animation.Path) : nullptr);
    SetAnimationBehavior(record.Animation.Behavior);
    SetSnap(record.Animation.IsSnap);
    SetPathPosition(record.Animation.PathPos);
    record.FillAnimation(GetAnimation());

    BuildScripts(record);
    if (!m_BrickCollisionFunction.empty() || m_Body.GetPlaneJointMode() == physics::PlaneRestrained)
        physics::CPhysicsManager::Instance().SetActorGroupMode(m_Body, physics::GroupBricks, physics::GroupModeReport);

    m_BonusChances = record.Bonuses;
    AddBonusParticle();

    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (record.Flags & bit)
            RaiseFlag(bit);
        else
            ClearFlag(bit);
    }

    MakeFeedback();
    return true;
}

void CBrick::MakeFeedback() {
    m_Feedback.reset();
    if (!m_Template->GetFeedBack().empty()) {
        m_Feedback = CBrickFeedbackStrategy::Create(*this, m_Template->GetFeedBack());
        return;
    }
    brio::core::CTimer* timer = FindGameTimer(L"brick_feedback_timer");
    if (!timer || m_Body.IsKinematic() || m_Body.GetPlaneJointMode() == PhysicalStatic) return;
    const float delay = ConstantsChild(L"feed_back_bricks").GetChild(L"phisycal_bricks").GetFloatValue(L"pre_dead_delay");
    m_Feedback = std::make_shared<CDeadTimeFeedback>(*this, timer, delay);
    m_PhysicalBrick = true;
}

void CBrick::BuildScripts(const le::Brick& record) {
    brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
    const std::string prefix = "brick_script" + std::to_string(ScriptCounter);
    struct Kind {
        int field;
        const char* suffix;
        std::string& name;
    } const kinds[] = {
        {2, "_destroy", m_DestroyFunction},
        {0, "_brickcoll", m_BrickCollisionFunction},
        {1, "_ballcoll", m_BallCollisionFunction},
    };
    bool any = false;
    for (const Kind& kind : kinds) {
        const std::string& text = record.Scripts[kind.field];
        if (text.empty()) continue;
        any = true;
        const char* head = BrickScriptHeads[kind.field];
        // A script that does not compile is reported once and never called: each hit would report it again.
        if (const std::string error = FindScriptSyntaxError(text, head); !error.empty()) {
            ReportScriptErrorOnce(record, kind.field, text, error);
            continue;
        }
        kind.name = prefix + kind.suffix;
        if (lua) lua->Run("function " + kind.name + head + text + "\nend");
    }
    if (any) ++ScriptCounter;
}

void CBrick::ReportScriptErrorOnce(const le::Brick& record, int field, const std::string& text,
                                   const std::string& error) {
    if (!ReportedScriptErrors.emplace(field, text).second) return;
    const std::string message = "Brick \"" + brio::misc::WideToUtf8(record.Id) + "\", " +
                                brio::misc::WideToUtf8(BrickScriptFields[field]) + " script, " + error;
    if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua())
        lua->ReportError("%s", message.c_str());
    else
        GetLuaLogChannel().LogFormat(brio::core::Error, "%s", message.c_str());
}

template <typename... Others>
void CBrick::StartScript(const std::string& function, Others*... others) {
    // The brick and the other object arrive as objects of the level declaration's CBrick and CBall.
    if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua())
        lua->CallLuaFunction("CreateScript", function, this, others...);
}

void CBrick::OnBrickCollision(physics::IPhysicsOwner& other) {
    if (IsDead()) return;
    if (m_Body.GetPlaneJointMode() == physics::PlaneRestrained) SetDead(true);
    if (!m_BrickCollisionFunction.empty()) StartScript(m_BrickCollisionFunction, dynamic_cast<CBrick*>(&other));
}

void CBrick::OnBallCollision(physics::IPhysicsOwner& ball) {
    if (!m_BallCollisionFunction.empty()) StartScript(m_BallCollisionFunction, dynamic_cast<CBall*>(&ball));
}

void CBrick::OnWallCollision() {
    if (m_Body.GetPlaneJointMode() == physics::PlaneRestrained) SetDead(true);
}

void CBrick::Hit(const brio::misc::Vector<float>& point) {
    if (IsDead() || IsFlag(FlagImmortal)) return;
    if (m_HpStrategy) {
        m_HpStrategy->Hit(*this, point);
        return;
    }
    SetHp(m_Hp - 1);
}

void CBrick::SetHp(int hp) {
    if (hp < 0) hp = 0;
    if (hp == 0 && IsFlag(FlagImmortal)) return;
    if (hp == m_Hp) return;
    bool started = false;
    if (hp < m_Hp && m_Feedback) {
        m_Feedback->Start();
        started = true;
    }
    const int previous = m_Hp;
    m_Hp = hp;
    if (!started || previous == 0) RefreshImage();
    if (m_Hp == 0) {
        SetDead(true);
        m_Killed = true;
    }
}

int CBrick::GetMaxHp() const { return m_Template ? m_Template->GetMaxHp() : 0; }

void CBrick::RefreshImage() {
    const CBrickTemplate::Image* entry = m_Template ? m_Template->GetImageForHp(m_Hp) : nullptr;
    m_Picture = entry ? static_cast<const CResourceImage&>(*entry) : CResourceImage();
    brio::graphics::CImage& image = m_Picture.GetImage();
    if (!image.GetTexture() && !m_Picture.GetImageId().empty()) LogMissingOnce("image", m_Picture.GetImageId());
    if (image.IsAnimated() && image.GetTimer()) image.SetTime(0);
    if (brio::core::CTimer* visual = FindGameTimer(VisualEffectsTimerId)) image.ResetTimer(visual->Clone());
}

bool CBrick::IsHardSideHit(const brio::misc::Vector<float>& point) const {
    return m_HpStrategy && !IsDead() && m_HpStrategy->IsHardSideHit(*this, point);
}

std::wstring CBrick::GetHitSound() const {
    if (m_Template && !m_Template->GetSound().empty()) return m_Template->GetSound();
    const brio::core::CSettingsGroup& sounds = ConstantsChild(L"collisions").GetChild(L"sounds");
    const wchar_t* key = m_Hp == 1   ? L"collision_ball_brick_1"
                         : m_Hp == 2 ? L"collision_ball_brick_2"
                                     : L"collision_ball_brick_3";
    return sounds.GetValue(key);
}

std::wstring CBrick::GetInvulnerableSound() const {
    return m_Template ? m_Template->GetInvulnerableSound() : std::wstring();
}

void CBrick::RaiseFlag(std::uint32_t flag) {
    if (IsFlag(flag)) return;
    m_Flags |= flag;
    ApplyFlag(flag, true);
}

void CBrick::ClearFlag(std::uint32_t flag) {
    if (!IsFlag(flag)) return;
    m_Flags &= ~flag;
    ApplyFlag(flag, false);
}

void CBrick::ApplyFlag(std::uint32_t flag, bool raised) {
    physics::CPhysicsManager& physics = physics::CPhysicsManager::Instance();
    if (flag == FlagIgnoreOtherBricks) {
        if (raised) {
            physics.SetActorGroupMode(m_Body, physics::GroupBricks, physics::GroupModeIgnore);
            m_Body.SetGroup(physics::GroupBricksIgnoringBricks);
        } else {
            const bool report =
                !m_BrickCollisionFunction.empty() || m_Body.GetPlaneJointMode() == physics::PlaneRestrained;
            physics.SetActorGroupMode(m_Body, physics::GroupBricks,
                                      report ? physics::GroupModeReport : physics::GroupModeTable);
            m_Body.SetGroup(physics::GroupBricks);
        }
    } else if (flag == FlagIgnoreBalls) {
        physics.SetActorGroupMode(m_Body, physics::GroupBalls,
                                  raised ? physics::GroupModeIgnore : physics::GroupModeTable);
    }
}

int CBrick::GetPhysicalState() const {
    return m_Body.IsKinematic() ? PhysicalStatic : m_Body.GetPlaneJointMode();
}

void CBrick::SetPhysicalState(int state) {
    if (state == PhysicalStatic) {
        m_Body.SetPlaneJointMode(physics::PlaneFree);
        m_Body.RaiseFlag(physics::FlagKinematic);
    } else {
        m_Body.SetPlaneJointMode(state);
        m_Body.ClearFlag(physics::FlagKinematic);
    }
}

void CBrick::SetRotationAngle(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m_Body.SetOrientation(brio::misc::Matrix<float>(c, s, 0, -s, c, 0, 0, 0, 1));
}

float CBrick::GetAngle() const {
    const brio::misc::Matrix<float> m = m_Body.GetTransform();
    return -std::atan2(m.m[1][0], m.m[1][1]);
}

bool IntersectSegments(const brio::misc::Vector<float>& p1, const brio::misc::Vector<float>& p2,
                       const brio::misc::Vector<float>& q1, const brio::misc::Vector<float>& q2,
                       brio::misc::Vector<float>& point) {
    const brio::misc::Vector<float> p = p2 - p1;
    const brio::misc::Vector<float> q = q2 - q1;
    const float d = q.x * p.y - q.y * p.x;
    if (std::fabs(d) < 0.01f) return false;
    const brio::misc::Vector<float> w = q1 - p1;
    const float s = (q.x * w.y - q.y * w.x) / d;  // along p
    const float t = (p.x * w.y - p.y * w.x) / d;  // along q
    if (s < 0 || s > 1 || t < 0 || t > 1) return false;
    point = q1 + q * t;
    return true;
}

bool IsStrictlyBetween(float value, float bound1, float bound2) {
    return std::min(bound1, bound2) < value && value < std::max(bound1, bound2);
}

bool CBrick::IsImmovable() const { return m_Body.IsKinematic() || GetPhysicalState() == PhysicalStatic; }

std::vector<brio::misc::Vector<float>> CBrick::OutlineCorners() const {
    const brio::misc::Vector<float> pos = GetPos();
    const float w = m_Body.GetWidth();
    const float h = m_Body.GetHeight();
    switch (m_Body.GetShapeKind()) {
        case physics::ShapeBox:
            return {{pos.x - w / 2, pos.y - h / 2},
                    {pos.x + w / 2, pos.y - h / 2},
                    {pos.x + w / 2, pos.y + h / 2},
                    {pos.x - w / 2, pos.y + h / 2}};
        case physics::ShapeTriangle: {
            const brio::misc::Matrix<float> turn = m_Body.GetTransform();
            std::vector<brio::misc::Vector<float>> corners{{-w / 2, h / 3}, {w / 2, h / 3}, {0, -2 * h / 3}};
            for (brio::misc::Vector<float>& corner : corners) corner = corner * turn + pos;
            return corners;
        }
        default:
            return {};
    }
}

bool CBrick::GetOutlinePoint(const brio::misc::Vector<float>& target, brio::misc::Vector<float>& point) const {
    const brio::misc::Vector<float> pos = GetPos();
    if (m_Body.GetShapeKind() == physics::ShapeSphere) {
        const brio::misc::Vector<float> toward = target - pos;
        const float length = std::sqrt(toward.ModSqr());
        point = length > 0 ? pos + toward / length * (m_Body.GetWidth() / 2) : pos;
        return true;
    }
    const std::vector<brio::misc::Vector<float>> corners = OutlineCorners();
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (IntersectSegments(pos, target, corners[i], corners[(i + corners.size() - 1) % corners.size()], point))
            return true;
    return false;
}

bool CBrick::IntersectsSegment(const brio::misc::Vector<float>& a, const brio::misc::Vector<float>& b) const {
    if (m_Body.GetShapeKind() == physics::ShapeSphere) {
        const brio::misc::Vector<float> c = GetPos();
        const brio::misc::Vector<float> ab = b - a;
        const float length = std::sqrt(ab.ModSqr());
        const brio::misc::Vector<float> ac = c - a;
        const float distance = length > 0 ? std::fabs(ab.x * ac.y - ab.y * ac.x) / length : std::sqrt(ac.ModSqr());
        if (!(distance < m_Body.GetWidth() / 2)) return false;
        if (a.x == b.x) return IsStrictlyBetween(a.y, b.y, c.y);
        if (a.y == b.y) return IsStrictlyBetween(a.x, b.x, c.x);
        return false;
    }
    const std::vector<brio::misc::Vector<float>> corners = OutlineCorners();
    brio::misc::Vector<float> point;
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (IntersectSegments(a, b, corners[i], corners[(i + corners.size() - 1) % corners.size()], point))
            return true;
    return false;
}

bool CBrick::Connect(const boost::intrusive_ptr<CBrick>& other, bool fixed) {
    if (!other) return false;
    if (other.get() == this) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Connect: a brick cannot be joined to itself");
        return false;
    }
    if (IsImmovable() && other->IsImmovable()) return false;
    brio::misc::Vector<float> anchor = (GetPos() + other->GetPos()) / 2.0f;
    if (!fixed) {
        brio::misc::Vector<float> mine, theirs;
        if (!GetOutlinePoint(other->GetPos(), mine) || !other->GetOutlinePoint(GetPos(), theirs)) {
            GetLuaLogChannel().LogString(brio::core::Error, L"Connect: no outline point between the bricks");
            return false;
        }
        anchor = (mine + theirs) / 2.0f;
    }
    if (!physics::CPhysicsManager::Instance().CreateJoint(m_Body, other->m_Body, fixed, anchor)) return false;
    if (!fixed) {
        const brio::misc::Vector<float> local = (anchor - GetPos()) * brio::misc::MatrixInvert(m_Body.GetTransform());
        AddEffect(new CBrickConnectionEffect(other.get(), local,
                                             ConstantsChild(L"brick_connection").GetValue(L"image")));
    }
    return true;
}

bool CBrick::ReplaceEffect(const wchar_t* name, const EffectPtr& effect) {
    if (CEffect* running = FindEffect(name)) RemoveEffect(running);
    return AddEffect(effect);
}

bool CBrick::MoveTo(float x, float y, float time) {
    if (GetPhysicalState() != PhysicalStatic) return false;
    return ReplaceEffect(MoveEffectName, new CBrickMoveEffect(MoveEffectName, x, y, time));
}

bool CBrick::MoveByDelta(float dx, float dy, float time) {
    const brio::misc::Vector<float> pos = GetPos();
    return MoveTo(pos.x + dx, pos.y + dy, time);
}

void CBrick::StopMoving() {
    if (CEffect* moving = FindEffect(MoveEffectName)) RemoveEffect(moving);
}

bool CBrick::Rotate(float centreX, float centreY, float degrees, float time, bool turnBody) {
    if (GetPhysicalState() != PhysicalStatic) return false;
    return ReplaceEffect(RotateEffectName, new CBrickRotateEffect(RotateEffectName, centreX, centreY,
                                                                  degrees / 180.0f * 3.1415f, time, turnBody));
}

void CBrick::ApplyForceOverTime(float forceX, float forceY, int step, float time) {
    AddEffect(new CBrickApplyForceOverTimeEffect(ApplyForceEffectName, forceX, forceY, step, time));
}

void CBrick::SetDestructionEffect(const EffectPtr& effect) {
    if (m_DestructionEffect) RemoveEffect(m_DestructionEffect.get());
    m_DestructionEffect = effect;
    if (effect) AddEffect(effect);
}

namespace {

constexpr const wchar_t* ScriptPhasingName = L"brick_phasing_effect_from_script";

}  // namespace

void CBrick::AddPhasing(int alpha, float period, float changeTime, float timeOffset) {
    RemovePhasing();
    boost::intrusive_ptr<CPhasingEffectData> data(new CPhasingEffectData);
    data->SetAlpha(alpha);
    data->SetPeriod(period);
    data->SetAlphaChangeTime(changeTime);
    data->SetTimeOffset(timeOffset);
    AddEffect(new CBrickPhasingEffect(data, ScriptPhasingName));
}

void CBrick::RemovePhasing() {
    if (CEffect* phasing = FindEffect(ScriptPhasingName)) RemoveEffect(phasing);
}

void CBrick::DoUpdate() {
    if (!m_Body.IsKinematic() &&
        (m_Body.GetPlaneJointMode() == physics::PlaneFree || m_Body.GetPlaneJointMode() == physics::PlaneNoRotation)) {
        const float limit = ConstantsChild(L"max_brick_velocity").GetFloatValue(L"max_vel");
        const brio::misc::Vector<float> v = m_Body.GetVelocity();
        const float squared = v.x * v.x + v.y * v.y;
        if (limit != 0 && squared > limit * limit) {
            const float k = limit / std::sqrt(squared);
            m_Body.SetVelocity(v.x * k, v.y * k);
        }
    }
    if (const CLevel* level = GetLevel(); level && level->GetBoard()) {
        const brio::misc::Vector<float> v = m_Body.GetVelocity();
        if (GetPos().y > level->GetBoard()->GetPos().y && std::fabs(v.x) < 0.5f && std::fabs(v.y) < 0.5f &&
            std::fabs(m_Body.GetAngularVelocity()) < 0.008f)
            SetDead(true);
    }
    if (m_Killed) {
        m_Body.SetGroup(physics::GroupDestroyedBricks);
        m_Killed = false;
    }
    if (m_Feedback) m_Feedback->Update();
}

brio::misc::Matrix<float> CBrick::PictureMatrix() const {
    const brio::misc::Vector<float> scale = m_Body.GetImageScale();
    return brio::misc::MatrixScale(scale.x, scale.y) * m_Body.GetDrawTransform();
}

void CBrick::DoDraw(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    const brio::misc::Matrix<float> placement = PictureMatrix();
    renderer.ApplyMatrix(placement);
    if (m_Feedback) m_Feedback->ApplyTransform(renderer);
    renderer.SetColor(m_Color * renderer.GetColor());
    m_Picture.GetImage().Draw(&renderer);
    ApplyLights(renderer, m_Picture.GetImage(), brio::misc::MatrixInvert(placement), m_LightCoefficient);
    renderer.PopState();
}

void CBrick::DoDrawShadow(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    const brio::misc::Matrix<float> placement = PictureMatrix();
    renderer.ApplyMatrix(placement);
    if (m_Feedback) m_Feedback->ApplyShadowTransform(renderer);
    renderer.SetColor(m_Color * renderer.GetColor());
    CastShadow(renderer, m_Picture.GetImage(), brio::misc::MatrixInvert(placement));
    renderer.PopState();
}

void CBrick::UpdateFrame() {
    UpdateAnimation();
    Update();
}

bool CBrick::ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) {
    const auto* a = dynamic_cast<const le::CControlState*>(from);
    const auto* b = dynamic_cast<const le::CControlState*>(to);
    if (!a) return true;
    const bool onPath = IsSnap() && GetPath() && GetPath()->GetPointCount() > 0;
    if (!b || k == 0) {
        m_Body.SetSize(a->GetSize().x, a->GetSize().y);
        const brio::misc::Vector<float> pos = onPath ? GetPath()->GetPoint(a->GetPathPosition()) : a->GetPosition();
        m_Body.SetPos(pos.x, pos.y);
        SetRotationAngle(a->GetAngle());
        m_Color = a->GetColor();
        return true;
    }
    const brio::misc::Vector<float> size = a->GetSize() + (b->GetSize() - a->GetSize()) * k;
    m_Body.SetSize(size.x, size.y);
    if (onPath) {
        SetPathPosition(GetPath()->Interpolate(a->GetPathPosition(), b->GetPathPosition(), k));
        const brio::misc::Vector<float> pos = GetPath()->GetPoint(GetPathPosition());
        SetPos(pos.x, pos.y);
    } else {
        const brio::misc::Vector<float> pos = a->GetPosition() + (b->GetPosition() - a->GetPosition()) * k;
        m_Body.SetPos(pos.x, pos.y);
    }
    SetRotationAngle(a->GetAngle() + (b->GetAngle() - a->GetAngle()) * k);
    m_Color = LerpColor(a->GetColor(), b->GetColor(), k);
    return true;
}

bool CBrick::IsReadyToDestroy() const { return IsDead() && (!m_Feedback || !m_Feedback->IsActive()); }

std::wstring CBrick::ChooseBonus(const std::map<std::wstring, float>& chances, float r) {
    for (const auto& [id, chance] : chances) {
        r -= chance;
        if (r <= 0) return id;
    }
    return chances.empty() ? std::wstring() : chances.rbegin()->first;
}

void CBrick::Destroy() {
    NotifyOwnerDestroyed();
    CLevel* level = GetLevel();
    if (level && level->GetPlayer()) level->GetPlayer()->AddScore(m_Score);
    if (!m_DestroyFunction.empty()) StartScript(m_DestroyFunction);
    if (m_BonusChances.empty() || !level) return;
    const float r = static_cast<float>(DrawRandom() % 10000) / 100.0f;
    const std::wstring id = ChooseBonus(m_BonusChances, r);
    level->AddBonus(new CBonus(id, GetPos(), 0, true));
}

void CBrick::AddBonusParticle() {
    if (m_BonusChances.empty()) return;
    // The marker of a brick that may throw a bonus, by its body's shape.
    const wchar_t* id = L"DefaultBonusParticle";
    switch (m_Body.GetShapeKind()) {
        case physics::ShapeBox: id = L"RectangleBonusParticle"; break;
        case physics::ShapeTriangle: id = L"TriangleBonusParticle"; break;
        case physics::ShapeSphere: id = L"CircleBonusParticle"; break;
        default: break;
    }
    const brio::core::CSettingsGroup* entry =
        GetSettingsRoot().GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id", id);
    const boost::intrusive_ptr<CParticleEffect> marker(new CParticleEffect());
    marker->Load(entry ? *entry : brio::core::CSettingsGroup::GetEmptyGroup());
    AddEffect(marker);
}

}  // namespace tarn
