// The brick script class: hit points, score, body, colour, flags and physical state, the path, the
// scripted phasing, and the scripted motions, each kind running at most once per brick under its own
// effect name. Angles from scripts are degrees.
#include "binding/tarn/level_classes.h"
#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace tarn::binding {

namespace {

using Vector = brio::misc::Vector<float>;
using brio::graphics::Color;

/// Names of the effects of scripted motions; the members find and replace them by these names.
constexpr const wchar_t* MoveEffectName = L"brick_move_effect_from_script";
constexpr const wchar_t* RotateEffectName = L"brick_rotate_effect_from_script";
constexpr const wchar_t* ForceEffectName = L"brick_apply_force_effect_from_script";

/// Degrees to radians with the single-precision 3.1415 of the level files, not pi.
float ToRadians(float degrees) {
    return static_cast<float>(static_cast<double>(degrees) / 180.0 * static_cast<double>(3.1415f));
}

void RemoveNamedEffect(CBrick& brick, const wchar_t* name) {
    if (CEffect* effect = brick.FindEffect(name)) brick.RemoveEffect(effect);
}

const char* GetId(CBrick& brick) {
    static std::string text;  // shared by every call; the result is copied into a Lua string at once
    text = brio::misc::ToNarrowString(brick.GetId());
    return text.c_str();
}
int GetShape(const CBrick& brick) { return brick.GetBody().GetShapeKind(); }
float GetMass(const CBrick& brick) { return brick.GetBody().GetMass(); }
Vector GetPos(const CBrick& brick) { return brick.GetPos(); }
Vector GetSize(const CBrick& brick) { return brick.GetBody().GetSize(); }
void SetAngle(CBrick& brick, float degrees) { brick.SetAngle(brio::misc::MatrixRotation(ToRadians(degrees))); }
void SetColor(CBrick& brick, const Color& color) { brick.SetColor(color); }
/// The alpha comes first; the numbers are truncated, not limited.
void SetColorChannels(CBrick& brick, int alpha, int red, int green, int blue) {
    brick.SetColor(Color(red, green, blue, alpha));
}
bool ReadFlag(const CBrick& brick, unsigned mask) { return (brick.GetFlags() & mask) != 0; }

bool SetPath(CBrick& brick, const char* id) {
    CLevel* level = brick.GetLevel();
    if (!level || !id) return false;
    CPath* path = level->FindPath(brio::misc::ToWideString(id));
    if (!path) return false;
    brick.SetPath(path);  // false when it already was the brick's path: still found
    return true;
}

void AddPhasing(CBrick& brick, int alpha, float period, float changeTime, float timeOffset) {
    brick.AddPhasing(alpha, period, changeTime, timeOffset);
}

bool IsMoving(CBrick& brick) { return brick.FindEffect(MoveEffectName) != nullptr; }
void StopMoving(CBrick& brick) { RemoveNamedEffect(brick, MoveEffectName); }
bool IsRotating(CBrick& brick) { return brick.FindEffect(RotateEffectName) != nullptr; }
void StopRotating(CBrick& brick) { RemoveNamedEffect(brick, RotateEffectName); }
bool IsApplyingForce(CBrick& brick) { return brick.FindEffect(ForceEffectName) != nullptr; }
void StopApplyingForce(CBrick& brick) { RemoveNamedEffect(brick, ForceEffectName); }

}  // namespace

void DeclareBrick(ci::DeclaratedNamespace& level) {
    using B = CBrick;
    auto* cls = new ci::CustomClass<B>("CBrick");
    cls->DeclareBase<CLevelObject>()
        .DeclareBase<CAnimatedObject>()
        .AddEnumConstant("ShapeRectangle", 1)
        .AddEnumConstant("ShapeTriangle", 2)
        .AddEnumConstant("ShapeCircle", 3)
        .AddEnumConstant("FlagNotNeedToWin", B::FlagNotNeedToWin)
        .AddEnumConstant("FlagHaveHardSide", B::FlagHaveHardSide)
        .AddEnumConstant("FlagImmortal", B::FlagImmortal)
        .AddEnumConstant("FlagNotPhysicalObject", B::FlagNotPhysicalObject)
        .AddEnumConstant("FlagIgnoreOtherBricks", B::FlagIgnoreOtherBricks)
        .AddEnumConstant("FlagIgnoreBalls", B::FlagIgnoreBalls)
        .AddEnumConstant("PhysicalDynamic", B::PhysicalDynamic)
        .AddEnumConstant("PhysicalNoMovement", B::PhysicalNoMovement)
        .AddEnumConstant("PhysicalNoRotation", B::PhysicalNoRotation)
        .AddEnumConstant("PhysicalRestrainMovement", B::PhysicalRestrainMovement)
        .AddEnumConstant("PhysicalStatic", B::PhysicalStatic)
        .DeclareMethod("GetId", &GetId)
        .DeclareMethod("GetShape", &GetShape)
        .DeclareMethod("SetHp", &B::SetHp)
        .DeclareMethod("GetHp", &B::GetHp)
        .DeclareMethod("GetMaxHp", &B::GetMaxHp)
        .DeclareMethod("SetScore", &B::SetScore)
        .DeclareMethod("GetScore", &B::GetScore)
        .DeclareMethod("SetMass", &B::SetMass)
        .DeclareMethod("GetMass", &GetMass)
        .DeclareMethod("SetPos", &B::SetPos)
        .DeclareMethod("GetPos", &GetPos)
        .DeclareMethod("SetSize", &B::SetSize)
        .DeclareMethod("GetSize", &GetSize)
        .DeclareMethod("SetAngle", &SetAngle)
        .DeclareMethod("SetColor", &SetColor)
        .DeclareMethod("SetColor", &SetColorChannels)
        .DeclareMethod("GetColor", &B::GetColor)
        .DeclareMethod("RaiseFlag", &B::RaiseFlag)
        .DeclareMethod("ReadFlag", &ReadFlag)
        .DeclareMethod("ClearFlag", &B::ClearFlag)
        .DeclareMethod("SetPhysicalState", &B::SetPhysicalState)
        .DeclareMethod("GetPhysicalState", &B::GetPhysicalState)
        .DeclareMethod("SetRestrainDirection", &B::SetRestrainDirection)
        .DeclareMethod("GetRestrainDirection", &B::GetRestrainDirection)
        .DeclareMethod("SetPath", &SetPath)
        .DeclareMethod("AddPhasing", &AddPhasing)
        .DeclareMethod("RemovePhasing", &B::RemovePhasing)
        .DeclareMethod("IsMoving", &IsMoving)
        .DeclareMethod("StopMoving", &StopMoving)
        .DeclareMethod("IsRotating", &IsRotating)
        .DeclareMethod("StopRotating", &StopRotating)
        .DeclareMethod("IsApplyingForce", &IsApplyingForce)
        .DeclareMethod("StopApplyingForce", &StopApplyingForce)
        .DeclareMethod("SetDestructionEffect", &B::SetDestructionEffect);
    level.AddClass(cls);
}

}  // namespace tarn::binding
