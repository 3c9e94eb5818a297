// GUI effects in brio.gui: CEffect, CPositionChangeEffect, CColorChangeEffect and their
// counted-pointer classes.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

/// Appends the three effect classes, each followed by its counted-pointer class.
void DeclareEffects(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
