// Named timers of the game's timer tree ("game", "background_timer", ...), looked up in the time
// manager images take their timers from (the application's unless a test set its own).
#pragma once

#include <string>

namespace brio::core {
class CTimer;
}

namespace tarn {

/// Null when there is no such timer or no time manager.
brio::core::CTimer* FindGameTimer(const std::wstring& id);
/// A new unnamed child of the named timer; of the root when that timer is missing. Null only
/// without any time manager.
brio::core::CTimer* AttachChildOf(const std::wstring& parentId);

}  // namespace tarn
