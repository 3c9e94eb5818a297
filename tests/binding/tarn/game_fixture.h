// The main script state as the game application makes it: the engine's interfaces, then the game
// declaration under "tarn", over the level fixture's application and timers. Reports are read from
// standard error, as in the level state's fixture.
#pragma once

#include "binding/tarn/game_bindings.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {

class GameBindingTest : public TarnBindingTest {
protected:
    GameBindingTest() {
        m_Lua = std::make_unique<brio::lua::CLua>(L"main", false);
        brio::lua::RegisterEngineBindings(*m_Lua);
        DeclareGameBindings(*m_Lua);
    }
};

}  // namespace tarn::test
