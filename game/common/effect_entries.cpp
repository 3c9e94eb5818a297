#include "game/common/effect_entries.h"

#include "engine/core/application.h"
#include "engine/core/settings_group.h"

namespace tarn {

const brio::core::CSettingsGroup* FindEffectsChild(const std::wstring& element, const std::wstring& id,
                                                   const brio::core::CSettingsGroup& root) {
    for (const auto& child : root.GetChild(L"Effects").GetChildren())
        if (child->GetId() == element && child->GetValue(L"id") == id) return child.get();
    return nullptr;
}

const brio::core::CSettingsGroup* FindEffectsChild(const std::wstring& element, const std::wstring& id) {
    brio::core::CApplication* app = brio::core::GetApplication();
    return app ? FindEffectsChild(element, id, app->GetSettings()) : nullptr;
}

const brio::core::CSettingsGroup* FindEffectEntry(const std::wstring& id,
                                                  const brio::core::CSettingsGroup& root) {
    return FindEffectsChild(L"effect", id, root);
}

const brio::core::CSettingsGroup* FindEffectEntry(const std::wstring& id) {
    brio::core::CApplication* app = brio::core::GetApplication();
    return app ? FindEffectEntry(id, app->GetSettings()) : nullptr;
}

}  // namespace tarn
