// Every bound function, method, operator and property of every kind of script state whose result a
// script keeps as a reference (a C++ reference or pointer, or a copy of a class that points into the
// object it came from): each names what keeps its object, so that a new one fails here until it does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include "binding/corvid/corvid.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/common/script_registrations.h"

namespace tarn::test {
namespace {

namespace ci = corvid::impl;

/// The states scripts run in: the game's main state, the background editor's, a level's.
std::vector<std::unique_ptr<brio::lua::CLua>> MakeStates() {
    std::vector<std::unique_ptr<brio::lua::CLua>> states;
    for (const bool backgroundEditor : {false, true}) {
        auto lua = std::make_unique<brio::lua::CLua>(L"", false);
        brio::lua::RegisterEngineBindings(*lua);
        RunScriptRegistrations(*lua, ScriptTable::MainState);
        RunScriptRegistrations(*lua, backgroundEditor);
        states.push_back(std::move(lua));
    }
    auto level = std::make_unique<brio::lua::CLua>(L"", false);
    brio::lua::RegisterLevelEngineBindings(*level);
    RunScriptRegistrations(*level, ScriptTable::LevelState);
    states.push_back(std::move(level));
    return states;
}

/// "name: kind class" for every result a script keeps as a reference whose class is not tracked (a
/// tracked object's handles answer "the object is gone" once it is destroyed, whoever destroys it).
std::map<std::string, std::string> KeptReferences(const corvid::CHost& host) {
    std::map<std::string, std::string> found;
    const auto consider = [&](const std::string& name, const ci::ResultShape& shape) {
        if (shape.kind == ci::ResultShape::Plain || !shape.type) return;
        ci::GenericClass* cls = host.FindClass(std::type_index(*shape.type));
        if (!cls || cls->IsTracked()) return;  // an unbound class is pushed as nothing
        if (shape.kind == ci::ResultShape::Copy && !cls->IsDependent()) return;  // the script's own copy
        found[name] = std::string(shape.kind == ci::ResultShape::Copy ? "position " : "reference ") +
                      cls->GetQualifiedName().c_str();
    };
    for (const auto& [type, cls] : host.GetClasses()) {
        const std::string owner = cls->GetQualifiedName().c_str();
        for (const auto& [name, overloads] : cls->GetMethods())
            for (const ci::GenericMethod* method : overloads)
                consider(owner + "." + name.c_str(), method->GetResult());
        for (const auto& [op, overloads] : cls->GetOperators())
            for (const ci::GenericMethod* method : overloads)
                consider(owner + "." + method->GetName().c_str(), method->GetResult());
        for (const auto& [name, member] : cls->GetMembers()) consider(owner + "." + name.c_str(), member->GetResult());
    }
    for (const auto& [name, overloads] : host.GetFunctions())
        for (const ci::GenericFunction* function : overloads) consider(name.c_str(), function->GetResult());
    return found;
}

TEST(ResultHandlesTest, EveryResultKeptAsAReferenceNamesWhatKeepsItsObject) {
    std::map<std::string, std::string> found;
    for (const auto& state : MakeStates()) found.merge(KeptReferences(*state));
    std::ostringstream all;
    for (const auto& state : MakeStates()) all << "classes " << state->GetClasses().size() << "\n";
    for (const auto& [name, kind] : found) all << name << ": " << kind << "\n";
    EXPECT_EQ(all.str(), "");
}

}  // namespace
}  // namespace tarn::test
