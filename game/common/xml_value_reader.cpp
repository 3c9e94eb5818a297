#include "game/common/xml_value_reader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"

namespace tarn {

namespace {

void LogBadNumber(const std::wstring& name, const std::wstring& text) {
    brio::lua::GetLog().LogFormat(brio::core::Error, L"Attribute %ls: \"%ls\" is not a number, read as 0",
                                  name.c_str(), text.c_str());
}

/// True when only blanks follow the number.
bool AtEnd(const wchar_t* end) {
    while (*end == L' ' || *end == L'\t' || *end == L'\r' || *end == L'\n') ++end;
    return *end == 0;
}

bool ParseLongLong(const std::wstring& text, long long& out) {
    if (text.empty()) {
        out = 0;
        return true;
    }
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    out = std::wcstoll(begin, &end, 10);
    return end != begin && errno == 0 && AtEnd(end);
}

}  // namespace

int ParseXmlInt(const std::wstring& text, const std::wstring& name) {
    long long value = 0;
    if (!ParseLongLong(text, value) || value < INT_MIN || value > INT_MAX) {
        LogBadNumber(name, text);
        return 0;
    }
    return static_cast<int>(value);
}

std::uint32_t ParseXmlUInt(const std::wstring& text, const std::wstring& name) {
    long long value = 0;
    if (!ParseLongLong(text, value) || value < INT_MIN || value > static_cast<long long>(UINT32_MAX)) {
        LogBadNumber(name, text);
        return 0;
    }
    return static_cast<std::uint32_t>(value);
}

float ParseXmlFloat(const std::wstring& text, const std::wstring& name) {
    if (text.empty()) return 0.0f;
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const float value = std::wcstof(begin, &end);
    if (end == begin || !AtEnd(end) || !std::isfinite(value)) {
        LogBadNumber(name, text);
        return 0.0f;
    }
    return value;
}

void ReadXmlInt(const brio::core::CSettingsGroup& group, const std::wstring& name, int& out) {
    if (group.IsValue(name)) out = ParseXmlInt(group.GetValue(name), name);
}

void ReadXmlUInt(const brio::core::CSettingsGroup& group, const std::wstring& name, std::uint32_t& out) {
    if (group.IsValue(name)) out = ParseXmlUInt(group.GetValue(name), name);
}

void ReadXmlFloat(const brio::core::CSettingsGroup& group, const std::wstring& name, float& out) {
    if (group.IsValue(name)) out = ParseXmlFloat(group.GetValue(name), name);
}

void ReadXmlBool(const brio::core::CSettingsGroup& group, const std::wstring& name, bool& out) {
    if (group.IsValue(name)) out = group.GetValue(name) == L"true";
}

int GetXmlInt(const brio::core::CSettingsGroup& group, const std::wstring& name) {
    return ParseXmlInt(group.GetValue(name), name);
}

float GetXmlFloat(const brio::core::CSettingsGroup& group, const std::wstring& name) {
    return ParseXmlFloat(group.GetValue(name), name);
}

}  // namespace tarn
