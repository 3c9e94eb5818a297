// The game declaration, namespace tarn, in its fixed order: the main state, the windows and widgets,
// profiles, options, records, effects, the level declaration, brick templates, the global functions,
// the modal window, the file checker, the application, statistics, backgrounds, music, and the GUI
// effects and windows of the game. Each family appends its entries; bases come before the classes
// that convert to them, so the order also settles overload ties and implicit constructions.
#include "binding/tarn/game_bindings.h"

#include <string>

#include "binding/corvid/corvid.h"
#include "binding/tarn/game_classes.h"
#include "binding/tarn/level_bindings.h"
#include "engine/lua/lua.h"

namespace tarn {

namespace ci = corvid::impl;

void DeclareGameBindings(brio::lua::CLua& lua) {
    using namespace binding;
    ci::DeclaratedNamespace& tarn = *corvid::Namespace("tarn");
    tarn.AddConstant(corvid::Constant("g_MainLua", brio::lua::CLua::GetLua(L"main")));
    DeclareGameWindows(tarn);
    DeclareProfiles(tarn);
    DeclareOptions(tarn);
    DeclareRecords(tarn);
    DeclareGameEffects(tarn);
    tarn.AddNamespace(DeclareLevelBindings());
    DeclareBrickTemplate(tarn);
    DeclareGlobalFunctions(tarn);
    DeclareModalWindow(tarn);
    DeclareFileChecker(tarn);
    DeclareApplication(tarn);
    DeclareStatistics(tarn);
    DeclareBackground(tarn);
    DeclareBackgroundWidget(tarn);
    DeclareMusicPlayer(tarn);
    DeclareGameGuiClasses(tarn);
    lua.Insert(&tarn);
}

}  // namespace tarn
