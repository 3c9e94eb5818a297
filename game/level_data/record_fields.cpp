#include "game/level_data/record_fields.h"

#include "engine/base/number_text.h"
#include "engine/core/settings_group.h"

namespace tarn::le {

void ReadUnsigned(const brio::core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out) {
    std::uint32_t value = static_cast<std::uint32_t>(out);
    ReadUnsigned(group, name, value);
    out = static_cast<std::int32_t>(value);
}

void ReadUnsigned(const brio::core::CSettingsGroup& group, const wchar_t* name, std::uint32_t& out) {
    if (!group.IsValue(name)) return;
    const std::wstring& text = group.GetValue(name);
    if (!text.empty() && text[0] == L'-') {
        int value = static_cast<int>(out);
        group.ReadValue(name, value);
        out = static_cast<std::uint32_t>(value);
    } else {
        unsigned int value = out;
        group.ReadValue(name, value);
        out = value;
    }
}

bool ReadCounter(const brio::core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out) {
    if (!group.IsValue(name)) return true;
    const std::wstring& text = group.GetValue(name);
    if (text.size() > 10) return false;
    std::int64_t value = 0;  // an empty text reads 0
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + (c - L'0');
    }
    if (value > CounterEnd) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

void ReadVector(const brio::core::CSettingsGroup& group, const wchar_t* name, brio::misc::Vector<float>& out) {
    if (!group.IsValue(name)) return;
    float parts[2] = {0.0f, 0.0f};
    brio::misc::ScanFloats(group.GetValue(name).c_str(), parts, 2);
    out = brio::misc::Vector<float>(parts[0], parts[1]);
}

void ReadIntAlways(const brio::core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out) {
    if (!group.IsValue(name)) out = 0;
    else group.ReadValue(name, out);
}

void ReadFloatAlways(const brio::core::CSettingsGroup& group, const wchar_t* name, float& out) {
    if (!group.IsValue(name)) out = 0.0f;
    else group.ReadValue(name, out);
}

}  // namespace tarn::le
