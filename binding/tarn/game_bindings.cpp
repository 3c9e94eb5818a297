// Registration of the game's script interface (tarn).
#include "binding/tarn/game_bindings.h"

#include <string>

#include "binding/corvid/corvid.h"
#include "engine/core/application.h"
#include "engine/lua/lua.h"
#include "game/app/tarn_app.h"

namespace tarn {

void DeclareGameBindings(brio::lua::CLua& lua) {
    using A = CTarnApp;
    auto* app = new corvid::impl::CustomClass<A>("CTarnApp");
    app->DeclareBase<brio::core::CApplication>()
        .DeclareMethod("SetNeedRestart", &A::SetNeedRestart)
        .DeclareMethod("IsNeedRestart", &A::IsNeedRestart)
        .DeclareMethod("IsPlayTest", &A::IsPlayTest)
        .DeclareMethod("GetGameFolder", &A::GetGameFolder);

    auto* tarn = corvid::Namespace("tarn");
    tarn->AddClass(app)
        ->AddConstant(corvid::Constant("g_TarnApp", CTarnApp::Get()))
        ->AddConstant(corvid::Constant("g_MainLua", &lua));
    lua.Insert(tarn);
}

}  // namespace tarn
