// The level declaration, its entries in their fixed order: every base class before the classes that
// convert to it, the counted-pointer classes after their pointees.
#include "binding/tarn/level_bindings.h"

#include <iterator>
#include <list>
#include <lua.hpp>
#include <stdexcept>
#include <string>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_classes.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/lua/level_reach.h"
#include "engine/lua/level_sandbox.h"
#include "engine/lua/lua.h"
#include "game/common/game_timers.h"
#include "game/world/script_thread_manager.h"

namespace tarn {

namespace binding {

namespace {

/// A constant whose value is nil: inserting it removes what its name held.
class CNilConstant : public ci::GenericConstant {
public:
    using GenericConstant::GenericConstant;
    int Push(lua_State* L) override {
        lua_pushnil(L);
        return 1;
    }
};

}  // namespace

void ReportScriptError(const std::string& message) {
    // Priced before a byte is written; its record is the report's, counted here.
    PriceLevelCall(brio::lua::ReportWork(message.size()),
                   ("a report of " + std::to_string(message.size()) + " bytes").c_str());
    const brio::core::CRecordGateScope counted(nullptr);
    CScriptThreadManager::Instance().ReportError(message);
}

void PriceLevelCall(std::uint64_t work, const char* what) {
    brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua();
    if (lua && !brio::lua::SpendBoundWork(lua->GetLuaState(), work))
        throw std::length_error(std::string(what) + " is more work than a script's budget allows");
}

std::uint64_t LookupWork(std::size_t count, std::size_t length) {
    // A text of 16 characters compares as one step; reading it into a wide text is one pass.
    return static_cast<std::uint64_t>(count) * (length / 16 + 1) + length / 16;
}

void AddUnnamedClass(ci::DeclaratedNamespace& ns, ci::GenericClass* cls) {
    const ci::ShortString name = cls->GetName();
    ns.AddClass(cls)->AddConstant(new CNilConstant(name));
}

}  // namespace binding

void Error(const std::string& message) {
    binding::ReportScriptError(message);
}

float GetElapsedTime() {
    const brio::core::CTimer* timer = FindGameTimer(L"script_timer");
    return timer ? timer->GetTime() : 0.0f;
}

corvid::impl::DeclaratedNamespace* DeclareLevelBindings() {
    using namespace binding;
    ci::DeclaratedNamespace& level = *corvid::Namespace("");
    DeclareSafeBrickList(level);
    level.AddFunction(corvid::Function("GetElapsedTime", &GetElapsedTime))
        ->AddFunction(corvid::Function("Error", &Error));
    DeclareLevelObjects(level);
    DeclareBrick(level);
    DeclareSafeBrick(level);
    DeclareBrickPtrAndBonus(level);
    DeclareSafeBrickIterator(level);
    DeclareLevel(level);
    return &level;
}

namespace {

/// What a level state reaches of the level declaration; its first entry is the root's.
const brio::lua::ReachList& LevelDeclarationReach() {
    // Iterators over the level's lists: classes scripts cannot name, under the level's class.
    constexpr const char* Iterator = "Get Next IsEnd";
    constexpr const char* Pointer = "() get swap";
    constexpr const char* ListIterator = "dec inc value __eq";
    static const brio::lua::ReachList list = {
        {"",
         "CLevel CSafeBrick CSafeBrickIterator CBrick CAnimatedObject CBonus CBall CBoard CLevelObject "
         "CEffectOwner CPlayer CBallPtrT CBoardPtrT CBrickPtrT CBonusPtrT SafeBrickVectorT Error "
         "GetElapsedTime g_Level"},
        // Not GetGameWindow: the window is outside the level.
        {"CLevel",
         "GetRect EnumBalls EnumBonuses EnumBricks EnumNeedToWinBricks AddBall GetCurrentStage AddBonus "
         "AddGem "
         "AddBrick AddLight GetMinBricksForWarp GetBoard GetBalls GetInvisibleBalls GetBricks GetPlayer "
         "SetComplete IsComplete AddExplosion CreateBonus IsBrickExists GetBrick GetBrickTest CreateBrick "
         "GetAllBricks PrivateGetBrickUnion"},
        {"CLevel.BallIterator", Iterator},
        {"CLevel.ConstBallIterator", Iterator},
        {"CLevel.BrickIterator", Iterator},
        {"CLevel.ConstBrickIterator", Iterator},
        {"CSafeBrick", "IsExists"},
        {"CSafeBrickIterator", "Next IsEnd __add"},
        {"SafeBrickVectorT",
         "() _end back rend size swap begin clear empty erase front merge assign insert rbegin remove resize "
         "reverse max_size pop_back pop_front push_back push_front"},
        {"SafeBrickVectorT.iterator", ListIterator},
        {"SafeBrickVectorT.const_iterator", ListIterator},
        {"SafeBrickVectorT.reverse_iterator", ListIterator},
        {"SafeBrickVectorT.const_reverse_iterator", ListIterator},
        {"CEffectOwner", "AddEffect"},
        {"CLevelObject", "IsDead SetDead GetLevel"},
        {"CAnimatedObject",
         "IsSnap SetSnap PlayAnimation StopAnimation PauseAnimation GetAnimationBehavior "
         "SetAnimationBehavior"},
        {"CBall", "Clone GetVel GetSpeed SetDirection AddBallEffect"},
        {"CBoard", "SetAlpha AddBoardEffect SetIgnorePhysObjects"},
        {"CBonus", "()"},
        {"CBrick",
         "GetHp GetId SetHp GetPos MoveTo Rotate SetPos Connect GetMass GetSize SetMass SetPath SetSize "
         "GetColor GetMaxHp GetScore GetShape IsMoving ReadFlag SetAngle SetColor SetScore ClearFlag "
         "RaiseFlag "
         "AddPhasing IsRotating StopMoving MoveByDelta ConnectFixed StopRotating RemovePhasing "
         "IsApplyingForce "
         "GetPhysicalState SetPhysicalState StopApplyingForce ApplyForceOverTime GetRestrainDirection "
         "SetDestructionEffect SetRestrainDirection"},
        {"CPlayer", "GetLives SetLives"},
        {"CBallPtrT", Pointer},
        {"CBoardPtrT", Pointer},
        {"CBrickPtrT", Pointer},
        {"CBonusPtrT", Pointer},
    };
    return list;
}

// An object's member lookup, assignment and release are the binding's own.
constexpr const char* Object = " __gc __index __newindex";

/// The members, and an object's own calls, kept for the whole run.
const char* Kept(const char* members) {
    static std::list<std::string> kept;
    return kept.emplace_back(std::string(members) + Object).c_str();
}

}  // namespace

const brio::lua::ReachList& LevelDeclarationBoundedCalls() {
    static const char* const iterator = Kept("Get Next IsEnd");
    static const char* const pointer = Kept("() get swap");
    // A position in a handle list moves one step or reads one handle.
    static const char* const listIterator = Kept("dec inc value __eq");
    // The level: getters, counts its lists keep, one object added (bonuses, bricks and explosions
    // within the script bounds' counts, balls within the constants' max_balls; no level script makes
    // gems or lights), a brick looked up by its address (the live bricks' set).
    static const char* const level = Kept(
        "GetRect EnumBalls EnumBonuses EnumBricks AddBall GetCurrentStage AddBonus AddGem "
        "AddBrick AddLight GetMinBricksForWarp GetBoard GetBalls GetInvisibleBalls GetBricks "
        "GetPlayer SetComplete IsComplete GetAllBricks");
    // A brick: getters and single-brick setters; moves, turns, resizes and physical states within
    // the script bounds' counts of moving and overlapping bricks; one effect of each motion kind at
    // a time; a joint within the scene's joints; its id copied into the script's own text.
    static const char* const brick = Kept(
        "GetHp GetId SetHp GetPos MoveTo Rotate SetPos Connect GetMass GetSize SetMass SetSize "
        "GetColor GetMaxHp GetScore GetShape IsMoving ReadFlag SetAngle SetColor SetScore "
        "ClearFlag RaiseFlag AddPhasing IsRotating StopMoving MoveByDelta ConnectFixed "
        "StopRotating RemovePhasing IsApplyingForce GetPhysicalState SetPhysicalState "
        "StopApplyingForce ApplyForceOverTime GetRestrainDirection SetDestructionEffect "
        "SetRestrainDirection");
    // The handle list: a count from a script is refused past the binding's bound (ScriptCount), and
    // a list's elements are the state's memory (its footprint); merge moves the whole other list.
    static const char* const list = Kept(
        "() _end back rend size swap begin clear empty erase front merge assign insert rbegin "
        "resize max_size pop_back pop_front push_back push_front");
    static const brio::lua::ReachList calls = {
        {"", "GetElapsedTime"},  // a timer's time
        {"CLevel", level},
        {"CLevel.BallIterator", iterator},
        {"CLevel.ConstBallIterator", iterator},
        {"CLevel.BrickIterator", iterator},
        {"CLevel.ConstBrickIterator", iterator},
        {"CSafeBrick", Kept("IsExists")},
        {"CSafeBrickIterator", Kept("Next IsEnd")},
        {"SafeBrickVectorT", list},
        {"SafeBrickVectorT.iterator", listIterator},
        {"SafeBrickVectorT.const_iterator", listIterator},
        {"SafeBrickVectorT.reverse_iterator", listIterator},
        {"SafeBrickVectorT.const_reverse_iterator", listIterator},
        // One effect the script holds, attached once (an effect owner keeps one of each name).
        {"CEffectOwner", Kept("AddEffect")},
        {"CLevelObject", Kept("IsDead SetDead GetLevel")},
        {"CAnimatedObject",
         Kept("IsSnap SetSnap PlayAnimation StopAnimation PauseAnimation GetAnimationBehavior "
              "SetAnimationBehavior")},
        {"CBall", Kept("GetVel GetSpeed SetDirection AddBallEffect")},
        {"CBoard", Kept("SetAlpha AddBoardEffect SetIgnorePhysObjects")},
        {"CBonus", Kept("")},
        {"CBrick", brick},
        {"CPlayer", Kept("GetLives SetLives")},
        {"CBallPtrT", pointer},
        {"CBoardPtrT", pointer},
        {"CBrickPtrT", pointer},
        {"CBonusPtrT", pointer},
    };
    return calls;
}

const brio::lua::ReachList& LevelDeclarationPricedCalls() {
    // Each spends its work from the running script's budget before it runs (PriceLevelCall), or
    // refused past a resume's budget: a lookup by a text among the level's bricks (its length and
    // the bricks), a union copied (its bricks), a walk of a handle list (its length) or of the level's
    // bricks, a step of n bricks, an id read, an object made (its body within the scene's bounds);
    // Error by the text it reports.
    static const brio::lua::ReachList calls = {
        {"", "Error"},
        {"CLevel",
         "EnumNeedToWinBricks IsBrickExists GetBrick GetBrickTest CreateBrick PrivateGetBrickUnion "
         "AddExplosion CreateBonus"},
        {"CSafeBrickIterator", "__add"},
        {"SafeBrickVectorT", "remove reverse"},
        {"CBall", "Clone"},
        {"CBonus", "()"},
        {"CBrick", "SetPath"},
    };
    return calls;
}

const brio::lua::ReachList& LevelStateReach() {
    static const std::string root = std::string(brio::lua::EngineLevelReach().front().members) + " " +
                                    LevelDeclarationReach().front().members;
    static const brio::lua::ReachList list = [] {
        brio::lua::ReachList both = brio::lua::EngineLevelReach();
        both.front().members = root.c_str();  // the root's members join the engine's
        both.insert(both.end(), LevelDeclarationReach().begin() + 1, LevelDeclarationReach().end());
        return both;
    }();
    return list;
}

void InsertLevelBindings(brio::lua::CLua& lua) {
    brio::lua::LimitToReach(lua, LevelStateReach());
    lua.Insert(DeclareLevelBindings());
}

}  // namespace tarn
