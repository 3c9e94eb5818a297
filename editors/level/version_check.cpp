#include "editors/level/version_check.h"

#include "engine/core/settings_group.h"

namespace tarn::le {

brio::misc::Vector<int> GetProgramVersion(const brio::core::CSettingsGroup& settings) {
    brio::misc::Vector<int> version(-1, -1);
    if (const brio::core::CSettingsGroup* group = settings.GetChildRef(L"version", true)) {
        group->ReadValue(L"x", version.x);
        group->ReadValue(L"y", version.y);
    }
    return version;
}

bool IsVersionSupported(const brio::misc::Vector<int>& minimum, const brio::misc::Vector<int>& program) {
    return !(minimum.x > program.x || (minimum.x == program.x && minimum.y > program.y));
}

}  // namespace tarn::le
