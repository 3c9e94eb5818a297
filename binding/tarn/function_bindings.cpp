// The game's free functions in namespace tarn: the text conversions of the settings values and the
// local time.
#include "binding/tarn/game_classes.h"
#include "game/common/game_utils.h"

namespace tarn::binding {

void DeclareGlobalFunctions(corvid::impl::DeclaratedNamespace& tarn) {
    tarn.AddFunction(corvid::Function("StringToTime", &StringToTime))
        ->AddFunction(corvid::Function("StringToIntVector", &StringToIntVector))
        ->AddFunction(corvid::Function("StringToFloatVector", &StringToFloatVector))
        ->AddFunction(corvid::Function("StringToFloat", &StringToFloat))
        ->AddFunction(corvid::Function("StringToInt", &StringToInt))
        ->AddFunction(corvid::Function("GetCurrTime", &GetCurrTime));
}

}  // namespace tarn::binding
