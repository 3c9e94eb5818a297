#include "platform/fake/window_system.h"

namespace brio::platform {

CFakeWindowSystem::~CFakeWindowSystem() {
    m_Windows.clear();
}

CFakeWindowSystem::Window* CFakeWindowSystem::GetRecord(WindowHandle window) const {
    auto it = m_Records.find(window);
    return it == m_Records.end() ? nullptr : it->second.get();
}

WindowHandle CFakeWindowSystem::DoCreateWindow(const WindowDesc& desc) {
    if (failCreate) return nullptr;
    auto record = std::make_unique<Window>();
    record->desc = desc;
    record->shown = (desc.style & WS_VISIBLE) != 0;
    record->fullscreen = desc.fullscreen;
    auto handle = reinterpret_cast<WindowHandle>(record.get());
    m_Records[handle] = std::move(record);
    createdClasses.push_back(desc.className);
    return handle;
}

void CFakeWindowSystem::DoDestroyWindow(WindowHandle window) {
    if (capture == window) capture = nullptr;
    m_Records.erase(window);
}

bool CFakeWindowSystem::SetWindowStyle(WindowHandle window, std::uint32_t style, std::uint32_t exStyle,
                                       bool fullscreen) {
    Window* record = GetRecord(window);
    if (!record || failStyle) return false;
    record->desc.style = style;
    record->desc.exStyle = exStyle;
    record->fullscreen = fullscreen;
    ++record->styleChanges;
    return true;
}

bool CFakeWindowSystem::SetWindowSize(WindowHandle window, int width, int height) {
    Window* record = GetRecord(window);
    if (!record || failSize) return false;
    record->desc.width = width;
    record->desc.height = height;
    return true;
}

bool CFakeWindowSystem::SetWindowTitle(WindowHandle window, const std::wstring& title) {
    Window* record = GetRecord(window);
    if (!record) return false;
    record->desc.title = title;
    return true;
}

void CFakeWindowSystem::ShowWindow(WindowHandle window) {
    if (Window* record = GetRecord(window)) record->shown = true;
}

misc::Rect<int> CFakeWindowSystem::GetClientRect(WindowHandle window) const {
    const Window* record = GetRecord(window);
    if (!record) return {};
    return {0, 0, record->desc.width, record->desc.height};
}

misc::Vector<int> CFakeWindowSystem::ClientToScreen(WindowHandle window, misc::Vector<int> point) const {
    const Window* record = GetRecord(window);
    if (!record) return point;
    return {point.x + record->desc.x, point.y + record->desc.y};
}

misc::Vector<int> CFakeWindowSystem::ScreenToClient(WindowHandle window, misc::Vector<int> point) const {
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

void CFakeWindowSystem::SetCapture(WindowHandle window) {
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
