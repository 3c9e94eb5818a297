#include "binding/gui/tree_widget.h"

#include "binding/gui/gui_classes.h"

namespace brio::gui::binding {

// Declared at its place in brio.gui; the classes join here.
void DeclareTreeWidget(ci::DeclaratedNamespace&) {}

}  // namespace brio::gui::binding
