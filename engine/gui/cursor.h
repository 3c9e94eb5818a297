// The mouse cursor: widgets request a cursor kind while they handle a mouse move; after the move the
// request is applied as a system cursor. The GUI root gives every mouse position first.
#pragma once

#include "engine/misc/vector.h"

namespace brio::graphics {
class CRenderer;
}

namespace brio::gui {

class CCursor {
public:
    enum Kind { Pointer = 0, Hand = 1, Text = 2, None = 3 };

    /// The process-wide cursor, made on first use.
    static CCursor& Instance();

    /// No check of the value.
    void SetCursor(int kind) { m_Requested = kind; }
    int GetCursor() const { return m_Requested; }
    bool IsCustomCursorsEnabled() const { return m_CustomCursors; }

    /// The pointer in virtual-screen coordinates; resets the request to the pointer.
    void SetPosition(const misc::Vector<int>& point);
    const misc::Vector<int>& GetPosition() const { return m_Position; }
    /// Shows the requested cursor (kinds outside 0 to 3 change nothing).
    void Apply();
    /// Draws the cursor sprite when custom cursors are on.
    void Draw(graphics::CRenderer* renderer);

private:
    CCursor() = default;

    int m_Requested = None;
    bool m_CustomCursors = false;
    misc::Vector<int> m_Position;
};

}  // namespace brio::gui
