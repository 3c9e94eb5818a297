// The widget bases of brio.gui: CBaseWidget and CWidget with their counted-pointer classes and the
// child iterators CBaseWidget.WidgetIteratorT and CBaseWidget.ConstWidgetIteratorT.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

/// Appends CBaseWidget, CBaseWidgetPtrT, CWidget, CWidgetPtrT and the namespace CBaseWidget.
void DeclareWidgetBases(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
