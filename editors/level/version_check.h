// Whether this program may open a campaign: the campaign's minimum program version against the
// program's own, read from the settings.
#pragma once

#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn::le {

/// "x" and "y" of the group "version" (searched at any depth below settings); each -1 when missing,
/// (-1, -1) without the group.
brio::misc::Vector<int> GetProgramVersion(const brio::core::CSettingsGroup& settings);

/// False when the minimum's x is greater than the program's, or the x values are equal and its y is
/// greater; the campaign then needs a newer program.
bool IsVersionSupported(const brio::misc::Vector<int>& minimum, const brio::misc::Vector<int>& program);

}  // namespace tarn::le
