// The level declaration, its entries in their fixed order: every base class before the classes that
// convert to it, the counted-pointer classes after their pointees.
#include "binding/tarn/level_bindings.h"

#include <iterator>
#include <lua.hpp>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_classes.h"
#include "engine/core/timer.h"
#include "engine/lua/level_reach.h"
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
    CScriptThreadManager::Instance().ReportError(message);
}

void AddUnnamedClass(ci::DeclaratedNamespace& ns, ci::GenericClass* cls) {
    const ci::ShortString name = cls->GetName();
    ns.AddClass(cls)->AddConstant(new CNilConstant(name));
}

}  // namespace binding

void Error(const std::string& message) {
    if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua()) lua->CountReport(message.size());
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

}  // namespace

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
