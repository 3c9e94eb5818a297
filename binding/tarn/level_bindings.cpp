// The level declaration, its entries in their fixed order: every base class before the classes that
// convert to it, the counted-pointer classes after their pointees.
#include "binding/tarn/level_bindings.h"

#include <iterator>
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
    // A text of 16 characters compares as one step; reading it into a wide text takes two steps a
    // character.
    return static_cast<std::uint64_t>(count) * (length / 16 + 1) + 2 * static_cast<std::uint64_t>(length);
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

/// What a level state reaches of the level declaration, each call with how its work is held; its
/// first item is the root's. A priced call spends its work from the running script's budget before
/// it runs (PriceLevelCall), or is refused past a resume's budget.
const brio::lua::DeclaredReach& LevelDeclarationReach() {
    using brio::lua::CallWork;
    // Iterators over the level's lists: classes scripts cannot name, under the level's class.
    constexpr const char* Iterator = "Get Next IsEnd";
    constexpr const char* Pointer = "() get swap";
    // A position in a handle list moves one step or reads one handle.
    constexpr const char* ListIterator = "dec inc value __eq";
    static const brio::lua::DeclaredReach declared = brio::lua::MakeDeclaredReach({
        {"",
         CallWork::None,
         "CLevel CSafeBrick CSafeBrickIterator CBrick CAnimatedObject CBonus CBall CBoard CLevelObject "
         "CEffectOwner CPlayer CBallPtrT CBoardPtrT CBrickPtrT CBonusPtrT SafeBrickVectorT g_Level",
         false},
        {"", CallWork::Bounded, "GetElapsedTime", false},  // a timer's time
        {"", CallWork::Priced, "Error", false},            // by the text it reports
        // Not GetGameWindow: the window is outside the level.
        // The level: getters, counts its lists keep, one object added (bonuses, bricks and explosions
        // within the script bounds' counts, balls within the constants' max_balls; no level script
        // makes gems or lights), a brick looked up by its address (the live bricks' set).
        {"CLevel", CallWork::Bounded,
         "GetRect EnumBalls EnumBonuses EnumBricks AddBall GetCurrentStage AddBonus AddGem AddBrick AddLight "
         "GetMinBricksForWarp GetBoard GetBalls GetInvisibleBalls GetBricks GetPlayer SetComplete IsComplete "
         "GetAllBricks"},
        // A lookup by a text among the level's bricks (its length and the bricks), a union copied (its
        // bricks), a walk of the level's bricks, an object made (its body within the scene's bounds).
        {"CLevel", CallWork::Priced,
         "EnumNeedToWinBricks IsBrickExists GetBrick GetBrickTest CreateBrick PrivateGetBrickUnion "
         "AddExplosion CreateBonus"},
        {"CLevel.BallIterator", CallWork::Bounded, Iterator},
        {"CLevel.ConstBallIterator", CallWork::Bounded, Iterator},
        {"CLevel.BrickIterator", CallWork::Bounded, Iterator},
        {"CLevel.ConstBrickIterator", CallWork::Bounded, Iterator},
        {"CSafeBrick", CallWork::Bounded, "IsExists"},
        {"CSafeBrickIterator", CallWork::Bounded, "Next IsEnd"},
        {"CSafeBrickIterator", CallWork::Priced, "__add"},  // a step of n bricks
        // The handle list: a count from a script is refused past the binding's bound (ScriptCount),
        // and a list's elements are the state's memory (its footprint); merge moves the whole other
        // list.
        {"SafeBrickVectorT", CallWork::Bounded,
         "() _end back rend size swap begin clear empty erase front merge assign insert rbegin resize "
         "max_size pop_back pop_front push_back push_front"},
        {"SafeBrickVectorT", CallWork::Priced, "remove reverse"},  // a walk of the list (its length)
        {"SafeBrickVectorT.iterator", CallWork::Bounded, ListIterator},
        {"SafeBrickVectorT.const_iterator", CallWork::Bounded, ListIterator},
        {"SafeBrickVectorT.reverse_iterator", CallWork::Bounded, ListIterator},
        {"SafeBrickVectorT.const_reverse_iterator", CallWork::Bounded, ListIterator},
        // One effect the script holds, attached once (an effect owner keeps one of each name).
        {"CEffectOwner", CallWork::Bounded, "AddEffect"},
        {"CLevelObject", CallWork::Bounded, "IsDead SetDead GetLevel"},
        {"CAnimatedObject", CallWork::Bounded,
         "IsSnap SetSnap PlayAnimation StopAnimation PauseAnimation GetAnimationBehavior "
         "SetAnimationBehavior"},
        {"CBall", CallWork::Bounded, "GetVel GetSpeed SetDirection AddBallEffect"},
        {"CBall", CallWork::Priced, "Clone"},  // an object made
        {"CBoard", CallWork::Bounded, "SetAlpha AddBoardEffect SetIgnorePhysObjects"},
        {"CBonus", CallWork::Priced, "()"},  // an object made
        // A brick: getters and single-brick setters; moves, turns, resizes and physical states within
        // the script bounds' counts of moving and overlapping bricks; one effect of each motion kind
        // at a time; a joint within the scene's joints (a joint refused is logged, and the record
        // priced); its id copied into the script's own text.
        {"CBrick", CallWork::Bounded,
         "GetHp GetId SetHp GetPos MoveTo Rotate SetPos Connect GetMass GetSize SetMass SetSize GetColor "
         "GetMaxHp GetScore GetShape IsMoving ReadFlag SetAngle SetColor SetScore ClearFlag RaiseFlag "
         "AddPhasing IsRotating StopMoving MoveByDelta ConnectFixed StopRotating RemovePhasing "
         "IsApplyingForce GetPhysicalState SetPhysicalState StopApplyingForce ApplyForceOverTime "
         "GetRestrainDirection SetDestructionEffect SetRestrainDirection"},
        {"CBrick", CallWork::Priced, "SetPath"},  // a path's points
        {"CPlayer", CallWork::Bounded, "GetLives SetLives"},
        {"CBallPtrT", CallWork::Bounded, Pointer},
        {"CBoardPtrT", CallWork::Bounded, Pointer},
        {"CBrickPtrT", CallWork::Bounded, Pointer},
        {"CBonusPtrT", CallWork::Bounded, Pointer},
    });
    return declared;
}

}  // namespace

const brio::lua::ReachList& LevelDeclarationBoundedCalls() {
    return LevelDeclarationReach().bounded;
}

const brio::lua::ReachList& LevelDeclarationPricedCalls() {
    return LevelDeclarationReach().priced;
}

const brio::lua::ReachList& LevelStateReach() {
    static const std::string root = std::string(brio::lua::EngineLevelReach().front().members) + " " +
                                    LevelDeclarationReach().reach.front().members;
    static const brio::lua::ReachList list = [] {
        brio::lua::ReachList both = brio::lua::EngineLevelReach();
        both.front().members = root.c_str();  // the root's members join the engine's
        const brio::lua::ReachList& level = LevelDeclarationReach().reach;
        both.insert(both.end(), level.begin() + 1, level.end());
        return both;
    }();
    return list;
}

void InsertLevelBindings(brio::lua::CLua& lua) {
    brio::lua::LimitToReach(lua, LevelStateReach());
    lua.Insert(DeclareLevelBindings());
}

}  // namespace tarn
