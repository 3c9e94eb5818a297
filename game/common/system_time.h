// The calendar time record of the engine, under the game's names.
#pragma once

#include "engine/misc/system_time.h"

namespace tarn {

using brio::misc::GetLocalTime;
using brio::misc::SYSTEMTIME;

}  // namespace tarn
