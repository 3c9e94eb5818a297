#include "game/common/setting_flag.h"

#include "engine/core/application.h"
#include "engine/core/settings_group.h"

namespace tarn {

bool ReadFlag(const brio::core::CSettingsGroup& group, const std::wstring& name) {
    const std::wstring& value = group.GetValue(name);
    if (value.empty() || value == L"false") return false;
    return value == L"true" || group.GetIntValue(name) != 0;
}

bool IsSettingOn(const std::wstring& name) {
    const brio::core::CApplication* app = brio::core::GetApplication();
    return app && app->GetSettings().GetChild(L"settings").GetValue(name) == L"true";
}

bool IsDebugRender() {
    static int decided = -1;
    if (decided < 0) {
        const brio::core::CApplication* app = brio::core::GetApplication();
        if (!app || app->IsLoading()) return false;  // read once the loader has ended
        decided = IsSettingOn(L"debug_render") ? 1 : 0;
    }
    return decided == 1;
}

}  // namespace tarn
