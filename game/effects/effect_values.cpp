#include "game/effects/effect_values.h"

#include <set>
#include <utility>

#include "engine/base/number_text.h"
#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "game/effects/effects_factory.h"
#include "game/player/difficulty.h"

namespace tarn {

namespace {

template <typename T>
void ReadNumber(const brio::core::CSettingsGroup& group, const std::wstring& key, T& out) {
    if (!group.IsValue(key)) return;
    const std::wstring& text = group.GetValue(key);
    if (text.empty()) {
        out = 0;
        return;
    }
    if (brio::misc::ParseWholeNumber(text, out)) return;
    out = 0;
    brio::lua::GetLog().LogFormat(brio::core::Error, "Effect \"%s\": attribute %s \"%s\" is no number",
                                  brio::misc::ToNarrowString(group.GetValue(L"id")).c_str(),
                                  brio::misc::ToNarrowString(key).c_str(),
                                  brio::misc::ToNarrowString(text).c_str());
}

}  // namespace

void ReadEffectNumber(const brio::core::CSettingsGroup& group, const std::wstring& key, float& out) {
    ReadNumber(group, key, out);
}

void ReadEffectNumber(const brio::core::CSettingsGroup& group, const std::wstring& key, int& out) {
    ReadNumber(group, key, out);
}

void LogMissingOnce(const char* kind, const std::wstring& id) {
    static std::set<std::pair<std::string, std::wstring>> logged;
    if (!logged.emplace(kind, id).second) return;
    brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot find %s \"%s\"", kind,
                                  brio::misc::ToNarrowString(id).c_str());
}

float DifficultyFactor(const std::wstring& key) {
    const std::wstring text = CDifficulty::Instance().GetValue(key);
    const float factor = text.empty() ? 0.0f : CDifficulty::Instance().GetFloatValue(key);
    if (factor > 0) return factor;
    LogMissingOnce("difficulty factor", key);
    return 1.0f;
}

EffectPtr MakeEffectById(const std::wstring& id) {
    if (id.empty()) return nullptr;
    if (!FindEffectEntry(id)) {
        LogMissingOnce("effect", id);
        return nullptr;
    }
    return CEffectsFactory::Instance().CreateAndLoadEffect(id);
}

}  // namespace tarn
