#include "platform/fake/window_system.h"

namespace brio::platform {

CFakeWindowSystem::~CFakeWindowSystem() {
    m_Windows.clear();
}

CFakeWindowSystem::Window* CFakeWindowSystem::GetRecord(HWindow window) const {
    auto it = m_Records.find(window);
    return it == m_Records.end() ? nullptr : it->second.get();
}

HWindow CFakeWindowSystem::DoCreateWindow(const WindowDesc& desc) {
    if (failCreate) return nullptr;
    auto record = std::make_unique<Window>();
    record->desc = desc;
    record->shown = (desc.style & WS_VISIBLE) != 0;
    record->fullscreen = desc.fullscreen;
    auto handle = reinterpret_cast<HWindow>(record.get());
    m_Records[handle] = std::move(record);
    createdClasses.push_back(desc.className);
    return handle;
}

void CFakeWindowSystem::DoDestroyWindow(HWindow window) {
    if (capture == window) capture = nullptr;
    m_Records.erase(window);
}

bool CFakeWindowSystem::SetWindowStyle(HWindow window, std::uint32_t style, std::uint32_t exStyle,
                                       bool fullscreen) {
    Window* record = GetRecord(window);
    if (!record || failStyle) return false;
    record->desc.style = style;
    record->desc.exStyle = exStyle;
    record->fullscreen = fullscreen;
    if (style & WS_VISIBLE) record->shown = true;  // as a visible style shows a real window
    ++record->styleChanges;
    return true;
}

bool CFakeWindowSystem::SetWindowSize(HWindow window, int width, int height) {
    Window* record = GetRecord(window);
    if (!record || failSize) return false;
    record->desc.width = width;
    record->desc.height = height;
    return true;
}

bool CFakeWindowSystem::SetWindowTitle(HWindow window, const std::wstring& title) {
    Window* record = GetRecord(window);
    if (!record) return false;
    record->desc.title = title;
    return true;
}

void CFakeWindowSystem::ShowWindow(HWindow window) {
    if (Window* record = GetRecord(window)) record->shown = true;
}

misc::Rect<int> CFakeWindowSystem::GetClientRect(HWindow window) const {
    const Window* record = GetRecord(window);
    if (!record) return {};
    return {0, 0, record->desc.width, record->desc.height};
}

misc::Vector<int> CFakeWindowSystem::ClientToScreen(HWindow window, misc::Vector<int> point) const {
    const Window* record = GetRecord(window);
    if (!record) return point;
    return {point.x + record->desc.x, point.y + record->desc.y};
}

misc::Vector<int> CFakeWindowSystem::ScreenToClient(HWindow window, misc::Vector<int> point) const {
    const Window* record = GetRecord(window);
    if (!record) return point;
    return {point.x - record->desc.x, point.y - record->desc.y};
}

misc::Vector<int> CFakeWindowSystem::AdjustWindowSize(std::uint32_t style, int width, int height) const {
    if ((style & WS_CAPTION) != WS_CAPTION) return {width, height};
    return {width + 2 * frameWidth, height + 2 * frameWidth + captionHeight};
}

bool CFakeWindowSystem::ClipCursor(const misc::Rect<int>* screenRect) {
    cursorClipped = screenRect != nullptr;
    cursorClip = screenRect ? *screenRect : misc::Rect<int>();
    return true;
}

void CFakeWindowSystem::SetCapture(HWindow window) {
    capture = window;
    ++setCaptureCalls;
}

void CFakeWindowSystem::ReleaseCapture() {
    capture = nullptr;
    ++releaseCaptureCalls;
}

bool CFakeWindowSystem::IsKeyDown(int virtualKey) const {
    auto it = keysDown.find(virtualKey);
    return it != keysDown.end() && it->second;
}

bool CFakeWindowSystem::SetClipboardText(const std::string& text) {
    clipboard = text;
    hasClipboard = true;
    return true;
}

bool CFakeWindowSystem::GetClipboardText(std::string& text) {
    text = hasClipboard ? clipboard : std::string();
    return hasClipboard;
}

}  // namespace brio::platform
