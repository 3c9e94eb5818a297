// The brick script class: hit points, score, body, colour, flags and physical state, the path, the
// scripted phasing, and the scripted motions, each kind running at most once per brick under its own
// effect name. Angles from scripts are degrees.
#include <cmath>
#include <cstring>

#include "binding/tarn/level_classes.h"
#include "binding/tarn/safe_bricks.h"
#include "engine/base/matrix.h"
#include "engine/base/text_conversion.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace tarn::binding {

namespace {

using Vector = brio::misc::Vector<float>;
using brio::graphics::Color;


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
// Moves and changes of state keep the level within its bounds; a brick of no level has none.
void SetPos(CBrick& brick, float x, float y) {
    const CLevel* level = brick.GetLevel();
    if (!level || level->GetScriptBounds().MayMoveBrick(*level, brick, x, y)) brick.SetPos(x, y);
}
void SetSize(CBrick& brick, float width, float height) {
    const CLevel* level = brick.GetLevel();
    if (!level || level->GetScriptBounds().MayResizeBrick(*level, brick, width, height))
        brick.SetSize(width, height);
}
void SetPhysicalState(CBrick& brick, int state) {
    const CLevel* level = brick.GetLevel();
    if (!level || level->GetScriptBounds().MaySetPhysicalState(*level, brick, state))
        brick.SetPhysicalState(state);
}
void SetAngle(CBrick& brick, float degrees) {
    const CLevel* level = brick.GetLevel();
    const float angle = ToRadians(degrees);
    if (!level || level->GetScriptBounds().MayTurnBrick(*level, brick, angle))
        brick.SetAngle(brio::misc::MatrixRotation(angle));
}
void SetColor(CBrick& brick, const Color& color) { brick.SetColor(color); }
/// The alpha comes first; the numbers are truncated, not limited.
void SetColorChannels(CBrick& brick, int alpha, int red, int green, int blue) {
    brick.SetColor(Color(red, green, blue, alpha));
}
bool ReadFlag(const CBrick& brick, unsigned mask) { return (brick.GetFlags() & mask) != 0; }

bool SetPath(CBrick& brick, const char* id) {
    CLevel* level = brick.GetLevel();
    if (!level || !id) return false;
    PriceLevelCall(LookupWork(1, std::strlen(id)), "SetPath: the id");  // among the level file's paths
    CPath* path = level->FindPath(brio::misc::ToWideString(id));
    if (!path) return false;
    brick.SetPath(path);  // false when it already was the brick's path: still found
    return true;
}

void AddPhasing(CBrick& brick, int alpha, float period, float changeTime, float timeOffset) {
    brick.AddPhasing(alpha, period, changeTime, timeOffset);
}

/// Joins the two bricks; nothing when either is the fallback brick of a failed handle check.
void ConnectBricks(CBrick& brick, CBrick& other, bool fixed) {
    if (IsFallbackBrick(&brick) || IsFallbackBrick(&other)) return;
    brick.Connect(boost::intrusive_ptr<CBrick>(&other), fixed);
}
void Connect(CBrick& brick, CBrick& other) { ConnectBricks(brick, other, false); }
void ConnectFixed(CBrick& brick, CBrick& other) { ConnectBricks(brick, other, true); }

/// Moves and turns are for static bricks; any other is reported by the member's name and left.
bool IsStatic(const CBrick& brick, const char* member) {
    if (brick.GetPhysicalState() == CBrick::PhysicalStatic) return true;
    ReportScriptError(std::string("Cannot use \"") + member + "\" on non-static brick!");
    return false;
}
/// The whole way of a move within the bounds.
bool MayMoveAlong(const CBrick& brick, float x, float y) {
    const CLevel* level = brick.GetLevel();
    return !level || level->GetScriptBounds().MayMoveBrickAlong(*level, brick, x, y);
}
void MoveTo(CBrick& brick, float x, float y, float time) {
    if (IsStatic(brick, "MoveTo") && MayMoveAlong(brick, x, y)) brick.MoveTo(x, y, time);
}
void MoveByDelta(CBrick& brick, float dx, float dy, float time) {
    const Vector pos = brick.GetPos();
    if (IsStatic(brick, "MoveByDelta") && MayMoveAlong(brick, pos.x + dx, pos.y + dy))
        brick.MoveByDelta(dx, dy, time);
}
/// Every place the turn round (x, y) may take the brick within the bounds.
void Rotate(CBrick& brick, float x, float y, float degrees, float time, bool turnBrick) {
    if (!IsStatic(brick, "Rotate")) return;
    const CLevel* level = brick.GetLevel();
    if (!level || level->GetScriptBounds().MayRotateBrick(*level, brick, x, y))
        brick.Rotate(x, y, degrees, time, turnBrick);
}
void RotateTurning(CBrick& brick, float x, float y, float degrees, float time) { Rotate(brick, x, y, degrees, time, true); }
/// Any physical state; an interval of 0 is 5 ms. A force that is not a number is refused.
void ApplyForceOverTime(CBrick& brick, float fx, float fy, int interval, float time) {
    if (!std::isfinite(fx) || !std::isfinite(fy)) {
        ReportScriptError("ApplyForceOverTime: the force is not a number");
        return;
    }
    brick.ApplyForceOverTime(fx, fy, interval, time);
}

bool IsMoving(CBrick& brick) { return brick.IsMoving(); }
bool IsRotating(CBrick& brick) { return brick.FindEffect(CBrick::RotateEffectName) != nullptr; }
void StopRotating(CBrick& brick) { RemoveNamedEffect(brick, CBrick::RotateEffectName); }
// The work of the brick's calls.
constexpr const char* BrickValue = "a value the brick keeps, read or set";
constexpr const char* WithinBounds = "within the script bounds' counts of moving and overlapping bricks";
constexpr const char* OneMotion = "one effect of each motion kind at a time";
constexpr const char* OneJoint =
    "a joint within the scene's joints; a joint refused is logged, its record priced";

bool IsApplyingForce(CBrick& brick) { return brick.FindEffect(CBrick::ApplyForceEffectName) != nullptr; }
void StopApplyingForce(CBrick& brick) { RemoveNamedEffect(brick, CBrick::ApplyForceEffectName); }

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
        .DeclareMethod("Connect", &Connect)
        .Work(CallWork::Bounded, OneJoint)
        .DeclareMethod("ConnectFixed", &ConnectFixed)
        .Work(CallWork::Bounded, OneJoint)
        .DeclareMethod("GetId", &GetId)
        .Work(CallWork::Bounded, "its id copied into the script's own text")
        .DeclareMethod("GetShape", &GetShape)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetHp", &B::SetHp)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("GetHp", &B::GetHp)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("GetMaxHp", &B::GetMaxHp)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetScore", &B::SetScore)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("GetScore", &B::GetScore)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetMass", &B::SetMass)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("GetMass", &GetMass)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetPos", &SetPos)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("GetPos", &GetPos)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetSize", &SetSize)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("GetSize", &GetSize)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetAngle", &SetAngle)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("SetColor", &SetColor)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetColor", &SetColorChannels)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("GetColor", &B::GetColor)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("RaiseFlag", &B::RaiseFlag)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("ReadFlag", &ReadFlag)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("ClearFlag", &B::ClearFlag)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetPhysicalState", &SetPhysicalState)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("GetPhysicalState", &B::GetPhysicalState)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetRestrainDirection", &B::SetRestrainDirection)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("GetRestrainDirection", &B::GetRestrainDirection)
        .Work(CallWork::Bounded, BrickValue)
        .DeclareMethod("SetPath", &SetPath)
        .Work(CallWork::Priced, "a lookup of its id among the level's paths")
        .DeclareMethod("AddPhasing", &AddPhasing)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("RemovePhasing", &B::RemovePhasing)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("MoveTo", &MoveTo)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("MoveByDelta", &MoveByDelta)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("IsMoving", &IsMoving)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("StopMoving", &B::StopMoving)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("Rotate", &RotateTurning)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("Rotate", &Rotate)
        .Work(CallWork::Bounded, WithinBounds)
        .DeclareMethod("IsRotating", &IsRotating)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("StopRotating", &StopRotating)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("ApplyForceOverTime", &ApplyForceOverTime)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("IsApplyingForce", &IsApplyingForce)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("StopApplyingForce", &StopApplyingForce)
        .Work(CallWork::Bounded, OneMotion)
        .DeclareMethod("SetDestructionEffect", &B::SetDestructionEffect)
        .Work(CallWork::Bounded, BrickValue);
    level.AddClass(cls);
}

}  // namespace tarn::binding
