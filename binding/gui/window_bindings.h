// Windows and the cursor in brio.gui: CBaseWindow, CWindow with their counted-pointer classes, and
// CCursor with the namespace g_Cursor.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

/// Appends CCursor and the namespace g_Cursor holding Instance.
void DeclareCursor(corvid::impl::DeclaratedNamespace& gui);
/// Appends CBaseWindow, CBaseWindowPtrT, CWindow, CWindowPtrT.
void DeclareWindows(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
