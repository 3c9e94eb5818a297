#include "binding/gui/list_widgets.h"

#include "binding/gui/gui_classes.h"

namespace brio::gui::binding {

// The classes join here when the toolkit has them.
void DeclareComboBoxWidget(ci::DeclaratedNamespace&) {}
void DeclareListWidget(ci::DeclaratedNamespace&) {}
void DeclareTableWidget(ci::DeclaratedNamespace&) {}
void DeclareTabWidget(ci::DeclaratedNamespace&) {}
void DeclareRadioButtonGroupWidget(ci::DeclaratedNamespace&) {}

}  // namespace brio::gui::binding
