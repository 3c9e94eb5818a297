// The level declaration, its entries in their fixed order: every base class before the classes that
// convert to it, the counted-pointer classes after their pointees.
#include "binding/tarn/level_bindings.h"

#include <iterator>
#include <lua.hpp>
#include <memory>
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
    level
        .AddFunction(
            corvid::Function("GetElapsedTime", &GetElapsedTime)->Work(CallWork::Bounded, "a timer's time"))
        ->AddFunction(corvid::Function("Error", &Error)->Work(CallWork::Priced, "by the text it reports"));
    DeclareLevelObjects(level);
    DeclareBrick(level);
    DeclareSafeBrick(level);
    DeclareBrickPtrAndBonus(level);
    DeclareSafeBrickIterator(level);
    DeclareLevel(level);
    return &level;
}

namespace {

/// What a level state reaches of the level declaration: the calls whose registrations state their work,
/// and the level the level's load inserts (g_Level). A priced call spends its work from the running
/// script's budget before it runs (PriceLevelCall), or is refused past a resume's budget.
const brio::lua::DeclaredReach& LevelDeclarationReach() {
    static const brio::lua::DeclaredReach declared = [] {
        const std::unique_ptr<corvid::impl::DeclaratedNamespace> level(DeclareLevelBindings());
        return brio::lua::MakeDeclaredReach(*level, {{"", corvid::CallWork::None, "g_Level", false}});
    }();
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
