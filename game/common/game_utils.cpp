#include "game/common/game_utils.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <climits>
#include <cmath>
#include <algorithm>
#include <cwchar>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/window.h"
#include "engine/misc/system_utils.h"

namespace tarn {

const brio::core::CSettingsGroup& GetSettingsRoot() {
    if (brio::core::CApplication* app = brio::core::GetApplication()) return app->GetSettings();
    return brio::core::CSettingsGroup::GetEmptyGroup();
}

const brio::core::CSettingsGroup& GetConstantsSettings() {
    return GetSettingsRoot().GetChild(L"Constants");
}

const brio::core::CSettingsGroup& GetGameplaySettings() {
    return GetSettingsRoot().GetChild(L"settings").GetChild(L"gameplay");
}

const brio::core::CSettingsGroup& GetGUISettings() {
    return GetSettingsRoot().GetChild(L"GUI");
}

const brio::core::CSettingsGroup& GetGUITemplatesSettings() {
    return GetSettingsRoot().GetChild(L"GUITemplates");
}

brio::core::CSubSystemLogClient& GetLuaLogChannel() {
    return brio::lua::GetLog();
}

int StringToInt(const std::wstring& text) {
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float StringToFloat(const std::wstring& text) {
    return std::wcstof(text.c_str(), nullptr);
}

brio::misc::Vector<float> StringToFloatVector(const std::wstring& text) {
    float x = 0.0f;
    float y = 0.0f;
    std::swscanf(text.c_str(), L"%f %f", &x, &y);
    return {x, y};
}

brio::graphics::Color StringToColor(const std::wstring& text) {
    int a = 255, r = 255, g = 255, b = 255;
    std::swscanf(text.c_str(), L"%i %i %i %i", &a, &r, &g, &b);
    return brio::graphics::Color(r, g, b, a);
}

std::string FloatToString(float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

std::string IntToString(int value) {
    return std::to_string(value);
}

brio::misc::Vector<int> StringToIntVector(const std::wstring& text) {
    int x = 0;
    int y = 0;
    std::swscanf(text.c_str(), L"%i %i", &x, &y);
    return {x, y};
}

std::string IntVectorToString(const brio::misc::Vector<int>& value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%i %i", value.x, value.y);
    return text;
}

SYSTEMTIME StringToTime(const std::wstring& text) {
    int fields[6] = {0, 0, 0, 0, 0, 0};
    std::swscanf(text.c_str(), L"%i %i %i %i %i %i", &fields[0], &fields[1], &fields[2], &fields[3],
                 &fields[4], &fields[5]);
    SYSTEMTIME t;
    t.wYear = static_cast<std::uint16_t>(fields[0]);
    t.wMonth = static_cast<std::uint16_t>(fields[1]);
    t.wDay = static_cast<std::uint16_t>(fields[2]);
    t.wHour = static_cast<std::uint16_t>(fields[3]);
    t.wMinute = static_cast<std::uint16_t>(fields[4]);
    t.wSecond = static_cast<std::uint16_t>(fields[5]);
    return t;
}

std::string TimeToString(const SYSTEMTIME& time) {
    char text[64];
    std::snprintf(text, sizeof(text), "%i %i %i %i %i %i", time.wYear, time.wMonth, time.wDay, time.wHour,
                  time.wMinute, time.wSecond);
    return text;
}

SYSTEMTIME GetCurrTime() {
    return GetLocalTime();
}

std::wstring NewGUIDString() {
    unsigned char bytes[16] = {};
    std::size_t filled = 0;
    while (filled < sizeof(bytes)) {
        const ssize_t n = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            // No system entropy: fall back on the engine's generator rather than a constant.
            for (; filled < sizeof(bytes); ++filled) bytes[filled] = static_cast<unsigned char>(brio::misc::Rand());
        }
    }
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::memcpy(&data1, bytes, 4);
    std::memcpy(&data2, bytes + 4, 2);
    std::memcpy(&data3, bytes + 6, 2);
    wchar_t text[64];
    std::swprintf(text, 64, L"%x%x%x%x%x%x%x%x%x%x%x", data1, data2, data3, bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

void DrawCircle(brio::graphics::CRenderer& renderer, float x, float y, float radius, int segments,
                const brio::graphics::Color& color) {
    const float step = 6.283f / static_cast<float>(std::max(segments, 3));
    const float c = std::cos(step), sn = std::sin(step);
    brio::misc::Vector<float> point(radius, 0.0f);
    const brio::misc::Vector<float> centre(x, y);
    for (int i = 0; i < segments; ++i) {
        const brio::misc::Vector<float> next(point.x * c - point.y * sn, point.x * sn + point.y * c);
        renderer.RenderLine(centre + point, centre + next, color);
        point = next;
    }
}

int RunModalWindowFromGUI(brio::gui::CWindow& window, const std::wstring& id, brio::gui::CBaseWindow* parent) {
    const brio::core::CSettingsGroup* description = GetGUISettings().GetChildByAttributeRef(L"window", L"id", id, true);
    if (!description) {
        GetLuaLogChannel().LogString(brio::core::Error, L"Cannot find window with id=\"" + id + L"\"");
        return 0;
    }
    if (!parent) {
        GetLuaLogChannel().LogString(brio::core::Error, L"No parent window for the modal window \"" + id + L"\"");
        return 0;
    }
    window.Load(*description, GetGUITemplatesSettings());
    window.UpdateLayout();
    const brio::misc::Vector<float> room = parent->GetSize(), size = window.GetSize();
    window.SetOffset((room.x - size.x) / 2.0f, (room.y - size.y) / 2.0f);
    return parent->DoModal(brio::gui::CBaseWindow::WindowPtr(&window));
}

int ModalWindow(const std::wstring& id, brio::gui::CBaseWindow* parent) {
    const boost::intrusive_ptr<brio::gui::CWindow> window(new brio::gui::CWindow());
    return RunModalWindowFromGUI(*window, id, parent);
}

brio::core::CApplication::WindowPtr GetTopWindow() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    return app ? app->GetTopWindow() : brio::core::CApplication::WindowPtr();
}

}  // namespace tarn
