#include "game/common/gui_helpers.h"

#include <cwchar>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/widget.h"
#include "game/common/game_utils.h"

namespace tarn {

namespace {

/// The number scanned from the whole text; 0, logged, when it is not one.
template <typename T, typename Scan>
T ReadNumber(const brio::core::CSettingsGroup& group, const std::wstring& key, Scan scan) {
    const std::wstring& text = group.GetValue(key);
    if (text.empty()) return T(0);
    wchar_t* end = nullptr;
    const T value = scan(text.c_str(), &end);
    while (end && (*end == L' ' || *end == L'\t')) ++end;
    if (end == text.c_str() || (end && *end != 0)) {
        GetLuaLogChannel().LogFormat(brio::core::Warning, L"%ls: \"%ls\" of %ls is not a number, 0 taken",
                                     group.GetId().c_str(), text.c_str(), key.c_str());
        return T(0);
    }
    return value;
}

}  // namespace

float GuiTime() {
    const brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager();
    return manager ? manager->GetTime() : 0.0f;
}

brio::misc::Poly<4> RectPoly(float x0, float y0, float x1, float y1) {
    brio::misc::Poly<4> poly;
    poly.Point(0) = {x0, y0};
    poly.Point(1) = {x1, y0};
    poly.Point(2) = {x1, y1};
    poly.Point(3) = {x0, y1};
    return poly;
}

bool ReadTemplateInt(const brio::core::CSettingsGroup& group, const std::wstring& key, int& out) {
    if (!group.IsValue(key)) return false;
    out = ReadNumber<int>(group, key, [](const wchar_t* s, wchar_t** end) {
        return static_cast<int>(std::wcstol(s, end, 10));
    });
    return true;
}

bool ReadTemplateFloat(const brio::core::CSettingsGroup& group, const std::wstring& key, float& out) {
    if (!group.IsValue(key)) return false;
    out = ReadNumber<float>(group, key, [](const wchar_t* s, wchar_t** end) { return std::wcstof(s, end); });
    return true;
}

float TemplateFloat(const brio::core::CSettingsGroup& group, const std::wstring& key) {
    float value = 0.0f;
    ReadTemplateFloat(group, key, value);
    return value;
}

}  // namespace tarn

namespace tarn {

brio::misc::Vector<int> GuiSourceResolution() {
    if (brio::core::CApplication* app = brio::core::GetApplication())
        if (brio::core::CFrameRenderer* frame = app->GetRenderer()) return frame->GetSourceResolution();
    if (brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent())
        if (brio::graphics::CRenderer* renderer = resources->GetRenderer())
            return renderer->GetSourceResolution();
    return {1024, 768};
}

const brio::core::CSettingsGroup& GetEffectsSettings() {
    return GetSettingsRoot().GetChild(L"Effects");
}

brio::misc::Vector<float> AbsolutePosition(const brio::gui::CWidget& widget) {
    brio::misc::Vector<float> pos = widget.GetOffset();
    for (const brio::gui::CBaseWidget* parent = widget.GetParent(); parent;) {
        pos.x += parent->GetOffset().x;
        pos.y += parent->GetOffset().y;
        const auto* child = dynamic_cast<const brio::gui::CWidget*>(parent);
        parent = child ? child->GetParent() : nullptr;
    }
    return pos;
}

}  // namespace tarn
