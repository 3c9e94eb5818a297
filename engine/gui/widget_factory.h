// The widget factory: widget types by wide type name, each creator making a default widget.
#pragma once

#include <loki/Factory.h>

#include <string>

#include "engine/gui/widget.h"

namespace brio::gui {

using WidgetFactory = Loki::Factory<CWidget, std::wstring>;

/// The process's factory, made on first use.
WidgetFactory& GetWidgetFactory();
/// Registers the engine's built-in widget types; types already registered stay as they are.
void RegisterWidgetTypes();

}  // namespace brio::gui
