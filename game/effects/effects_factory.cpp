#include "game/effects/effects_factory.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/base/text_conversion.h"
#include "game/effects/aim_ball_effect.h"
#include "game/effects/ball_catcher_effect.h"
#include "game/effects/ball_change_effects.h"
#include "game/effects/ball_drop_effects.h"
#include "game/effects/ball_modify_effect.h"
#include "game/effects/ball_split_effects.h"
#include "game/effects/ball_state_kinds.h"
#include "game/effects/ball_steer_effects.h"
#include "game/effects/balloons_effect.h"
#include "game/effects/balls_magnet_effect.h"
#include "game/effects/barrier_effect.h"
#include "game/effects/board_size_effects.h"
#include "game/effects/bonus_magnet_effect.h"
#include "game/effects/brick_destruction_effects.h"
#include "game/effects/detonate_effects.h"
#include "game/effects/droid_effect.h"
#include "game/effects/force_field_effect.h"
#include "game/effects/generic_effects.h"
#include "game/effects/gravitation_ball_effect.h"
#include "game/effects/mine_setter_effect.h"
#include "game/effects/nuke_effect.h"
#include "game/effects/one_shot_level_effects.h"
#include "game/effects/weapon_transform_effect.h"
#include "game/effects/weapons/cannon_effect.h"
#include "game/effects/weapons/chain_lighting_gun_effect.h"
#include "game/effects/weapons/flame_thrower_effect.h"
#include "game/effects/weapons/laser_gun_effect.h"
#include "game/effects/weapons/lighting_effect.h"
#include "game/effects/weapons/rockets_effect.h"
#include "game/fx/composite_particle_system.h"
#include "game/common/game_timers.h"

namespace tarn {

namespace {
constexpr std::size_t InitialBuckets = 100;
}

CEffectsFactory::CEffectsFactory() { m_Creators.reserve(InitialBuckets); }

CEffectsFactory& CEffectsFactory::Instance() {
    static CEffectsFactory factory;
    return factory;
}

void CEffectsFactory::Register(const std::wstring& typeName, Creator creator) {
    if (!m_Creators.count(typeName)) m_TypeNames.push_back(typeName);
    m_Creators[typeName] = std::move(creator);
}

EffectPtr CEffectsFactory::CreateEffect(const std::wstring& typeName, const std::wstring& effectName) const {
    auto it = m_Creators.find(typeName);
    if (it == m_Creators.end()) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot find effect of type \"%s\"",
                                      brio::misc::ToNarrowString(typeName).c_str());
        return nullptr;
    }
    return it->second(effectName);
}

EffectPtr CEffectsFactory::CreateAndLoadEffect(const std::wstring& id, const brio::core::CSettingsGroup& root) const {
    const brio::core::CSettingsGroup* found = FindEffectEntry(id, root);
    if (!found) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot find effect with id \"%s\"",
                                      brio::misc::ToNarrowString(id).c_str());
        return nullptr;
    }
    EffectPtr effect = CreateEffect(found->GetValue(L"type"), std::wstring());
    if (effect) effect->Load(*found);
    return effect;
}

EffectPtr CEffectsFactory::CreateAndLoadEffect(const std::wstring& id) const {
    brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return nullptr;
    return CreateAndLoadEffect(id, app->GetSettings());
}

void LoadParticlesFromEntry(CCompositeParticleSystem& system, const std::wstring& id, const wchar_t* timerId) {
    const brio::core::CSettingsGroup* entry = FindEffectEntry(id);
    system.Load(entry ? *entry : brio::core::CSettingsGroup::GetEmptyGroup());
    system.AttachTimers(FindGameTimer(timerId));
}

