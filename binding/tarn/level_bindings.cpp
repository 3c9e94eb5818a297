// Declaration of the level's script interface.
#include "binding/tarn/level_bindings.h"

#include "binding/corvid/corvid.h"
#include "game/world/level.h"

namespace tarn {

corvid::impl::DeclaratedNamespace* DeclareLevelBindings() {
    using L = CLevel;
    auto* level = new corvid::impl::CustomClass<L>("CLevel");
    level->DeclareMethod("EnumBricks", &L::EnumBricks)
        .DeclareMethod("EnumBalls", &L::EnumBalls)
        .DeclareMethod("GetCurrentStage", &L::GetCurrentStage)
        .AddEnumConstant("StageStartNewLevel", L::StageStartNewLevel)
        .AddEnumConstant("StagePreCreation", L::StagePreCreation)
        .AddEnumConstant("StageGameplay", L::StageGameplay)
        .AddEnumConstant("StageStopBalls", L::StageStopBalls)
        .AddEnumConstant("StageLevelEffects", L::StageLevelEffects);
    return corvid::Namespace("")->AddClass(level);
}

}  // namespace tarn
