// The GUI-effect factory: effect types by wide name (a window's "show_effect" and "hide_effect"), each
// creator making a new effect. Registering a name that is present changes nothing. One per process.
#pragma once

#include <loki/Factory.h>

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/gui/effect.h"

namespace brio::gui {

using EffectFactory = Loki::Factory<CEffect, std::wstring>;

/// The process's factory, made on first use.
EffectFactory& GetEffectFactory();
/// A new effect of the registered name; null, with a "gui" warning, when the name is not registered.
boost::intrusive_ptr<CEffect> CreateEffect(const std::wstring& name);

}  // namespace brio::gui
