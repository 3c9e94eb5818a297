#include "binding/gui/network_clients.h"

#include "binding/gui/gui_classes.h"

namespace brio::gui::binding {

// Declared at its place in brio.gui; the classes join here.
void DeclareHttpClients(ci::DeclaratedNamespace&) {}
void DeclareSmtpClient(ci::DeclaratedNamespace&) {}
void DeclareTimeClass(ci::DeclaratedNamespace&) {}

}  // namespace brio::gui::binding
