// The mouse cursor: widgets request a cursor kind while they handle a mouse move; after the move the
// request is applied either as a system cursor or, with custom cursors on, by hiding the system cursor
// and drawing a sprite centred on the pointer in every render step. The GUI root gives every mouse
// position first. One instance per process; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/graphics/image.h"
#include "engine/base/vector.h"

namespace brio::graphics {
class CRenderer;
}

namespace brio::gui {

/// Texture ids of the cursor sprites (kinds pointer, hand and text).
constexpr const wchar_t* kCursorPointerTextureId = L"gui_cursors_pointer";
constexpr const wchar_t* kCursorHandTextureId = L"gui_cursors_hand";
constexpr const wchar_t* kCursorTextTextureId = L"gui_cursors_text";

class CCursor {
public:
    /// The requested-cursor values.
    enum Kind { Pointer = 0, Hand = 1, Text = 2, None = 3 };

    /// The process-wide cursor, made on first use.
    static CCursor& Instance();

    /// No check of the value; kinds outside 0 to 3 show nothing of their own.
    void SetCursor(int kind) { m_Requested = kind; }
    int GetCursor() const { return m_Requested; }
    /// True (re)builds the sprites from the current resource manager's textures; false keeps them.
    void EnableCustomCursors(bool enable);
    bool IsCustomCursorsEnabled() const { return m_CustomCursors; }

    /// The pointer in virtual-screen coordinates; resets the request to the pointer.
    void SetPosition(const misc::Vector<int>& point);
    const misc::Vector<int>& GetPosition() const { return m_Position; }
    /// Shows the requested cursor: the system cursor of its kind, or with custom cursors the hidden
    /// system cursor and the kind's sprite. A request outside 0 to 3 leaves the system cursor as it is.
    void Apply();
    /// Draws the current sprite at the pointer when custom cursors are on; nothing without renderer.
    void Draw(graphics::CRenderer* renderer);

    /// The sprite the last apply chose; null when none is shown.
    const graphics::CImage* GetCurrentSprite() const { return m_CurrentSprite; }
    /// The sprite of a kind; null when the table has none (not built yet, or kind 3 and others).
    const graphics::CImage* GetSprite(int kind) const;

private:
    CCursor() = default;
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    void BuildSprites();

    std::int32_t m_Requested = None;
    const graphics::CImage* m_CurrentSprite = nullptr;  // inside m_Sprites
    bool m_CustomCursors = false;
    std::map<std::int32_t, graphics::CImage> m_Sprites;
    misc::Vector<int> m_Position;
};

}  // namespace brio::gui
