// The game's content services as scripts see them: the game effects with their counted-pointer
// classes and the effects factory, brick templates, backgrounds, the music player and the
// application.
#include "binding/gui/gui_classes.h"
#include "binding/tarn/game_classes.h"
#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "game/fx/music_player.h"
#include "game/app/tarn_app.h"
#include "game/effects/ball_effect.h"
#include "game/effects/board_effect.h"
#include "game/effects/effect.h"
#include "game/effects/effects_factory.h"
#include "game/effects/weapon_transform_effect.h"
#include "game/world/background.h"
#include "game/level_data/brick_template.h"
#include "game/common/game_timers.h"

namespace tarn::binding {

namespace ci = corvid::impl;

namespace {

using brio::gui::binding::DeclarePtrClass;

CEffectsFactory& EffectsFactory() { return CEffectsFactory::Instance(); }
CMusicPlayer& MusicPlayer() { return CMusicPlayer::Instance(); }
EffectPtr CreateAndLoadEffect(const CEffectsFactory& factory, const std::wstring& id) {
    return factory.CreateAndLoadEffect(id);
}
/// A background of its own under the game's background timer.
CBackground* NewBackground() { return new CBackground(FindGameTimer(L"background_timer")); }
const std::wstring GetGameFolder(const CTarnApp& app) { return app.GetGameFolder(); }

template <class T>
void DeclareWithPtr(ci::DeclaratedNamespace& tarn, ci::CustomClass<T>* cls) {
    tarn.AddClass(cls)->AddClass(DeclarePtrClass<T>(cls->GetName().c_str()));
}

ci::GenericClass* MakeBrickTemplate() {
    using B = CBrickTemplate;
    auto* cls = new ci::CustomClass<B>("CBrickTemplate");
    cls->AddEnumConstant("ShapeRectangle", B::ShapeRectangle)
        .AddEnumConstant("ShapeTriangle", B::ShapeTriangle)
        .AddEnumConstant("ShapeCircle", B::ShapeCircle)
        .AddEnumConstant("PhysicalDynamic", B::PhysicalDynamic)
        .AddEnumConstant("PhysicalNoMovement", B::PhysicalNoMovement)
        .AddEnumConstant("PhysicalNoRotation", B::PhysicalNoRotation)
        .AddEnumConstant("PhysicalRestrainMovement", B::PhysicalRestrained)
        .AddEnumConstant("PhysicalStatic", B::PhysicalStatic)
        .DeclareMethod("GetId", &B::GetId)
        .DeclareMethod("GetMaxHp", &B::GetMaxHp)
        .DeclareMethod("GetHpFromHardSide", &B::GetHpFromHardSide)
        .DeclareMethod("GetShape", &B::GetShape)
        .DeclareMethod("GetSetting", &B::GetSetting)
        .DeclareMethod("GetFlags", &B::GetFlags)
        .DeclareMethod("GetMass", &B::GetMass)
        .DeclareMethod("GetShapeSize", &B::GetShapeSize)
        .DeclareMethod("GetAngle", &B::GetAngle)
        .DeclareMethod("GetScore", &B::GetScore)
        .DeclareMethod("GetLightCoefficient", &B::GetLightCoefficient)
        .DeclareMethod("GetPhysicalState", &B::GetPhysicalState)
        .DeclareMethod("GetRestrainDirection", &B::GetRestrainDirection)
        .DeclareMethod("GetDestroyEffect", &B::GetDestroyEffect);
    return cls;
}

}  // namespace

void DeclareGameEffects(ci::DeclaratedNamespace& tarn) {
    auto* effect = new ci::CustomClass<CEffect>("CEffect");
    effect->DeclareMethod("SetName", &CEffect::SetName);
    DeclareWithPtr(tarn, effect);
    auto* ball = new ci::CustomClass<CBallEffect>("CBallEffect");
    ball->DeclareBase<CEffect>();
    DeclareWithPtr(tarn, ball);
    auto* board = new ci::CustomClass<CBoardEffect>("CBoardEffect");
    board->DeclareBase<CEffect>();
    DeclareWithPtr(tarn, board);
    auto* weapon = new ci::CustomClass<CWeaponTransformEffect>("CWeaponTransformEffect");
    weapon->DeclareBase<CBoardEffect>().DeclareMethod("SetWeaponEffectId", &CWeaponTransformEffect::SetWeaponEffectId);
    DeclareWithPtr(tarn, weapon);
    auto* factory = new ci::CustomClass<CEffectsFactory>("CEffectsFactory");
    factory->DeclareMethod("CreateAndLoadEffect", &CreateAndLoadEffect);
    tarn.AddClass(factory)->AddNamespace(
        corvid::Namespace("g_EffectsFactory")->AddFunction(corvid::Function("Instance", &EffectsFactory)));
}

void DeclareBrickTemplate(ci::DeclaratedNamespace& tarn) { tarn.AddClass(MakeBrickTemplate()); }

void DeclareApplication(ci::DeclaratedNamespace& tarn) {
    using A = CTarnApp;
    auto* app = new ci::CustomClass<A>("CTarnApp");
    app->DeclareBase<brio::core::CApplication>()
        .DeclareMethod("SetNeedRestart", &A::SetNeedRestart)
        .DeclareMethod("IsNeedRestart", &A::IsNeedRestart)
        .DeclareMethod("IsPlayTest", &A::IsPlayTest)
        .DeclareMethod("GetGameFolder", &GetGameFolder);
    tarn.AddClass(app)->AddConstant(corvid::Constant("g_TarnApp", CTarnApp::Get()));
}

void DeclareBackground(ci::DeclaratedNamespace& tarn) {
    auto* cls = new ci::CustomClass<CBackground>("CBackground");
    cls->DeclareFactoryConstructor<&NewBackground>()
        .DeclareMethod("Load", &CBackground::Load)
        .DeclareMethod("Play", &CBackground::Play)
        .DeclareMethod("Stop", &CBackground::Stop)
        .DeclareMethod("Pause", &CBackground::Pause);
    tarn.AddClass(cls);
}

void DeclareMusicPlayer(ci::DeclaratedNamespace& tarn) {
    auto* cls = new ci::CustomClass<CMusicPlayer>("CMusicPlayer");
    cls->DeclareMethod("PlayWithoutSlide", &CMusicPlayer::PlayWithoutSlide)
        .DeclareMethod("StopWithoutSlide", &CMusicPlayer::StopWithoutSlide);
    tarn.AddClass(cls)->AddNamespace(
        corvid::Namespace("g_MusicPlayer")->AddFunction(corvid::Function("Instance", &MusicPlayer)));
}

}  // namespace tarn::binding
