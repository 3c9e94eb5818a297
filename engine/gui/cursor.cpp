#include "engine/gui/cursor.h"

#include "platform/window.h"

namespace brio::gui {

CCursor& CCursor::Instance() {
    static CCursor cursor;
    return cursor;
}

void CCursor::SetPosition(const misc::Vector<int>& point) {
    m_Position = point;
    m_Requested = Pointer;
}

void CCursor::Apply() {
    if (m_Requested < Pointer || m_Requested > None) return;
    platform::GetWindowSystem().SetSystemCursor(static_cast<platform::SystemCursor>(m_Requested));
}

void CCursor::Draw(graphics::CRenderer*) {}

}  // namespace brio::gui