void RegisterEffectTypes() {
    // In the order of the start-up registrations; new types join at their place, each as
    // factory.Register(L"type_name", [](const std::wstring& name) { return EffectPtr(new CKind(name)); });
    CEffectsFactory& factory = CEffectsFactory::Instance();
    factory.Register(L"ball_change_size_effect",
                     [](const std::wstring& name) { return EffectPtr(new CBallChangeSizeEffect(name)); });
    factory.Register(L"ball_change_speed_effect",
                     [](const std::wstring& name) { return EffectPtr(new CBallChangeSpeedEffect(name)); });
    factory.Register(L"bonus_drop_ball_effect",
                     [](const std::wstring& name) { return EffectPtr(new CBonusDropBallEffect(name)); });
    factory.Register(L"bonus_brick_ball_effect",
                     [](const std::wstring& name) { return EffectPtr(new CBonusBrickBallEffect(name)); });
    factory.Register(L"crazy_ball_effect", [](const std::wstring& name) { return EffectPtr(new CCrazyBallEffect(name)); });
    factory.Register(L"rail_ball_effect", [](const std::wstring& name) { return EffectPtr(new CRailBallEffect(name)); });
    factory.Register(L"explosive_ball_effect",
                     [](const std::wstring& name) { return EffectPtr(new CExplosiveBallEffect(name)); });
    factory.Register(L"air_ball_effect", [](const std::wstring& name) { return EffectPtr(new CAirBallEffect(name)); });
    factory.Register(L"angry_ball_effect", [](const std::wstring& name) { return EffectPtr(new CAngryBallEffect(name)); });
    factory.Register(L"plasma_ball_effect", [](const std::wstring& name) { return EffectPtr(new CPlasmaBallEffect(name)); });
    factory.Register(L"ball_modify_effect",
                     [](const std::wstring& name) { return EffectPtr(new CBallsModifyLevelEffect(name)); });
    // Board effects.
    RegisterBoardChangeSizeEffect();
    RegisterBonusMagnetEffect();
    RegisterAimBallEffect();
    RegisterBallsMagnetEffect();
    RegisterBallCatcherEffect();
    RegisterMineSetterEffect();
    RegisterDroidEffect();
    RegisterForceFieldlEffect();
    RegisterLifeLossEffect();
    RegisterWeaponTransformEffect();
    factory.Register(L"detonate_ball_effect",
                     [](const std::wstring& name) { return EffectPtr(new CLevelDetonateEffect(name)); });
    factory.Register(L"brick_explosion_effect", [](const std::wstring& name) {
        return EffectPtr(new CBrickDestructionEffect<CExplosionEffect>(name));
    });
    factory.Register(L"brick_particle_effect",
                     [](const std::wstring& name) { return EffectPtr(new CBrickParticleEffect(name)); });
    // Level effects.
    factory.Register(L"balloons_effect", [](const std::wstring& name) { return EffectPtr(new CBalloonsEffect(name)); });
    factory.Register(L"gravitation_ball_effect",
                     [](const std::wstring& name) { return EffectPtr(new CGravitationBallEffect(name)); });
    factory.Register(L"barrier_effect", [](const std::wstring& name) { return EffectPtr(new CBarrierEffect(name)); });
    factory.Register(L"level_bricks_explosion_effect",
                     [](const std::wstring& name) { return EffectPtr(new CLevelBricksExplosionEffect(name)); });
    factory.Register(L"lighting_effect", [](const std::wstring& name) { return EffectPtr(new CLightingEffect(name)); });
    factory.Register(L"extra_effect", [](const std::wstring& name) { return EffectPtr(new CExtraPointsEffect(name)); });
    factory.Register(L"laser_shock_effect",
                     [](const std::wstring& name) { return EffectPtr(new CLaserShockEffect(name)); });
    factory.Register(L"nuke_effect", [](const std::wstring& name) { return EffectPtr(new CNukeEffect(name)); });
    factory.Register(L"ball_split_effect", [](const std::wstring& name) { return EffectPtr(new CLevelBallSplitEffect(name)); });
    factory.Register(L"particle_effect", [](const std::wstring& name) { return EffectPtr(new CParticleEffect(name)); });
    factory.Register(L"lua_call_effect", [](const std::wstring& name) { return EffectPtr(new CLuaCallEffect(name)); });
    factory.Register(L"float_object_effect", [](const std::wstring& name) { return EffectPtr(new CFloatObjectEffect(name)); });
    factory.Register(L"cannon_effect", [](const std::wstring& name) { return EffectPtr(new CCannonEffect(name)); });
    factory.Register(L"rockets_effect", [](const std::wstring& name) { return EffectPtr(new CRocketsEffect(name)); });
    factory.Register(L"laser_gun_effect", [](const std::wstring& name) { return EffectPtr(new CLaserGunEffect(name)); });
    factory.Register(L"chain_lighting_gun_effect",
                     [](const std::wstring& name) { return EffectPtr(new CChainLightingGunEffect(name)); });
    factory.Register(L"flame_thrower_effect",
                     [](const std::wstring& name) { return EffectPtr(new CFlameThrowerEffect(name)); });
}

}  // namespace tarn
