#include "game/effects/brick_destruction_effects.h"

#include "engine/core/settings_group.h"
#include "game/fx/sound_player.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/level_object.h"

namespace tarn {

CLevelParticleEffect::CLevelParticleEffect(const std::wstring& name) : CEffect(name) {}

bool CLevelParticleEffect::Load(const brio::core::CSettingsGroup& group) {
    m_System.Load(group);
    return CEffect::Load(group);
}

bool CLevelParticleEffect::OnAttach() {
    m_System.AttachTimers(FindGameTimer(L"game"));
    if (auto* level = dynamic_cast<CLevel*>(GetOwner())) {
        boost::intrusive_ptr<CCompositeParticleSystem> copy(new CCompositeParticleSystem(m_System));
        copy->SetRenderLayer(ParticleLayer);
        level->AddParticleSystem(copy);
        SetFinished();
    }
    return true;
}

template <class Effect>
bool CBrickDestructionEffect<Effect>::OwnerPlace(brio::misc::Vector<float>& centre, CLevel*& level) const {
    auto* object = dynamic_cast<CLevelObject*>(GetOwner());
    if (!object) return false;
    centre = object->GetPos();
    level = object->GetLevel();
    return true;
}

template <class Effect>
void CBrickDestructionEffect<Effect>::HandOver() {
    if (IsFinished()) return;
    SetFinished();
    brio::misc::Vector<float> centre;
    CLevel* level = nullptr;
    if (!m_Effect || !OwnerPlace(centre, level) || !level) return;
    m_Effect->SetPos(centre);
    level->AddEffect(m_Effect);
}

template class CBrickDestructionEffect<CExplosionEffect>;
template class CBrickDestructionEffect<CLevelParticleEffect>;

CBrickParticleEffect::CBrickParticleEffect(const std::wstring& name) : CBrickDestructionEffect(name) {}

bool CBrickParticleEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"sound", m_Sound);
    return CBrickDestructionEffect::Load(group);
}

void CBrickParticleEffect::OnOwnerDestroyed() {
    brio::misc::Vector<float> centre;
    CLevel* level = nullptr;
    if (!IsFinished() && OwnerPlace(centre, level)) CSoundPlayer::Instance().PlayAt(m_Sound, centre);
    CBrickDestructionEffect::OnOwnerDestroyed();
}

}  // namespace tarn
