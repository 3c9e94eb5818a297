// Lookups of the descriptions in the settings group `Effects`: the effects' entries (children `effect`
// with `id` and `type`) and the other kinds of child found there by element name and id.
#pragma once

#include <string>

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// The first direct child `effect` of root's group `Effects` with that id; null when there is none.
const brio::core::CSettingsGroup* FindEffectEntry(const std::wstring& id,
                                                  const brio::core::CSettingsGroup& root);
/// The same in the application's settings tree.
const brio::core::CSettingsGroup* FindEffectEntry(const std::wstring& id);
/// The child of Effects with that element name ("effect", "composite_particle") and id; null for none.
const brio::core::CSettingsGroup* FindEffectsChild(const std::wstring& element, const std::wstring& id,
                                                   const brio::core::CSettingsGroup& root);
const brio::core::CSettingsGroup* FindEffectsChild(const std::wstring& element, const std::wstring& id);

}  // namespace tarn
