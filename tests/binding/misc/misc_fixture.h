// A script state with the utility registration; script errors are collected as text.
#pragma once

#include "tests/binding/script_fixture.h"

namespace brio::misc::test {

class MiscBindingsTest : public brio::test::ScriptStateTest {
protected:
    MiscBindingsTest() { misc::RegisterBindings(m_Lua); }
};

}  // namespace brio::misc::test
