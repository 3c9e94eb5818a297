// The level objects other than bricks: the player record, the effect owner and level object bases,
// the board, the ball, the animated-object base and the bonus, with the counted-pointer classes
// through which scripts hold level objects.
#include "binding/gui/gui_classes.h"
#include "binding/tarn/level_classes.h"
#include "game/effects/ball_effect.h"
#include "game/effects/board_effect.h"
#include "game/physics/physics_manager.h"
#include "game/player/player.h"
#include "game/world/animated_object.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "game/world/script_thread_manager.h"

namespace tarn::binding {

namespace {

using brio::gui::binding::DeclarePtrClass;
using Vector = brio::misc::Vector<float>;

constexpr const char* PlayerCount = "a count the player keeps";
constexpr const char* OneEffect =
    "one effect the script holds, attached once: an owner keeps one of each name";
constexpr const char* ObjectValue = "a value the object keeps";
constexpr const char* BoardCall = "one effect or a value the board keeps";
constexpr const char* BallCall = "one effect or a value the ball keeps";
constexpr const char* AnimationState = "a state of the object's own animation";

ci::GenericClass* DeclarePlayer() {
    auto* cls = new ci::CustomClass<CPlayer>("CPlayer");
    cls->DeclareMethod("GetLives", &CPlayer::GetLives)
        .Work(CallWork::Bounded, PlayerCount)
        .DeclareMethod("SetLives", &CPlayer::SetLives)
        .Work(CallWork::Bounded, PlayerCount);
    return cls;
}

ci::GenericClass* DeclareEffectOwner() {
    using O = CEffectOwner;
    auto* cls = new ci::CustomClass<O>("CEffectOwner");
    cls->DeclareMethod("AddEffect",
                       static_cast<bool (O::*)(const EffectPtr&, const std::wstring&)>(&O::AddEffect))
        .Work(CallWork::Bounded, OneEffect)
        .DeclareMethod("AddEffect", static_cast<bool (O::*)(const EffectPtr&)>(&O::AddEffect))
        .Work(CallWork::Bounded, OneEffect);
    return cls;
}

ci::GenericClass* DeclareLevelObject() {
    using O = CLevelObject;
    auto* cls = new ci::CustomClass<O>("CLevelObject");
    cls->DeclareBase<CEffectOwner>()
        .DeclareMethod("GetLevel", static_cast<CLevel* (O::*)()>(&O::GetLevel))
        .Work(CallWork::Bounded, ObjectValue)
        .DeclareMethod("GetLevel", static_cast<const CLevel* (O::*)() const>(&O::GetLevel))
        .Work(CallWork::Bounded, ObjectValue)
        .DeclareMethod("SetDead", &O::SetDead)
        .Work(CallWork::Bounded, ObjectValue)
        .DeclareMethod("IsDead", &O::IsDead)
        .Work(CallWork::Bounded, ObjectValue);
    return cls;
}

ci::GenericClass* DeclareBoard() {
    auto* cls = new ci::CustomClass<CBoard>("CBoard");
    cls->DeclareBase<CLevelObject>()
        .DeclareMethod("AddBoardEffect", &CBoard::AddBoardEffect)
        .Work(CallWork::Bounded, BoardCall)
        .DeclareMethod("SetAlpha", &CBoard::SetAlpha)
        .Work(CallWork::Bounded, BoardCall)
        .DeclareMethod("SetIgnorePhysObjects", &CBoard::SetIgnorePhysObjects)
        .Work(CallWork::Bounded, BoardCall);
    return cls;
}

Vector GetVel(const CBall& ball) { return ball.GetVel(); }
/// Objects a script makes hold a body of the scene each: none is made while the scene holds its most
/// bodies (reported once per script state), so what scripts keep stays within the scene's bound.
bool HasRoomForBody() {
    if (physics::CPhysicsManager::Instance().GetBodyCount() < physics::MaxBodies) return true;
    static const brio::lua::CLua* reported = nullptr;  // the state last told
    const brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
    if (lua != reported) {
        reported = lua;
        ReportScriptError("Refused: a script makes objects while the scene holds fewer than " +
                          std::to_string(physics::MaxBodies) + " bodies");
    }
    return false;
}

/// A copy of the ball with its effects; none (an empty pointer) past the scene's bound.
boost::intrusive_ptr<CBall> Clone(const CBall& ball) {
    PriceLevelCall(MadeObjectWork, "Clone");
    if (!HasRoomForBody()) return {};
    return ball.Clone();
}

ci::GenericClass* DeclareBall() {
    auto* cls = new ci::CustomClass<CBall>("CBall");
    cls->DeclareBase<CLevelObject>()
        .DeclareMethod("Clone", &Clone)
        .Work(CallWork::Priced, "an object made, its body within the scene's bound")
        .DeclareMethod("GetVel", &GetVel)
        .Work(CallWork::Bounded, BallCall)
        .DeclareMethod("SetDirection", &CBall::SetDirection)
        .Work(CallWork::Bounded, BallCall)
        .DeclareMethod("AddBallEffect", &CBall::AddBallEffect)
        .Work(CallWork::Bounded, BallCall)
        .DeclareMethod("GetSpeed", &CBall::GetSpeed)
        .Work(CallWork::Bounded, BallCall);
    return cls;
}

void SetAnimationBehavior(CAnimatedObject& object, int behavior) { object.SetAnimationBehavior(behavior); }
int GetAnimationBehavior(const CAnimatedObject& object) { return object.GetAnimationBehavior(); }

ci::GenericClass* DeclareAnimatedObject() {
    using A = CAnimatedObject;
    auto* cls = new ci::CustomClass<A>("CAnimatedObject");
    cls->AddEnumConstant("AnimOne", 0)
        .AddEnumConstant("AnimLoop", 1)
        .AddEnumConstant("AnimPingPong", 2)
        .AddEnumConstant("AnimInverse", 3)
        .DeclareMethod("PlayAnimation", &A::PlayAnimation)
        .Work(CallWork::Bounded, AnimationState)
        .DeclareMethod("PauseAnimation", &A::PauseAnimation)
        .Work(CallWork::Bounded, AnimationState)
        .DeclareMethod("StopAnimation", &A::StopAnimation)
        .Work(CallWork::Bounded, AnimationState)
        .DeclareMethod("SetAnimationBehavior", &SetAnimationBehavior)
        .Work(CallWork::Bounded, AnimationState)
        .DeclareMethod("GetAnimationBehavior", &GetAnimationBehavior)
        .Work(CallWork::Bounded, AnimationState)
        .DeclareMethod("IsSnap", &A::IsSnap)
        .Work(CallWork::Bounded, AnimationState)
        .DeclareMethod("SetSnap", &A::SetSnap)
        .Work(CallWork::Bounded,
              AnimationState);  // virtual: the object's own override runs
    return cls;
}

/// A bonus of that kind at pos; none (nil) past the scene's bound.
CBonus* NewBonus(const std::wstring& id, const Vector& pos, float speed, bool thrown) {
    PriceLevelCall(MadeObjectWork + 2 * LookupWork(1, id.size()), "CBonus");  // as CreateBonus
    if (!HasRoomForBody()) return nullptr;
    return new CBonus(id, pos, speed, thrown);
}

ci::GenericClass* DeclareBonus() {
    auto* cls = new ci::CustomClass<CBonus>("CBonus");
    cls->DeclareBase<CLevelObject>().DeclareFactoryConstructor<&NewBonus>().Work(
        CallWork::Priced, "an object made, its body within the scene's bound; its kind looked up by its id");
    return cls;
}

}  // namespace

void DeclareLevelObjects(ci::DeclaratedNamespace& level) {
    level.AddClass(DeclarePlayer())
        ->AddClass(DeclareEffectOwner())
        ->AddClass(DeclareLevelObject())
        ->AddClass(DeclareBoard())
        ->AddClass(DeclarePtrClass<CBoard>("CBoard"))
        ->AddClass(DeclareBall())
        ->AddClass(DeclarePtrClass<CBall>("CBall"))
        ->AddClass(DeclareAnimatedObject());
}

void DeclareBrickPtrAndBonus(ci::DeclaratedNamespace& level) {
    level.AddClass(DeclarePtrClass<CBrick>("CBrick"))
        ->AddClass(DeclareBonus())
        ->AddClass(DeclarePtrClass<CBonus>("CBonus"));
}

}  // namespace tarn::binding
