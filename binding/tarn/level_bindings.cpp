// The level declaration, its entries in their fixed order: every base class before the classes that
// convert to it, the counted-pointer classes after their pointees.
#include "binding/tarn/level_bindings.h"

#include <iterator>
#include <lua.hpp>

#include "binding/corvid/corvid.h"
#include "binding/tarn/level_classes.h"
#include "engine/core/timer.h"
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

/// What a level state leaves out of the level declaration.
constexpr brio::lua::RefusedBinding LevelDeclarationRefusals[] = {
    {"CLevel", "GetGameWindow", "reaches outside the level"},
};

void ReportScriptError(const std::string& message) { CScriptThreadManager::Instance().ReportError(message); }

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

void InsertLevelBindings(brio::lua::CLua& lua) {
    lua.SetInsertFilter([](const char* name, const char* method) {
        return !brio::lua::IsRefused(binding::LevelDeclarationRefusals,
                                     std::size(binding::LevelDeclarationRefusals), name, method);
    });
    lua.Insert(DeclareLevelBindings());
}

}  // namespace tarn
