#include "game/world/plasma_bullet.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <cmath>
#include <vector>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/core/timer_wrapper.h"
#include "engine/graphics/image.h"
#include "game/effects/brick_particle_system.h"
#include "game/effects/effect_values.h"
#include "game/fx/sound_player.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace tarn {

using brio::misc::Vector;

namespace {

constexpr float TreeAliveTime = 0.001f;
constexpr float StillDistance = 0.001f;

/// Read by the first bullet that finds it empty.
std::wstring& HitParticleId() {
    static auto* id = new std::wstring();
    return *id;
}

}  // namespace

CPlasmaBullet::CPlasmaBullet(std::int32_t depth, const CBrick* ignored, const Vector<float>& size,
                             const VisitListPtr& visits, const TreeTimerPtr& treeTimer, std::int32_t childrenPerHit,
                             const boost::intrusive_ptr<CBrick>& target, const std::wstring& sound,
                             const std::wstring& destructionEffect)
    : m_Visits(visits),
      m_TreeTimer(treeTimer),
      m_Ignored(ignored),
      m_ChildrenPerHit(childrenPerHit),
      m_Target(target),
      m_Size(size),
      m_Depth(depth),
      m_DestructionEffect(destructionEffect),
      m_Sound(sound) {
    m_Body.CreateShape(physics::ShapeBox, size);
    const brio::core::CSettingsGroup& settings = BulletSettings(L"plasma_bullet");
    if (HitParticleId().empty()) HitParticleId() = settings.GetValue(L"hit_system");
    LoadTrail(settings.GetValue(L"dinamic_particle_system"));
}

CPlasmaBullet::TreeTimerPtr CPlasmaBullet::MakeTreeTimer(float lifeTime) {
    brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager();
    brio::core::CTimer* timer = manager ? manager->GetRoot()->AttachTimer(std::wstring()) : nullptr;
    if (timer) {
        timer->SetTime(lifeTime);
        timer->SetK(-1);
        timer->Pause(true);
    }
    return boost::make_shared<brio::core::CTimerWrapper>(timer);
}

void CPlasmaBullet::OnBrickTrigger(physics::IPhysicsOwner& owner) {
    CBrick* brick = AsBrick(owner);
    if (!brick || brick->IsDead() || brick->IsFlag(CBrick::FlagIgnoreBalls) || m_Hit || brick == m_Ignored) return;
    m_HitBrick = brick;
    m_Hit = true;
}

void CPlasmaBullet::DoUpdate() {
    MoveTrail();
    if (m_Target && m_Target->IsDead()) m_Target = nullptr;
    // Leaving the field ends a plasma bullet as it ends every bullet.
    CBullet::DoUpdate();
    if (!m_Hit) return;
    SetDead(true);
    const boost::intrusive_ptr<CBrick> hit = std::move(m_HitBrick);
    m_HitBrick = nullptr;
    if (!hit || hit->IsDead()) return;
    if (m_TreeTimer && m_TreeTimer->Get()) m_TreeTimer->Get()->Pause(false);
    if (!hit->IsFlag(CBrick::FlagImmortal)) {
        hit->Hit(GetPos());
        if (hit->GetHp() == 0) {
            // Without an id of its own the tree leaves the brick's destruction effect alone.
            if (!m_DestructionEffect.empty())
                hit->SetDestructionEffect(MakeEffectById(m_DestructionEffect));
        } else
            hit->AddEffect(new CBrickParticleSystem(HitParticleId(), std::wstring()));
    }
    CountVisit(*hit);
    const float treeTime = m_TreeTimer && m_TreeTimer->Get() ? m_TreeTimer->Get()->GetTime() : 0.0f;
    if (treeTime > TreeAliveTime && m_Depth != 0) Branch(*hit);
}

void CPlasmaBullet::CountVisit(const CBrick& hit) {
    if (!m_Visits) return;
    const CBrick* target = m_Target && !m_Target->IsDead() ? m_Target.get() : nullptr;
    bool found = false;
    for (BrickVisitNode& node : *m_Visits) {
        if (!found && node.brick == &hit) {
            ++node.count;
            found = true;
        }
        if (target && node.brick == target) --node.count;
    }
    if (!found) m_Visits->push_back({&hit, 1});
}

void CPlasmaBullet::Branch(const CBrick& hit) {
    CLevel* level = GetLevel();
    if (!level || !m_Visits) return;
    const Vector<float> p = hit.GetPos();
    struct Candidate {
        boost::intrusive_ptr<CBrick> brick;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (const CLevel::BrickPtr& brick : level->GetBricks()) {
        if (brick.get() == &hit) continue;
        const bool taken = std::any_of(m_Visits->begin(), m_Visits->end(), [&](const BrickVisitNode& node) {
            return node.brick == brick.get() && node.count > 0;
        });
        if (taken) continue;
        candidates.push_back({brick, std::sqrt((brick->GetPos() - p).ModSqr())});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    const float speed = std::sqrt(GetVel().ModSqr());
    int made = 0;
    for (const Candidate& candidate : candidates) {
        if (made >= m_ChildrenPerHit) break;
        const Vector<float> direction =
            candidate.distance > StillDistance ? (candidate.brick->GetPos() - p) * (1.0f / candidate.distance)
                                               : Vector<float>();
        boost::intrusive_ptr<CPlasmaBullet> child(new CPlasmaBullet(m_Depth - 1, &hit, m_Size, m_Visits, m_TreeTimer,
                                                                    m_ChildrenPerHit, candidate.brick, m_Sound,
                                                                    m_DestructionEffect));
        child->SetPos(p.x, p.y);
        child->SetVelocity(direction.x * speed, direction.y * speed);
        level->AddBullet(child);
        m_Visits->push_back({candidate.brick.get(), 1});
        ++made;
    }
    if (made > 0) CSoundPlayer::Instance().PlayAt(m_Sound, p);
}

void CPlasmaBullet::DoDraw(brio::graphics::CRenderer& renderer) {
    if (IsDead()) return;
    DrawDebugOutline(renderer);
    m_Trail.Draw(renderer);
}

}  // namespace tarn
