// A script state with the engine's whole script interface, for the tests of brio.gui, and a probe
// widget class "ProbeWidget" bound beside it: a CWidget that counts its destructions and records the
// events its children raise, with a method Pick overloaded for an int and a bool.
#pragma once

#include <lua.hpp>

#include "binding/corvid/corvid.h"
#include "engine/gui/widget.h"
#include "tests/binding/script_fixture.h"

namespace brio::gui::test {

struct ProbeWidget : CWidget {
    explicit ProbeWidget(const std::wstring& id) : CWidget(id) {}
    ~ProbeWidget() override { ++destroyed; }
    void OnChildAction(const std::wstring& event, CWidget*) override { events += event + L";"; }
    std::wstring events;
    static inline int destroyed = 0;
};

class GuiBindingTest : public brio::test::ScriptStateTest {
protected:
    GuiBindingTest() {
        lua::RegisterEngineBindings(m_Lua);
        ProbeWidget::destroyed = 0;
        auto* probe = new corvid::impl::CustomClass<ProbeWidget>("ProbeWidget");
        probe->DeclareBase<CWidget>()
            .DeclareConstructor<const std::wstring&>()
            .DeclareMethod(
                "Pick", +[](ProbeWidget&, int) { return "int"; })
            .DeclareMethod(
                "Pick", +[](ProbeWidget&, bool) { return "bool"; });
        m_Lua.Insert(corvid::Namespace("")->AddClass(probe));
    }

    void Collect() { lua_gc(m_Lua.GetLuaState(), LUA_GCCOLLECT, 0); }
    /// The native object of a script global, or null.
    template <class T>
    T* Native(const char* global) {
        lua_State* L = m_Lua.GetLuaState();
        lua_getglobal(L, global);
        corvid::impl::UserdataRecord* record = corvid::impl::ToRecord(L, -1);
        void* object = record ? record->object : nullptr;
        lua_pop(L, 1);
        return static_cast<T*>(object);
    }
};

}  // namespace brio::gui::test
