#include "binding/gui/time_line.h"

#include "binding/gui/gui_classes.h"

namespace brio::gui::binding {

// Declared at its place in brio.gui; the classes join here.
void DeclareTimeLine(ci::DeclaratedNamespace&) {}

}  // namespace brio::gui::binding
