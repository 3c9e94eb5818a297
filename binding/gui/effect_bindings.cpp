#include "binding/gui/effect_bindings.h"

#include "binding/core/timer_class.h"
#include "binding/gui/gui_classes.h"
#include "engine/gui/base_widget.h"
#include "engine/gui/color_change_effect.h"
#include "engine/gui/position_change_effect.h"

namespace brio::gui::binding {

namespace {

/// An effect class based on CEffect with its constructor of a target, a duration, a delay and a
/// parent timer (nil: the root timer).
template <class E, class Target>
ci::CustomClass<E>* DeclareChangeEffect(const char* name) {
    auto* cls = new ci::CustomClass<E>(name);
    cls->template DeclareBase<CEffect>()
        .template DeclareConstructor<const Target&, float, float, core::CTimer*>()
        .DeclareMethod("InitWidget", &E::InitWidget)
        .DeclareMethod("UpdateWidget", &E::UpdateWidget);
    return cls;
}

}  // namespace

void DeclareEffects(ci::DeclaratedNamespace& gui) {
    auto* effect = new ci::CustomClass<CEffect>("CEffect");
    effect->DeclareConstructor<>()
        .DeclareMethod("InitWidget", &CEffect::InitWidget)
        .DeclareMethod("UpdateWidget", &CEffect::UpdateWidget)
        .DeclareMethod("SetDead", &CEffect::SetDead)
        .DeclareMethod("IsDead", &CEffect::IsDead);
    DeclareWithPtr(gui, effect);
    DeclareWithPtr(gui,
                   DeclareChangeEffect<CPositionChangeEffect, misc::Vector<float>>("CPositionChangeEffect"));
    DeclareWithPtr(gui, DeclareChangeEffect<CColorChangeEffect, graphics::Color>("CColorChangeEffect"));
}

}  // namespace brio::gui::binding
