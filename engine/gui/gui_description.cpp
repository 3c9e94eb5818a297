#include "engine/gui/gui_description.h"

#include <climits>

#include "engine/base/number_text.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/base/color.h"
#include "engine/graphics/image.h"

namespace brio::gui::description {

namespace {

const std::wstring TemplateSuffix = L"_template";

void LogBadValue(const core::CSettingsGroup& element, const std::wstring& key, const std::wstring& value,
                 const wchar_t* form) {
    LogProblem(element, L"\"" + key + L"\" is \"" + value + L"\", not " + form + L"; left as it was");
}

template <typename T>
bool ReadNumber(const core::CSettingsGroup& element, const std::wstring& key, T& out, const wchar_t* form) {
    if (!element.IsValue(key)) return false;
    const std::wstring& text = element.GetValue(key);
    if (misc::ParseWholeNumber(text, out)) return true;
    LogBadValue(element, key, text, form);
    return false;
}

}  // namespace

const core::CSettingsGroup& FindWindow(const core::CSettingsGroup& settings, const std::wstring& id) {
    return settings.GetChild(L"GUI").GetChildByAttribute(L"window", L"id", id, true);
}

const core::CSettingsGroup& GetTemplates(const core::CSettingsGroup& settings) {
    return settings.GetChild(L"GUITemplates");
}

const core::CSettingsGroup& FindTemplate(const core::CSettingsGroup& description,
                                         const core::CSettingsGroup& templates, const std::wstring& kind) {
    const std::wstring key = kind + TemplateSuffix;
    if (!description.IsValue(key)) return core::CSettingsGroup::GetEmptyGroup();
    const std::wstring& id = description.GetValue(key);
    const core::CSettingsGroup* found = templates.GetChildByAttributeRef(key, L"id", id, false);
    if (!found) {
        LogProblem(description, L"no " + key + L" \"" + id + L"\" in the templates");
        return core::CSettingsGroup::GetEmptyGroup();
    }
    return *found;
}

void LogProblem(const core::CSettingsGroup& element, const std::wstring& text) {
    const std::wstring& id = element.GetValue(L"id");
    GetLog().LogString(core::Warning, L"<" + element.GetId() + L"> id=\"" + id + L"\": " + text);
}

bool ReadFloat(const core::CSettingsGroup& element, const std::wstring& key, float& out) {
    return ReadNumber(element, key, out, L"a number");
}

bool ReadInt(const core::CSettingsGroup& element, const std::wstring& key, int& out) {
    return ReadNumber(element, key, out, L"an integer");
}

bool ReadUnsigned(const core::CSettingsGroup& element, const std::wstring& key, unsigned int& out) {
    // -1 stands for the largest value (the always-on-top layer).
    if (element.IsValue(key) && element.GetValue(key) == L"-1") {
        out = UINT_MAX;
        return true;
    }
    return ReadNumber(element, key, out, L"an unsigned integer");
}

bool ReadBool(const core::CSettingsGroup& element, const std::wstring& key, bool& out) {
    if (!element.IsValue(key)) return false;
    out = element.GetValue(key) == L"true";
    return true;
}

bool ReadColor(const core::CSettingsGroup& element, const std::wstring& key, graphics::Color& out) {
    if (!element.IsValue(key)) return false;
    out = graphics::StringToColor(element.GetValue(key));
    return true;
}

bool ReadString(const core::CSettingsGroup& element, const std::wstring& key, std::wstring& out) {
    if (!element.IsValue(key)) return false;
    out = element.GetValue(key);
    return true;
}

bool ReadPicture(const core::CSettingsGroup& element, const std::wstring& key, graphics::CImage& out) {
    if (!element.IsValue(key)) return false;
    const std::wstring& name = element.GetValue(key);
    out = graphics::CImage(name);
    if (!out.GetTexture()) LogProblem(element, L"no picture \"" + name + L"\"");
    return true;
}

bool ReadFont(const core::CSettingsGroup& element, const std::wstring& key, const graphics::CFont*& out) {
    if (!element.IsValue(key)) return false;
    const std::wstring& id = element.GetValue(key);
    const core::CResourceManager* resources = core::CResourceManager::GetCurrent();
    out = resources ? resources->GetFont(id) : nullptr;
    if (!out) LogProblem(element, L"no font \"" + id + L"\"");
    return true;
}

Insets<float> ReadInsets(const core::CSettingsGroup& insets) {
    Insets<float> result;
    ReadFloat(insets, L"left", result.Left);
    ReadFloat(insets, L"top", result.Top);
    ReadFloat(insets, L"right", result.Right);
    ReadFloat(insets, L"bottom", result.Bottom);
    return result;
}

}  // namespace brio::gui::description
