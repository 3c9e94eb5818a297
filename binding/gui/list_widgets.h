// The list-type widgets of brio.gui (list, combo box, table, tab widget, radio group), one declare
// function per class, each appending the class and its counted-pointer class.
#pragma once

namespace corvid::impl {
class DeclaratedNamespace;
}

namespace brio::gui::binding {

void DeclareComboBoxWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareListWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareTableWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareTabWidget(corvid::impl::DeclaratedNamespace& gui);
void DeclareRadioButtonGroupWidget(corvid::impl::DeclaratedNamespace& gui);

}  // namespace brio::gui::binding
